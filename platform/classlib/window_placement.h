#pragma once

// A window's placement as the 44-byte WINDOWPLACEMENT record stores it (the
// main frame's under the profile key "WindowPlacement", value "Placement";
// dialogs keep theirs the same way), and the one rule that brings a stored
// placement back onto the screens of today.
//
// The normal rectangle is the window's geometry without its frame, right
// and bottom exclusive.

#include "platform/archive/windows_records.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace Placement {

// Show commands of the record.
inline constexpr uint32_t SW_SHOWNORMAL = 1;
inline constexpr uint32_t SW_SHOWMINIMIZED = 2;
inline constexpr uint32_t SW_SHOWMAXIMIZED = 3;
inline constexpr uint32_t SW_MINIMIZE = 6;
inline constexpr uint32_t SW_SHOWMINNOACTIVE = 7;
inline constexpr uint32_t WPF_RESTORETOMAXIMIZED = 2;

struct Restored
{
    QRect normal;
    uint32_t showCmd = SW_SHOWNORMAL;
};

QRect ToQRect(const WinApi::RECT& rect);
WinApi::RECT ToRect(const QRect& rect);

// The record of the widget: its normal geometry, and maximised or normal as
// the show command (a minimised window is stored as it will be restored).
WinApi::WINDOWPLACEMENT Of(const QWidget& window);

// The record's placement on these screens: nothing for bytes that are not
// a 44-byte record or whose normal rectangle is empty. A rectangle that
// overlaps no screen is moved into the primary work area, centred, keeping
// its size where it fits.
std::optional<Restored> FromBytes(const QByteArray& bytes, const QList<QRect>& screens, const QRect& primaryWorkArea);
// The same with the screens of the running session.
std::optional<Restored> FromBytes(const QByteArray& bytes);

// The rule alone: the rectangle as it is when it overlaps a screen, else
// moved into the work area.
QRect FitOnScreens(const QRect& rect, const QList<QRect>& screens, const QRect& primaryWorkArea);

// Where a main window opens when nothing is stored, as desktop programs
// open: 75 % of the work area's width and height, centred; never smaller
// than `needed` (what its menu bar and layout need), unless the work area
// itself is smaller, which it never overflows.
QRect DefaultRect(const QRect& workArea, const QSize& needed);

// Applies a placement to a window that is not shown yet. Where windows
// cannot place themselves (Wayland) only the size is applied.
void Apply(QWidget& window, const Restored& placement);

} // namespace Placement
