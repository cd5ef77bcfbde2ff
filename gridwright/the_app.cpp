#include "gridwright/the_app.h"

#include "controls/grid/cell_format.h"
#include "controls/grid/grid_cells.h"
#include "controls/widgets/color_control.h"
#include "framework/core/command_line_info.h"
#include "gridwright/gridwright_doc.h"
#include "gridwright/gridwright_ids.h"
#include "gridwright/main_frame.h"
#include "gridwright/my_tab_view.h"
#include "platform/classlib/command_ids.h"
#include "platform/classlib/doc_template.h"

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Gridwright"))
{
}

bool CTheApp::InitInstance()
{
    // The shared start: profile, language, resources, recent files.
    if (!CWinAppEx::InitInstance())
        return false;
    // New cell formats take "Arial", not the system's font.
    CCellFormat::UseSystemFont = false;
    if (!RegisterColorControlClass())
        return false;

    auto docTemplate = std::make_unique<CSingleDocTemplate>(
        [] { return std::make_unique<CGridwrightDoc>(); }, [] { return new CMainFrame; },
        [this](CFrameWnd* owner) -> CView* {
            auto* frame = static_cast<CMainFrame*>(owner);
            auto* view = new CMyTabView(frame);
            frame->SetTabView(view);
            // The tabs' views join the document too: their edits mark it
            // modified, and a new layout clears them.
            if (!view->Create(GetDocTemplate()->GetDocument())) {
                delete view;
                return nullptr;
            }
            return view;
        });
    docTemplate->SetFileType(CGridwrightDoc::FileFilter(), QStringLiteral("tvly"));
    AddDocTemplate(std::move(docTemplate));

    // A layout named on the command line, else a new one.
    CCommandLineInfo info;
    info.Parse(GetArguments());
    if (!OpenDocumentFile(info.m_strFileName) || !GetMainWnd())
        return false;

    // The context menus of the cell kinds.
    CGridCellText::ClassTag = IDR_TEXT_CELL_MENU;
    CGridCellDbl::ClassTag = IDR_NUMBER_CELL_MENU;
    CGridCellFile::ClassTag = IDR_FILE_CELL_MENU;
    CGridCellRadio::ClassTag = IDR_RADIO_CELL_MENU;
    GetMainWnd()->update();
    return true;
}

CMainFrame* CTheApp::GetMainFrame() const
{
    return qobject_cast<CMainFrame*>(GetMainWnd());
}
