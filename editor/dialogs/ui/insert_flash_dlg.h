#pragma once

// Insert Flash Animation (3634): the movie file and the size it is shown
// at; a movie chosen with the browse button brings its own frame size.

#include "editor/dialogs/ui/table_properties_dlg.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class InsertFlashDlg; }

class CInsertFlashDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3634;
    static constexpr uint32_t IDS_FLASH_FILTER = 710;

    CInsertFlashDlg(const QString& pageFolder, TableBrowseFunction browse, QWidget* parent = nullptr);
    ~CInsertFlashDlg() override;

    QString movie;
    QString width = QStringLiteral("680");
    QString height = QStringLiteral("420");

    // A chosen movie: its frame size, when it has one, becomes the width and
    // height (the movie relative to the page folder, or absolute).
    void TakeMovie(const QString& path);

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::InsertFlashDlg> m_ui;
    QString m_pageFolder;
};
