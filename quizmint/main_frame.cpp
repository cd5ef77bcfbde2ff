/*
 * Builds the main window's menu, toolbar, status bar and two docked panes, then ties the exam
 * list, pool tree and preview together. SetMainView must follow Create, because it hands the view
 * the tree and preview that the panes hold, and null before they exist. OnInitialUpdateFrame,
 * called back from the view, gives the active document to the tree and reloads its pools. The
 * frame's file section and any command it leaves go to the tree.
 */
#include "quizmint/main_frame.h"

#include "framework/app/app_ids.h"
#include "platform/classlib/tool_bar.h"
#include "quizmint/content_bar_qa.h"
#include "quizmint/my_preview_qa.h"
#include "quizmint/preview_bar.h"
#include "quizmint/quizmint_ids.h"
#include "quizmint/the_doc.h"
#include "quizmint/tree_view_qa.h"
#include "quizmint/view_list_qa.h"

#include <QStatusBar>

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    // The list may outlive its pointers to the panes for a moment.
    if (m_mainView) {
        m_mainView->SetPreview(nullptr);
        m_mainView->SetPoolTree(nullptr);
    }
}

bool CMainFrame::Create(CFormatterQA& formatter, std::function<XmlDocument()> config)
{
    LoadMenu(IDR_MAINFRAME);
    LoadAccelTable(IDR_MAINFRAME);
    auto* toolBar = new CToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->LoadToolBar(IDR_MAINFRAME);
    addToolBar(Qt::TopToolBarArea, toolBar);
    // QMainWindow creates the status bar on the first call to statusBar().
    statusBar();

    m_poolPane = new CContentBarQA(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_poolPane);
    // The tree exists only once the pool pane does, so this follows its creation. It also comes
    // before config is moved into the preview below, so the tree still gets it intact.
    GetTree()->SetFilterDescriptionSource(config);
    m_previewPane = new CPreviewBar(new CMyPreviewQA(formatter, std::move(config)), this);
    addDockWidget(Qt::RightDockWidgetArea, m_previewPane);
    // Starting widths are 280 for the pool pane and 380 for the preview.
    resizeDocks({m_poolPane, m_previewPane}, {280, 380}, Qt::Horizontal);
    GetTree()->SetPreview(GetPreview());

    AddVisibilityCommand(ID_VIEW_TOOLBAR, toolBar);
    AddVisibilityCommand(ID_VIEW_STATUS_BAR, statusBar());
    AddVisibilityCommand(ID_VIEW_POOL_PANE, m_poolPane);
    AddVisibilityCommand(ID_VIEW_PREVIEW_PANE, m_previewPane);
    return true;
}

CTreeViewQA* CMainFrame::GetTree() const
{
    return m_poolPane ? m_poolPane->GetTree() : nullptr;
}

CMyPreviewQA* CMainFrame::GetPreview() const
{
    return m_previewPane ? m_previewPane->GetPreview() : nullptr;
}

void CMainFrame::SetMainView(CViewListQA* view)
{
    m_mainView = view;
    view->SetPreview(GetPreview());
    view->SetPoolTree(GetTree());
    view->SetInitialUpdateHandler([this] { OnInitialUpdateFrame(); });
    SetViewHeader(view, view->GetBand());
}

void CMainFrame::OnInitialUpdateFrame()
{
    CTreeViewQA* tree = GetTree();
    if (!tree)
        return;
    // The cast gives null when the active document is not a CTheDoc.
    tree->SetDocument(dynamic_cast<CTheDoc*>(GetActiveDocument()));
    tree->ReloadPools();
}

void CMainFrame::SerializeSection(CArchive& ar)
{
    if (CTreeViewQA* tree = GetTree())
        tree->Serialize(ar);
}

bool CMainFrame::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    if (CSdiFrameWnd::OnCmdMsg(id, route, ui))
        return true;
    // What the frame leaves goes to the pool pane's tree.
    CTreeViewQA* tree = GetTree();
    return tree && tree->OnCmdMsg(id, route, ui);
}
