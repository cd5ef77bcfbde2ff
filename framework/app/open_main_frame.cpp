/*
 * Registers a single-document template whose document and view are plain base objects, and opens
 * an untitled document so the template builds the frame.
 */
#include "framework/app/open_main_frame.h"

#include "platform/classlib/document.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/view.h"
#include "platform/classlib/win_app.h"

bool OpenMainFrame(CWinApp& app, CSingleDocTemplate::FrameFactory frame)
{
    app.AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        [] { return std::make_unique<CDocument>(); }, std::move(frame),
        [](CFrameWnd* owner) { return new CView(owner); }));
    // The empty path asks for a new document, not a file.
    return app.OpenDocumentFile({}) != nullptr;
}
