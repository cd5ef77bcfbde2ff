/*
 * Keeps page views as hidden children and shows at most one, the page at m_current, sized to the
 * container's whole area on selection and on every resize. A page's object name tells whether it
 * is shown or put aside. Command routing asks the shown page before the container.
 */
#include "classwarden/view_container.h"

#include "framework/app/sdi_frame_wnd.h"

#include <QResizeEvent>

CViewContainer::CViewContainer(QWidget* parent)
    : CView(parent)
{
}

CViewContainer::~CViewContainer() = default;

bool CViewContainer::AddPage(CView* page)
{
    if (!page)
        return false;
    page->setParent(this);
    page->hide();
    page->setObjectName(CSdiFrameWnd::ObjectNameOfPane(AFX_IDW_PANE_HIDDEN));
    m_pages.append(page);
    return true;
}

CView* CViewContainer::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

bool CViewContainer::SelectPage(int index)
{
    // The old page stores its controls first; if it refuses, it stays shown and m_current is
    // unchanged.
    if (index == m_current || index < 0 || index >= m_pages.size())
        return false;
    if (CView* old = GetCurrentPage()) {
        if (!old->UpdateData(true))
            return false;
        old->setObjectName(CSdiFrameWnd::ObjectNameOfPane(AFX_IDW_PANE_HIDDEN));
        old->hide();
    }
    CView* page = m_pages.at(index);
    page->setObjectName(CSdiFrameWnd::ObjectNameOfPane(AFX_IDW_PANE_FIRST));
    page->setGeometry(rect());
    // m_current is set before OnInitialUpdate, so GetCurrentPage already returns the new page
    // during it.
    m_current = index;
    page->OnInitialUpdate();
    page->show();
    page->setFocus();
    page->update();
    return true;
}

bool CViewContainer::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    if (CView* page = GetCurrentPage(); page && page->OnCmdMsg(id, route, ui))
        return true;
    return CView::OnCmdMsg(id, route, ui);
}

void CViewContainer::OnUpdate(CView*, long, CObject*)
{
}

void CViewContainer::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    if (CView* page = GetCurrentPage())
        page->setGeometry(rect());
}
