/*
 * Builds the main window and switches between the document's three views. Create sets up the menu,
 * the toolbar from kButtons with a drop-down menu on the Results List button, a hidden
 * read-progress bar and Cancel button in the status bar, and the docked content pane, then binds
 * the view and visibility commands. CreateOtherViews adds the report and rating views to the
 * document, hidden behind the Summary List, which is the document's first view. SwitchView leaves
 * the switch to the base class and then rebuilds the view that became visible.
 */
#include "reporter/main_frame.h"

#include "framework/app/app_ids.h"
#include "platform/classlib/tool_bar.h"
#include "platform/resources/resource_lookup.h"
#include "reporter/content_pane.h"
#include "reporter/core/cell_texts.h"
#include "reporter/reporter_ids.h"
#include "framework/widgets/wait_cursor.h"
#include "reporter/the_doc.h"
#include "reporter/view_list.h"
#include "reporter/view_report.h"

#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

// The toolbar's buttons, whatever the toolbar resource holds.
const ToolBarEntry kButtons[] = {
    {int(ID_FILE_OPEN), TBSTYLE_BUTTON_PLAIN, 0},
    {-1, 0, 0},
    {int(ID_FILE_PRINT), TBSTYLE_BUTTON_PLAIN, 1},
    {-1, 0, 0},
    {int(ID_VIEW_SUMMARY_LIST), TBSTYLE_BUTTON_PLAIN, 2},
    {int(ID_VIEW_COURSE_RATING), TBSTYLE_BUTTON_PLAIN, 4},
    {int(ID_VIEW_RESULTS_LIST), TBSTYLE_BUTTON_PLAIN, 3},
    {-1, 0, 0},
    {int(ID_PREV_ROW), TBSTYLE_BUTTON_PLAIN, 5},
    {int(ID_NEXT_ROW), TBSTYLE_BUTTON_PLAIN, 6},
    {-1, 0, 0},
    {int(ID_START_DUZEDORIVU), TBSTYLE_RIGHT_ALIGN, 7},
    {0, 0, 0},
};


} // namespace

CMainFrame::CMainFrame()
{
    SetShowDocumentName(false);
}

