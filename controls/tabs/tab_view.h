#pragma once

// A document view whose whole area is a tab strip with one child view per
// tab: the base of the programs' tabbed main views. Derived views add their
// tabs in OnCreateTabs; labels come from the language resources. The strip
// does not destroy the child views (they go with the view's window tree).
//
// The tabbed view is the strip's event sink only when its owner makes it so;
// an owner that is the sink itself forwards both events here.

#include "controls/tabs/tab_control.h"
#include "platform/classlib/view.h"

class CDocument;

class CTabView : public CView, public CMFCTabEventSink
{
    Q_OBJECT
public:
    explicit CTabView(QWidget* parent = nullptr, std::shared_ptr<CTabMetrics> metrics = {});
    ~CTabView() override;

    // Creates the strip and the tabs. With a document the view joins it
    // first, so the child views do too. False when OnCreateTabs fails.
    bool Create(CDocument* document = nullptr);

    CTabControl& GetTabControl() { return m_wndTabs; }
    const CTabControl& GetTabControl() const { return m_wndTabs; }

    // The new tab's index (the tab count - 1), -1 when the view is null.
    int AddView(CView* view, const QString& label, int image = -1, int position = -1);
    // The label from the language resources; a missing string throws
    // std::invalid_argument.
    int AddViewById(CView* view, uint32_t labelStringId, int image = -1);
    bool ActivateTabById(int tabId, bool force = false);

    // Tabs that cannot be chosen by the user stay in place, their labels grey.
    bool EnableTabById(int tabId, bool enable);
    // Replaces the view of a tab, keeping its id, label and image; the old
    // view is returned, not destroyed. Null when no tab has the id.
    CView* ReplaceView(int tabId, CView* view);

    // The active tab's view, or null.
    CView* GetActiveTabView() const;

    // CMFCTabEventSink: refreshes the active view's controls from its data
    // and gives it the focus.
    using CMFCTabEventSink::OnTabActivated;
    void OnTabActivated(int tabId) override;

    // The active tab's view first, then the tabbed view's own handlers.
    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

protected:
    // Adds the tabs; false makes Create fail. The default adds none.
    virtual bool OnCreateTabs();
    // An empty hook derived views may fill.
    virtual void OnTabViewHook(int) {}

    void resizeEvent(QResizeEvent* event) override;

    int m_nTabLook = TabLook::ThreeD;

private:
    CTabControl m_wndTabs;
    bool m_created = false;
};
