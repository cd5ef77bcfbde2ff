/*
 * Builds the new-course wizard's pages, which all read and write one shared CNewCourseRecord. Each
 * page's DoDataExchange loads its widgets from the record; when saving it validates and stores
 * them, returning false to keep the page. Course and folder checks go through course_validation.
 * Navigation for every page goes through CNewCourseStep::GetNextPageId, which asks
 * NewCourseFlow::Next and presses Ok when it answers -1. RunNewCourseSheet sets the project type
 * from the command's setup, builds all seven pages on its stack, adds only those the setup lists,
 * in that list's order, and runs the sheet modally.
 */
#include "editor/wizards/new_course_pages.h"

#include "editor/course/new_course_record.h"
#include "editor/wizards/course_validation.h"
#include "editor/wizards/wizard_ids.h"
#include "editor/wizards/wizard_pages.h"
#include "framework/core/file_path.h"
#include "framework/widgets/browse_edit.h"
#include "framework/widgets/browse_for_folder.h"
#include "framework/widgets/remembered_folder.h"
#include "platform/classlib/win_app.h"
#include "model/course/templates.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace WizardPages;

namespace {

// Caption of every page except the welcome page, which the constructor below gives no caption.
constexpr uint32_t kCaption = 714;
constexpr uint32_t IDS_TYPE_TITLE = 715, IDS_NEW_TITLE = 717, IDS_OPTIONS_TITLE = 719, IDS_EXISTING_TITLE = 721,
                   IDS_REGISTER_TITLE = 723, IDS_FOLDER_BROWSE_TITLE = 731;
constexpr uint32_t IDS_MANIFEST_FILTER = 706, IDS_COURSE_FILTER = 707, IDS_DATABASE_FILTER = 421;

// A labelled edit goes through AddLabelled; otherwise the edit is added to the layout bare.
CBrowseEdit* addBrowse(QWidget* page, QBoxLayout* layout, uint32_t id, bool labelled)
{
    auto* edit = new CBrowseEdit(page);
    edit->setObjectName(CDialog::ObjectNameOf(id));
    edit->setMinimumWidth(360);
    if (labelled)
        AddLabelled(page, layout, edit);
    else
        layout->addWidget(edit);
    return edit;
}

} // namespace

CNewCourseStep::CNewCourseStep(uint32_t templateId, uint32_t titleId, uint32_t subtitleId, CNewCourseRecord& record)
    : CWizardPage(templateId, templateId == IDD_NEWCOURSE_WELCOME ? 0 : kCaption, titleId, subtitleId)
    , m_record(record)
{
}

int32_t CNewCourseStep::GetNextPageId()
{
    CWizardSheet* sheet = GetSheet();
    if (!sheet)
        return 0;
    // -1 from the flow presses Ok on the sheet and is still returned to the caller.
    const int32_t next = NewCourseFlow::Next(int32_t(GetDialogId()), m_record, *sheet);
    if (next == -1)
        sheet->PressOk();
    return next;
}

// ---- 3520

CWelcomeStep::CWelcomeStep(CNewCourseRecord& record)
    : CNewCourseStep(IDD_NEWCOURSE_WELCOME, 0, 0, record)
{
    BuildOuterPage(this);
}

// ---- 3521

CSelectTypeStep::CSelectTypeStep(CNewCourseRecord& record)
    : CNewCourseStep(IDD_NEWCOURSE_TYPE, IDS_TYPE_TITLE, IDS_TYPE_TITLE + 1, record)
{
    auto* layout = new QVBoxLayout(this);
    m_type = AddRadios(this, layout, {351, 352});
    layout->addStretch(1);
}

bool CSelectTypeStep::OnSetActive()
{
    // Whatever a walk on either branch set is dropped before choosing again.
    m_record.m_destinationFolder.clear();
    m_record.m_projectInfo.m_subfolder.clear();
    m_record.m_projectInfo.m_filePrefix.clear();
    m_record.m_projectInfo.m_duzedorivu.clear();
    return CNewCourseStep::OnSetActive();
}

