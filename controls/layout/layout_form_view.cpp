#include "controls/layout/layout_form_view.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/dialog_texts.h"

#include <QResizeEvent>

CLayoutFormView::CLayoutFormView(uint32_t templateId, const QString& profileKey, QWidget* parent)
    : CView(parent)
    , CLayoutManager(this)
    , m_templateId(templateId)
{
    SetProfileKey(profileKey);
}

CLayoutFormView::~CLayoutFormView()
{
    // The panes refer to the controls; they go before the widgets do.
    ReleaseRoot();
}

QWidget* CLayoutFormView::GetDlgItem(uint32_t controlId) const
{
    return findChild<QWidget*>(CDialog::ObjectNameOf(controlId));
}

void CLayoutFormView::OnInitialUpdate()
{
    if (!m_textsApplied) {
        ApplyDialogResourceTexts(*this, m_templateId);
        m_textsApplied = true;
    }
    UpdateData(false);
    CView::OnInitialUpdate();
}

void CLayoutFormView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    // A view squeezed to nothing (a hidden tab, a minimised frame) keeps its
    // controls where they are.
    if (event->size().width() + event->size().height() > 0)
        RecalcLayout();
}
