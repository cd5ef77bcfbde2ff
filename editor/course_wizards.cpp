/*
 * Runs the project document's three wizards. New course: settles the open project's changes, runs
 * the sheet, builds and opens the course under a busy dialog, then adds it to the recent list.
 * Import: four steps sharing their choices by reference, then copies resource files, inserts the
 * pages at the selected tree item, reloads the tree and marks the document modified. Package:
 * after the deploy sheet and a save, either writes an archive or a setup program. Messages are
 * shown only after each busy dialog has closed.
 */
#include "editor/course_wizards.h"

#include "controls/widgets/wait_animation.h"
#include "editor/course/new_course_record.h"
#include "editor/editor_busy_dialogs.h"
#include "editor/the_doc.h"
#include "editor/wizards/course_finishing.h"
#include "editor/wizards/course_packaging.h"
#include "editor/wizards/deploy_pages.h"
#include "editor/wizards/import_pages.h"
#include "editor/wizards/wizard_ids.h"
#include "editor/main_frame.h"
#include "editor/view_tree_content.h"
#include "platform/resources/resource_lookup.h"
#include "editor/wizards/new_course_pages.h"
#include "editor/wizards/wizard_pages.h"
#include "model/course/templates.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/win_app.h"

namespace {

// The dialogs' parent window; null when there is no application object.
QWidget* mainWindow()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

// The finishing work under the busy dialog: the course made, then opened
// by the document with the wizard's project settings.
void finishNewCourse(CTheDoc& doc, CNewCourseRecord& record)
{
    CourseFinish finish;
    {
        // The busy dialog lives only in this block, so it is gone before a failure is asked about
        // or the course is opened.
        const CWaitAnimation busy(IDD_BUSY_COPY, IDR_CLIP_COPY, mainWindow());
        doc.OnNewDocument();
        CTemplates templates;
        finish = FinishNewCourse(record, templates);
        // The wizard's metadata is written only into a course that was made.
        if (finish.ok)
            finish.ok = WriteWizardMetadata(finish.manifestPath, record);
    }
    if (!finish.ok) {
        // Only a failure that carries a message id is shown.
        if (finish.failure.id != 0)
            WizardPages::Ask(finish.failure);
        return;
    }
    if (!doc.OnOpenDocument(finish.manifestPath))
        return;
    // The document works with what the wizard settled (a database path that
    // moved with a copied course, for one); the next save writes it.
    doc.GetProjectInfo() = record.m_projectInfo;
    // The path is set after the project settings, so the document names the new manifest.
    doc.SetPathName(finish.manifestPath, false);
}

} // namespace

void RunNewCourseWizard(CTheDoc& doc, NewCourseFlow::Command command)
{
    // A cancelled save of the open project stops the wizard before it starts.
    if (!doc.SaveModified())
        return;
    CNewCourseRecord record;
    if (!record.LoadConfiguration())
        return;
    if (RunNewCourseSheet(command, record, mainWindow()) == ID_WIZFINISH)
        finishNewCourse(doc, record);
    // This runs whether or not the wizard finished, so the recent list gets whatever project the
    // document now holds, if it has both a course folder and a path.
    if (!doc.GetManifest().GetCourseFolder().isEmpty() && !doc.GetPathName().isEmpty())
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(doc.GetPathName());
}

void RunImportWizard(CTheDoc& doc)
{
    // Import needs an open project.
    if (doc.GetManifestPath().isEmpty())
        return;
    CWizardSheet sheet(mainWindow());
    WizardPages::PrepareSheet(sheet, IDD_IMPORT_MANIFEST);
    CImportSelectManifestStep source;
    // The steps are linked: the pages step reads the manifest the source step chose, and the done
    // step reads the chosen pages.
    CImportSelectPagesStep pages(source);
    CImportInsertStep position;
    CImportDoneStep done(pages);
    for (CWizardPage* page : std::initializer_list<CWizardPage*>{&source, &pages, &position, &done})
        sheet.AddWizardPage(page);
    sheet.SetPageOrder({IDD_IMPORT_MANIFEST, IDD_IMPORT_PAGES, IDD_IMPORT_INSERT, IDD_IMPORT_DONE, 0}, true);
    if (sheet.DoModal() != ID_WIZFINISH)
        return;

    // The busy dialog stays up until the function returns.
    const CWaitAnimation busy(IDD_BUSY_COPY, IDR_CLIP_COPY, mainWindow());
    // The files first, from the imported course's folder into the project's.
    pages.m_manifest.CollectResourceFiles(doc.GetProjectFolder());
    auto* frame = dynamic_cast<CMainFrame*>(mainWindow());
    CViewTreeContent* view = frame ? frame->GetCourseView() : nullptr;
    // Without a course view the target is empty.
    const QString target = view ? view->GetSelectedIdentifier() : QString();
    InsertImportedPages(doc.GetManifest(), pages.m_manifest, target, position.m_position);
    if (view) {
        view->LoadManifest(doc.GetManifest());
        // The flag is set after the reload, so the insert counts as a structure change.
        view->SetStructureModified(true);
    }
    doc.SetModifiedFlag(true);
}

void RunPackageWizard(CTheDoc& doc)
{
    if (doc.GetManifestPath().isEmpty())
        return;
    CNewCourseRecord record;
    if (!record.LoadConfiguration())
        return;
    // Uses the settings stored in the manifest when they load; otherwise it uses the document's
    // own.
    if (!record.m_projectInfo.Load(doc.GetManifest()))
        record.m_projectInfo = doc.GetProjectInfo();
    Deploy::DeployData data(record);
    if (Deploy::RunDeploySheet(data, mainWindow()) != ID_WIZFINISH)
        return;
    // The save comes only after the wizard finished, so a cancelled wizard saves nothing; a
    // cancelled save stops the packaging.
    if (!doc.SaveModified())
        return;

    uint32_t failure = 0;
    {
        const CWaitAnimation busy(IDD_BUSY_SETUP, IDR_CLIP_SETUP, mainWindow());
        if (data.packageType == DeployFlow::ArchiveFile) {
            // The packers report their own failures.
            CoursePackage::WriteArchive(doc.GetManifest(),
                                        CoursePackage::ArchivePath(data.archiveFolder, data.archiveName, data.format),
                                        data.format);
            // The return leaves failure unused, so an archive gives no message here.
            return;
        }
        CoursePackage::SetupRequest request;
        request.folder = data.setupFolder;
        request.programName = data.programName;
        request.targetFolder = data.targetFolder;
        request.courseId = record.m_courseId;
        request.category = record.m_category;
        request.userGroup = data.userGroup;
        CTemplates templates;
        const CoursePackage::SetupResult result =
            CoursePackage::WriteSetupProgram(doc.GetManifest(), record.m_projectInfo, request, templates);
        // The settings edited in the wizard stay the document's, so the next
        // save keeps them rather than writing the old ones back.
        doc.GetProjectInfo() = record.m_projectInfo;
        if (result.manifestChanged)
            doc.SetModifiedFlag(true);
        // Kept so the message is shown only after the busy dialog has closed.
        failure = result.messageId;
    }
    if (failure != 0)
        WizardPages::Say(failure);
}
