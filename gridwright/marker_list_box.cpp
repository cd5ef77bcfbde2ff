/*
 * Shows every marker a marker style can take, in one sideways-scrolled row of cells, each drawn
 * from the dialog's live style with one field changed. The items carry no data. The delegate asks
 * the list for the cell size and hands each paint to DrawCell with the row and its selected and
 * focus state, and ItemStyle turns a row into a character code or a shape index. Fill must be
 * called to create the items and select the style's current marker.
 */
#include "gridwright/marker_list_box.h"

#include "framework/graphics/log_font.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace {

class MarkerCellDelegate : public QStyledItemDelegate
{
public:
    explicit MarkerCellDelegate(CMarkerListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Saved and restored around DrawCell, which leaves its own pen and brush on the painter.
        painter->save();
        m_list->DrawCell(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0,
                         (option.state & QStyle::State_HasFocus) != 0);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_list->CellSize(); }

private:
    CMarkerListBox* m_list;
};

} // namespace

CMarkerListBox::CMarkerListBox(const CMarkerStyle& style, QWidget* parent) : QListWidget(parent), m_style(style)
{
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setUniformItemSizes(true);
    // An always-shown horizontal bar keeps the viewport's height the same whether or not the row
    // overflows, and the cell size depends on that height.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new MarkerCellDelegate(this));
}

void CMarkerListBox::Fill()
{
    clear();
    const bool characters = m_style.m_bCharacter != 0;
    const int count = characters ? kCharacterCount : CMarkerStyle::kShapeCount;
    for (int i = 0; i < count; ++i)
        addItem(QString());
    // Example: character code 40 selects row 7, while a shape selects its own index.
    setCurrentRow(characters ? int(m_style.m_cChar) - kFirstCharacter : m_style.m_nShape);
}

QSize CMarkerListBox::CellSize() const
{
    const QSize client = viewport()->size();
    if (client.height() <= 0 || client.width() < client.height())
        return QSize(std::max(1, client.height()), std::max(1, client.height()));
    // Example: a 110 by 20 viewport holds 5 whole heights, so cells are 22 by 20 and exactly five
    // fill the width. A viewport narrower than it is high gets square cells at its height.
    return QSize(client.width() / (client.width() / client.height()), client.height());
}

CMarkerStyle CMarkerListBox::ItemStyle(int row) const
{
    CMarkerStyle item = m_style;
    if (item.m_bCharacter)
        item.m_cChar = uint8_t(row + kFirstCharacter);
    else
        item.m_nShape = row;
    return item;
}

void CMarkerListBox::DrawCell(QPainter& painter, const QRect& rect, int row, bool selected, bool focus) const
{
    painter.fillRect(rect, ColorRefToQColor(m_style.m_cellBackground));
    const QPoint centre = rect.center();
    ItemStyle(row).DrawMarker(painter, centre.x(), centre.y(), true);
    painter.setBrush(Qt::NoBrush);
    // An unselected cell is framed in the Base colour rather than left unframed.
    painter.setPen(QPen(selected ? QColor(Qt::black) : palette().color(QPalette::Base), 0));
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    if (focus) {
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.drawRect(rect.adjusted(3, 3, -4, -4));
    }
}

QImage CMarkerListBox::RenderCell(int row, bool selected) const
{
    const QSize size = CellSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawCell(painter, QRect(QPoint(0, 0), size), row, selected, false);
    return image;
}

void CMarkerListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // The cells follow the client area's size.
    scheduleDelayedItemsLayout();
}
