/*
 * Builds the main window's toolbar, status indicator and left course pane. It switches menu,
 * accelerators, help id and toolbar buttons among four fixed button tables as the state changes.
 * OnTabActivated, ActivateDesignPage and OnProjectClosed each end in SetFrameMenus and
 * SetIndicatorPane; the last two first call the handler the page view registered. SetProgress
 * swaps the indicator for a progress bar of the same width and back again. closeEvent marks the
 * frame and the active document as closing, and clears both marks if the close is refused.
 */
#include "editor/main_frame.h"

#include "editor/editor_content_bar.h"
#include "editor/editor_ids.h"
#include "editor/the_doc.h"
#include "editor/tool_bar_style_button.h"
#include "editor/view_design.h"
#include "controls/widgets/content_tool_bar.h"
#include "editor/view_tree_content.h"
#include "platform/classlib/message_box.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace {

// A separator entry in the tables below.
constexpr int kSeparator = -1;

// {command, kind, image}; the kinds are plain buttons, drop-down buttons of
// the command's menu, and the plain button that starts the right-aligned
// group.
constexpr ToolBarEntry kNoProject[] = {
    {57600, 0, 0}, {57601, 0, 1}, {0, 0, 0},
};
constexpr ToolBarEntry kPreview[] = {
    {32508, 0, 41}, {kSeparator, 0, 0}, {57608, 0, 3}, {kSeparator, 0, 0}, {57650, 0, 5}, {0, 0, 0},
};
constexpr ToolBarEntry kSource[] = {
    {32508, 0, 41}, {kSeparator, 0, 0}, {57603, 0, 2}, {kSeparator, 0, 0}, {57608, 0, 3}, {kSeparator, 0, 0},
    {57651, 0, 4},  {57650, 0, 5},      {57653, 0, 6}, {kSeparator, 0, 0}, {57659, 0, 7}, {57660, 0, 8},
    {kSeparator, 0, 0}, {2505, 0, 42}, {0, 0, 0},
};
// The two menu buttons here, 32939 and 32940, are the commands the constructor's style drop-downs
// are made for. The right-aligned group starts at 2221.
constexpr ToolBarEntry kDesign[] = {
    {32508, 0, 41}, {kSeparator, 0, 0}, {57603, 0, 2}, {kSeparator, 0, 0}, {57608, 0, 3}, {kSeparator, 0, 0},
    {57651, 0, 4}, {57650, 0, 5}, {57653, 0, 6}, {kSeparator, 0, 0}, {57659, 0, 7}, {57660, 0, 8},
    {kSeparator, 0, 0}, {32939, TBSTYLE_MENU_BUTTON, 9}, {32940, TBSTYLE_MENU_BUTTON, 10}, {kSeparator, 0, 0},
    {32808, 0, 11}, {32825, 0, 12}, {32826, 0, 13}, {kSeparator, 0, 0},
    {32833, 0, 16}, {32937, 0, 17}, {kSeparator, 0, 0},
    {32834, 0, 18}, {32835, 0, 19}, {kSeparator, 0, 0},
    {32831, 0, 20}, {32807, 0, 21}, {32832, 0, 22}, {kSeparator, 0, 0},
    {32795, 0, 23}, {kSeparator, 0, 0}, {32806, 0, 24}, {kSeparator, 0, 0}, {32794, 0, 25}, {kSeparator, 0, 0},
    {2221, TBSTYLE_RIGHT_ALIGN, 30}, {2222, 0, 31}, {0, 0, 0},
};

} // namespace

// Callers must pass these exact pointers, because SetFrameMenus recognizes the design table by
// address.
const ToolBarEntry* CMainFrame::NoProjectButtons() { return kNoProject; }
const ToolBarEntry* CMainFrame::PreviewButtons() { return kPreview; }
const ToolBarEntry* CMainFrame::SourceButtons() { return kSource; }
const ToolBarEntry* CMainFrame::DesignButtons() { return kDesign; }

CMainFrame::CMainFrame(CTheDoc* document)
{
    // The title is the program's; the project shows in the course pane.
    SetShowDocumentName(false);

    m_toolBar = new CToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->LoadToolBar(kToolBarResource);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_indicator = new QLabel(this);
    statusBar()->addPermanentWidget(m_indicator);

    m_contentBar = new CEditorContentBar(this);
    setDockOptions(dockOptions() | QMainWindow::AllowTabbedDocks);
    addDockWidget(Qt::LeftDockWidgetArea, m_contentBar);
    // 200 wide, or as wide as the pane's toolbar.
    resizeDocks({m_contentBar}, {qMax(200, m_contentBar->GetToolBar()->sizeHint().width() + 8)}, Qt::Horizontal);
    // The course view and the document are linked both ways here, and the destructor undoes both
    // links.
    if (document) {
        m_contentBar->GetCourseView()->SetDocument(document);
        document->SetStructureHost(m_contentBar->GetCourseView());
    }

    AddVisibilityCommand(ID_VIEW_TOOLBAR, m_toolBar);
    AddVisibilityCommand(ID_VIEW_STATUS_BAR, statusBar());
    AddVisibilityCommand(ID_VIEW_COURSE_PANE, m_contentBar);
    AddVisibilityCommand(ID_VIEW_COURSE_PANE_TOGGLE, m_contentBar);

    // Each call searches the frame's children again, so the buttons reach whichever design view
    // exists at that moment, or get null when there is none.
    const auto designView = [this] { return findChild<CViewDesign*>(); };
    m_blockFormatButton = new CToolBarStyleButton(true, 32939, designView, this);
    m_classButton = new CToolBarStyleButton(false, 32940, designView, this);

    // These calls come last because they use the toolbar, both style buttons and the indicator
    // made above. The frame starts in the state without a project.
    SetFrameMenus(kMenuNoProject, kNoProject);
    SetIndicatorPane(kIndicatorPage, kIndicatorWidth);
}

