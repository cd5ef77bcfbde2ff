/*
 * Builds the installation-package wizard: welcome, package type, archive, setup program,
 * registration and ready pages, all sharing one DeployData that refers to the new-course record.
 * Each page's DoDataExchange fills its widgets from the data when loading; when saving it
 * validates and copies them back, returning false to keep the page. CDeployType picks the next
 * page through DeployFlow::Next from the chosen package type. RunDeploySheet builds every page on
 * its own stack, so the pages live only for the modal run.
 */
#include "editor/wizards/deploy_pages.h"

#include "editor/course/new_course_record.h"
#include "editor/wizards/course_validation.h"
#include "editor/wizards/wizard_flows.h"
#include "editor/wizards/wizard_ids.h"
#include "editor/wizards/wizard_pages.h"
#include "framework/core/system_utilities.h"
#include "framework/widgets/browse_edit.h"
#include "framework/widgets/browse_for_folder.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/resource_lookup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace WizardPages;

namespace Deploy {

namespace {

// Used as the caption of every page that has a title; untitled pages get none (see CDeployStep).
constexpr uint32_t kCaption = 940;
constexpr uint32_t IDS_TYPE_TITLE = 941, IDS_ZIP_TITLE = 943, IDS_SETUP_TITLE = 945, IDS_REGISTER_TITLE = 723;
constexpr uint32_t IDS_FOLDER_BROWSE_TITLE = 731;

// The archive or setup folder: its browser starts in the typed folder or
// the last package folder, which the choice becomes.
CBrowseEdit* addFolder(QWidget* page, QBoxLayout* layout)
{
    auto* edit = new CBrowseEdit(page);
    edit->setObjectName(CDialog::ObjectNameOf(151));
    edit->setMinimumWidth(360);
    edit->SetBrowseFolder(IDS_FOLDER_BROWSE_TITLE, true);
    AddLabelled(page, layout, edit);
    // Only browse notices are handled; anything else leaves reply and the text untouched.
    QObject::connect(edit, &CBrowseEdit::notify, page, [edit](CBrowseEditNotify& notice, int& reply) {
        if (notice.code != BEN_BROWSE)
            return;
        reply = 1;
        CWinApp* app = AfxGetApp();
        const QString section = QStringLiteral("Directories"), entry = QStringLiteral("DeployFolder");
        // The browser starts in the typed folder; when the field is blank it starts in the folder
        // stored under Directories/DeployFolder, and only if an application object exists.
        QString folder = edit->text().trimmed();
        if (folder.isEmpty() && app)
            folder = app->GetProfileString(section, entry);
        // A cancelled browse leaves notice.text alone, so the field keeps what was typed.
        if (!BrowseForFolder(edit, folder, IDS_FOLDER_BROWSE_TITLE))
            return;
        // The chosen folder is stored, so the next browse from a blank field starts there.
        if (app)
            app->WriteProfileString(section, entry, folder);
        notice.text = folder;
    });
    return edit;
}

// The archive and setup folders: checked, with a trailing separator added.
bool takeFolder(CBrowseEdit* edit, QString& folder)
{
    // Trimmed first; CheckPackageFolder adds the trailing separator, and the data is left
    // unchanged when the folder is refused.
    QString text = edit->text().trimmed();
    if (const uint32_t message = CheckPackageFolder(text)) {
        Say(message);
        edit->setFocus();
        return false;
    }
    folder = text;
    return true;
}

bool takeName(QLineEdit* edit, uint32_t emptyMessage, QString& name)
{
    const QString text = edit->text().trimmed();
    // The invalid-character list is always passed as the insertion, so the message can show the
    // characters it refuses.
    if (const uint32_t message = CheckPackageFileName(text, emptyMessage)) {
        Say(message, {InvalidNameCharacters()});
        edit->setFocus();
        return false;
    }
    name = text;
    return true;
}

} // namespace

DeployData::DeployData(CNewCourseRecord& wizardRecord)
    : record(wizardRecord)
{
    // Computed once, from the course id the record holds when the data is made. Later changes on
    // the registration page do not update it: id "CHEM1" gives "Books" plus the language
    // abbreviation, then "/CHEM1".
    targetFolder = FormatWithLanguageAbbrev(QStringLiteral("Books%s")) + u'/' + record.m_courseId;
}

// A title id of 0 gives neither caption nor subtitle; otherwise the subtitle is the next id, so
// IDS_ZIP_TITLE 943 uses 944.
CDeployStep::CDeployStep(uint32_t templateId, uint32_t titleId, DeployData& data)
    : CWizardPage(templateId, titleId ? kCaption : 0, titleId, titleId ? titleId + 1 : 0)
    , m_data(data)
{
}

CWelcomeStep::CWelcomeStep(DeployData& data)
    : CDeployStep(IDD_DEPLOY_WELCOME, 0, data)
{
    BuildOuterPage(this);
}

CDeployType::CDeployType(DeployData& data)
    : CDeployStep(IDD_DEPLOY_TYPE, IDS_TYPE_TITLE, data)
{
    auto* layout = new QVBoxLayout(this);
    // The checked button's id is what is stored as packageType.
    m_type = AddRadios(this, layout, {351, 352});
    layout->addStretch(1);
}

bool CDeployType::OnSetActive()
{
    const bool result = CDeployStep::OnSetActive();
    // Set after the base call, so this page ends with Next as its only wizard button.
    SetWizardButtons(PSWIZB_NEXT);
    return result;
}

bool CDeployType::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        m_data.packageType = std::max(0, m_type->checkedId());
    else if (QAbstractButton* b = m_type->button(m_data.packageType))
        b->setChecked(true);
    return true;
}

