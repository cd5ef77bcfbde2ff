/*
 * Builds the main window around a page container: menu, toolbar, status bar and a docked
 * navigation list with one item per page. Each navigation item keeps its page command,
 * ID_PAGE_FIRST + index, and runs it through ExecuteCommand. SwitchView selects the page in the
 * container and then loads that page's menu and toolbar table. m_currentPage is the shared state:
 * it stays 0 until a page is shown, and it drives the check marks of the page commands and the
 * list's selected row.
 */
#include "classwarden/main_frame.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/form_view_wc.h"
#include "classwarden/view_container.h"
#include "framework/app/app_ids.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/tool_bar.h"

#include <QDockWidget>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

using namespace Classwarden;

namespace {

constexpr CommandId ID_FILE_PRINT_PAGE = 57608;
constexpr CommandId ID_USER_FILES_FIRST = 2000;
constexpr CommandId ID_USER_FILES_SECOND = 2001;
// The identifiers of the menu bar and the toolbar, as object names.
constexpr uint32_t ID_MENU_BAR = 59398;
constexpr uint32_t ID_TOOL_BAR = 59392;

// The navigation bar's first width, and its cells when the labels are short.
constexpr int kNavigationBarWidth = 150;
constexpr int kNavigationCellWidth = 124;
constexpr int kNavigationCellHeight = 56;
// Room beside a label inside its cell.
constexpr int kNavigationLabelMargin = 12;

constexpr ToolBarEntry kSeparator{-1, 1, 0};
constexpr ToolBarEntry kEnd{0, 0, 0};

const ToolBarEntry kConfigButtons[] = {{int(ID_FILE_OPEN), 0, 0}, {int(ID_FILE_SAVE), 0, 1}, kEnd};
const ToolBarEntry kGroupButtons[] = {{int(ID_FILE_OPEN), 0, 0}, {int(ID_FILE_SAVE), 0, 1}, kSeparator,
                                      {int(ID_GROUP_NEW), 0, 3}, {int(ID_GROUP_DELETE), 0, 4}, kEnd};
const ToolBarEntry kUserButtons[] = {{int(ID_FILE_OPEN), 0, 0}, {int(ID_FILE_SAVE), 0, 1}, kSeparator,
                                     {int(ID_USER_NEW), 0, 3}, {int(ID_USER_DELETE), 0, 4}, kEnd};
const ToolBarEntry kCourseButtons[] = {{int(ID_FILE_OPEN), 0, 0}, {int(ID_FILE_SAVE), 0, 1}, kSeparator,
                                       {int(ID_COURSE_NEW), 0, 3}, {int(ID_COURSE_DELETE), 0, 4}, kEnd};
const ToolBarEntry kExamButtons[] = {{int(ID_FILE_OPEN), 0, 0}, {int(ID_FILE_SAVE), 0, 1}, kSeparator,
                                     {int(ID_EXAM_NEW), 0, 3},   {int(ID_EXAM_DELETE), 0, 4}, kSeparator,
                                     {int(ID_EXAM_MOVE_UP), 0, 5}, {int(ID_EXAM_MOVE_DOWN), 0, 6}, kEnd};
const ToolBarEntry kReportButtons[] = {{int(ID_FILE_OPEN), 0, 0}, {int(ID_FILE_SAVE), 0, 1}, kSeparator,
                                       {int(ID_FILE_PRINT_PAGE), 0, 2}, kEnd};
const ToolBarEntry kUserFileButtons[] = {{int(ID_USER_FILES_FIRST), 0, 0}, kSeparator,
                                         {int(ID_USER_FILES_SECOND), 0, 4}, kEnd};
const ToolBarEntry kSharingButtons[] = {{int(ID_FILE_OPEN), 0, 0}, {int(ID_FILE_SAVE), 0, 1}, kEnd};

// Entry i is the table of page i, whose command is ID_PAGE_FIRST + i, so the array must keep
// navigation order and kPageCount entries.
const ToolBarEntry* const kPageButtons[kPageCount] = {kConfigButtons, kGroupButtons,    kUserButtons,
                                                      kCourseButtons, kExamButtons,     kReportButtons,
                                                      kUserFileButtons, kSharingButtons};

} // namespace

