/*
 * Holds the open project: its manifest, its settings, its path and the current page, with the
 * structure and page parts reached through m_structure and m_page when they exist. Opening loads
 * into locals and takes them over only once the manifest proves valid. Saving writes the manifest
 * and then the page. SaveModified backs files up according to the save option and may ask the
 * person what to do. A restore first settles an open page that it would overwrite.
 */
#include "editor/the_doc.h"

#include "editor/course/project_backup.h"
#include "editor/course/save_option.h"
#include "editor/course_wizards.h"
#include "editor/file_cleaner_command.h"
#include "editor/printable_version_command.h"
#include "editor/wizards/wizard_ids.h"
#include "editor/course_page_host.h"
#include "editor/course_structure_host.h"
#include "editor/editor_busy_dialogs.h"
#include "editor/editor_ids.h"
#include "editor/html_edit.h"
#include "editor/main_frame.h"
#include "editor/make_scorm_dlg.h"
#include "editor/page_file_ids.h"
#include "editor/project_properties_dlg.h"
#include "editor/restore_files_dlg.h"
#include "editor/the_app.h"
#include "controls/widgets/wait_animation.h"
#include "editor/course/backup_restore.h"
#include "editor/select_to_save_dlg.h"
#include "framework/core/file_utilities.h"
#include "framework/widgets/user_tools_manager.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/templates.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/win_app.h"
#include "platform/files/path_containment.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QString withSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Adds one trailing slash to a nonempty folder so that names can be appended directly.
QString asFolder(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QWidget* mainWindow()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

CMainFrame* mainFrame()
{
    return dynamic_cast<CMainFrame*>(mainWindow());
}

} // namespace

CTheDoc::CTheDoc()
{
    m_manifest.CreateNew();
    OnCommand(ID_FILE_CLOSE_PROJECT, [this] { OnCloseProject(); });
    // Project commands are enabled only while a manifest path is set. Restore Files also needs the
    // backup archive.
    OnUpdateCommand(ID_FILE_CLOSE_PROJECT, [this](CCmdUI& ui) { ui.Enable(!m_manifestPath.isEmpty()); });
    OnCommandRange(ID_TOOLS_FIRST, ID_TOOLS_LAST, [this](CommandId id) { OnUserTool(id); });
    OnCommand(ID_FILE_PROPERTIES, [this] { OnProperties(); });
    OnUpdateCommand(ID_FILE_PROPERTIES, [this](CCmdUI& ui) { ui.Enable(!m_manifestPath.isEmpty()); });
    OnCommand(ID_COPY_TEMPLATES, [this] { CopyTemplates(); });
    OnUpdateCommand(ID_COPY_TEMPLATES, [this](CCmdUI& ui) { ui.Enable(!m_manifestPath.isEmpty()); });
    OnCommand(ID_RESTORE_FILES, [this] { OnRestoreFiles(); });
    OnUpdateCommand(ID_RESTORE_FILES, [this](CCmdUI& ui) { ui.Enable(CanRestoreFiles()); });
    OnCommand(ID_SCORM_COMPATIBILITY, [this] { OnScormCompatibility(); });
    OnCommand(ID_CONVERT_FILES, [this] { RunFileCleaner(*this); });
    OnUpdateCommand(ID_CONVERT_FILES, [this](CCmdUI& ui) { ui.Enable(!m_manifestPath.isEmpty()); });
    OnCommand(ID_CREATE_PRINTABLE_VERSION, [this] { RunPrintableVersion(*this); });
    OnUpdateCommand(ID_CREATE_PRINTABLE_VERSION, [this](CCmdUI& ui) { ui.Enable(!m_manifestPath.isEmpty()); });
    OnCommand(ID_FILE_NEW, [this] { RunNewCourseWizard(*this, NewCourseFlow::Command::New); });
    OnCommand(ID_NEW_COURSE, [this] { RunNewCourseWizard(*this, NewCourseFlow::Command::New); });
    OnCommand(ID_EDIT_COURSE, [this] { RunNewCourseWizard(*this, NewCourseFlow::Command::EditCourse); });
    OnCommand(ID_CREATE_COURSE, [this] { RunNewCourseWizard(*this, NewCourseFlow::Command::CreateCourse); });
    OnCommand(ID_CREATE_PACKAGE, [this] { RunPackageWizard(*this); });
    OnCommand(ID_IMPORT_COURSE, [this] { RunImportWizard(*this); });
    OnUpdateCommand(ID_IMPORT_COURSE, [this](CCmdUI& ui) { ui.Enable(!m_manifestPath.isEmpty()); });
    OnUpdateCommand(ID_CREATE_PACKAGE, [this](CCmdUI& ui) { ui.Enable(!m_manifestPath.isEmpty()); });
    OnUpdateCommand(ID_SCORM_COMPATIBILITY, [this](CCmdUI& ui) { ui.Enable(!m_manifestPath.isEmpty()); });
}