bool CSelectTypeStep::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        m_record.m_projectType = std::max(0, m_type->checkedId());
    else if (QAbstractButton* b = m_type->button(m_record.m_projectType))
        b->setChecked(true);
    return true;
}

// ---- 3522

CNewCourseFolderStep::CNewCourseFolderStep(CNewCourseRecord& record)
    : CNewCourseStep(IDD_NEWCOURSE_NEW, IDS_NEW_TITLE, IDS_NEW_TITLE + 1, record)
{
    auto* layout = new QVBoxLayout(this);
    m_title = AddEdit(this, layout, 151);
    m_folder = addBrowse(this, layout, 152, true);
    m_folder->SetBrowseFolder(IDS_FOLDER_BROWSE_TITLE, true);
    // The project templates stand beside the mode that uses them.
    auto* radios = new QVBoxLayout;
    // The radios are made in a scratch layout only to be moved into column 0 of the grid, with the
    // template combo beside the second one.
    m_mode = AddRadios(this, radios, {351, 352, 353});
    auto* modes = new QGridLayout;
    m_templates = new QComboBox(this);
    m_templates->setObjectName(ObjectNameOf(451));
    for (int row = 0; row < 3; ++row)
        modes->addWidget(m_mode->button(row), row, 0);
    modes->addWidget(m_templates, 1, 1);
    modes->setColumnStretch(1, 1);
    // Deleting a layout does not delete the widgets it held, so the buttons, now in the grid,
    // survive.
    delete radios;
    layout->addLayout(modes);
    m_subfolder = AddEdit(this, layout, 153);
    m_prefix = AddEdit(this, layout, 154);
    m_register = new QCheckBox(this);
    m_register->setObjectName(ObjectNameOf(301));
    layout->addWidget(m_register);
    layout->addStretch(1);
    connect(m_mode, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });
    connect(m_folder, &CBrowseEdit::notify, this, [this](CBrowseEditNotify& notice, int& reply) {
        if (notice.code != BEN_BROWSE)
            return;
        reply = 1;
        // The browse result, or the unchanged typed text, becomes the field's text.
        notice.text = browseDestination();
    });

    CTemplates templates;
    QStringList names;
    // If the templates fail to load, the combo stays empty.
    if (templates.Load())
        templates.GetProjectNames(names);
    m_templates->addItems(names);
}

QString CNewCourseFolderStep::browseDestination()
{
    CWinApp* app = AfxGetApp();
    QString folder = m_folder->text().trimmed();
    if (folder.isEmpty() && app)
        folder = app->GetProfileString(QStringLiteral("Settings"), QStringLiteral("ProjectDir"));
    if (folder.isEmpty())
        folder = m_record.m_config.m_strBooksPath;
    const QString typed = m_folder->text();
    if (!BrowseForFolder(this, folder, IDS_FOLDER_BROWSE_TITLE))
        return typed;
    if (app)
        app->WriteProfileString(QStringLiteral("Settings"), QStringLiteral("ProjectDir"), folder);
    // As in ValidateDestinationFolder, only Cancel takes an unwritable folder; Ok returns the
    // typed text.
    if (!CanWritePath(folder)
        && Say(IDS_FOLDER_NOT_AUTHORIZED, {folder}, WizardMessage::OkCancel) != WizardMessage::AnswerCancel)
        return typed;
    return folder;
}

void CNewCourseFolderStep::updateEnabling()
{
    m_templates->setEnabled(m_mode->checkedId() == CNewCourseRecord::CopyTemplates);
    // Registration can be ticked only when the configuration is writable.
    m_register->setEnabled(m_record.m_configWritable);
}

