/*
 * Implements the tip for text that is cut off. Show converts the owner's text and hover rectangles
 * to screen coordinates and measures the wrapped text. When the text overflows or force is set,
 * Show sizes the widget and starts the clock. When the clock fires, showNow shows the tip and
 * installs an application event filter; the filter hides the tip on keys, mouse button presses, a
 * move out of the hover area or application deactivation. The filter returns false, so every event
 * still reaches its target. Hide stops the clock, removes the filter and notifies the listener;
 * before Create, both Show and Hide do nothing.
 */
#include "controls/base/title_tip.h"

#include "framework/core/display_metrics.h"
#include "framework/graphics/log_font.h"
#include "framework/widgets/popup_text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {

// The default clock, built on a single-shot QTimer. Start replaces the callback, and starting an
// active timer restarts it, so only the latest request fires.
class TimerClock : public ITipClock
{
public:
    TimerClock()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_fire)
                m_fire();
        });
    }
    void Start(int milliseconds, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        m_timer.start(milliseconds);
    }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

constexpr int kLayoutFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

QRect layOut(const QFontMetrics& metrics, int width, const QString& text)
{
    // Gives the word-wrapped bounding box for a given width. The width is kept at 1 or more, and
    // the height is 2^20 so that height never limits the wrapping.
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), kLayoutFlags, text);
}

} // namespace

CTitleTip::CTitleTip()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput)
    , m_clock(std::make_unique<TimerClock>())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setPalette(QToolTip::palette());
}

CTitleTip::~CTitleTip()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

bool CTitleTip::Create(QWidget* owner, CPopupTextNotifier* hideListener)
{
    m_owner = owner;
    m_hideListener = hideListener;
    m_created = true;
    return true;
}

void CTitleTip::SetClock(std::unique_ptr<ITipClock> clock)
{
    m_clock->Stop();
    m_clock = std::move(clock);
}

bool CTitleTip::IsPending() const
{
    return m_clock->IsActive();
}

QRect CTitleTip::globalRect(const QRect& ownerRect) const
{
    if (!m_owner)
        return ownerRect;
    return QRect(m_owner->mapToGlobal(ownerRect.topLeft()), ownerRect.size());
}

void CTitleTip::Show(const QString& text, const QRect& textRect, const QRect* hoverRect,
                     const WinApi::LOGFONT* font, bool force)
{
    if (!m_created || textRect.isEmpty() || text.isEmpty())
        return;
    // The hover area is updated even while the tip is visible, so the filter's mouse-move test
    // follows the newest hover rectangle.
    m_hoverArea = globalRect(hoverRect ? *hoverRect : textRect);
    if (isVisible() || !QApplication::focusWidget())
        return;
    m_textRect = globalRect(textRect);
    m_text = text;
    setFont(font ? LogFontToQFont(*font) : (m_owner ? m_owner->font() : QApplication::font()));
    const QFontMetrics metrics(this->font());
    const QRect laidOut = layOut(metrics, textRect.width(), text);
    // The text fits when its wrapped box stays inside the text rectangle. For example, a 100x16
    // rectangle whose text wraps to 90x32 does not fit, because 32 > 16, so the tip goes on. When
    // the text fits, Hide cancels any pending show.
    if (!force && laidOut.width() <= textRect.width() && laidOut.height() <= textRect.height()) {
        Hide();
        return;
    }
    // Laid out again inside the margins; only a word longer than that makes
    // the tip wider than the text rectangle.
    const QRect inner = layOut(metrics, textRect.width() - 2 * kMargin, text);
    const int width = std::max(textRect.width(), inner.width() + 2 * kMargin);
    const int height = inner.height() + CDisplayMetrics::Get().GetSmallGap();
    setGeometry(QRect(m_textRect.topLeft(), QSize(width, height)));
    // A new Start replaces any earlier pending show; showNow runs only if no Hide or fitting call
    // stops the clock within kShowDelay milliseconds.
    m_clock->Start(kShowDelay, [this] { showNow(); });
}

void CTitleTip::showNow()
{
    m_clock->Stop();
    show();
    raise();
    // The flag keeps the filter from being installed twice and tells Hide and the destructor
    // whether to remove it.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void CTitleTip::Hide()
{
    if (!m_created)
        return;
    m_clock->Stop();
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    hide();
    if (m_hideListener)
        m_hideListener->OnPopupHidden();
}

bool CTitleTip::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        Hide();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // Only these three buttons hide the tip; a press of any other button leaves it showing.
        if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton)
            Hide();
        break;
    }
    case QEvent::MouseMove:
        if (!m_hoverArea.contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
            Hide();
        break;
    case QEvent::ApplicationDeactivate:
        Hide();
        break;
    default:
        break;
    }
    return false; // the event goes on unchanged
}

void CTitleTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    // The small gap of the height goes half above the text.
    const int top = CDisplayMetrics::Get().GetSmallGap() / 2;
    painter.drawText(rect().adjusted(kMargin, top, -kMargin, 0), kLayoutFlags, m_text);
}