CTheDoc::~CTheDoc() = default;

QString CTheDoc::GetProjectFolder() const
{
    // The manifest path "/work/p/imsmanifest.xml" gives "/work/p/", and an unsaved project gives
    // an empty string.
    if (m_manifestPath.isEmpty())
        return QString();
    return asFolder(QFileInfo(withSlashes(m_manifestPath)).absolutePath());
}

QString CTheDoc::GetPageFolder() const
{
    const QString project = GetProjectFolder();
    if (project.isEmpty())
        return QString();
    // The subfolder "pages" gives "/work/p/pages/". An empty subfolder gives the project folder
    // itself.
    return asFolder(QDir::cleanPath(project + withSlashes(m_projectInfo.m_subfolder)));
}

QString CTheDoc::GetCurrentPageFolder() const
{
    if (!m_currentPage.isEmpty())
        return asFolder(QFileInfo(withSlashes(m_currentPage)).absolutePath());
    return GetPageFolder();
}

QString CTheDoc::GetDatabasePath() const
{
    const QString database = withSlashes(m_projectInfo.m_duzedorivu);
    // A relative path resolves against the project folder, so "db/x.mdb" gives "/work/p/db/x.mdb".
    if (database.isEmpty() || QDir::isAbsolutePath(database))
        return database;
    return QDir::cleanPath(GetProjectFolder() + database);
}

bool CTheDoc::IsProjectModified() const
{
    return IsModified() || m_manifest.IsModified() || (m_structure && m_structure->IsStructureModified());
}

void CTheDoc::SetModifiedFlag(bool modified)
{
    // The manifest's flag follows the document's; the structure's flag is left as it is.
    CDocument::SetModifiedFlag(modified);
    m_manifest.SetModified(modified);
}

int32_t CTheDoc::BackupPage(const QString& filePath) const
{
    // Returns the save option that the backup applied, which SaveModified acts on.
    return CProjectBackup(GetProjectFolder()).BackupFile(filePath);
}

void CTheDoc::DeleteContents()
{
    m_projectInfo.Clear();
    m_manifestPath.clear();
}

bool CTheDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    // Nothing of the previous project stays to be saved under a new name.
    m_manifest.CreateNew();
    m_manifest.SetModified(false);
    m_currentPage.clear();
    if (m_structure)
        m_structure->ClearStructure();
    if (m_page)
        m_page->ClearPage();
    return true;
}

