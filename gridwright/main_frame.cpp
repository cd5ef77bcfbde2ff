/*
 * The main window, which swaps menu, accelerators and toolbar whenever the tab view reports a new
 * active tab, choosing the table set or the chart set. For the chart set it hangs a menu on the
 * readout-axis button and rebuilds that menu from the chart each time it opens. It holds the HTML
 * settings: SerializeLayout hands them to CLayoutFile with the grid view and chart slot, and
 * OnCreateHtml replaces them only after a page was written. Until SetTabView is called, the
 * tab-dependent commands do nothing.
 */
#include "gridwright/main_frame.h"

#include "framework/core/file_exception.h"
#include "gridwright/chart_view_wnd.h"
#include "gridwright/export_html_dlg.h"
#include "gridwright/grid_view_ex.h"
#include "gridwright/gridwright_ids.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/html_page_writer.h"
#include "gridwright/model/layout_file.h"
#include "gridwright/my_tab_view.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/tool_bar.h"
#include "platform/resources/resource_lookup.h"

#include <QCoreApplication>

#include <QIODevice>
#include <QPixmap>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Two button lists loaded into the same toolbar, one per tab kind. The second field carries a
// style, such as the menu-button style of the readout entry, the third picks the image from the
// strip, and each list ends with an all-zero entry.
const ToolBarEntry kTableToolBar[] = {
    {57600, 0, 0}, {57601, 0, 1}, {57603, 0, 2}, {-1, 1, 0}, {57651, 0, 4}, {57650, 0, 5},
    {57653, 0, 6}, {-1, 1, 0}, {int(ID_TABLE_PROPERTIES), 0, 8}, {0, 0, 0},
};
const ToolBarEntry kChartToolBar[] = {
    {57600, 0, 0},
    {57601, 0, 1},
    {57603, 0, 2},
    {-1, 1, 0},
    {57608, 0, 3},
    {-1, 1, 0},
    {CChart::IdZoomIn, 0, 9},
    {CChart::IdZoomOut, 0, 10},
    {CChart::IdMeasure, 0, 11},
    {CChart::IdReadoutAxisFirst, TBSTYLE_MENU_BUTTON, 12},
    {0, 0, 0},
};

} // namespace

CMainFrame::CMainFrame()
{
    LoadMenu(IDR_TABLE_MENU);
    LoadAccelTable(IDR_TABLE_MENU);
    m_toolBar = new CToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    // The toolbar's images, indexed by the button lists.
    if (const auto bytes = Resources::ResourceLookup::current().custom(QString::number(IDR_TOOLBAR),
                                                                       Resources::Type::Bitmap)) {
        QPixmap strip;
        if (strip.loadFromData(*bytes))
            m_toolBar->SetImages(strip, 16);
    }
    m_toolBar->LoadToolBarTable(kTableToolBar);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // Calling statusBar() creates the status bar, so it exists before it is tied to its visibility
    // command.
    statusBar();
    AddVisibilityCommand(ID_VIEW_TOOLBAR, m_toolBar);
    AddVisibilityCommand(ID_VIEW_STATUS_BAR, statusBar());
    m_templateFolder = QCoreApplication::applicationDirPath();
    OnCommand(ID_CREATE_HTML, [this] { OnCreateHtml(); });
    OnCommand(ID_NEXT_TAB, [this] {
        // The command can arrive before SetTabView, so a missing tab view is ignored.
        if (m_tabView)
            m_tabView->ActivateNextTab();
    });
}

void CMainFrame::SetTabView(CMyTabView* view)
{
    m_tabView = view;
    // view must not be null. From here on, every tab activation reloads the frame's menu,
    // accelerators and toolbar.
    view->SetTabActivatedHandler([this](int tabId) { OnTabActivated(tabId); });
}

