/*
 * Runs press-and-move panning of a scroll area from a hook on its viewport. Attach builds the
 * marker label and hooks the viewport. WindowProc watches for the trigger press, and StartPanning
 * then saves the viewport's tracking and cursor, shows the marker, builds direction regions around
 * the press point, grabs mouse and keyboard and starts the timer. While active, each move picks a
 * region that sets the cursor and speed, and each timer tick steps the scroll bars and rereads
 * which directions are still open. A key or click calls StopPanning, which restores what
 * StartPanning saved and resets the shared state.
 */
#include "framework/widgets/intelli_mouse.h"

#include "framework/widgets/scroll_info.h"
#include "platform/resources/resource_lookup.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace {

// Time between scroll ticks: a vertical speed of 3 moves the bar three single steps per tick, so
// thirty steps a second.
constexpr int kTimerMs = 100;
// Edge of the white square marker used when the origin picture cannot be loaded.
constexpr int kMarkerSize = 32;

// Reduces a scroll bar to the maximum, page and position that Panning works with; a missing bar
// gives nullopt.
std::optional<Panning::ScrollBar> BarState(const QScrollBar* bar)
{
    if (!bar)
        return std::nullopt;
    const SCROLLINFO info = CScrollInfo::Read(*bar);
    return Panning::ScrollBar{info.nMax, info.nPage, info.nPos};
}

// Maps a Panning direction to the resource id of its cursor picture; any other value gives 0,
// which DirectionCursor turns into the four-way arrow.
int CursorResource(int direction)
{
    using namespace Panning;
    switch (direction) {
    case Left: return 31001;
    case UpLeft: return 30998;
    case Up: return 30999;
    case UpRight: return 31000;
    case Right: return 31003;
    case DownRight: return 31006;
    case Down: return 31005;
    case DownLeft: return 31004;
    case OriginHorizontal: return 31007;
    case OriginVertical: return 31008;
    case OriginBoth: return 31002;
    default: return 0;
    }
}

// Presses and double clicks, in the client or the non-client area, each count as a click that ends
// panning.
bool IsButtonPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
           || type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::NonClientAreaMouseButtonDblClick;
}

} // namespace

// The timer is a child of this object, so it is deleted with it; it runs only between StartPanning
// and StopPanning.
CIntelliMouse::CIntelliMouse()
    : m_timer(new QTimer(this))
{
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &CIntelliMouse::OnTimer);
}

// Panning stops first, so the grabs, the mouse tracking and the cursor are given back while the
// viewport is still hooked; only then is the hook removed.
CIntelliMouse::~CIntelliMouse()
{
    StopPanning();
    Unsubclass();
}

