/*
 * Shows several views as tabs of a tab strip that it owns and keeps over its whole area. The strip
 * is built hidden in the constructor and configured in Create, which then calls OnCreateTabs for
 * subclasses to add views. Each added view is registered with the document and placed in a tab.
 * Activating a tab refreshes and focuses its view, and commands go to the active view before this
 * one.
 */
#include "controls/tabs/tab_view.h"

#include "framework/core/lang_resource_manager.h"
#include "platform/classlib/document.h"

#include <stdexcept>

namespace {
constexpr int kTabControlId = 1;
}

CTabView::CTabView(QWidget* parent, std::shared_ptr<CTabMetrics> metrics)
    : CView(parent)
    , m_wndTabs(this, std::move(metrics))
{
    m_wndTabs.hide();
}

CTabView::~CTabView() = default;

bool CTabView::Create(CDocument* document)
{
    // A second Create call returns true without doing anything.
    if (m_created)
        return true;
    if (document)
        document->AddView(this);
    // The strip is created at the bottom with an empty rectangle; its real geometry is set a few
    // lines below.
    if (!m_wndTabs.Create(m_nTabLook, QRect(), this, kTabControlId, kTabLocationBottom, false))
        return false;
    m_wndTabs.SetFlatFrame(true, true);
    m_wndTabs.SetTabBorderSize(0, true);
    m_wndTabs.m_bAutoDestoyWindow = false;
    m_wndTabs.SetActiveTabBold(true);
    // The flag is set before OnCreateTabs so that tabs added there see a created view; it is
    // cleared again if OnCreateTabs fails.
    m_created = true;
    // The strip starts 1 pixel left of and above the view and extends 1 pixel wider and 3 pixels
    // taller than it.
    m_wndTabs.setGeometry(-1, -1, width() + 1, height() + 3);
    if (!OnCreateTabs()) {
        m_created = false;
        return false;
    }
    return true;
}

bool CTabView::OnCreateTabs()
{
    return true;
}

int CTabView::AddView(CView* view, const QString& label, int image, int position)
{
    if (!view)
        throw std::invalid_argument("tab view without view");
    if (CDocument* document = GetDocument())
        if (!document->GetViews().contains(view))
            document->AddView(view);
    // Windows made here carry control id -1, as the strip's own children.
    if (view->objectName().isEmpty())
        SetWindowControlId(view, -1);
    // The image index is cast to uint32_t, so -1 becomes the no-image value of the tab record.
    m_wndTabs.InsertTab(view, label, position, uint32_t(image), true);
    m_wndTabs.RecalcLayout();
    // Returns the tab count minus one, which is the index of the last tab.
    return m_wndTabs.GetTabCount() - 1;
}

int CTabView::AddViewById(CView* view, uint32_t labelStringId, int image)
{
    const auto label = FindLangString(labelStringId);
    if (!label)
        throw std::invalid_argument("tab label string missing");
    // Appends with position -1, after the label id has been resolved; a missing string throws
    // before anything is added.
    return AddView(view, *label, image, -1);
}

bool CTabView::ActivateTabById(int tabId, bool force)
{
    const int index = m_wndTabs.FindTabById(tabId);
    if (index < 0)
        return false;
    return m_wndTabs.SetActiveTab(index, force);
}

bool CTabView::EnableTabById(int tabId, bool enable)
{
    const int index = m_wndTabs.FindTabById(tabId);
    if (index < 0)
        return false;
    return m_wndTabs.EnableTab(index, enable);
}

// Returns null for an unknown id or a null view. Otherwise returns the window that was replaced,
// cast to CView, which is null when that window is not a CView.
CView* CTabView::ReplaceView(int tabId, CView* view)
{
    const int index = m_wndTabs.FindTabById(tabId);
    if (index < 0 || !view)
        return nullptr;
    if (CDocument* document = GetDocument())
        if (!document->GetViews().contains(view))
            document->AddView(view);
    if (view->objectName().isEmpty())
        SetWindowControlId(view, -1);
    return qobject_cast<CView*>(m_wndTabs.ReplaceTabWindow(index, view));
}

CView* CTabView::GetActiveTabView() const
{
    return qobject_cast<CView*>(m_wndTabs.GetActiveWindow());
}

void CTabView::OnTabActivated(int)
{
    CView* view = GetActiveTabView();
    if (!view)
        return;
    // Loads the view's controls from its data before giving it focus.
    view->UpdateData(false);
    view->setFocus();
}

bool CTabView::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    // The active view gets the first chance at a command; only when it does not handle it does the
    // command go to the base class.
    if (CView* view = GetActiveTabView(); view && view->OnCmdMsg(id, route, ui))
        return true;
    return CView::OnCmdMsg(id, route, ui);
}

void CTabView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    // The strip's outer frame lines fall outside the view.
    m_wndTabs.setGeometry(-1, -1, width() + 1, height() + 3);
}