bool CNewCourseFolderStep::DoDataExchange(bool saveAndValidate)
{
    CProjectInfo& info = m_record.m_projectInfo;
    if (!saveAndValidate) {
        m_title->setText(info.m_title);
        m_folder->setText(m_record.m_destinationFolder);
        if (QAbstractButton* b = m_mode->button(m_record.m_creationMode))
            b->setChecked(true);
        // The stored index is capped at the last template: index 5 with 3 templates selects 2, and
        // with none it selects -1 (nothing).
        m_templates->setCurrentIndex(std::min(m_record.m_templateIndex, m_templates->count() - 1));
        m_subfolder->setText(info.m_subfolder);
        m_prefix->setText(info.m_filePrefix);
        // Shown ticked only when both the record asks for registration and CanRegister() allows
        // it.
        m_register->setChecked(m_record.m_register && m_record.CanRegister());
        updateEnabling();
        return true;
    }
    if (m_title->text().trimmed().isEmpty()) {
        Say(IDS_ENTER_PROJECT_NAME);
        m_title->setFocus();
        return false;
    }
    // The title is checked in both directions, but the destination only when going forward, so
    // Back never asks about the folder.
    if (IsForward() && !ValidateDestinationFolder(m_folder->text().trimmed(), Ask)) {
        m_folder->setFocus();
        return false;
    }
    info.m_title = m_title->text().trimmed();
    m_record.m_destinationFolder = m_folder->text().trimmed();
    m_record.m_creationMode = std::max(0, m_mode->checkedId());
    m_record.m_templateIndex = std::max(0, m_templates->currentIndex());
    info.m_subfolder = m_subfolder->text().trimmed();
    info.m_filePrefix = m_prefix->text().trimmed();
    // A disabled box is saved as false even if it was ticked earlier.
    m_record.m_register = m_register->isEnabled() && m_register->isChecked();
    return true;
}

// ---- 3523

CRegisterCourseStep::CRegisterCourseStep(CNewCourseRecord& record)
    : CNewCourseStep(IDD_NEWCOURSE_REGISTER, IDS_REGISTER_TITLE, IDS_REGISTER_TITLE + 1, record)
{
    auto* layout = new QVBoxLayout(this);
    m_id = AddEdit(this, layout, 151);
    m_category = new QComboBox(this);
    m_category->setObjectName(ObjectNameOf(451));
    m_category->setEditable(true);
    AddLabelled(this, layout, m_category);
    m_toolset = AddEdit(this, layout, 152);
    m_toolset->setValidator(new QIntValidator(-1, 99999, m_toolset));
    m_groups = new QListWidget(this);
    m_groups->setObjectName(ObjectNameOf(401));
    AddLabelled(this, layout, m_groups);
    auto* buttons = new QHBoxLayout;
    for (uint32_t id : {201u, 202u}) {
        // Icons 73 and 74: every group ticked, every group cleared.
        auto* button = new QPushButton(this);
        QPixmap picture;
        if (const auto bytes = Resources::ResourceLookup::current().custom(QString::number(id == 201 ? 73 : 74),
                                                                            Resources::Type::Icon))
            picture.loadFromData(*bytes);
        // Without a loadable icon the buttons fall back to "+" and "-" text.
        if (picture.isNull())
            button->setText(id == 201 ? QStringLiteral("+") : QStringLiteral("-"));
        else
            button->setIcon(QIcon(picture));
        button->setObjectName(ObjectNameOf(id));
        buttons->addWidget(button);
        // Button 201 ticks every group, the other button clears every group.
        connect(button, &QPushButton::clicked, this, [this, id] {
            for (int i = 0; i < m_groups->count(); ++i)
                m_groups->item(i)->setCheckState(id == 201 ? Qt::Checked : Qt::Unchecked);
        });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

bool CRegisterCourseStep::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        // m_filled is set only when settings exist, so a record that gains settings later is still
        // filled on a later visit.
        if (!m_filled && m_record.GetSettings()) {
            m_filled = true;
            QStringList categories;
            m_record.GetSettings()->GetCourseNames(categories);
            m_category->addItems(categories);
            CUserGroupArray groups;
            m_record.GetSettings()->GetGroups(groups);
            for (qsizetype i = 0; i < groups.GetSize(); ++i) {
                auto* item = new QListWidgetItem(groups[i]->m_strName, m_groups);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // A group starts ticked when its name is already in the record's groups.
                item->setCheckState(m_record.m_groups.contains(groups[i]->m_strName) ? Qt::Checked : Qt::Unchecked);
            }
        }
        m_id->setText(m_record.m_courseId);
        m_category->setCurrentText(m_record.m_category);
        m_toolset->setText(QString::number(m_record.m_projectInfo.m_toolset));
        return true;
    }
    const QString id = m_id->text().trimmed();
    // CheckCourseId refuses an empty id and one already in use.
    if (const uint32_t message = CheckCourseId(id, m_record)) {
        Say(message);
        m_id->setFocus();
        return false;
    }
    const QString category = m_category->currentText().trimmed();
    if (category.isEmpty()) {
        Say(IDS_ENTER_CATEGORY);
        m_category->setFocus();
        return false;
    }
    m_record.m_courseId = id;
    m_record.m_category = category;
    m_record.m_projectInfo.m_toolset = m_toolset->text().toInt();
    // The record's groups are rebuilt from the ticked items in list order on each save.
    m_record.m_groups.clear();
    for (int i = 0; i < m_groups->count(); ++i) {
        if (m_groups->item(i)->checkState() == Qt::Checked)
            m_record.m_groups << m_groups->item(i)->text();
    }
    return true;
}

