/*
 * Shows a Boolean row as a check box, drawn by the widget style and scaled to the screen's dots
 * per inch. Each edit flips the value, redraws the row and notifies the owner grid at once.
 */
#include "controls/propgrid/grid_property_check.h"

#include "controls/propgrid/property_grid_ctrl.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

CGridPropertyCheck::CGridPropertyCheck()
{
    // Starts the value as a Boolean, so the named constructor's later boolVal write lands on the
    // member that matches the variant's type.
    m_varValue = CPropVariant::Bool(false);
    m_varValueOrig = m_varValue;
}

CGridPropertyCheck::CGridPropertyCheck(const QString& name, bool checked, const QString& description, uint32_t data)
    : CGridPropertyCheck()
{
    m_strName = name;
    m_strDescr = description;
    m_dwData = data;
    m_varValue.boolVal = checked ? 1 : 0;
    m_varValueOrig = m_varValue;
}

void CGridPropertyCheck::OnDrawValue(QPainter& dc, QRect rect)
{
    QWidget* w = m_pWndList;
    const double dpi = w ? w->logicalDpiY() : 96.0;
    // At 96 dpi the box is 16 pixels, and at 144 dpi it is 24, never taller than the row.
    const int size = std::min(rect.height(), int(16 * dpi / 96.0 + 0.5));
    QStyleOptionButton opt;
    opt.rect = QRect(rect.left() + (rect.height() - size) / 2, rect.top() + (rect.height() - size) / 2, size, size);
    opt.palette = w ? w->palette() : QApplication::palette();
    // Every value but 0 is checked: a description's "true" loads as -1.
    opt.state = IsChecked() ? QStyle::State_On : QStyle::State_Off;
    if (IsEnabled())
        opt.state |= QStyle::State_Enabled;
    (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &dc, w);
}

bool CGridPropertyCheck::OnEdit(QPoint)
{
    // Writes a plain 0 or 1, even when the old value was -1.
    m_varValue.boolVal = IsChecked() ? 0 : 1;
    Redraw();
    if (m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    return false;
}
