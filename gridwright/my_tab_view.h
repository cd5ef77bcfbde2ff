#pragma once

// The main window's view: a tab strip with the table (tab 0) and the chart
// (tab 1). Tab changes are handed to the frame first, which switches menu,
// toolbar and accelerators, and then shown.

#include "controls/tabs/tab_view.h"

#include <functional>

class CChartViewWnd;
class CGridViewEx;

class CMyTabView : public CTabView
{
    Q_OBJECT
public:
    explicit CMyTabView(QWidget* parent = nullptr);

    CGridViewEx* GetGridView() const { return m_gridView; }
    CChartViewWnd* GetChartView() const { return m_chartView; }

    // Told the id of each newly active tab before the tab is shown.
    void SetTabActivatedHandler(std::function<void(int tabId)> handler) { m_onTabActivated = std::move(handler); }
    bool IsTableTab(int tabId) const;
    // The next tab, the first after the last.
    void ActivateNextTab();

    void OnTabActivated(int tabId) override;

protected:
    bool OnCreateTabs() override;

private:
    CGridViewEx* m_gridView = nullptr;
    CChartViewWnd* m_chartView = nullptr;
    std::function<void(int)> m_onTabActivated;
};
