/*
 * Draws an action row's value as a framed button whose caption is the row's text value. An edit
 * opens no editor: it reports the row to the owner grid's change notifier and redraws.
 */
#include "controls/propgrid/grid_property_action.h"

#include "controls/propgrid/property_grid_ctrl.h"

#include <QPainter>

CGridPropertyAction::CGridPropertyAction(const QString& name, const QString& buttonCaption, const QString& description,
                                         uint32_t data)
    : CGridProperty(name, CPropVariant::Text(buttonCaption), description, data)
{
    // Sets the no-typing bit, so AllowEdit reports false and the caption text cannot be typed
    // over.
    m_dwFlags |= kNoTyping;
}

void CGridPropertyAction::OnDrawValue(QPainter& dc, QRect rect)
{
    const QRect frame = rect.adjusted(1, 1, -1, -1);
    dc.setPen(QColor(150, 150, 150));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(frame.adjusted(0, 0, -1, -1));
    OnDrawButton(dc, frame.adjusted(1, 1, -1, -1), m_varValue.bstrVal);
}

bool CGridPropertyAction::OnEdit(QPoint)
{
    if (m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    Redraw();
    return false;
}
