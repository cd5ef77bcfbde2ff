/*
 * Lays out and runs the colour popup. The constructor sizes it from the cell size, the column
 * count and the labels. CellRect, AutomaticRect and OtherRect compute each area from the current
 * widget size, and painting and hit testing both use them. Mouse moves track a hot item through
 * HitTest. A release after a press inside the popup, or Enter on the hot item, goes to Choose,
 * which hides the popup, emits one signal and closes it; with WA_DeleteOnClose the close also
 * deletes it.
 */
#include "controls/propgrid/color_popup.h"

#include "framework/graphics/log_font.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int kMargin = 4;
constexpr int kButtonHeight = 22;
// Hit codes are negative so they stay clear of cell indices, which start at 0.
constexpr int kHitAutomatic = -1;
constexpr int kHitOther = -2;
constexpr int kHitNone = -3;

} // namespace

void DrawColorSquare(QPainter& dc, const QRect& square, WinApi::COLORREF color, bool crossed)
{
    dc.save();
    dc.fillRect(square, ColorRefToQColor(color));
    dc.setPen(Qt::black);
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(square.adjusted(0, 0, -1, -1));
    if (crossed) {
        dc.drawLine(square.topLeft(), square.bottomRight());
        dc.drawLine(square.topRight(), square.bottomLeft());
    }
    dc.restore();
}

CColorPopup::CColorPopup(const std::vector<WinApi::COLORREF>& colors, WinApi::COLORREF current, int columns,
                         WinApi::COLORREF automatic, const QString& automaticLabel, const QString& otherLabel,
                         QWidget* parent)
    : QFrame(parent, Qt::Popup), m_colors(colors), m_current(current), m_automatic(automatic),
      m_automaticLabel(automaticLabel), m_otherLabel(otherLabel), m_columns(std::max(1, columns))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("colorPopup"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setMouseTracking(true);
    // The cell is at least 18 pixels, or the font height plus 4 when that is larger, leaving room
    // for the 3-pixel inset of each square.
    m_cell = std::max(18, fontMetrics().height() + 4);
    // Rows round up: 10 colours in 4 columns give 3 rows.
    const int rows = (int(m_colors.size()) + m_columns - 1) / m_columns;
    int height = 2 * kMargin + rows * m_cell;
    if (!m_automaticLabel.isEmpty())
        height += kButtonHeight + kMargin;
    if (!m_otherLabel.isEmpty())
        height += kButtonHeight + kMargin;
    // The automatic label needs room beside its square, so a button height is added to its text
    // width; the popup then takes the wider of the grid and the labels, each with its margins.
    const int labelWidth = std::max(fontMetrics().horizontalAdvance(m_automaticLabel) + kButtonHeight,
                                    fontMetrics().horizontalAdvance(m_otherLabel)) + 2 * kMargin;
    resize(std::max(2 * kMargin + m_columns * m_cell, labelWidth + 2 * kMargin), height);
}

QRect CColorPopup::AutomaticRect() const
{
    if (m_automaticLabel.isEmpty())
        return {};
    return QRect(kMargin, kMargin, width() - 2 * kMargin, kButtonHeight);
}

QRect CColorPopup::CellRect(int index) const
{
    if (index < 0 || index >= int(m_colors.size()))
        return {};
    const int top = m_automaticLabel.isEmpty() ? kMargin : kMargin + kButtonHeight + kMargin;
    // The grid is centred horizontally because a long label can make the popup wider than the
    // columns: 8 columns of 18 in a 160-pixel popup start at (160-144)/2 = 8.
    const int left = (width() - m_columns * m_cell) / 2;
    return QRect(left + (index % m_columns) * m_cell, top + (index / m_columns) * m_cell, m_cell, m_cell);
}

QRect CColorPopup::OtherRect() const
{
    if (m_otherLabel.isEmpty())
        return {};
    // Anchored to the bottom edge, so it follows the height set in the constructor.
    return QRect(kMargin, height() - kMargin - kButtonHeight, width() - 2 * kMargin, kButtonHeight);
}

int CColorPopup::HitTest(QPoint point) const
{
    if (AutomaticRect().contains(point))
        return kHitAutomatic;
    if (OtherRect().contains(point))
        return kHitOther;
    // Cells are scanned one by one; a point in the margin between the grid and the edge falls
    // through to kHitNone.
    for (int i = 0; i < int(m_colors.size()); ++i)
        if (CellRect(i).contains(point))
            return i;
    return kHitNone;
}

void CColorPopup::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter dc(this);
    const auto drawButton = [&](const QRect& rect, const QString& label, int hit) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = rect;
        opt.state |= QStyle::State_Raised;
        if (m_hot == hit)
            opt.state |= QStyle::State_MouseOver;
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &dc, this);
        QRect text = rect;
        if (hit == kHitAutomatic) {
            // The automatic square is 8 pixels shorter than the button, leaving 4 on each side,
            // and the label is centred in the space to its right.
            const int side = rect.height() - 8;
            DrawColorSquare(dc, QRect(rect.left() + 4, rect.top() + 4, side, side), m_automatic, true);
            text.setLeft(rect.left() + side + 8);
        }
        dc.setPen(palette().color(QPalette::ButtonText));
        dc.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, label);
    };
    if (!m_automaticLabel.isEmpty())
        drawButton(AutomaticRect(), m_automaticLabel, kHitAutomatic);
    for (int i = 0; i < int(m_colors.size()); ++i) {
        const QRect cell = CellRect(i);
        // A cell is framed when it is hot (highlight colour) or when its colour equals the current
        // one; only the low 24 bits are compared, so any high byte in either value is ignored.
        if (i == m_hot || (m_colors[size_t(i)] & 0xFFFFFF) == (m_current & 0xFFFFFF)) {
            dc.setPen(palette().color(i == m_hot ? QPalette::Highlight : QPalette::WindowText));
            dc.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        // The square is inset 3 pixels so the frame drawn above stays visible around it.
        DrawColorSquare(dc, cell.adjusted(3, 3, -3, -3), m_colors[size_t(i)], false);
    }
    if (!m_otherLabel.isEmpty())
        drawButton(OtherRect(), m_otherLabel, kHitOther);
}

void CColorPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int hit = HitTest(event->position().toPoint());
    if (hit != m_hot) {
        m_hot = hit;
        update();
    }
}

void CColorPopup::mousePressEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        QFrame::mousePressEvent(event); // a press outside closes the popup
        return;
    }
    // A release is acted on only after this flag is set, and the release clears it again, so each
    // press chooses at most once.
    m_pressedInside = true;
}

void CColorPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressedInside)
        return;
    m_pressedInside = false;
    Choose(HitTest(event->position().toPoint()));
}

void CColorPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter chooses whatever the mouse last hovered; when nothing is hot, the key goes to QFrame.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_hot != kHitNone) {
        Choose(m_hot);
        return;
    }
    QFrame::keyPressEvent(event);
}

void CColorPopup::Choose(int hit)
{
    // A release outside every area leaves the popup open.
    if (hit == kHitNone)
        return;
    // Closed first, so the row sees the popup gone when it takes the colour.
    hide();
    // The automatic button reports m_automatic through the same colorPicked signal as a cell does.
    if (hit == kHitOther)
        emit otherRequested();
    else
        emit colorPicked(hit == kHitAutomatic ? m_automatic : m_colors[size_t(hit)]);
    // With WA_DeleteOnClose this close also deletes the popup, so nothing here runs after it.
    close();
}
