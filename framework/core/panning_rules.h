#pragma once

// The geometry of middle-button panning, apart from any window: which
// directions a window can still scroll, the screen regions around the
// origin marker with the direction each one pans, and the scroll speed of a
// cursor position. Rectangles are Windows rectangles (right and bottom
// exclusive).

#include "platform/archive/windows_records.h"

#include <optional>
#include <vector>

namespace Panning {

// Directions as bit sets; the diagonals are sums, and 5, 10 and 15 name the
// origin marker when only horizontal, only vertical, or both kinds of
// panning are possible.
enum Direction : int {
    None = 0,
    Left = 1,
    Up = 2,
    Right = 4,
    Down = 8,
    UpLeft = Up | Left,
    UpRight = Up | Right,
    DownLeft = Down | Left,
    DownRight = Down | Right,
    OriginHorizontal = Left | Right,
    OriginVertical = Up | Down,
    OriginBoth = OriginHorizontal | OriginVertical,
};

// One scroll bar as a Windows bar keeps it: maximum, page and position.
struct ScrollBar
{
    int maximum = 0;
    unsigned page = 0;
    int position = 0;
};

// The directions still open: for a bar whose maximum and page are both not
// 0 and whose maximum is at least the page, the first direction (left, up)
// while the position is above 0, the second (right, down) while maximum >=
// page + position. A missing bar opens neither of its directions.
int PossibleDirections(const std::optional<ScrollBar>& horizontal, const std::optional<ScrollBar>& vertical);

// The origin marker's mode for the open directions: OriginBoth,
// OriginVertical, OriginHorizontal, or None when nothing can scroll.
Direction ModeOf(int possible);

struct Region
{
    Direction direction = None;
    WinApi::RECT rect;
};

// The regions for a marker of markerWidth x markerHeight centred at
// (x, y) on a screen of screenWidth x screenHeight, for the mode: the
// straight directions of each open axis, the diagonals when both are open,
// and the marker itself (spanning the whole screen on a closed axis).
std::vector<Region> BuildRegions(int x, int y, int markerWidth, int markerHeight, int screenWidth,
                                 int screenHeight, Direction mode);

// The first region holding the point, or null.
const Region* FindRegion(const std::vector<Region>& regions, int x, int y);

// Signed lines per tick for a cursor in the region: horizontally the
// distance beyond the region's inner edge / 25, vertically / 10, truncated
// toward 0; 0 on an axis the direction does not move and in the marker.
struct Speed
{
    int horizontal = 0;
    int vertical = 0;
    bool operator==(const Speed&) const = default;
};
Speed SpeedIn(const Region& region, int x, int y);

// The speed with every component that points into a closed direction set to 0.
Speed LimitSpeed(Speed speed, int possible);

} // namespace Panning
