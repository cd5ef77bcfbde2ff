/*
 * Creates the table and chart views as two tabs and passes tab changes on. The views exist only
 * after OnCreateTabs, where the chart is given the grid view as its table. Activation calls the
 * frame's handler before the base class handles the tab.
 */
#include "gridwright/my_tab_view.h"

#include "gridwright/chart_view_wnd.h"
#include "gridwright/grid_view_ex.h"
#include "gridwright/gridwright_ids.h"
#include "platform/classlib/message_box.h"

CMyTabView::CMyTabView(QWidget* parent)
    : CTabView(parent)
{
}

bool CMyTabView::OnCreateTabs()
{
    CTabControl& tabs = GetTabControl();
    tabs.SetImageList(IDB_TAB_IMAGES, 16, 0x00FF00FF);
    // Both labels come from one resource string split at line breaks; value() gives an empty label
    // when a part is missing.
    const QStringList labels = LoadResourceString(IDS_TAB_LABELS, QStringLiteral("Table\nChart")).split(u'\n');
    m_gridView = new CGridViewEx(this);
    m_chartView = new CChartViewWnd(this);
    AddView(m_gridView, labels.value(0), 0);
    AddView(m_chartView, labels.value(1), 1);
    m_chartView->SetTable(m_gridView);
    tabs.SetTabEventSink(this);
    tabs.SetActiveTab(0, true);
    return true;
}

bool CMyTabView::IsTableTab(int tabId) const
{
    // The table is the tab at position 0; with no tabs the answer is false.
    return GetTabControl().GetTabCount() > 0 && tabId == GetTabControl().GetTabId(0);
}

void CMyTabView::ActivateNextTab()
{
    const CTabControl& tabs = GetTabControl();
    if (tabs.GetTabCount() == 0)
        return;
    // Wraps around: with 2 tabs and tab 1 active, tab 0 comes next.
    const int next = (tabs.GetActiveTab() + 1) % tabs.GetTabCount();
    GetTabControl().SetActiveTab(next);
}

void CMyTabView::OnTabActivated(int tabId)
{
    if (m_onTabActivated)
        m_onTabActivated(tabId);
    CTabView::OnTabActivated(tabId);
}
