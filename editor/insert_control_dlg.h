#pragma once

// Insert ActiveX Element (3690): the registered controls the person chose to
// show (list 401) with the selected one's server file (101), and Customize
// (201), which chooses that set in CComponentCustomizeDlg. The sets are read
// anew each time the dialog opens; the profile changes only when the
// customize dialog was left with OK and this one is too.

#include "editor/htmltools/control_catalogue.h"
#include "platform/classlib/dialog.h"

#include <QUuid>

#include <cstdint>
#include <memory>

namespace Ui { class InsertControlDlg; }

inline constexpr uint32_t IDD_INSERT_CONTROL = 3690;
inline constexpr uint32_t IDS_SERVER_NOT_FOUND = 841;

class CInsertControlDlg : public CDialog
{
    Q_OBJECT
public:
    // The profile key of the section "ActiveX Controls".
    explicit CInsertControlDlg(const QString& profileKey, QWidget* parent = nullptr);
    ~CInsertControlDlg() override;

    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

    // Customize (201): the customize dialog on the two sets, and the list
    // filled again after its OK.
    void OnCustomize();

    const CControlCatalogue& Catalogue() const { return m_catalogue; }
    // The class chosen on OK; null when none was selected.
    const QUuid& GetSelectedClass() const { return m_selected; }
    bool IsCustomized() const { return m_customized; }

private:
    void fillList();
    void onSelectionChanged();

    QString m_profileKey;
    CControlCatalogue m_catalogue;
    bool m_customized = false;
    QUuid m_selected;
    std::unique_ptr<Ui::InsertControlDlg> m_ui;
};
