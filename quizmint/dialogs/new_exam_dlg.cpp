/*
 * Edits the export settings: loading fills the form from the shared settings and the proposed
 * identifier, and saving validates into a copy. That copy replaces the settings, identifier and
 * ticked groups only when every check passes. The group list is filled once in OnInitDialog, and
 * the register box enables the list and the identifier field.
 */
#include "quizmint/dialogs/new_exam_dlg.h"

#include "framework/widgets/browse_edit.h"
#include "framework/widgets/list_box.h"
#include "model/config/tessaly_settings_xml.h"
#include "platform/classlib/message_box.h"
#include "quizmint/dialogs/dialog_ids.h"
#include "quizmint/dialogs/exam_dialog_fields.h"

#include "ui_new_exam_dlg.h"

#include <QCheckBox>
#include <QListWidget>

CNewExamDlg::CNewExamDlg(CExamSettings& settings, CTessalySettingsXml* configuration, QWidget* parent)
    : CDialog(IDD_NEW_EXAM, parent)
    , m_ui(std::make_unique<Ui::NewExamDlg>())
    , m_settings(settings)
    , m_configuration(configuration)
{
    m_ui->setupUi(this);
    SetUpExamDialog(*this, m_settings.folder);
    connect(m_ui->id301, &QCheckBox::clicked, this, [this] { OnRegisterClicked(); });
}

CNewExamDlg::~CNewExamDlg() = default;

bool CNewExamDlg::configurationLoaded() const
{
    return m_configuration && m_configuration->IsLoaded();
}

bool CNewExamDlg::OnInitDialog()
{
    // The check list box takes over control 401, the same list that receives the id401 items
    // below.
    m_groupList = std::make_unique<CCheckListBox>();
    m_groupList->SubclassDlgItem(401, this);
    // Without a loaded configuration the list stays empty.
    if (configurationLoaded()) {
        for (const CUserGroup* group : m_configuration->GetGroupList()) {
            auto* line = new QListWidgetItem(group->m_strName, m_ui->id401);
            line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
            line->setCheckState(Qt::Unchecked);
        }
    }
    return CDialog::OnInitDialog();
}

void CNewExamDlg::enableRegistration(bool on)
{
    m_ui->id401->setEnabled(on);
    m_ui->id153->setEnabled(on);
}

void CNewExamDlg::OnRegisterClicked()
{
    enableRegistration(m_ui->id301->isChecked());
}

bool CNewExamDlg::DoDataExchange(bool saveAndValidate)
{
    const bool loaded = configurationLoaded();
    if (!saveAndValidate) {
        ExchangeLabelAndFolder(*this, false, m_settings);
        m_ui->id301->setChecked(m_settings.registerExam);
        // Registration cannot be ticked without a loaded configuration, though a stored tick is
        // still shown.
        m_ui->id301->setEnabled(loaded);
        m_ui->id153->setText(m_strUniqueId);
        DDX_Duration(*this, false, 154, m_settings.duration);
        m_ui->id303->setChecked(m_settings.shuffle);
        m_ui->id304->setChecked(m_settings.showResult);
        m_ui->id302->setChecked(m_settings.preview);
        // Enabling follows the stored tick on load, then each click of 301.
        enableRegistration(m_settings.registerExam);
        return true;
    }

    CExamSettings work = m_settings;
    if (!ExchangeLabelAndFolder(*this, true, work))
        return false;
    work.registerExam = m_ui->id301->isChecked();
    const QString uniqueId = m_ui->id153->text();
    // Without a loaded configuration the identifier is neither required nor checked for clashes.
    if (work.registerExam && loaded) {
        if (uniqueId.isEmpty()) {
            AfxMessageBox(IDS_ENTER_EXAM_ID, MB_OK | MB_ICONEXCLAMATION);
            m_ui->id153->setFocus();
            return false;
        }
        if (!m_configuration->IsNameFree(uniqueId)) {
            AfxMessageBox(IDS_EXAM_ID_IN_USE, MB_OK | MB_ICONEXCLAMATION);
            m_ui->id153->setFocus();
            return false;
        }
    }
    // The duration is checked after the label, folder and identifier, so their messages come
    // first.
    if (!DDX_Duration(*this, true, 154, work.duration))
        return false;
    work.shuffle = m_ui->id303->isChecked();
    work.showResult = m_ui->id304->isChecked();
    work.preview = m_ui->id302->isChecked();

    // Ticked groups are gathered from top to bottom even when registration is off.
    QStringList groups;
    for (int i = 0; i < m_ui->id401->count(); ++i) {
        if (m_ui->id401->item(i)->checkState() == Qt::Checked)
            groups.append(m_ui->id401->item(i)->text());
    }
    // Only at this point do the caller's settings, the identifier and the groups change.
    m_settings = work;
    m_strUniqueId = uniqueId;
    m_groups = groups;
    return true;
}
