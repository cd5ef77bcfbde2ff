#pragma once

// Plug-In (3696): the file an EMBED element plays, its size and alignment.

#include "editor/dialogs/ui/table_properties_dlg.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class InsertPlugInDlg; }

class CInsertPlugInDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3696;
    static constexpr uint32_t IDS_MEDIA_FILTER = 703;

    explicit CInsertPlugInDlg(TableBrowseFunction browse, QWidget* parent = nullptr);
    ~CInsertPlugInDlg() override;

    QString dataSource;
    QString width;
    QString height;
    QString alignment; // one of the list's values, "" for none

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::InsertPlugInDlg> m_ui;
};
