#pragma once

// The export dialog (3523, "Create exam"): label, destination folder,
// duration, shuffle, result on the final page, preview, and the
// registration for user groups of the installation with the exam's unique
// identifier. The dialog works on a copy of the exam settings; only an OK
// whose checks all pass writes it back, so Cancel changes nothing.

#include "platform/classlib/dialog.h"
#include "quizmint/core/exam_project_file.h"

#include <QString>
#include <QStringList>

#include <memory>

class CCheckListBox;
class CTessalySettingsXml;

namespace Ui { class NewExamDlg; }

class CNewExamDlg : public CDialog
{
    Q_OBJECT
public:
    // The configuration is the installation's, loaded by the caller; null or
    // not loaded: nothing can be registered.
    CNewExamDlg(CExamSettings& settings, CTessalySettingsXml* configuration, QWidget* parent = nullptr);
    ~CNewExamDlg() override;

    bool OnInitDialog() override;

    QString m_strUniqueId;
    // The groups ticked when the dialog was closed with OK, top to bottom.
    QStringList m_groups;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    bool configurationLoaded() const;
    void OnRegisterClicked();
    void enableRegistration(bool on);

    std::unique_ptr<Ui::NewExamDlg> m_ui;
    CExamSettings& m_settings;
    CTessalySettingsXml* m_configuration;
    std::unique_ptr<CCheckListBox> m_groupList;
};
