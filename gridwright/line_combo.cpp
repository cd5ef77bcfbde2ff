#include "gridwright/line_combo.h"

#include "gridwright/model/chart_target.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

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

class LineStyleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A selected item is shown inverted.
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        DrawStyleSample(*painter, option.rect, index.data(Qt::UserRole).toInt(),
                        selected ? option.palette.highlightedText().color() : QColor(Qt::black));
    }
};

} // namespace

CLineCombo::CLineCombo(QWidget* parent)
    : QComboBox(parent)
{
    setItemDelegate(new LineStyleDelegate(this));
}

void CLineCombo::FillStyles()
{
    if (count() != 0)
        return;
    setUpdatesEnabled(false);
    for (int style : kStyles)
        addItem(QString(), style);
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

void CLineCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() >= 0) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        DrawStyleSample(painter, field, currentData().toInt());
    }
}
