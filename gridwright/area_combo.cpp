/*
 * Lists the hatch indexes 0 to 52 as items with empty text and each index as its data, and paints
 * every item from its index alone as a framed hatch sample.
 */
#include "gridwright/area_combo.h"

#include "gridwright/model/chart_fills.h"

#include <QPainter>
#include <QStyle>

CAreaCombo::CAreaCombo(QWidget* parent) : CDrawnComboBox(parent)
{
    // Twice a check mark's height.
    SetItemHeight(2 * style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this) + 4);
}

void CAreaCombo::Fill(int selected)
{
    clear();
    for (int i = 0; i < kHatchCount; ++i)
        addItem(QString(), i);
    // A selection out of range, such as -1 or 53, falls back to item 0.
    setCurrentIndex(selected >= 0 && selected < kHatchCount ? selected : 0);
}

void CAreaCombo::DrawItem(QPainter& painter, const QRect& rect, int index, const ItemState& state) const
{
    painter.fillRect(rect, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(CChartFills::HatchBrush(index, Qt::white, Qt::black));
    painter.drawRect(rect.adjusted(2, 2, -3, -3));
    if (state.hot) {
        // NotDestination inverts every pixel already drawn, so filling black over the whole
        // rectangle turns the white field and the hatch into their negative.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(rect, Qt::black);
    }
}