// ---- 3524

CExistingCourseStep::CExistingCourseStep(CNewCourseRecord& record, bool copySource)
    : CNewCourseStep(IDD_NEWCOURSE_EXISTING, IDS_EXISTING_TITLE, IDS_EXISTING_TITLE + 1, record)
    , m_copySource(copySource)
{
    auto* layout = new QVBoxLayout(this);
    AddCourseChoice(this, layout, false, m_mode, m_list, m_file);
    connect(m_mode, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });
    // The file dialog starts where the last course was chosen, which is
    // remembered after a choice.
    connect(m_file, &CBrowseEdit::notify, this, [this](CBrowseEditNotify& notice, int&) {
        if (notice.code == BEN_BROWSE)
            m_remembered = std::make_unique<CRememberedFolder>(QStringLiteral("CopyCourseFolder"));
        else if (notice.code == BEN_BROWSED && m_remembered && !notice.text.isEmpty())
            m_remembered->Store(QFileInfo(notice.text).absolutePath());
    });
    // Rows follow m_record.m_courses in order, so a row number is the index GetManifestPath takes.
    for (qsizetype i = 0; i < m_record.m_courses.GetSize(); ++i)
        m_list->addItem(m_record.m_courses[i]->m_strTitle);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

CExistingCourseStep::~CExistingCourseStep() = default;

void CExistingCourseStep::updateEnabling()
{
    const bool listed = m_list->count() > 0;
    m_mode->button(0)->setEnabled(listed);
    // With no listed course, mode 1 (a file) is forced.
    if (!listed)
        m_mode->button(1)->setChecked(true);
    m_list->setEnabled(m_mode->checkedId() == 0);
    m_file->setEnabled(m_mode->checkedId() == 1);
    // A course to copy may be packed.
    m_file->SetBrowseFile(m_record.m_creationMode == CNewCourseRecord::CopyCourse ? IDS_COURSE_FILTER
                                                                                   : IDS_MANIFEST_FILTER,
                          QString(), true);
}

bool CExistingCourseStep::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        // The default mode is picked only the first time, while no radio is checked.
        if (m_mode->checkedId() < 0)
            m_mode->button(m_list->count() > 0 ? 0 : 1)->setChecked(true);
        m_file->setText(m_record.m_courseFile);
        updateEnabling();
        return true;
    }
    // Going back skips every check.
    if (!IsForward())
        return true;
    QString path;
    const bool listed = m_mode->checkedId() == 0;
    if (listed) {
        path = m_record.m_courses.GetManifestPath(m_list->currentRow());
    } else {
        path = m_file->text().trimmed();
        if (path.isEmpty()) {
            Say(IDS_CHOOSE_MANIFEST);
            m_file->setFocus();
            return false;
        }
    }
    // ValidateCourse uses CanWritePath and fills the record's course file and project info.
    if (!ValidateCourse(path, m_record, Ask))
        return false;
    // A listed course whose manifest gave no project info takes its list title, unless the source
    // is being copied.
    if (listed && !m_copySource && !m_record.m_projectInfo.m_bLoaded && m_list->currentItem())
        m_record.m_projectInfo.m_title = m_list->currentItem()->text();
    return true;
}

