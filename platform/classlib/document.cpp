/*
 * Implements the document's life: new, open, save, the save prompt and the list of views. Opening
 * reads a QFile through Serialize. Saving writes through SafeSave::SaveFile and commits only when
 * serialization and the save helper both succeeded. A failed open or save goes to ReportError,
 * which keeps the detail in m_lastError and shows a message box. Document and views point at each
 * other: AddView and RemoveView keep both sides in step, and the destructor clears each view's
 * pointer. Title changes go to the template so the frame caption follows.
 */
#include "platform/classlib/document.h"

#include "platform/classlib/doc_template.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/view.h"
#include "platform/classlib/win_app.h"
#include "platform/save/safe_save.h"

#include <QFile>
#include <QFileInfo>

CDocument::CDocument()
{
    // Both reach the document through OnCmdMsg's HandleOwn. Save As passes an empty path, so
    // DoSave always asks for a name, and replace true makes the chosen path the document's own.
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave({}, true); });
}

CDocument::~CDocument()
{
    // Views are not deleted here; only their back pointers are cleared, so they no longer point at
    // the freed document.
    for (CView* view : std::as_const(m_views))
        view->m_document = nullptr;
}

void CDocument::SetPathName(const QString& path, bool addToRecentFiles)
{
    // Example: "data/a.qadb" opened from /work becomes "/work/data/a.qadb", and the title becomes
    // "a.qadb".
    m_pathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(m_pathName).fileName());
    if (addToRecentFiles) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_pathName);
    }
}

void CDocument::SetTitle(const QString& title)
{
    m_title = title;
    if (m_template)
        m_template->UpdateFrameTitle();
}

void CDocument::AddView(CView* view)
{
    // A null or already-listed view is ignored. A view belongs to at most one document, so it is
    // first taken from its old one.
    if (!view || m_views.contains(view))
        return;
    if (view->m_document)
        view->m_document->RemoveView(view);
    m_views.append(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view)
{
    // The pointer is cleared only when the view was in this list, so removing a view that belongs
    // to another document leaves it attached there.
    if (m_views.removeAll(view) > 0)
        view->m_document = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, long hint, CObject* hintObject)
{
    for (CView* view : std::as_const(m_views)) {
        // The sender is skipped because it made the change itself.
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::ClearAllViews()
{
    for (CView* view : std::as_const(m_views))
        view->OnClearView();
}

bool CDocument::OnNewDocument()
{
    // The modified flag is cleared so a fresh document does not ask to be saved.
    DeleteContents();
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::Serialize(QIODevice&, bool, QString*)
{
    return true;
}

void CDocument::ReportError(uint32_t stringId, const QString& fallback, const QString& detail)
{
    m_lastError = detail;
    // The text is the resource message, a blank line, then the detail, such as "path: reason".
    MessageBoxRequest request;
    request.text = LoadResourceString(stringId, fallback);
    if (!detail.isEmpty())
        request.text += QStringLiteral("\n\n") + detail;
    request.flags = MB_OK | MB_ICONEXCLAMATION;
    request.stringId = stringId;
    ShowMessageBox(request);
}

bool CDocument::OnOpenDocument(const QString& path)
{
    QFile file(path);
    // The file is opened before DeleteContents, so a file that cannot be opened leaves the
    // document's data untouched.
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(IDS_FAILED_TO_OPEN_DOC, QStringLiteral("Failed to open document."),
                    path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true); // half-loaded data counts as changed until the load succeeds
    QString error;
    if (!Serialize(file, false, &error)) {
        // Partial data is removed and the flag cleared, so the failed load leaves an empty,
        // unchanged document.
        DeleteContents();
        SetModifiedFlag(false);
        ReportError(IDS_FAILED_TO_OPEN_DOC, QStringLiteral("Failed to open document."),
                    path + QStringLiteral(": ") + error);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    // The expression short-circuits: open, serialize, no save error recorded by the helper, then
    // commit. The target changes only when commit runs.
    SafeSave::SaveFile file(path);
    QString error;
    const bool ok =
        file.open(QIODevice::WriteOnly) && Serialize(file, true, &error) && !file.saveError().failed() && file.commit();
    if (!ok) {
        // The save helper knows why a write failed (a full disk, a refused
        // folder); a serializer that stopped at the failed write knows less.
        if (file.saveError().failed())
            error = file.errorString();
        // Discards the partial output so the existing file stays as it was.
        file.cancelWriting();
        ReportError(IDS_FAILED_TO_SAVE_DOC, QStringLiteral("Failed to save document."),
                    path + QStringLiteral(": ") + error);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    // A document that was never saved is named by its title.
    const QString name = m_pathName.isEmpty() ? m_title : QFileInfo(m_pathName).fileName();
    MessageBoxRequest request;
    request.text = FormatMessageText(LoadResourceString(IDS_ASK_TO_SAVE, QStringLiteral("Save changes to %1?")), {name});
    request.flags = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
    request.stringId = IDS_ASK_TO_SAVE;
    // Any answer other than Yes or No, such as Cancel, returns false so the caller keeps the
    // document.
    switch (ShowMessageBox(request)) {
    // Returns the save's own result, so a failed or cancelled save also stops the caller from
    // discarding the document.
    case IDYES: return DoFileSave();
    case IDNO: return true;
    default: return false;
    }
}

bool CDocument::DoSave(const QString& path, bool replace)
{
    QString target = path;
    // The suggested name is the current path, or the title for a never-saved document. Such a
    // title without a suffix gets the default extension: "Untitled" and "qadb" give
    // "Untitled.qadb".
    if (target.isEmpty()) {
        FileNameRequest request;
        request.open = false;
        request.fileName = m_pathName.isEmpty() ? m_title : m_pathName;
        if (m_template) {
            request.filter = m_template->GetFilter();
            request.defaultSuffix = m_template->GetDefaultExtension();
            if (m_pathName.isEmpty() && !request.defaultSuffix.isEmpty()
                && QFileInfo(request.fileName).suffix().isEmpty())
                request.fileName += u'.' + request.defaultSuffix;
        }
        CWinApp* app = AfxGetApp();
        // Asked through the presenter, so tests can answer it; the dialog's parent is the main
        // window when there is one.
        if (!MessageBoxPresenter::current().AskFileName(app ? app->GetMainWnd() : nullptr, request, target))
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    // With replace false the document keeps its old path, so a copy is written.
    if (replace)
        SetPathName(target);
    return true;
}

bool CDocument::DoFileSave()
{
    const QFileInfo info(m_pathName);
    // A never-saved document, or an existing file that cannot be written, goes through the file
    // dialog. A path whose file no longer exists is written directly.
    if (m_pathName.isEmpty() || (info.exists() && !info.isWritable()))
        return DoSave({});
    return DoSave(m_pathName);
}

bool CDocument::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    // Only the document's own handlers; nothing is routed further from here.
    return HandleOwn(id, route, ui);
}
