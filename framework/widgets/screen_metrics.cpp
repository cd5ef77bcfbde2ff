/*
 * Links the display metrics to Qt's screens and answers screen queries as Windows rectangles.
 * InstallScreenMetrics gives CDisplayMetrics a DPI reader backed by CDisplayDC. Once per process,
 * it also connects every screen's DPI change and each add, remove and primary change to
 * CDisplayMetrics::OnDisplayChange.
 */
#include "framework/widgets/screen_metrics.h"

#include "framework/core/display_metrics.h"
#include "framework/widgets/display_dc.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace {

std::optional<std::pair<int, int>> readScreenDpi()
{
    // If the display DC cannot be made, the reader returns nullopt instead of throwing.
    try {
        const CDisplayDC dc;
        return std::pair{dc.GetDeviceCaps(CDisplayDC::LOGPIXELSX), dc.GetDeviceCaps(CDisplayDC::LOGPIXELSY)};
    } catch (const CResourceException&) {
        return std::nullopt;
    }
}

void onDisplayChange()
{
    CDisplayMetrics::Get().OnDisplayChange();
}

// Each screen once: at installation, or when it is added.
void watchScreen(QScreen* screen)
{
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, qApp, &onDisplayChange);
}

WinApi::RECT toRect(const QRect& rect)
{
    // Qt's right and bottom are inclusive, so x plus width gives the exclusive Windows edge: a
    // 1920-wide screen at 0 gives right 1920.
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

} // namespace

void InstallScreenMetrics()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // The reader is set on every call, but only the first call with a GUI application makes the
    // connections below.
    CDisplayMetrics::SetDpiReader(&readScreenDpi);
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    QObject::connect(app, &QGuiApplication::screenAdded, app, [](QScreen* screen) {
        watchScreen(screen);
        onDisplayChange();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, app, [] { onDisplayChange(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, [] { onDisplayChange(); });
}

WinApi::RECT GetScreenRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The origin is 0, 0 whatever the primary screen's place in the virtual desktop.
    return {0, 0, screen->geometry().width(), screen->geometry().height()};
}

WinApi::RECT GetMonitorWorkArea(QPoint point)
{
    QScreen* nearest = QGuiApplication::screenAt(point);
    if (!nearest) {
        // With no screen containing the point, the smallest squared distance to a screen's
        // rectangle wins. Example: 30 pixels left of a screen and 40 above gives 2500. qint64
        // keeps the squares from overflowing.
        qint64 best = std::numeric_limits<qint64>::max();
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect g = screen->geometry();
            const qint64 dx = point.x() < g.left() ? g.left() - point.x() : point.x() > g.right() ? point.x() - g.right() : 0;
            const qint64 dy = point.y() < g.top() ? g.top() - point.y() : point.y() > g.bottom() ? point.y() - g.bottom() : 0;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                nearest = screen;
            }
        }
    }
    if (!nearest)
        nearest = QGuiApplication::primaryScreen();
    return nearest ? toRect(nearest->availableGeometry()) : WinApi::RECT{};
}

bool IsRemoteSession()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // "host:display.screen": a host other than the local one is remote.
    const QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = display.lastIndexOf(u':');
    // Example: ":0" has no host and counts as local, as do localhost, unix and a host starting
    // with a slash.
    const QString host = colon > 0 ? display.left(colon) : QString();
    return !host.isEmpty() && host != QLatin1String("localhost") && host != QLatin1String("unix")
           && !host.startsWith(u'/');
}

bool IsCursorVisible()
{
    return true;
}