bool CTheDoc::OnOpenDocument(const QString& path)
{
    // Locals leave the open project untouched when the file fails to load or is not a manifest.
    CManifest manifest;
    if (!manifest.Load(path)) {
        XmlShowParseError(manifest.GetDocument(), IDS_XML_LOAD_ERROR);
        return false;
    }
    if (!manifest.IsValid()) {
        AfxMessageBox(IDS_NO_MANIFEST, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A manifest without project settings starts from empty ones rather than
    // those of the project open before.
    CProjectInfo projectInfo;
    if (!projectInfo.Load(manifest))
        AfxMessageBox(IDS_NO_PROJECT_ELEMENT, MB_OK | MB_ICONINFORMATION);

    m_manifest = manifest;
    m_manifest.SetModified(false);
    m_projectInfo = projectInfo;
    m_manifestPath = path;
    m_currentPage.clear();
    bool result = true;
    if (m_structure) {
        // The structure's load result becomes the open's result, though the manifest has already
        // been taken over either way.
        if (path.isEmpty())
            m_structure->ClearStructure();
        else
            result = m_structure->LoadManifest(m_manifest);
        m_structure->SetStructureModified(false);
    }
    SetModifiedFlag(false);
    if (result)
        if (CMainFrame* frame = mainFrame())
            frame->ActivateDesignPage();
    return result;
}

bool CTheDoc::OnSaveDocument(const QString& path)
{
    m_projectInfo.Save(m_manifest);
    // The manifest shows its own failure.
    const bool manifestSaved = m_manifest.Save(path);
    // The path and the flags change only after a written manifest. The page is saved even when the
    // manifest failed, and the result is true only when both succeed.
    if (manifestSaved) {
        m_manifestPath = path;
        CDocument::SetModifiedFlag(false);
        if (m_structure)
            m_structure->SetStructureModified(false);
    }
    const bool pageSaved = savePageOnly();
    return manifestSaved && pageSaved;
}

bool CTheDoc::savePageOnly()
{
    return !m_page || !m_page->IsPageModified() || m_page->SavePage();
}

bool CTheDoc::OnUserTool(CommandId id)
{
    const CUserToolsManager* manager = CUserToolsManager::Get();
    return manager && manager->InvokeTool(id, m_currentPage, mainWindow());
}

void CTheDoc::OnProperties()
{
    CProjectPropertiesDlg dialog(m_projectInfo, GetProjectFolder(), mainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    SetModifiedFlag(true);
    if (CSingleDocTemplate* docTemplate = GetDocTemplate())
        docTemplate->UpdateFrameTitle();
}

bool CTheDoc::CopyTemplates()
{
    if (AfxMessageBox(IDS_DELETE_TEMPLATES, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CWaitAnimation wait(IDD_BUSY_COPY, IDR_CLIP_COPY, mainWindow());
    CTemplates templates;
    const QString source = templates.GetFolder();
    const QString pageFolder = GetPageFolder();
    if (source.isEmpty() || pageFolder.isEmpty()) {
        AfxMessageBox(IDS_TEMPLATES_NOT_COPIED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const QString from = asFolder(withSlashes(source));
    bool copied = true;
    // copied is evaluated after each copy, so one failure does not stop the others. Pump keeps the
    // animation running between folders.
    for (const QString& folder : {QStringLiteral("css"), QStringLiteral("script"), QStringLiteral("images")}) {
        if (QFileInfo(from + folder).isDir())
            copied = CopyFolder(from + folder, pageFolder + folder, QStringLiteral("*.*"), true, true) && copied;
        wait.Pump();
    }
    const QString printTemplate = templates.FindFile(QStringLiteral("PrintTemplate.xml"));
    if (!printTemplate.isEmpty())
        copied = CopyOneFile(printTemplate, pageFolder + QStringLiteral("PrintTemplate.xml"), true) && copied;
    return copied;
}

void CTheDoc::OnCloseProject()
{
    // A cancelled question or a failed save keeps the project open. Otherwise the project becomes
    // an empty one and the frame is told.
    if (!SaveModified())
        return;
    OnNewDocument();
    if (CMainFrame* frame = mainFrame())
        frame->OnProjectClosed();
}

QStringList CTheDoc::ChangedParts() const
{
    QStringList changed;
    if (IsProjectModified())
        changed << LoadResourceString(IDS_CHANGED_MANIFEST, QStringLiteral("Manifest file"));
    if (m_page && m_page->IsPageModified())
        changed << LoadResourceString(IDS_CHANGED_PAGE, QStringLiteral("Course page"));
    return changed;
}

bool CTheDoc::SaveModified()
{
    QStringList changed = ChangedParts();
    if (changed.isEmpty())
        return true;
    const CProjectBackup backup(GetProjectFolder());
    // Any option other than SaveOptionEnquire saves without asking.
    int32_t option = backup.BackupFile(GetPathName());
    // The page written by the same save keeps its unchanged version too.
    if (option == SaveOptionBackupUnchanged && m_page && m_page->IsPageModified()
        && backup.BackupFile(m_currentPage, option) == SaveOptionEnquire)
        option = SaveOptionEnquire;

    bool asked = option == SaveOptionEnquire;
    for (;;) {
        int answer = IDYES;
        if (asked)
            answer = CSelectToSaveDlg(changed, mainWindow()).DoModal();
        if (answer == IDCANCEL)
            return false;
        if (answer == IDNO) {
            if (m_page)
                m_page->DropPageChanges();
            break;
        }
        // Trace: with Enquire, a failed Yes returns false. A failed save that nobody asked for
        // switches to DoNotEnquire and loops, and from then on each failed save asks again until
        // the person answers No or Cancel.
        if (DoFileSave())
            break;
        // A save that was asked for and failed ends here; one that nobody
        // asked for asks now, with what is still unsaved, so that a save
        // that keeps failing never holds the project open for good.
        if (asked && option == SaveOptionEnquire)
            return false;
        asked = true;
        option = SaveOptionDoNotEnquire;
        changed = ChangedParts();
        if (changed.isEmpty())
            break;
    }
    if (m_frameClosing && m_page)
        m_page->ClearPage();
    return true;
}

bool CTheDoc::CanRestoreFiles() const
{
    // Offered only for a saved project whose archive exists as a file.
    return !m_manifestPath.isEmpty() && QFileInfo(CBackupRestore(GetProjectFolder()).GetArchivePath()).isFile();
}

bool CTheDoc::settlePageBeforeOverwrite()
{
    if (!m_page || !m_page->IsPageModified())
        return true;
    // The page views' own save question, with the save option and its backup.
    if (auto* views = dynamic_cast<IHtmlEdit*>(m_page))
        return views->SaveModified(true);
    // A page that is not an IHtmlEdit is saved without asking.
    return m_page->SavePage();
}

void CTheDoc::OnRestoreFiles()
{
    if (m_manifestPath.isEmpty())
        return;
    CBackupRestore restore(GetProjectFolder());
    if (!restore.Open()) {
        AfxMessageBox(IDS_RESTORE_UNREADABLE, MB_OK | MB_ICONEXCLAMATION,
                      {QDir::toNativeSeparators(restore.GetArchivePath())});
        return;
    }
    if (restore.GetUnlisted() > 0)
        AfxMessageBox(IDS_RESTORE_UNLISTED, MB_OK | MB_ICONEXCLAMATION, {QString::number(restore.GetUnlisted())});
    CRestoreFilesDlg dialog(restore, mainWindow());
    if (dialog.DoModal() != IDOK || dialog.m_checked.empty())
        return;
    // Only checked entries count. The open page is compared with each target through
    // RealPathLocation.
    const QString openPage = m_currentPage.isEmpty() ? QString() : QDir::cleanPath(RealPathLocation(m_currentPage));
    bool pageAmongThem = false;
    for (const CBackupRestore::Entry& entry : restore.GetEntries()) {
        if (std::find(dialog.m_checked.begin(), dialog.m_checked.end(), entry.index) == dialog.m_checked.end())
            continue;
        const QString target = restore.TargetPath(entry.name);
        if (!openPage.isEmpty() && !target.isEmpty() && RealPathLocation(target) == openPage)
            pageAmongThem = true;
    }
    // A refusal to settle the open page cancels the whole restore.
    if (pageAmongThem && !settlePageBeforeOverwrite())
        return;
    // Refused names are shown one per line. The page is reloaded only when it was a target and
    // something was restored.
    const CBackupRestore::Report report = restore.Restore(dialog.m_checked);
    if (!report.refused.isEmpty())
        AfxMessageBox(IDS_RESTORE_REFUSED, MB_OK | MB_ICONEXCLAMATION, {report.refused.join(u'\n')});
    if (!report.failure.isEmpty())
        AfxMessageBox(IDS_RESTORE_STOPPED, MB_OK | MB_ICONERROR, {report.failure});
    if (pageAmongThem && m_page && !report.restored.isEmpty())
        m_page->ReloadPageFromFile();
}

void CTheDoc::OnScormCompatibility()
{
    if (m_manifestPath.isEmpty())
        return;
    CMakeScormDlg dialog(mainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    CTheApp* app = GetTheApp();
    QString schemaFolder;
    if (app) {
        // "Templates.xml" is loaded by its first user.
        if (!app->GetTemplates().IsLoaded())
            app->GetTemplates().Load();
        // Without an application object, the schema folder stays empty.
        schemaFolder = ScormSchemaFolder(app->GetTemplates());
    }
    {
        // The animation lasts only for the export and ends with this block.
        const CWaitAnimation busy(IDD_BUSY_COPY, IDR_CLIP_COPY, mainWindow());
        ExportScorm(m_manifest, dialog.m_steps, schemaFolder);
    }
    // Marking the project modified makes SaveModified offer to save it.
    SetModifiedFlag(true);
}
