/*
 * Fills a drawn combo box with the pen styles of kStyles as item data and paints each item as a
 * line in its style. A selection maps to a style through findData and currentData.
 */
#include "gridwright/line_combo.h"

#include "gridwright/model/chart_target.h"

#include <QPainter>

namespace {

void DrawStyleSample(QPainter& painter, const QRect& rect, int style, const QColor& color = Qt::black)
{
    WinApi::LOGPEN record;
    record.lopnStyle = uint32_t(style);
    QPen pen = CChartTarget{}.ScaledPen(record, 96);
    pen.setColor(color);
    painter.save();
    painter.setPen(pen);
    const int middle = rect.center().y();
    painter.drawLine(rect.left() + 4, middle, rect.right() - 4, middle);
    painter.restore();
}

} // namespace

CLineCombo::CLineCombo(QWidget* parent)
    : CDrawnComboBox(parent)
{
}

void CLineCombo::FillStyles()
{
    // Refilling would duplicate the items, so a list that is already filled is kept.
    if (count() != 0)
        return;
    setUpdatesEnabled(false);
    for (int style : kStyles)
        addItem(QString(), style);
    // No item is selected after filling, so GetStyle returns false until a style is set.
    setCurrentIndex(-1);
    setUpdatesEnabled(true);
    update();
}

bool CLineCombo::SetStyle(int style)
{
    FillStyles();
    const int index = findData(style);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

bool CLineCombo::GetStyle(int& style) const
{
    if (currentIndex() < 0)
        return false;
    style = currentData().toInt();
    return true;
}

void CLineCombo::DrawItem(QPainter& painter, const QRect& rect, int index, const ItemState& state) const
{
    // Only hot items in the open list are inverted; the closed field always draws its line in
    // black.
    const bool inverted = state.inList && state.hot;
    if (inverted)
        painter.fillRect(rect, palette().highlight());
    DrawStyleSample(painter, rect, itemData(index).toInt(), inverted ? palette().highlightedText().color() : QColor(Qt::black));
}
