/*
 * Paints the page rows and tracks a left-button press. A row is selected at once but committed
 * only when the button is released inside it. Init sets the names, icons and row height. The row
 * count follows the icons, so a row may have no name. Press, move and release share the pressed
 * and previous rows to switch the shown selection while the button is held.
 */
#include "editor/css/ui/page_selector.h"

#include "controls/widgets/image_strip.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/line_parser.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The strip's transparent colour.
constexpr WinApi::COLORREF kMagenta = 0x00FF00FF;
constexpr int kIconLeft = 3;
constexpr int kTextGap = 8;
constexpr int kRowPadding = 10;
} // namespace

CPageSelector::CPageSelector(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPageSelector::Init(uint32_t namesId, uint32_t bitmapId, int selectedRow)
{
    // Without a loadable strip the icon list is empty, which gives no rows.
    const auto images = LoadImageStrip(bitmapId, kImageWidth, kMagenta);
    Init(CLineParser(LangString(namesId), QLatin1Char(';')), images.value_or(QList<QPixmap>()), selectedRow);
}

void CPageSelector::Init(const QStringList& names, const QList<QPixmap>& images, int selectedRow)
{
    m_names = names;
    m_images = images;
    m_imageHeight = m_images.isEmpty() ? 0 : m_images.front().height();
    // A 16-pixel-high icon gives 26-pixel rows; without icons the height is 10.
    m_rowHeight = m_imageHeight + kRowPadding;
    m_selected = selectedRow;
    update();
}

void CPageSelector::SetSelectedRow(int row)
{
    if (row == m_selected)
        return;
    m_selected = row;
    update();
}

QRect CPageSelector::RowRect(int row) const
{
    return QRect(0, row * m_rowHeight, width(), m_rowHeight);
}

int CPageSelector::RowAt(int y) const
{
    if (m_rowHeight <= 0 || y < 0)
        return -1;
    // With 26-pixel rows, y values 0 to 25 give row 0 and y 52 gives row 2. A y past the last row
    // gives -1.
    const int row = y / m_rowHeight;
    return row < GetRowCount() ? row : -1;
}

void CPageSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    // The names are drawn in the parent's font, as the dialog's own texts.
    painter.setFont(parentWidget() ? parentWidget()->font() : font());
    for (int row = 0; row < GetRowCount(); ++row) {
        const QRect area = RowRect(row);
        const bool selected = row == m_selected;
        if (selected)
            painter.fillRect(area, colours.color(QPalette::Highlight));
        const QPixmap& icon = m_images.at(row);
        // The icon is centred vertically, three pixels in from the left.
        painter.drawPixmap(area.left() + kIconLeft, area.top() + (area.height() - icon.height()) / 2, icon);
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
        // The text starts after the icon cell and the gap: 18 + 8 = 26 pixels in.
        const QRect text = area.adjusted(kImageCellWidth + kTextGap, 0, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_names.value(row));
    }
}

void CPageSelector::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const int row = RowAt(event->position().toPoint().y());
    // A press on the current row or below the rows starts no tracking.
    if (row < 0 || row == m_selected)
        return;
    // The widget keeps the mouse until the button is released.
    m_previousRow = m_selected;
    m_pressedRow = row;
    m_inside = true;
    m_selected = row;
    repaint();
}

void CPageSelector::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedRow < 0)
        return;
    const bool inside = RowRect(m_pressedRow).contains(event->position().toPoint());
    if (inside == m_inside)
        return;
    m_inside = inside;
    // Leaving the pressed row brings back the previous selection, and re-entering shows the
    // pressed row again. It repaints only when the pointer crosses the row's edge.
    m_selected = inside ? m_pressedRow : m_previousRow;
    repaint();
}

void CPageSelector::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressedRow < 0)
        return;
    const bool inside = RowRect(m_pressedRow).contains(event->position().toPoint());
    m_selected = inside ? m_pressedRow : m_previousRow;
    m_pressedRow = -1;
    m_previousRow = -1;
    repaint();
    // Only a release inside the pressed row emits the signal; outside it, the earlier row returns
    // silently.
    if (inside)
        emit pageSelected();
}
