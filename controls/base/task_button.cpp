/*
 * Draws a style-drawn push button split into a text part and an arrow part at its right end, and
 * opens a context menu from a left press on the arrow or from Down. OpenMenu marks the arrow as
 * pressed and repaints at once, before and after the menu, so the arrow looks pressed while the
 * menu is up.
 */
#include "controls/base/task_button.h"

#include "framework/widgets/context_menu.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

CTaskButton::CTaskButton(QWidget* parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void CTaskButton::SetDefault(bool isDefault, bool redraw)
{
    m_default = isDefault;
    if (redraw)
        update();
}

QRect CTaskButton::GetArrowRect() const
{
    // For example, with a scroll bar extent of 16 the arrow part is 20 pixels wide and ends at the
    // button's right edge; GetTextRect takes the remaining width, never less than 0.
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 4;
    return QRect(rect().right() - width + 1, 0, width, height());
}

QRect CTaskButton::GetTextRect() const
{
    return QRect(0, 0, std::max(0, width() - GetArrowRect().width()), height());
}

QSize CTaskButton::sizeHint() const
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    // The text size plus 16 by 8 pixels of padding goes to the style as a push button's contents,
    // and the arrow part's width is then added.
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text) + QSize(16, 8);
    const QSize button = style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this);
    return QSize(button.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 4,
                 button.height());
}

uint32_t CTaskButton::OpenMenu()
{
    m_arrowPressed = true;
    // This uses repaint rather than update because the menu call does not return until a choice is
    // made, so the pressed arrow must be drawn before the menu opens.
    repaint();
    const QRect arrow = GetArrowRect();
    const QPoint corner = mapToGlobal(QPoint(arrow.right() + 1, arrow.bottom() + 1));
    const uint32_t chosen = ShowContextMenu(parentWidget(), corner, m_menuId, -1, true);
    m_arrowPressed = false;
    repaint();
    return chosen;
}

void CTaskButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.icon = icon();
    option.iconSize = iconSize();
    if (m_default)
        option.features |= QStyleOptionButton::DefaultButton;
    // The widget's own sunken, hover and focus states are dropped, so only m_hot and the press
    // decide the look; focus is drawn separately inside the text part.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (m_hot)
        option.state |= QStyle::State_MouseOver;
    // The text part is sunken only for a press outside the arrow.
    if (isDown() && !m_arrowPressed)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;

    QStyleOptionButton textPart = option;
    textPart.rect = GetTextRect();
    painter.drawControl(QStyle::CE_PushButtonBevel, textPart);
    painter.drawControl(QStyle::CE_PushButtonLabel, textPart);

    QStyleOptionButton arrowPart = option;
    arrowPart.text.clear();
    arrowPart.icon = QIcon();
    arrowPart.rect = GetArrowRect();
    // The arrow part gets its sunken or raised state from m_arrowPressed alone.
    arrowPart.state &= ~(QStyle::State_Sunken | QStyle::State_Raised);
    arrowPart.state |= m_arrowPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButtonBevel, arrowPart);
    QStyleOption indicator = arrowPart;
    // The glyph is a square whose side is half the arrow part's smaller side, centred in it; a 20
    // by 24 part gets a 10-pixel arrow.
    const int side = std::min(arrowPart.rect.width(), arrowPart.rect.height()) / 2;
    indicator.rect = QRect(0, 0, side, side);
    indicator.rect.moveCenter(arrowPart.rect.center());
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, indicator);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = GetTextRect().adjusted(4, 4, -4, -4);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CTaskButton::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken first, so the button holds focus even when the press opens the menu.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && GetArrowRect().contains(event->position().toPoint())) {
        event->accept();
        OpenMenu();
        return;
    }
    // A plain push button here, whatever the tool button's own menu area is.
    QAbstractButton::mousePressEvent(event);
}

void CTaskButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        OpenMenu();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The button keeps the arrow keys; they do not move the dialog's focus.
        event->accept();
        return;
    default:
        QToolButton::keyPressEvent(event);
    }
}

void CTaskButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    if (!m_hot) {
        m_hot = true;
        update();
    }
}

void CTaskButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    m_hot = false;
    update();
}
