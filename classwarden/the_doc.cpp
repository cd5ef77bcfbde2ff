/*
 * Connects the configuration lists to the document framework. The constructor registers commands.
 * New, open and save go through CConfigDocument's NewConfig, LoadConfig and SaveConfig, and each
 * ends with UpdatePages, which reloads the pages and refreshes the status-bar note about lists in
 * the database. The main frame is reached through the application's main window; when it is
 * absent, the calls meant for it do nothing or report success. Message boxes carry their string id
 * along with the text.
 */
#include "classwarden/the_doc.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/main_frame.h"
#include "framework/core/file_exception.h"
#include "model/config/config_path.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"

using namespace Classwarden;

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kConfigFile = QStringLiteral("ConfigFile");

// Null when there is no application or its main window is not a CMainFrame.
CMainFrame* mainFrame()
{
    CWinApp* app = AfxGetApp();
    return app ? qobject_cast<CMainFrame*>(app->GetMainWnd()) : nullptr;
}
} // namespace

CTheDoc::CTheDoc()
{
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_REGISTER_FILE, [this] { RegisterConfigFile(); });
    // Only a file can be registered: not a new configuration before its first save.
    OnUpdateCommand(ID_REGISTER_FILE, [this](CCmdUI& ui) { ui.Enable(!GetConfigPath().isEmpty()); });
    // Save is offered only for a loaded configuration that can be written.
    OnUpdateCommand(ID_FILE_SAVE, [this](CCmdUI& ui) { ui.Enable(HasConfig() && IsWritable()); });
}

CTheDoc::~CTheDoc() = default;

void CTheDoc::DeleteContents()
{
    // Resets to no configuration: no path, no lists, and pages that cannot be reached.
    SetConfigPath({});
    ClearLists();
    EnableNavigation(false);
}

void CTheDoc::OnFileNew()
{
    // Not in OnNewDocument: the framework makes a new document at the start
    // and after a failed open too, and then there is no configuration.
    CSingleDocTemplate* docTemplate = GetDocTemplate();
    // When the framework's new document is not made, no configuration is created; NewConfig runs
    // after it, so the fresh configuration is what stays.
    if (!docTemplate || !docTemplate->OpenDocumentFile({}))
        return;
    NewConfig();
    UpdatePages(kHintReload);
}

bool CTheDoc::OnOpenDocument(const QString& path)
{
    // LoadConfig takes no path and reads the configuration path, so that path is set first.
    SetConfigPath(path);
    const bool loaded = LoadConfig();
    if (loaded) {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(kSettings, kConfigFile, path);
    } else {
        SetConfigPath({});
        ClearLists();
    }
    // The document is unmodified after either outcome, and the pages reload in both cases.
    SetModifiedFlag(false);
    UpdatePages(kHintReload);
    return loaded;
}

bool CTheDoc::OnSaveDocument(const QString& path)
{
    if (!IsWritable()) {
        ReportFileError(CFileException(CFileException::accessDenied, GetConfigPath()));
        return false;
    }
    // A new configuration keeps no path its save could not write.
    const QString before = GetConfigPath();
    if (!path.isEmpty())
        SetConfigPath(path);
    // The page shown stores its controls into the lists first; if it refuses, nothing is written.
    if (!StoreCurrentPage() || !SaveConfig()) {
        if (IsUntitled())
            SetConfigPath(before);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CTheDoc::DoSave(const QString& path, bool replace)
{
    const QString target = path.isEmpty() ? GetConfigPath() : path;
    // The base DoSave, which asks for a name, runs only when there is neither a given path nor a
    // configuration path; Save of a loaded file goes straight to OnSaveDocument.
    if (target.isEmpty())
        return CDocument::DoSave(path, replace);
    if (!OnSaveDocument(target))
        return false;
    if (replace && GetPathName() != target)
        SetPathName(target);
    return true;
}

void CTheDoc::LoadDefaultConfig()
{
    // The registered path wins, and the profile's ConfigFile is used only when none is registered.
    QString path = GetTessalyConfigPath();
    CWinApp* app = AfxGetApp();
    if (path.isEmpty() && app)
        path = app->GetProfileString(kSettings, kConfigFile);
    SetConfigPath(path);
    if (LoadConfig()) {
        if (app)
            app->WriteProfileString(kSettings, kConfigFile, path);
        SetPathName(path);
    } else {
        // A failed load also disables navigation and leaves the path name unset.
        SetConfigPath({});
        ClearLists();
        EnableNavigation(false);
    }
    SetModifiedFlag(false);
    UpdatePages(kHintReload);
}

void CTheDoc::RegisterConfigFile()
{
    if (GetConfigPath().isEmpty())
        return;
    Message(WriteConfigFileRegistration(GetConfigPath()) ? IDS_REGISTERED : IDS_REGISTER_FAILED, {});
}

CConfigDocument::Answer CTheDoc::Message(uint32_t stringId, const QStringList& insertions, Buttons buttons)
{
    uint32_t flags = MB_OK | MB_ICONEXCLAMATION;
    // YesNo and YesNoCancel ask with a question icon; Buttons::Ok keeps OK with an exclamation
    // icon.
    if (buttons == Buttons::YesNo)
        flags = MB_YESNO | MB_ICONQUESTION;
    else if (buttons == Buttons::YesNoCancel)
        flags = MB_YESNOCANCEL | MB_ICONQUESTION;
    MessageBoxRequest request;
    request.text = LoadMessage(stringId, insertions);
    request.flags = flags;
    request.stringId = stringId;
    switch (ShowMessageBox(request)) {
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    case IDCANCEL: return Answer::Cancel;
    // Any other result, such as OK, maps to Answer::Ok.
    default: return Answer::Ok;
    }
}

void CTheDoc::MessageText(const QString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CTheDoc::ReportFileError(const CFileException& error)
{
    MessageBoxRequest request;
    request.text = error.GetErrorMessage();
    request.flags = MB_OK | MB_ICONEXCLAMATION;
    // Each file-error cause gets its own string id, kFirstMessageId plus the cause.
    request.stringId = CFileException::kFirstMessageId + uint32_t(error.m_cause);
    ShowMessageBox(request);
}

void CTheDoc::UpdatePages(long hint)
{
    // The pages reload before the note is refreshed; the note is empty, and so cleared, when the
    // lists are not in the database.
    UpdateAllViews(nullptr, hint);
    if (CMainFrame* frame = mainFrame()) {
        const QString connection = GetListsConnectionName();
        frame->ShowListsNote(AreListsInDatabase() ? LoadMessage(IDS_LISTS_IN_DATABASE, {connection}) : QString());
    }
}

bool CTheDoc::StoreCurrentPage()
{
    CMainFrame* frame = mainFrame();
    return !frame || frame->StoreCurrentPage();
}

void CTheDoc::EnableNavigation(bool enable)
{
    if (CMainFrame* frame = mainFrame())
        frame->EnableNavigation(enable);
}
