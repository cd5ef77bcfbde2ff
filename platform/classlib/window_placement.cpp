/*
 * Converts between Qt widget geometry and the WINDOWPLACEMENT record, and brings a stored record
 * back onto the screens that exist now. Of builds a record from a widget. FromBytes parses the
 * bytes, rejects a record of the wrong length or with an empty normal rectangle, and passes the
 * rectangle through FitOnScreens. Apply then puts the result onto a window that is not shown yet.
 * The overload of FromBytes without screens collects the session's screen geometries and the
 * primary screen's available geometry, and hands them to the overload that takes them as
 * arguments.
 */
#include "platform/classlib/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Placement {

QRect ToQRect(const WinApi::RECT& rect)
{
    // The record's right and bottom are exclusive, so plain differences give the size: {10, 20,
    // 110, 70} becomes QRect(10, 20, 100, 50).
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

WinApi::RECT ToRect(const QRect& rect)
{
    // QRect::right() is inclusive, so the exclusive edge is built from x + width instead:
    // QRect(10, 20, 100, 50) gives {10, 20, 110, 70}, which round-trips through ToQRect.
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

WinApi::WINDOWPLACEMENT Of(const QWidget& window)
{
    WinApi::WINDOWPLACEMENT record;
    // A minimised window that still carries the maximised flag counts as maximised, so it comes
    // back maximised rather than normal.
    const bool maximized = window.isMaximized() || (window.isMinimized() && (window.windowState() & Qt::WindowMaximized));
    record.flags = maximized ? WPF_RESTORETOMAXIMIZED : 0;
    record.showCmd = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    record.ptMinPosition = {-1, -1};
    record.ptMaxPosition = {-1, -1};
    // normalGeometry() is read only for a visible window in a non-normal state; in every other
    // case geometry() already is the normal rectangle.
    const QRect normal = window.isVisible() && (window.isMaximized() || window.isMinimized() || window.isFullScreen())
                             ? window.normalGeometry()
                             : window.geometry();
    record.rcNormalPosition = ToRect(normal);
    return record;
}

QRect FitOnScreens(const QRect& rect, const QList<QRect>& screens, const QRect& primaryWorkArea)
{
    // Any overlap with any screen keeps the rectangle unchanged, even if only one pixel of it is
    // visible.
    for (const QRect& screen : screens) {
        if (screen.intersects(rect))
            return rect;
    }
    // With no primary work area, for example when there is no primary screen, there is nothing to
    // move into, so the rectangle stays as stored.
    if (primaryWorkArea.isEmpty())
        return rect;
    // Example: a 3000 x 2000 rectangle and a 1920 x 1040 work area give a 1920 x 1040 window; an
    // 800 x 600 rectangle keeps its size.
    const QSize size(std::min(rect.width(), primaryWorkArea.width()), std::min(rect.height(), primaryWorkArea.height()));
    QRect moved(QPoint(0, 0), size);
    moved.moveCenter(primaryWorkArea.center());
    // Centring an odd remainder may leave a pixel outside; keep it inside.
    moved.moveLeft(std::max(moved.left(), primaryWorkArea.left()));
    moved.moveTop(std::max(moved.top(), primaryWorkArea.top()));
    return moved;
}

QRect DefaultRect(const QRect& workArea, const QSize& needed)
{
    constexpr int kSharePercent = 75;
    const QSize share(workArea.width() * kSharePercent / 100, workArea.height() * kSharePercent / 100);
    QRect rect(QPoint(0, 0), share.expandedTo(needed).boundedTo(workArea.size()));
    rect.moveCenter(workArea.center());
    return rect;
}

std::optional<Restored> FromBytes(const QByteArray& bytes, const QList<QRect>& screens, const QRect& primaryWorkArea)
{
    WinApi::WINDOWPLACEMENT record;
    if (!WinApi::fromBytes(bytes, &record) || record.length != sizeof(WinApi::WINDOWPLACEMENT))
        return std::nullopt;
    const QRect normal = ToQRect(record.rcNormalPosition);
    if (record.rcNormalPosition.right <= record.rcNormalPosition.left
        || record.rcNormalPosition.bottom <= record.rcNormalPosition.top)
        return std::nullopt;
    return Restored{FitOnScreens(normal, screens, primaryWorkArea), record.showCmd};
}

std::optional<Restored> FromBytes(const QByteArray& bytes)
{
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    QScreen* primary = QGuiApplication::primaryScreen();
    return FromBytes(bytes, screens, primary ? primary->availableGeometry() : QRect());
}

void Apply(QWidget& window, const Restored& placement)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window.resize(placement.normal.size());
    else
        window.setGeometry(placement.normal);
    switch (placement.showCmd) {
    case SW_SHOWMAXIMIZED:
        window.setWindowState(Qt::WindowMaximized);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        window.setWindowState(Qt::WindowMinimized);
        break;
    default:
        break;
    }
}

} // namespace Placement
