/*
 * Edits a pen through a line-style control. The control is loaded from the caller's pen and
 * background when the dialog opens, and its pen is written into the caller's pen only when data is
 * saved.
 */
#include "gridwright/line_dialog.h"

#include "gridwright/line_style_ctrl.h"
#include "gridwright/style_dialog_fields.h"

CLineDialog::CLineDialog(WinApi::LOGPEN& pen, WinApi::COLORREF background, QWidget* parent)
    : CDialog(IDD, parent), m_target(pen), m_background(background)
{
    m_control = new CLineStyleCtrl(this);
    m_control->setObjectName(ObjectNameOf(901));
    m_control->setMinimumSize(220, 120);
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_control);
    LayOutStyleDialog(this, fields);
}

bool CLineDialog::OnInitDialog()
{
    m_control->setPen(m_target);
    m_control->setBackground(m_background);
    return CDialog::OnInitDialog();
}

bool CLineDialog::DoDataExchange(bool save)
{
    if (save)
        m_target = m_control->pen();
    return true;
}
