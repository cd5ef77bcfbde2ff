/*
 * Runs the four pages of the course import wizard. The first page takes a manifest path, either
 * from the registered courses whose manifest exists or from a typed or browsed file. On Next it
 * asks the pages step to load that manifest and stays on the page if loading fails. The pages step
 * keeps the loaded CManifest and shows its organization as a tree to tick; it does not reload when
 * the same path comes again. The insert step keeps an ImportPosition, and Finish on the last page
 * prunes the manifest to the ticked items and renews their identifiers.
 */
#include "editor/wizards/import_pages.h"

#include "editor/wizards/content_view_ctrl.h"
#include "editor/wizards/wizard_ids.h"
#include "editor/wizards/wizard_pages.h"
#include "framework/widgets/browse_edit.h"
#include "model/config/tessaly_config.h"
#include "model/config/tessaly_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace WizardPages;

namespace {

constexpr uint32_t IDS_SOURCE_TITLE = 750, IDS_PAGES_TITLE = 752, IDS_INSERT_TITLE = 754;
constexpr uint32_t IDS_MANIFEST_FILTER = 706;

} // namespace

// ---- 3601

CImportSelectManifestStep::CImportSelectManifestStep()
    : CWizardPage(IDD_IMPORT_MANIFEST, 0, IDS_SOURCE_TITLE, IDS_SOURCE_TITLE + 1)
{
    auto* layout = new QVBoxLayout(this);
    // AddCourseChoice creates the mode radios, the course list and the path edit, and hands them
    // back through the last three arguments.
    AddCourseChoice(this, layout, true, m_modes, m_list, m_edit);
    m_edit->SetBrowseFile(IDS_MANIFEST_FILTER, QStringLiteral("xml"), true);
    connect(m_modes, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });

    // The registered courses whose manifest is there, read once.
    CTessalyConfig config;
    if (config.Load()) {
        if (std::unique_ptr<CTessalySettings> settings = config.CreateSettings()) {
            CCourseArray all(true);
            if (settings->GetGroupCourses(all)) {
                for (qsizetype i = 0; i < all.GetSize(); ++i) {
                    if (!all[i]->ManifestExists())
                        continue;
                    auto* entry = new QListWidgetItem(all[i]->m_strTitle, m_list);
                    // The index is taken before Add, so it is the position the course gets in
                    // m_courses, which GetNextPageId later reads back.
                    entry->setData(Qt::UserRole, qlonglong(m_courses.GetSize()));
                    m_courses.Add(all[i]);
                    // i is stepped back because the removal shifts the next course into slot i.
                    // With [A without manifest, B, C], B moves at i = 1, and C is then found at i
                    // = 1 again.
                    all.RemoveAt(i--);
                }
            }
            settings->Close();
        }
    }
    // With no registered course the page starts in mode 1, the other-course path.
    m_registeredAvailable = m_list->count() > 0;
    if (m_registeredAvailable)
        m_list->setCurrentRow(0);
    else
        m_mode = 1;
}

void CImportSelectManifestStep::updateEnabling()
{
    // The registered-course radio is disabled when the list is empty; the list and the edit are
    // enabled only for their own mode.
    m_modes->button(0)->setEnabled(m_registeredAvailable);
    m_list->setEnabled(m_modes->checkedId() == 0);
    m_edit->setEnabled(m_modes->checkedId() == 1);
}

bool CImportSelectManifestStep::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_modes->button(m_mode)->setChecked(true);
        m_edit->setText(m_strPath);
        updateEnabling();
        return true;
    }
    // checkedId() is -1 when nothing is checked; clamped to mode 0.
    m_mode = std::max(0, m_modes->checkedId());
    if (m_mode == 1) {
        // Only emptiness is checked here; whether the file loads is found out on Next.
        const QString path = m_edit->text().trimmed();
        if (path.isEmpty()) {
            Say(IDS_CHOOSE_MANIFEST);
            m_edit->setFocus();
            return false;
        }
        m_strPath = path;
    }
    return true;
}