// ---- 3525

CCourseOptionsStep::CCourseOptionsStep(CNewCourseRecord& record)
    : CNewCourseStep(IDD_NEWCOURSE_OPTIONS, IDS_OPTIONS_TITLE, IDS_OPTIONS_TITLE + 1, record)
{
    auto* layout = new QVBoxLayout(this);
    auto* fileLine = new QHBoxLayout;
    auto* fileLabel = new QLabel(this);
    fileLabel->setObjectName(ObjectNameOf(0xFFFF));
    fileLine->addWidget(fileLabel);
    m_file = new QLabel(this);
    m_file->setObjectName(ObjectNameOf(102));
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLine->addWidget(m_file, 1);
    layout->addLayout(fileLine);
    m_title = AddEdit(this, layout, 151);
    m_subfolder = AddEdit(this, layout, 152);
    m_prefix = AddEdit(this, layout, 153);
    m_database = addBrowse(this, layout, 154, true);
    layout->addStretch(1);
}

bool CCourseOptionsStep::DoDataExchange(bool saveAndValidate)
{
    CProjectInfo& info = m_record.m_projectInfo;
    if (!saveAndValidate) {
        m_file->setText(m_record.m_courseFile);
        m_title->setText(info.m_title);
        m_subfolder->setText(info.m_subfolder);
        m_prefix->setText(info.m_filePrefix);
        m_database->setText(info.m_duzedorivu);
        // A chosen database is kept relative to the course.
        m_database->SetBrowseFile(IDS_DATABASE_FILTER, QStringLiteral("qadb"), true);
        // The database browser starts in the course file's folder.
        m_database->SetInitialDir(CFilePath(m_record.m_courseFile).GetFolder(true), true);
        return true;
    }
    // Only the title is required; the subfolder, prefix and m_duzedorivu may be empty.
    if (m_title->text().trimmed().isEmpty()) {
        Say(IDS_ENTER_PROJECT_NAME);
        m_title->setFocus();
        return false;
    }
    info.m_title = m_title->text().trimmed();
    info.m_subfolder = m_subfolder->text().trimmed();
    info.m_filePrefix = m_prefix->text().trimmed();
    info.m_duzedorivu = m_database->text().trimmed();
    return true;
}

// ---- 3526

CReadyStep::CReadyStep(CNewCourseRecord& record)
    : CNewCourseStep(IDD_NEWCOURSE_READY, 0, 0, record)
{
    BuildOuterPage(this);
}

int RunNewCourseSheet(NewCourseFlow::Command command, CNewCourseRecord& record, QWidget* parent)
{
    const NewCourseFlow::Setup setup = NewCourseFlow::ForCommand(command);
    // Set before the pages are built, so the pages and the flow see the command's project type.
    record.m_projectType = setup.projectType;
    CWizardSheet sheet(parent);
    PrepareSheet(sheet, IDD_NEWCOURSE_WELCOME);
    CWelcomeStep welcome(record);
    CSelectTypeStep type(record);
    CNewCourseFolderStep folder(record);
    CRegisterCourseStep registration(record);
    CExistingCourseStep existing(record, setup.copySource);
    CCourseOptionsStep options(record);
    CReadyStep ready(record);
    // The outer loop over setup.pages fixes the order pages are added; pages the setup does not
    // list are built but never added.
    for (int32_t id : setup.pages) {
        for (CWizardPage* page : std::initializer_list<CWizardPage*>{&welcome, &type, &folder, &registration,
                                                                     &existing, &options, &ready}) {
            if (int32_t(page->GetDialogId()) == id)
                sheet.AddWizardPage(page);
        }
    }
    sheet.SetPageOrder(setup.order, true);
    return sheet.DoModal();
}
