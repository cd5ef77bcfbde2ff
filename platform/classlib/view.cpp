/*
 * A view repaints through OnUpdate, passes commands it does not handle on to its document, and
 * removes itself from that document when destroyed.
 */
#include "platform/classlib/view.h"

#include "platform/classlib/document.h"

CView::CView(QWidget* parent)
    : QWidget(parent)
{
}

CView::~CView()
{
    if (m_document)
        m_document->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, long, CObject*)
{
    update();
}

bool CView::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    if (HandleOwn(id, route, ui))
        return true;
    return m_document && m_document->OnCmdMsg(id, route, ui);
}