CMainFrame::~CMainFrame()
{
    // The document may outlive the frame.
    if (CViewTreeContent* view = GetCourseView()) {
        // The structure host is cleared before the view drops its document, while the view can
        // still reach it.
        if (CTheDoc* document = view->GetDocument())
            document->SetStructureHost(nullptr);
        view->SetDocument(nullptr);
    }
}

CViewTreeContent* CMainFrame::GetCourseView() const
{
    return m_contentBar ? m_contentBar->GetCourseView() : nullptr;
}

void CMainFrame::SetFrameMenus(uint32_t menuId, const ToolBarEntry* buttons)
{
    LoadMenu(menuId);
    ClearAccelTables();
    if (!LoadAccelTable(menuId))
        LoadAccelTable(1);
    SetHelpId(menuId);
    m_menuId = menuId;
    m_toolBar->LoadToolBarTable(buttons);
    // Only the kDesign table itself gets the two drop-downs, attached again after each load of its
    // buttons.
    if (buttons == kDesign) {
        m_blockFormatButton->Attach(*m_toolBar);
        m_classButton->Attach(*m_toolBar);
    }
    // Refreshes every command's enabled and checked state for the new menu and buttons.
    UpdateCommandUI();
}

void CMainFrame::SetIndicatorPane(uint32_t indicator, int width)
{
    // The object name records which indicator is showing; for kIndicatorPage it is "id37904".
    m_indicator->setObjectName(QStringLiteral("id%1").arg(indicator));
    m_indicator->setText(LoadResourceString(indicator, QString()).trimmed());
    m_indicator->setFixedWidth(width);
}

void CMainFrame::OnTabActivated(int tab)
{
    switch (tab) {
    case TabDesign:
        SetFrameMenus(kMenuDesign, kDesign);
        SetIndicatorPane(kIndicatorPage, kIndicatorWidth);
        break;
    case TabSource: {
        SetFrameMenus(kMenuSource, kSource);
        // As wide as the indicator's text (thirty spaces).
        const QString text = LoadResourceString(kIndicatorSource, QString(30, QLatin1Char(' ')));
        // The width is the text's pixel width plus an 8-pixel margin. The thirty spaces are the
        // fallback text when the resource string is missing.
        SetIndicatorPane(kIndicatorSource, m_indicator->fontMetrics().horizontalAdvance(text) + 8);
        break;
    }
    case TabPreview:
        SetFrameMenus(kMenuPreview, kPreview);
        SetIndicatorPane(kIndicatorPage, kIndicatorWidth);
        break;
    // Any other id leaves menus, buttons and indicator unchanged.
    default:
        break;
    }
}

void CMainFrame::ActivateDesignPage()
{
    // The page view does its part first, then the frame takes the design state.
    if (m_activateDesignPage)
        m_activateDesignPage();
    OnTabActivated(TabDesign);
}

void CMainFrame::OnProjectClosed()
{
    if (m_projectClosed)
        m_projectClosed();
    SetFrameMenus(kMenuNoProject, kNoProject);
    SetIndicatorPane(kIndicatorPage, kIndicatorWidth);
}

void CMainFrame::SetProgress(int position, int total)
{
    if (total < 0) {
        if (m_progress) {
            statusBar()->removeWidget(m_progress);
            delete m_progress;
            m_progress = nullptr;
        }
        m_indicator->show();
        statusBar()->update();
        return;
    }
    // The bar is created on the first call with a non-negative total, takes the indicator's
    // current width, and replaces the indicator until a negative total arrives.
    if (!m_progress) {
        m_progress = new QProgressBar(this);
        m_progress->setObjectName(QStringLiteral("Progress"));
        m_progress->setTextVisible(false);
        m_progress->setFixedWidth(m_indicator->width());
        m_progress->setMaximumHeight(statusBar()->sizeHint().height());
        m_indicator->hide();
        statusBar()->addPermanentWidget(m_progress);
    }
    // A total of 0 gives the range 0..0, which QProgressBar shows as a busy indicator.
    m_progress->setRange(0, total);
    // The position is clamped: (15, 10) shows 10 and (-3, 10) shows 0.
    m_progress->setValue(qBound(0, position, total));
}

bool CMainFrame::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    if (CSdiFrameWnd::OnCmdMsg(id, route, ui))
        return true;
    // Checked only after the usual route declined, so the views in front take their own commands
    // first.
    CViewTreeContent* view = GetCourseView();
    return view && view->OnCmdMsg(id, route, ui);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // This is set before the base close runs, because the save question that close may raise reads
    // it.
    m_closing = true;
    auto* document = dynamic_cast<CTheDoc*>(GetActiveDocument());
    if (document)
        document->SetFrameClosing(true);
    CSdiFrameWnd::closeEvent(event);
    if (!event->isAccepted()) {
        // The person kept the project open: later saves keep the page loaded.
        m_closing = false;
        if (document)
            document->SetFrameClosing(false);
    }
}