int32_t CDeployType::GetNextPageId()
{
    CWizardSheet* sheet = GetSheet();
    // Without a sheet the page returns 0.
    return sheet ? DeployFlow::Next(IDD_DEPLOY_TYPE, m_data.packageType, *sheet) : 0;
}

CDeployZip::CDeployZip(DeployData& data)
    : CDeployStep(IDD_DEPLOY_ZIP, IDS_ZIP_TITLE, data)
{
    auto* layout = new QVBoxLayout(this);
    m_folder = addFolder(this, layout);
    m_name = AddEdit(this, layout, 152);
    m_format = AddRadios(this, layout, {351, 352});
    layout->addStretch(1);
}

bool CDeployZip::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_folder->setText(m_data.archiveFolder);
        m_name->setText(m_data.archiveName);
        if (QAbstractButton* b = m_format->button(m_data.format))
            b->setChecked(true);
        return true;
    }
    // The format is stored before the checks, so it is kept even when the page is refused.
    m_data.format = std::max(0, m_format->checkedId());
    // The folder is checked before the name, and && stops at the first refusal, so only one
    // message is shown. The folder may already be stored when the name is refused.
    return takeFolder(m_folder, m_data.archiveFolder) && takeName(m_name, IDS_ENTER_ZIP_NAME, m_data.archiveName);
}

CDeploySetup::CDeploySetup(DeployData& data)
    : CDeployStep(IDD_DEPLOY_SETUP, IDS_SETUP_TITLE, data)
{
    auto* layout = new QVBoxLayout(this);
    m_folder = addFolder(this, layout);
    m_name = AddEdit(this, layout, 152);
    m_target = AddEdit(this, layout, 153);
    layout->addStretch(1);
}

bool CDeploySetup::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_folder->setText(m_data.setupFolder);
        m_name->setText(m_data.programName);
        m_target->setText(m_data.targetFolder);
        return true;
    }
    // Same order as the archive page; the target folder is taken only after both checks pass, and
    // it is not checked itself.
    if (!takeFolder(m_folder, m_data.setupFolder) || !takeName(m_name, IDS_ENTER_PROGRAM_NAME, m_data.programName))
        return false;
    m_data.targetFolder = m_target->text().trimmed();
    return true;
}

CDeployRegister::CDeployRegister(DeployData& data)
    : CDeployStep(IDD_DEPLOY_REGISTER, IDS_REGISTER_TITLE, data)
{
    auto* layout = new QVBoxLayout(this);
    m_id = AddEdit(this, layout, 151);
    m_title = AddEdit(this, layout, 152);
    m_category = new QComboBox(this);
    m_category->setObjectName(ObjectNameOf(451));
    m_category->setEditable(true);
    AddLabelled(this, layout, m_category);
    m_toolset = AddEdit(this, layout, 153);
    // Typing is limited to -1 through 99999; empty text later reads as 0 through toInt.
    m_toolset->setValidator(new QIntValidator(-1, 99999, m_toolset));
    m_group = AddEdit(this, layout, 154);
    m_exam = new QCheckBox(this);
    m_exam->setObjectName(ObjectNameOf(301));
    layout->addWidget(m_exam);
    layout->addStretch(1);
}

bool CDeployRegister::DoDataExchange(bool saveAndValidate)
{
    CNewCourseRecord& record = m_data.record;
    if (!saveAndValidate) {
        // Without a configuration the categories in use are unknown; one is
        // typed instead.
        if (!m_filled && record.GetSettings()) {
            QStringList categories;
            record.GetSettings()->GetCourseNames(categories);
            m_category->addItems(categories);
        }
        m_filled = true;
        m_id->setText(record.m_courseId);
        m_title->setText(record.m_projectInfo.m_title);
        m_category->setCurrentText(record.m_category);
        m_toolset->setText(QString::number(record.m_projectInfo.m_toolset));
        m_group->setText(m_data.userGroup);
        m_exam->setChecked(record.m_registerAsExam);
        return true;
    }
    // Only emptiness is checked for the id on this page.
    const QString id = m_id->text().trimmed();
    if (id.isEmpty()) {
        Say(IDS_ENTER_COURSE_ID);
        m_id->setFocus();
        return false;
    }
    const QString category = m_category->currentText().trimmed();
    if (category.isEmpty()) {
        Say(IDS_ENTER_CATEGORY);
        m_category->setFocus();
        return false;
    }
    record.m_courseId = id;
    record.m_projectInfo.m_title = m_title->text();
    record.m_category = category;
    // toInt() gives 0 for empty text.
    record.m_projectInfo.m_toolset = m_toolset->text().toInt();
    m_data.userGroup = m_group->text().trimmed();
    record.m_registerAsExam = m_exam->isChecked();
    return true;
}

CReadyStep::CReadyStep(DeployData& data)
    : CDeployStep(IDD_DEPLOY_READY, 0, data)
{
    BuildOuterPage(this);
}

int RunDeploySheet(DeployData& data, QWidget* parent)
{
    // The sheet and all six pages are locals, so they are destroyed when DoModal returns.
    CWizardSheet sheet(parent);
    PrepareSheet(sheet, IDD_DEPLOY_WELCOME);
    CWelcomeStep welcome(data);
    CDeployType type(data);
    CDeployZip zip(data);
    CDeploySetup setup(data);
    CDeployRegister registration(data);
    CReadyStep ready(data);
    // Every page is added; the order from DeployFlow decides which ones are visited.
    for (CWizardPage* page : std::initializer_list<CWizardPage*>{&welcome, &type, &zip, &setup, &registration, &ready})
        sheet.AddWizardPage(page);
    sheet.SetPageOrder(DeployFlow::InitialOrder(), true);
    return sheet.DoModal();
}

} // namespace Deploy