void CMainFrame::OnTabActivated(int tabId)
{
    const bool table = !m_tabView || m_tabView->IsTableTab(tabId);
    const uint32_t menu = table ? IDR_TABLE_MENU : IDR_CHART_MENU;
    LoadMenu(menu);
    // Cleared first so the previous tab's accelerators do not stay active beside the new ones.
    ClearAccelTables();
    LoadAccelTable(menu);
    m_toolBar->LoadToolBarTable(table ? kTableToolBar : kChartToolBar);
    // The menu is attached only after the chart list has been loaded, as the button it looks up
    // comes from that list.
    if (!table)
        AttachReadoutAxisMenu();
    UpdateCommandUI();
}

void CMainFrame::AttachReadoutAxisMenu()
{
    auto* button = qobject_cast<QToolButton*>(m_toolBar->ButtonOf(CChart::IdReadoutAxisFirst));
    if (!button || !button->menu())
        return;
    // A click opens the list; the button itself chooses no axis.
    button->setPopupMode(QToolButton::InstantPopup);
    QMenu* menu = button->menu();
    // The axes change while the chart is worked on, so the list is made anew
    // each time it opens.
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        menu->clear();
        if (!m_tabView)
            return;
        const CChartView& chart = m_tabView->GetChartView()->GetChart();
        for (const CChartCurZoom::ReadoutEntry& entry : chart.GetReadoutEntries()) {
            QAction* action = menu->addAction(entry.name);
            // An entry with no command state is shown unchecked and enabled.
            const auto state = chart.GetCommandState(entry.command);
            action->setCheckable(true);
            action->setChecked(state && state->checked);
            action->setEnabled(!state || state->enabled);
            // The command id is captured by value, so the action does not depend on the entry list
            // once the loop has ended.
            connect(action, &QAction::triggered, this, [this, id = CommandId(entry.command)] { ExecuteCommand(id); });
        }
    });
}

bool CMainFrame::SerializeLayout(QIODevice& device, bool storing, QString* error)
{
    // Both loading and storing need the grid view; without it nothing is read or written.
    if (!m_tabView || !m_tabView->GetGridView()) {
        if (error)
            *error = QStringLiteral("no table to hold the layout");
        return false;
    }
    CChartViewWnd* chartView = m_tabView->GetChartView();
    // m_html is passed with the grid view and the chart slot, so the layout file covers the HTML
    // settings too.
    CLayoutFile file(*m_tabView->GetGridView(), chartView->ChartSlot(), m_html);
    try {
        if (storing) {
            CArchive ar(&device, CArchive::store);
            file.Store(ar);
        } else {
            file.Load(device.readAll());
            // After a load, the chart view is told its chart was replaced and then the grid lays
            // itself out again; a store touches neither.
            chartView->OnChartReplaced();
            m_tabView->GetGridView()->UpdateLayout();
        }
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

void CMainFrame::OnCreateHtml()
{
    CDocument* document = GetActiveDocument();
    if (!m_tabView || !document)
        return;
    // The dialog starts from the kept settings and the document's path; its edits reach m_html
    // only further down.
    CExportHtmlDlg dialog(m_html, document->GetPathName(), this);
    if (dialog.DoModal() != IDOK)
        return;
    CFileException error;
    const std::optional<QString> templateText
        = CHtmlPageWriter::LoadTemplate(dialog.m_settings.layout, m_templateFolder, &error);
    if (!templateText) {
        ReportFileException(error);
        return;
    }
    CChartViewWnd* chartView = m_tabView->GetChartView();
    const QString page = CHtmlPageWriter::BuildPage(*templateText, *m_tabView->GetGridView(), &chartView->GetChart(),
                                                    dialog.m_settings);
    // The chart view is repainted once the page has been built from its chart.
    chartView->update();
    if (!CHtmlPageWriter::WritePage(dialog.PagePath(), page, &error)) {
        ReportFileException(error);
        return;
    }
    // The page is written and its settings count even when a button picture
    // cannot be put beside it; the user is told which file failed.
    m_html = dialog.m_settings;
    // The document is marked modified because the settings it stores have just changed.
    document->SetModifiedFlag(true);
    if (!CHtmlPageWriter::WriteButtonImages(dialog.PagePath(), page, &error))
        ReportFileException(error);
}
