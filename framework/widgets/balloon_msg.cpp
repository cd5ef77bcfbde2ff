/*
 * Shows a tool-tip-style balloon that points at a screen position, with a title, an optional icon
 * and wrapped text. ShowBalloonMessage creates a window that has no parent and deletes itself when
 * closed. A timer calls Tick, which closes the balloon once the shared time limit has passed, or
 * once the focus, the active window or its geometry, the mouse grabber or the popup changes; a
 * click also closes it. The size worked out in the constructor and the layout drawn in paintEvent
 * use the same margins and title row.
 */
#include "framework/widgets/balloon_msg.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace {

// Shared by all balloons and read at each tick, so SetTimeLimit also changes how long balloons
// already shown stay up.
int g_timeLimit = 10000;
constexpr int kMargin = 8;
constexpr int kIconSize = 16;
constexpr int kTail = 10; // the balloon's point

QStyle::StandardPixmap iconPixmap(int icon)
{
    switch (icon) {
    // Icon 1 and any other value give information; the constructor keeps icons in 0..3, and 0
    // draws no icon.
    case 2: return QStyle::SP_MessageBoxWarning;
    case 3: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

bool ShowBalloonMessage(const QString& title, const QString& text, std::optional<QPoint> position, int icon)
{
    // Without a widget application (only a core application, or none) no window can be shown, so
    // nothing is created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    auto* balloon = new CBalloonMsgWnd(title, text, position, icon);
    balloon->show();
    return true;
}

int CBalloonMsgWnd::TimeLimit()
{
    return g_timeLimit;
}

void CBalloonMsgWnd::SetTimeLimit(int milliseconds)
{
    g_timeLimit = milliseconds;
}

bool CBalloonMsgWnd::GuiState::operator==(const GuiState& other) const
{
    // The geometry is compared too, so moving or resizing the active window also ends a balloon.
    return focus == other.focus && active == other.active && grabber == other.grabber && popup == other.popup
           && activeGeometry == other.activeGeometry;
}

CBalloonMsgWnd::GuiState CBalloonMsgWnd::TakeGuiState()
{
    GuiState state;
    state.focus = QApplication::focusWidget();
    state.active = QApplication::activeWindow();
    state.grabber = QWidget::mouseGrabber();
    state.popup = QApplication::activePopupWidget();
    if (state.active)
        state.activeGeometry = state.active->geometry();
    return state;
}

CBalloonMsgWnd::CBalloonMsgWnd(const QString& title, const QString& text, std::optional<QPoint> position, int icon)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_title(title.left(kMaxTextLength))
    , m_text(text.size() > kMaxTextLength ? text.left(kMaxTextLength - 1) + QChar(0x2026) : text)
    , m_icon(std::clamp(icon, 0, 3))
    , m_timer(new QTimer(this))
{
    // Closing deletes the balloon; it has no parent to free it otherwise.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setObjectName(QStringLiteral("ZBVBalloonParent"));

    // Size: the title line and the text wrapped at the tip width.
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int titleWidth = m_title.isEmpty() ? 0 : boldMetrics.horizontalAdvance(m_title) + (m_icon ? kIconSize + 4 : 0);
    // The very tall rectangle lets the wrapped text take any height; only its width is bounded.
    const QRect textRect = m_text.isEmpty() ? QRect()
                                            : metrics.boundingRect(QRect(0, 0, kMaxTipWidth, 100000),
                                                                   Qt::TextWordWrap | Qt::TextWrapAnywhere, m_text);
    const int titleHeight = m_title.isEmpty() && !m_icon ? 0 : std::max(boldMetrics.height(), kIconSize) + 4;
    // For example, a title of 100 pixels with an icon (120) and text 150 wide give max(120, 150,
    // 40) = 150 plus 16 of margin, 166 in all; the width is capped at twice kMaxTipWidth.
    const int width = std::min(std::max({titleWidth, textRect.width(), 40}), kMaxTipWidth * 2) + 2 * kMargin;
    // kTail is added for the point drawn above the body.
    const int height = titleHeight + textRect.height() + 2 * kMargin + kTail;
    resize(width, height);

    // The point at the given position (or the cursor), the balloon below it.
    const QPoint anchor = position.value_or(QCursor::pos());
    // The point's apex is drawn at x = 2*kTail, so shifting left by that puts the apex on the
    // anchor.
    QPoint topLeft(anchor.x() - kTail * 2, anchor.y());
    if (QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        // std::max keeps the upper bound of std::clamp at least the lower one when the balloon is
        // wider or taller than the screen area; it then sits at the area's left or top. Off every
        // screen, the position is used as it is.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width)));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height)));
    }
    move(topLeft);

    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &CBalloonMsgWnd::Tick);
    m_timer->start();
}

void CBalloonMsgWnd::Tick()
{
    ++m_ticks;
    // Elapsed time is m_ticks times kTickMs, compared with the limit as it stands now.
    if (m_ticks * kTickMs >= g_timeLimit) {
        close();
        return;
    }
    // Taken again until the program has a focus widget; from then on any
    // change of it ends the balloon.
    const GuiState now = TakeGuiState();
    if (!m_saved || !m_saved->focus) {
        m_saved = now;
        return;
    }
    // Any difference from the state saved when a focus widget first appeared closes the balloon;
    // that saved state is not updated afterwards.
    if (!(now == *m_saved))
        close();
}

void CBalloonMsgWnd::mousePressEvent(QMouseEvent* event)
{
    // Accepted, so the press does not reach the widgets beneath.
    event->accept();
    close();
}

void CBalloonMsgWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The body starts kTail down to leave room for the point; the half-pixel inset puts the
    // one-pixel outline on pixel centres.
    const QRectF body = QRectF(rect()).adjusted(0.5, kTail + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, 6, 6);
    QPolygonF tail;
    // The point spans x = 14 to 28 with its apex at x = 20 on the top edge, just overlapping the
    // body; simplified merges both shapes into one outline with no line between them.
    tail << QPointF(kTail * 2 - 6, body.top() + 1) << QPointF(kTail * 2, 0.5) << QPointF(kTail * 2 + 8, body.top() + 1);
    path.addPolygon(tail);
    path = path.simplified();
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(path);

    int y = kTail + kMargin;
    int x = kMargin;
    if (m_icon) {
        const QIcon icon = style()->standardIcon(iconPixmap(m_icon), nullptr, this);
        painter.drawPixmap(x, y, icon.pixmap(kIconSize, kIconSize));
        x += kIconSize + 4;
    }
    if (!m_title.isEmpty() || m_icon) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        // The title row is as high as the bold font or the icon, whichever is higher, and is
        // followed by a 4-pixel gap, matching the constructor's titleHeight.
        const int lineHeight = std::max(QFontMetrics(bold).height(), kIconSize);
        painter.drawText(QRect(x, y, width() - x - kMargin, lineHeight), Qt::AlignVCenter | Qt::TextSingleLine, m_title);
        y += lineHeight + 4;
        painter.setFont(font());
    }
    // The text fills the body below the title row, wrapped as it was measured in the constructor.
    painter.drawText(QRect(kMargin, y, width() - 2 * kMargin, height() - y - kMargin),
                     Qt::TextWordWrap | Qt::TextWrapAnywhere, m_text);
}
