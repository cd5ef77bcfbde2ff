/*
 * Lists either the hatch or the pattern indexes as items with empty text, remembering which kind
 * in m_hatches, and paints each item from its index as a framed sample of that brush. Fill sets
 * the kind, so it must run before the items are drawn. In the open list a check-mark column is
 * kept free on the left of every item.
 */
#include "gridwright/bar_combo.h"

#include "gridwright/model/chart_fills.h"

#include <QPainter>
#include <QStyle>

CBarCombo::CBarCombo(QWidget* parent) : CDrawnComboBox(parent)
{
    // As high as a check mark, and room around the sample.
    SetItemHeight(style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this) + 6);
}

void CBarCombo::Fill(bool hatches, int selected)
{
    m_hatches = hatches;
    // Switching kind clears the list, so an index kept from the other kind, such as pattern 10
    // after a switch to the 6 hatches, becomes item 0.
    const int count = hatches ? kHatchCount : kPatternCount;
    clear();
    for (int i = 0; i < count; ++i)
        addItem(QString(), i);
    setCurrentIndex(selected >= 0 && selected < count ? selected : 0);
}

void CBarCombo::DrawItem(QPainter& painter, const QRect& rect, int index, const ItemState& state) const
{
    QRect sample = rect;
    painter.fillRect(rect, Qt::white);
    if (state.inList) {
        // The list's items leave a column for the check mark of the selected one.
        const int check = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        if (state.current) {
            // The box is as tall as the indicator and centred vertically; the tick runs from its
            // middle left down to a third of its width, then up to its top right.
            const QRect box(rect.left() + 2, rect.top() + (rect.height() - check) / 2, check - 2, check);
            painter.setPen(QPen(Qt::black, 2));
            painter.drawPolyline(QPolygon({QPoint(box.left() + 1, box.center().y()),
                                           QPoint(box.left() + box.width() / 3, box.bottom() - 2),
                                           QPoint(box.right(), box.top() + 2)}));
        }
        sample.setLeft(rect.left() + check + 2);
    }
    sample.adjust(2, 2, -3, -3);
    const QBrush brush = m_hatches ? CChartFills::HatchBrush(index, Qt::black, Qt::white)
                                   : CChartFills::PatternBrush(index, Qt::black, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(brush);
    painter.drawRect(sample);
    // Only items in the open list are inverted; the closed field is left as drawn.
    if (state.inList && state.hot) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(rect, Qt::black);
    }
}