void CMainFrame::Create()
{
    LoadMenu(IDR_MAINFRAME);
    m_toolBar = new CToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->LoadToolBar(IDR_MAINFRAME);
    m_toolBar->LoadToolBarTable(kButtons);
    // The Results List button drops down the extended report.
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->ButtonOf(int(ID_VIEW_RESULTS_LIST)))) {
        if (const auto menu = Resources::ResourceLookup::current().menu(IDR_RESULTS_MENU)) {
            QList<Resources::MenuItem> items = menu->items;
            // A menu whose only item is a popup is unwrapped, so the button lists that popup's
            // items directly.
            if (items.size() == 1 && items.first().kind == Resources::MenuItem::Kind::Popup)
                items = items.first().children;
            button->setMenu(BuildMenu(items, button));
            // MenuButtonPopup keeps the button's own click for its command and opens the menu from
            // the arrow.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_readProgress = new QProgressBar(statusBar());
    m_readProgress->setObjectName(QStringLiteral("ReadProgress"));
    m_readProgress->setMaximumWidth(240);
    m_readCancel = new QPushButton(ResourceText(IDS_CANCEL_READ, QStringLiteral("Cancel")), statusBar());
    m_readCancel->setObjectName(QStringLiteral("ReadCancel"));
    m_readCancel->setToolTip(ResourceText(IDS_CANCEL_READ_TIP, QStringLiteral("Stop reading the learners' results; "
                                                                              "those not read yet are shown as not read.")));
    // Cancel only asks the document to stop; the widgets stay until the document calls
    // EndReadProgress.
    connect(m_readCancel, &QPushButton::clicked, this, [this] {
        if (CTheDoc* doc = GetTheDoc())
            doc->CancelRead();
    });
    statusBar()->addPermanentWidget(m_readProgress);
    statusBar()->addPermanentWidget(m_readCancel);
    m_readProgress->hide();
    m_readCancel->hide();

    m_contentPane = new CContentPane(this, this);
    addDockWidget(Qt::LeftDockWidgetArea, m_contentPane);
    // Sets the pane's starting width to 200 pixels; the pane must already be docked for this.
    resizeDocks({m_contentPane}, {200}, Qt::Horizontal);

    for (CommandId id : {ID_VIEW_SUMMARY_LIST, ID_VIEW_RESULTS_LIST, ID_VIEW_COURSE_RATING}) {
        OnCommand(id, [this, id] { SwitchView(id); });
        // The Results List and Course Rating stay disabled until the document can show them, and
        // the shown view is the checked one.
        OnUpdateCommand(id, [this, id](CCmdUI& ui) {
            ui.Enable(CanSwitchView(id, true));
            ui.SetCheck(GetShownView() == id);
        });
    }
    OnCommand(ID_EXPAND_ALL, [this] { m_contentPane->ExpandAll(true); });
    OnCommand(ID_COLLAPSE_ALL, [this] { m_contentPane->ExpandAll(false); });
    AddVisibilityCommand(ID_VIEW_CONFIGURATION, m_contentPane);
    AddVisibilityCommand(ID_VIEW_TOOLBAR, m_toolBar);
    AddVisibilityCommand(ID_VIEW_STATUS_BAR, statusBar());
}

void CMainFrame::CreateOtherViews()
{
    CDocument* document = GetActiveDocument();
    // A second call does nothing because m_reportView is already set; without a document there is
    // nothing to attach the views to.
    if (!document || m_reportView)
        return;
    m_reportView = new CViewReport(GetSummaryList());
    m_ratingView = new CViewList(true);
    for (CView* view : {static_cast<CView*>(m_reportView), static_cast<CView*>(m_ratingView)}) {
        AddView(view);
        document->AddView(view);
        view->hide();
        view->setObjectName(ObjectNameOfPane(AFX_IDW_PANE_HIDDEN));
        view->OnInitialUpdate();
    }
    // Making the Summary List active again keeps it the visible view after the others were added.
    SetActiveView(GetSummaryList());
}

CViewList* CMainFrame::GetSummaryList() const
{
    CDocument* document = GetActiveDocument();
    // A document whose first view is not a CViewList gives null here.
    return document && !document->GetViews().isEmpty() ? dynamic_cast<CViewList*>(document->GetViews().first())
                                                       : nullptr;
}

CTheDoc* CMainFrame::GetTheDoc() const
{
    return dynamic_cast<CTheDoc*>(GetActiveDocument());
}

void CMainFrame::FillContent(bool courses)
{
    if (CTheDoc* doc = GetTheDoc())
        m_contentPane->Fill(*doc, courses);
}

void CMainFrame::ShowReadProgress(int done, int total)
{
    if (!m_readProgress)
        return;
    // A total of zero still gives a range of 0 to 1, and done is clamped into it; e.g. done 150 of
    // total 120 shows 120 of 120.
    m_readProgress->setRange(0, std::max(total, 1));
    m_readProgress->setValue(std::clamp(done, 0, std::max(total, 1)));
    m_readProgress->setFormat(ResourceText(IDS_READ_PROGRESS, QStringLiteral("Learners read: %v of %m")));
    m_readProgress->show();
    m_readCancel->show();
}

void CMainFrame::EndReadProgress()
{
    // Before Create the widgets do not exist, so both calls then do nothing.
    if (!m_readProgress)
        return;
    m_readProgress->hide();
    m_readCancel->hide();
}

bool CMainFrame::CanSwitchView(CommandId viewCommand, bool forUpdate)
{
    (void)forUpdate;
    const CTheDoc* doc = GetTheDoc();
    if (viewCommand == ID_VIEW_RESULTS_LIST)
        return doc && doc->CanShowResultsList();
    if (viewCommand == ID_VIEW_COURSE_RATING)
        return doc && doc->CanShowCourseRating();
    return true;
}

uint32_t CMainFrame::GetViewResourceId(CommandId viewCommand)
{
    (void)viewCommand;
    return 0;
}

bool CMainFrame::SwitchView(CommandId viewCommand)
{
    const bool switched = CSdiFrameWnd::SwitchView(viewCommand);
    // A refused switch, or one that left another view shown, skips the rebuild.
    if (!switched || GetShownView() != viewCommand)
        return switched;
    if (viewCommand == ID_VIEW_RESULTS_LIST && m_reportView) {
        // The report and the rating are rebuilt on every switch to them, under a wait cursor.
        CWaitCursor cursor;
        m_reportView->RefreshReport();
    } else if (viewCommand == ID_VIEW_COURSE_RATING && m_ratingView) {
        CWaitCursor cursor;
        m_ratingView->BuildRating();
    }
    return switched;
}