CMainFrame::CMainFrame()
{
    // The caption names the program only.
    SetShowDocumentName(false);
    // The menu bar gets its object name again after each LoadMenu, here and in SwitchView, so it
    // carries the name whichever menu is loaded.
    LoadMenu(1);
    LoadAccelTable(1);
    if (QWidget* bar = menuBar())
        bar->setObjectName(CDialog::ObjectNameOf(ID_MENU_BAR));

    m_toolBar = new CToolBar(this);
    m_toolBar->setObjectName(CDialog::ObjectNameOf(ID_TOOL_BAR));
    m_toolBar->LoadToolBar(IDR_PAGE_TOOLBAR);
    // Page 0's buttons stay until a page is switched to.
    m_toolBar->LoadToolBarTable(PageButtons(0));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // QMainWindow::statusBar creates the status bar on its first call, so ShowListsNote has one to
    // write to.
    statusBar();
    CreateNavigationBar();
    // Usable once a configuration is loaded.
    m_navigationBar->setEnabled(false);

    // Every page may be shown; the one shown is checked.
    OnUpdateCommandRange(ID_PAGE_FIRST, ID_PAGE_FIRST + kPageCount - 1, [this](CCmdUI& ui) {
        // Page commands are usable exactly while the navigation bar is; with m_currentPage 0,
        // before any page is shown, none of them is checked.
        ui.Enable(m_navigationBar->isEnabled());
        ui.SetCheck(ui.m_nID == m_currentPage ? 1 : 0);
    });
}

CMainFrame::~CMainFrame() = default;

const ToolBarEntry* CMainFrame::PageButtons(int index)
{
    return index >= 0 && index < kPageCount ? kPageButtons[index] : nullptr;
}

void CMainFrame::CreateNavigationBar()
{
    m_navigationBar = new QDockWidget(QStringLiteral("Shortcuts"), this);
    m_navigationBar->setObjectName(CDialog::ObjectNameOf(ID_NAVIGATION_BAR));
    // Resizable, but it can be neither floated nor closed.
    m_navigationBar->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_navigationBar->setAllowedAreas(Qt::LeftDockWidgetArea);

    auto* tabs = new QTabWidget(m_navigationBar);
    m_navigationList = new QListWidget(tabs);
    m_navigationList->setObjectName(CDialog::ObjectNameOf(ID_NAVIGATION_PANE));
    m_navigationList->setViewMode(QListView::IconMode);
    m_navigationList->setFlow(QListView::TopToBottom);
    m_navigationList->setMovement(QListView::Static);
    m_navigationList->setResizeMode(QListView::Adjust);
    m_navigationList->setWrapping(false);
    m_navigationList->setIconSize(QSize(32, 32));
    m_navigationList->setSpacing(2);
    QList<QListWidgetItem*> items;
    int widestLabel = 0;
    const QFontMetrics metrics(m_navigationList->font());
    for (int i = 0; i < kPageCount; ++i) {
        const QString label = LoadResourceString(IDS_PAGE_TITLE_FIRST + uint32_t(i));
        auto* item = new QListWidgetItem(CFormViewWC::PageIcon(IDS_PAGE_TITLE_FIRST + uint32_t(i)), label,
                                         m_navigationList);
        // The item keeps its page command, which both signal handlers below run.
        item->setData(Qt::UserRole, uint32_t(ID_PAGE_FIRST + uint32_t(i)));
        item->setTextAlignment(Qt::AlignHCenter);
        items << item;
        widestLabel = std::max(widestLabel, metrics.horizontalAdvance(label));
    }
    // Every label shows whole, in every language and font: each item is as
    // wide as the longest label with the style's text margins, and as high as
    // the icon and a line; the bar is as wide as an item with the list's
    // frame, spacing and a vertical scroll bar.
    QStyle* style = m_navigationList->style();
    // Worked example for the sizes below: a focus margin of 2 gives textMargin 3, so a 130-pixel
    // label makes the width max(124, 130 + 6 + 12) = 148, and a 16-pixel line makes the height
    // max(56, 32 + 16 + 12) = 60.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_navigationList) + 1;
    const QSize itemSize(std::max(kNavigationCellWidth, widestLabel + 2 * textMargin + kNavigationLabelMargin),
                         std::max(kNavigationCellHeight, m_navigationList->iconSize().height() + metrics.height()
                                                             + kNavigationLabelMargin));
    for (QListWidgetItem* item : std::as_const(items))
        item->setSizeHint(itemSize);
    m_navigationList->setGridSize(itemSize);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_navigationList);
    // With frame width 1, spacing 2 and a 16-pixel scroll bar, a 148-pixel item gives a minimum
    // width of 148 + 2 * 3 + 16 = 170.
    m_navigationList->setMinimumWidth(itemSize.width()
                                      + 2 * (m_navigationList->frameWidth() + m_navigationList->spacing()) + scrollBar);
    tabs->addTab(m_navigationList, LoadResourceString(IDS_NAVIGATION_TAB, QStringLiteral("Views")));
    m_navigationBar->setWidget(tabs);
    addDockWidget(Qt::LeftDockWidgetArea, m_navigationBar);
    // The dock opens at 150 pixels, or at its minimum size hint when that is wider, so the minimum
    // set above is not cut.
    resizeDocks({m_navigationBar}, {std::max(kNavigationBarWidth, m_navigationBar->minimumSizeHint().width())},
                Qt::Horizontal);

    // One click can fire both currentItemChanged and itemClicked, so the command may run twice;
    // afterwards the selection is put back on the page actually shown, which also undoes the
    // selection when no switch happened.
    connect(m_navigationList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ExecuteCommand(CommandId(item->data(Qt::UserRole).toUInt()));
        SyncNavigationList();
    });
    connect(m_navigationList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) {
            ExecuteCommand(CommandId(item->data(Qt::UserRole).toUInt()));
            SyncNavigationList();
        }
    });
}