// The picture is looked up as custom resource type 1, with the hot spot at its centre: a 32x32
// picture gets hot spot (16,16). With no id, or no loadable picture, the call falls back to
// Qt::SizeAllCursor.
QCursor CIntelliMouse::DirectionCursor(int direction)
{
    const int id = CursorResource(direction);
    QPixmap picture;
    if (id != 0) {
        if (const auto bytes = Resources::ResourceLookup::current().custom(QString::number(id), uint16_t(1)))
            picture.loadFromData(*bytes);
    }
    if (picture.isNull())
        return QCursor(Qt::SizeAllCursor);
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

QWidget* CIntelliMouse::GetMarker() const
{
    return m_marker.get();
}

// A second Attach fails while m_area still points to a live area; QPointer clears it once that
// area is destroyed.
bool CIntelliMouse::Attach(QAbstractScrollArea* area, Qt::MouseButton trigger, int modifierKeys)
{
    if (!area || m_area)
        return false;
    StopPanning();
    m_trigger = trigger;
    m_modifiers = modifierKeys;

    // The marker: the origin picture in a round, frameless tool window.
    m_marker = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    // The marker must neither take focus from the panned window nor catch the clicks that end
    // panning.
    m_marker->setAttribute(Qt::WA_ShowWithoutActivating);
    m_marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPixmap picture;
    // The origin picture is custom resource type 2; when it is missing or unreadable, a white
    // square is used instead, so the marker always has a size.
    if (const auto bytes = Resources::ResourceLookup::current().custom(QString::number(IDB_PAN_ORIGIN), uint16_t(2)))
        picture.loadFromData(*bytes);
    if (picture.isNull()) {
        picture = QPixmap(kMarkerSize, kMarkerSize);
        picture.fill(Qt::white);
    }
    m_marker->setPixmap(picture);
    m_marker->resize(picture.size());
    // Clips the label to a circle so that only a round picture shows.
    m_marker->setMask(QRegion(0, 0, 33, 33, QRegion::Ellipse));

    // m_area is set only after the marker exists, because StartPanning uses m_marker without
    // checking it.
    m_area = area;
    return Subclass(area->viewport());
}

// WindowProc checks this on every event while panning; once another widget holds the mouse grab,
// panning stops.
bool CIntelliMouse::HoldsGrab() const
{
    return QWidget::mouseGrabber() == GetWidget();
}

// Without an area nothing can scroll, so m_possible becomes 0 and StartPanning refuses.
bool CIntelliMouse::UpdateScrollability()
{
    if (!m_area) {
        m_possible = 0;
        return true;
    }
    m_possible = Panning::PossibleDirections(BarState(m_area->horizontalScrollBar()), BarState(m_area->verticalScrollBar()));
    // Speed parts that point into a direction now closed become 0, so a bar that has reached its
    // end stops being stepped.
    m_speed = Panning::LimitSpeed(m_speed, m_possible);
    return true;
}

bool CIntelliMouse::StartPanning(QPoint globalPos)
{
    QWidget* viewport = GetWidget();
    // Refuses while already active, without a hooked viewport, or when m_possible is 0 because
    // neither bar can move.
    if (m_active || !viewport || !UpdateScrollability() || m_possible == 0)
        return false;
    m_origin = globalPos;

    // Regions are built in the coordinates of the screen under the press, or of the primary
    // screen; the 1x1 rectangle is used only when there is no screen at all.
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1, 1);
    m_screenOrigin = screenRect.topLeft();

    const QSize markerSize = m_marker->size();
    // Centres the marker on the press point: a 32x32 marker for a press at (500,300) goes to
    // (484,284).
    m_marker->move(globalPos - QPoint(markerSize.width() / 2, markerSize.height() / 2));
    m_marker->show();
    m_marker->raise();
    // If the marker cannot be shown, the call fails before the grabs, the tracking or the cursor
    // are touched.
    if (!m_marker->isVisible())
        return false;

    m_mode = Panning::ModeOf(m_possible);
    const QPoint local = globalPos - m_screenOrigin;
    // BuildRegions gets the press point relative to the screen's top-left corner; OnMouseMove
    // looks moves up in the same coordinates.
    m_regions = Panning::BuildRegions(local.x(), local.y(), markerSize.width(), markerSize.height(),
                                      screenRect.width(), screenRect.height(), Panning::Direction(m_mode));
    // Speed starts at zero, so nothing scrolls until a move lands in a region.
    m_speed = {};
    // Moves without a button held reach only a widget that tracks the mouse.
    m_hadTracking = viewport->hasMouseTracking();
    viewport->setMouseTracking(true);
    // Remembers whether the viewport had its own cursor, so StopPanning can either restore it or
    // unset it.
    m_hadCursor = viewport->testAttribute(Qt::WA_SetCursor);
    m_savedCursor = viewport->cursor();
    SetDirection(m_mode);
    // The grab stands in for the overlay over the whole screen.
    viewport->grabMouse();
    // The keyboard grab sends every key to WindowProc, where a key ends panning.
    viewport->grabKeyboard();
    // m_active is set only after everything was saved and grabbed, so StopPanning restores only
    // what StartPanning changed.
    m_active = true;
    m_timer->start();
    return true;
}

// Also works when inactive: then only the fields below are reset, which Attach and the destructor
// rely on.
void CIntelliMouse::StopPanning()
{
    if (m_active) {
        m_active = false;
        m_timer->stop();
        if (m_marker)
            m_marker->hide();
        if (QWidget* viewport = GetWidget()) {
            viewport->releaseKeyboard();
            viewport->releaseMouse();
            viewport->setMouseTracking(m_hadTracking);
            if (m_hadCursor)
                viewport->setCursor(m_savedCursor);
            else
                viewport->unsetCursor();
        }
    }
    m_possible = 0;
    m_mode = 0;
    m_direction = 0;
    m_speed = {};
    // (-1,-1) means no origin, the same as the initial value.
    m_origin = QPoint(-1, -1);
    m_regions.clear();
}