int32_t CImportSelectManifestStep::GetNextPageId()
{
    // In mode 0 the path comes from the selected item's index into m_courses, and it is also shown
    // in the edit.
    if (m_mode == 0 && m_list->currentItem()) {
        m_strPath = m_courses.GetManifestPath(m_list->currentItem()->data(Qt::UserRole).toLongLong());
        m_edit->setText(m_strPath);
    }
    // A course whose manifest does not load keeps the wizard here.
    auto* pages = qobject_cast<CImportSelectPagesStep*>(FindPage(IDD_IMPORT_PAGES));
    // -1 keeps the wizard on this page. When no pages step is found, the base's next page is used
    // without loading.
    if (pages && !pages->LoadSource())
        return -1;
    return CWizardPage::GetNextPageId();
}

// ---- 3602

CImportSelectPagesStep::CImportSelectPagesStep(CImportSelectManifestStep& source)
    : CWizardPage(IDD_IMPORT_PAGES, 0, IDS_PAGES_TITLE, IDS_PAGES_TITLE + 1)
    , m_source(source)
{
    auto* layout = new QVBoxLayout(this);
    m_tree = new CContentViewCtrl(this);
    m_tree->setObjectName(ObjectNameOf(480));
    m_tree->setMinimumSize(360, 220);
    m_tree->setDragEnabled(false);
    layout->addWidget(m_tree, 1);
    m_extended = new QCheckBox(this);
    m_extended->setObjectName(ObjectNameOf(301));
    layout->addWidget(m_extended);
    connect(m_extended, &QCheckBox::toggled, m_tree, &CContentViewCtrl::SetExtendedSelection);
}

bool CImportSelectPagesStep::DoDataExchange(bool saveAndValidate)
{
    // Saving always passes; loading the page (re)loads the tree from the chosen course.
    return saveAndValidate || LoadSource();
}

bool CImportSelectPagesStep::LoadSource()
{
    // The same course again keeps the tree and its ticks.
    if (m_source.m_strPath == m_strLoadedPath && !m_strLoadedPath.isEmpty())
        return true;
    // Cleared before loading, so after a failure the same path is loaded again on the next attempt
    // instead of being taken as loaded.
    m_strLoadedPath.clear();
    if (!m_manifest.Load(m_source.m_strPath)) {
        WizardMessage message;
        message.id = IDS_CANNOT_OPEN_FILE;
        message.prefix = m_source.m_strPath + QStringLiteral(":\n\n");
        Ask(message);
        return false;
    }
    m_strLoadedPath = m_source.m_strPath;
    // The old tree is emptied before the new organization is loaded and expanded.
    m_tree->DeleteAllItems();
    m_tree->LoadOrganization(m_manifest);
    m_tree->ExpandAll();
    return true;
}

// ---- 3603

CImportInsertStep::CImportInsertStep()
    : CWizardPage(IDD_IMPORT_INSERT, 0, IDS_INSERT_TITLE, IDS_INSERT_TITLE + 1)
{
    auto* layout = new QVBoxLayout(this);
    m_positions = AddRadios(this, layout, {351, 352});
    layout->addStretch(1);
}

bool CImportInsertStep::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        m_position = ImportPosition(std::max(0, m_positions->checkedId()));
    else
        m_positions->button(int(m_position))->setChecked(true);
    return true;
}

// ---- 3604

CImportDoneStep::CImportDoneStep(CImportSelectPagesStep& pages)
    : CWizardPage(IDD_IMPORT_DONE)
    , m_pages(pages)
{
    BuildOuterPage(this);
}

bool CImportDoneStep::OnWizardFinish()
{
    // The base Finish must succeed first. Unticked items are then removed from the pages step's
    // manifest, and the identifiers are renewed on what remains.
    if (!CWizardPage::OnWizardFinish())
        return false;
    m_pages.GetTree()->RemoveUncheckedItems(m_pages.m_manifest);
    m_pages.m_manifest.RenewIdentifiers();
    return true;
}