void CMainFrame::SyncNavigationList()
{
    // Blocks currentItemChanged, so setting the row here does not run the page command again and
    // re-enter this method.
    const QSignalBlocker block(m_navigationList);
    // Command ID_PAGE_FIRST + 3 selects row 3; no page shown (0) selects no row.
    m_navigationList->setCurrentRow(m_currentPage ? int(m_currentPage - ID_PAGE_FIRST) : -1);
}

void CMainFrame::SetContainer(CViewContainer* container)
{
    m_container = container;
    // On the first call m_currentPage is 0, so the first page is switched to rather than skipped
    // as already shown.
    if (m_container && m_container->GetPageCount() > 0)
        SwitchView(ID_PAGE_FIRST);
}

bool CMainFrame::SwitchView(CommandId viewCommand)
{
    // Every path returns true; a repeated or refused switch leaves the page, menu and toolbar as
    // they were.
    if (viewCommand == m_currentPage || !m_container)
        return true;
    const int index = int(viewCommand - ID_PAGE_FIRST);
    if (!m_container->SelectPage(index))
        return true;
    // Set before the menu, toolbar, list and command UI are updated, because SyncNavigationList
    // and the update handlers read it.
    m_currentPage = viewCommand;
    LoadMenu(GetViewResourceId(viewCommand));
    if (QWidget* bar = menuBar())
        bar->setObjectName(CDialog::ObjectNameOf(ID_MENU_BAR));
    // The page index is also the index into kPageButtons.
    m_toolBar->LoadToolBarTable(PageButtons(index));
    SyncNavigationList();
    UpdateCommandUI();
    return true;
}

bool CMainFrame::StoreCurrentPage()
{
    CView* page = m_container ? m_container->GetCurrentPage() : nullptr;
    // With no container or no current page there is nothing to store, and that counts as success.
    return !page || page->UpdateData(true);
}

void CMainFrame::EnableNavigation(bool enable)
{
    m_navigationBar->setEnabled(enable);
}

void CMainFrame::ShowListsNote(const QString& text)
{
    // showMessage without a timeout keeps the note until it is cleared or replaced.
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}