// Direction 0 (outside every region) leaves the cursor as it is.
void CIntelliMouse::SetDirection(int direction)
{
    m_direction = direction;
    if (QWidget* viewport = GetWidget(); viewport && direction != 0)
        viewport->setCursor(DirectionCursor(direction));
}

// A move outside every region sets the direction to 0 but keeps the last speed, so scrolling goes
// on.
void CIntelliMouse::OnMouseMove(QPoint globalPos)
{
    const QPoint local = globalPos - m_screenOrigin;
    const Panning::Region* region = Panning::FindRegion(m_regions, local.x(), local.y());
    SetDirection(region ? region->direction : 0);
    if (region)
        m_speed = Panning::SpeedIn(*region, local.x(), local.y());
}

// Each tick triggers |speed| single steps on each bar, adding when the speed is positive and
// subtracting when it is negative. For example, speed {-2, 3} moves the horizontal bar two steps
// back and the vertical bar three steps forward. Rereading the bars afterwards zeroes any part
// that hit an end.
void CIntelliMouse::OnTimer()
{
    if (!m_active || !m_area)
        return;
    const auto step = [](QScrollBar* bar, int speed) {
        const auto action = speed > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
        for (int i = 0; i < std::abs(speed); ++i)
            bar->triggerAction(action);
    };
    step(m_area->horizontalScrollBar(), m_speed.horizontal);
    step(m_area->verticalScrollBar(), m_speed.vertical);
    UpdateScrollability();
}

bool CIntelliMouse::WindowProc(QEvent* event)
{
    const QEvent::Type type = event->type();
    // While inactive, only the trigger press is examined; every other event goes on to the hooked
    // viewport.
    if (!m_active) {
        if (type == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const Qt::KeyboardModifiers held = mouse->modifiers();
            // Every required modifier must be held, and extra ones do not matter. With m_modifiers
            // 3, Ctrl+Shift+Alt passes but Ctrl alone does not.
            const bool modifiersDown = (!(m_modifiers & Ctrl) || (held & Qt::ControlModifier))
                                       && (!(m_modifiers & Shift) || (held & Qt::ShiftModifier))
                                       && (!(m_modifiers & Alt) || (held & Qt::AltModifier));
            // A press that starts panning is consumed, so the viewport does not also handle it.
            if (mouse->button() == m_trigger && modifiersDown && StartPanning(mouse->globalPosition().toPoint()))
                return true;
        }
        return CSubclassWnd::WindowProc(event);
    }

    if (!HoldsGrab()) {
        StopPanning();
        return CSubclassWnd::WindowProc(event);
    }
    switch (type) {
    case QEvent::CursorChange:
        return CSubclassWnd::WindowProc(event);
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
        // A move updates the direction and speed and still reaches the viewport.
        OnMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return CSubclassWnd::WindowProc(event);
    case QEvent::ShortcutOverride:
        // The key comes here as a key press, where it ends panning, instead
        // of running a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress:
        StopPanning();
        event->accept();
        return true;
    case QEvent::MouseButtonRelease:
        // The release of the trigger (or of a click that ended nothing) is panning's own.
        return true;
    default:
        break;
    }
    if (IsButtonPress(type)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* viewport = GetWidget();
        // Under the grab every click comes here: it counts as the area's when
        // it lies inside the area and no other window covers that point.
        const QWidget* under = QApplication::widgetAt(mouse->globalPosition().toPoint());
        // position() is in viewport coordinates because the viewport holds the grab that receives
        // the press.
        const bool onViewport =
            viewport->rect().contains(mouse->position().toPoint()) && (!under || under == viewport);
        // Panning stops before the click is forwarded, so the viewport gets it without the grab.
        StopPanning();
        // The click reaches the panned area itself; anywhere else it is dropped.
        if (onViewport)
            return CSubclassWnd::WindowProc(event);
        return true;
    }
    return CSubclassWnd::WindowProc(event);
}
