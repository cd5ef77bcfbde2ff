/*
 * Creates, opens and replaces the single document and the frame that shows it. OpenDocumentFile
 * either reuses the current document after its SaveModified agrees, or builds a new document,
 * frame and first view through the three factories. It then loads the file or starts a new
 * document, and runs the views' initial update. The template owns the document through a
 * unique_ptr and the frame through a raw pointer it deletes itself. The first frame it makes
 * becomes the application's main window when none is set. Teardown deletes the frame before the
 * document in both places, because views point at the document.
 */
#include "platform/classlib/doc_template.h"

#include "platform/classlib/document.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/view.h"
#include "platform/classlib/win_app.h"

// Only stores the factories; no document or frame exists until the first OpenDocumentFile. The
// view factory may be empty.
CSingleDocTemplate::CSingleDocTemplate(DocumentFactory document, FrameFactory frame, ViewFactory view)
    : m_makeDocument(std::move(document))
    , m_makeFrame(std::move(frame))
    , m_makeView(std::move(view))
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The frame and its views go first; they point at the document.
    delete m_frame;
    m_document.reset();
}

void CSingleDocTemplate::SetFileType(const QString& filter, const QString& defaultExtension)
{
    // Read back by CDocument::DoSave to fill the filter and default suffix of the save-file
    // request.
    m_filter = filter;
    m_extension = defaultExtension;
}

bool CSingleDocTemplate::CreateDocumentAndFrame()
{
    // The document gets its back pointer before the frame exists, so a SetTitle during
    // construction finds no frame yet and UpdateFrameTitle skips it. A null frame undoes the
    // document and returns false, leaving nothing set.
    m_document = m_makeDocument();
    if (!m_document)
        return false;
    m_document->m_template = this;
    m_frame = m_makeFrame();
    if (!m_frame) {
        m_document.reset();
        return false;
    }
    if (m_makeView) {
        // A null view, or no view factory at all, leaves a frame without views; a view that is
        // made is registered with both the frame and the document.
        CView* view = m_makeView(m_frame);
        if (view) {
            m_frame->AddView(view);
            m_document->AddView(view);
        }
    }
    // Only fills an empty slot, so an existing main window stays.
    if (CWinApp* app = AfxGetApp(); app && !app->GetMainWnd())
        app->SetMainWnd(m_frame);
    return true;
}

void CSingleDocTemplate::DestroyDocumentAndFrame()
{
    // Clears the main window before the delete so the application never keeps a pointer to a
    // deleted frame.
    if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd() == m_frame)
        app->SetMainWnd(nullptr);
    delete m_frame;
    m_frame = nullptr;
    m_document.reset();
}

void CSingleDocTemplate::SetDefaultTitle()
{
    // Falls back to "Untitled" when the resources have no such string.
    m_document->SetTitle(LoadResourceString(IDS_UNTITLED, QStringLiteral("Untitled")));
}

void CSingleDocTemplate::InitialUpdate(bool makeVisible)
{
    // Views get their initial update in the order they were added; the title and command states
    // are refreshed before the frame is shown.
    for (CView* view : m_document->GetViews())
        view->OnInitialUpdate();
    m_frame->OnUpdateFrameTitle();
    m_frame->UpdateCommandUI();
    if (makeVisible)
        m_frame->show();
}

// Example: a document is loaded, b.qadb fails to open, and KeepsContentsWhenOpenFails keeps its
// default. SaveModified agreed, OnOpenDocument emptied the data, so the title becomes Untitled,
// OnNewDocument clears the path, the views redraw, and null is returned.
CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    bool created = false;
    // `created` records whether this call built the document and frame, so a failure destroys only
    // what it built and never a document that was already shown.
    if (m_document) {
        if (!m_document->SaveModified())
            return nullptr;
    } else {
        if (!CreateDocumentAndFrame())
            return nullptr;
        created = true;
    }

    if (path.isEmpty()) {
        SetDefaultTitle();
        if (!m_document->OnNewDocument()) {
            if (created)
                DestroyDocumentAndFrame();
            return nullptr;
        }
    } else if (!m_document->OnOpenDocument(path)) {
        if (created) {
            DestroyDocumentAndFrame();
            return nullptr;
        }
        // A document that opens all or nothing still holds what it had.
        if (m_document->KeepsContentsWhenOpenFails())
            return nullptr;
        // The old contents are gone; leave a clean new document rather than
        // a half-loaded one under the old name.
        SetDefaultTitle();
        m_document->OnNewDocument();
        // The views are redrawn to show the emptied document even though the open is reported as
        // failed.
        InitialUpdate(makeVisible);
        return nullptr;
    } else {
        // With the default argument, the path also goes into the recent-file list.
        m_document->SetPathName(path);
    }
    InitialUpdate(makeVisible);
    return m_document.get();
}

void CSingleDocTemplate::UpdateFrameTitle()
{
    if (m_frame)
        m_frame->OnUpdateFrameTitle();
}
