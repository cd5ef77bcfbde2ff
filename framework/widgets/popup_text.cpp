/*
 * Shows a one-line bordered popup over a clipped item and hands clicks back to its owner.
 * CreatePopup places it hidden at an anchor, and SetText sizes it around the text. ShowDelayed
 * starts a single-shot timer whose timeout calls ShowNow, which shows the popup, grabs the mouse
 * and tells the notifier. A move outside the hot rectangle, or any press, goes through Cancel,
 * which undoes those steps; m_grabbing records whether releaseMouse is still owed.
 */
#include "framework/widgets/popup_text.h"

#include "framework/graphics/log_font.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

// The flags make it a top-level tooltip window that never takes focus. Mouse tracking lets moves
// with no button pressed reach mouseMoveEvent.
CPopupText::CPopupText()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_format(Qt::AlignCenter | Qt::TextSingleLine)
    , m_showTimer(new QTimer(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setPalette(QToolTip::palette());
    setFont(QApplication::font("QStatusBar"));
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, &CPopupText::ShowNow);
}

CPopupText::~CPopupText()
{
    if (m_grabbing)
        releaseMouse();
}

void CPopupText::CreatePopup(QPoint position, QWidget* owner, bool rightAligned, int controlId)
{
    m_rightAligned = rightAligned;
    m_owner = owner;
    m_anchor = position;
    if (controlId != 0)
        setObjectName(QStringLiteral("id%1").arg(controlId));
    hide();
    // The popup has zero size until SetText, which keeps this y as its top edge.
    setGeometry(position.x(), position.y(), 0, 0);
}

void CPopupText::SetMargins(int horizontal, int vertical)
{
    m_marginX = horizontal;
    m_marginY = vertical;
}

void CPopupText::SetLogFont(const WinApi::LOGFONT& logFont)
{
    setFont(LogFontToQFont(logFont));
}

void CPopupText::SetText(const QString& text)
{
    // Example: a 2000-character text keeps its first 1023 characters plus an ellipsis, 1024 in
    // all.
    m_text = text.size() > kMaxTextLength ? text.left(kMaxTextLength - 1) + QChar(0x2026) : text;
    const QFontMetrics metrics(font());
    QSize extent = metrics.size(Qt::TextSingleLine, m_text);
    // A popup is never wider than the screen it is on; the text is cut to fit.
    if (QScreen* screen = QGuiApplication::screenAt(m_anchor); screen && extent.width() > screen->geometry().width())
        extent.setWidth(screen->geometry().width() - 2 * m_marginX);
    const int width = extent.width() + 2 * m_marginX;
    const int height = extent.height() + 2 * m_marginY;
    // Right-aligned, the anchor is the exclusive right edge: anchor x 500 and width 120 give left
    // 380, so the popup covers 380 to 499.
    const int left = m_rightAligned ? m_anchor.x() - width : m_anchor.x();
    setGeometry(left, geometry().y(), width, height);
    update();
}

void CPopupText::ShowDelayed(int milliseconds)
{
    if (milliseconds <= 0) {
        m_showTimer->stop();
        ShowNow();
        return;
    }
    m_showTimer->start(milliseconds);
}

void CPopupText::ShowNow()
{
    m_showTimer->stop();
    show();
    raise();
    repaint();
    // An empty hot rectangle is filled in only here, after showing, from the popup's size at that
    // moment.
    if (m_hotRect.isEmpty())
        m_hotRect = rect();
    grabMouse();
    m_grabbing = true;
    if (m_notifier)
        m_notifier->OnPopupShown();
}

void CPopupText::Cancel()
{
    m_showTimer->stop();
    hide();
    if (m_grabbing) {
        m_grabbing = false;
        releaseMouse();
    }
    if (m_notifier)
        m_notifier->OnPopupHidden();
}

void CPopupText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    const QRect inner = rect().adjusted(m_marginX, m_marginY, -m_marginX, -m_marginY);
    // Text wider than the inner area, as after the cut in SetText, ends in an ellipsis instead of
    // being clipped.
    const QString shown = QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, inner.width() + 1);
    painter.drawText(inner, m_format | Qt::TextSingleLine, shown);
}

void CPopupText::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_hotRect.contains(event->position().toPoint()))
        Cancel();
}

void CPopupText::mousePressEvent(QMouseEvent* event)
{
    const QPointF global = event->globalPosition();
    const Qt::MouseButton button = event->button();
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The event's values are taken first. Cancel hides the popup and releases the grab before the
    // press is passed on, so the owner gets it with the popup gone.
    event->accept();
    Cancel();
    // Other buttons only close the popup.
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    if (QWidget* owner = m_owner) {
        // The same press reaches the owner at the same point of the screen.
        QMouseEvent press(QEvent::MouseButtonPress, owner->mapFromGlobal(global), global, button, buttons, modifiers);
        QCoreApplication::sendEvent(owner, &press);
    }
}
