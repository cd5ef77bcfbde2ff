/*
 * Computes mouse panning around a marker: PossibleDirections turns scroll-bar states into
 * direction bits, ModeOf picks the marker's axes from them, BuildRegions splits the screen around
 * the marker, and FindRegion plus SpeedIn turn a cursor position into a scroll speed that
 * LimitSpeed clips to the open directions.
 */
#include "framework/core/panning_rules.h"

namespace Panning {
namespace {

// Left (or up) and right (or down) of one bar.
int DirectionsOfBar(const std::optional<ScrollBar>& bar, int first, int second)
{
    // A bar that is missing, empty, without a page or with a page larger than its range opens no
    // direction.
    if (!bar || bar->maximum == 0 || bar->page == 0 || int64_t(bar->maximum) < int64_t(bar->page))
        return 0;
    int open = 0;
    if (bar->position > 0)
        open |= first;
    // With maximum 100 and page 20, position 0 opens only the second direction, 80 both, 90 only
    // the first.
    if (int64_t(bar->maximum) >= int64_t(bar->page) + bar->position)
        open |= second;
    return open;
}

bool Contains(const WinApi::RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

int PossibleDirections(const std::optional<ScrollBar>& horizontal, const std::optional<ScrollBar>& vertical)
{
    return DirectionsOfBar(horizontal, Left, Right) | DirectionsOfBar(vertical, Up, Down);
}

Direction ModeOf(int possible)
{
    // One open direction on an axis is enough to count that axis.
    const bool horizontal = (possible & OriginHorizontal) != 0;
    const bool vertical = (possible & OriginVertical) != 0;
    if (horizontal && vertical)
        return OriginBoth;
    if (vertical)
        return OriginVertical;
    if (horizontal)
        return OriginHorizontal;
    return None;
}

std::vector<Region> BuildRegions(int x, int y, int markerWidth, int markerHeight, int screenWidth,
                                 int screenHeight, Direction mode)
{
    const bool horizontal = (mode & OriginHorizontal) == OriginHorizontal;
    const bool vertical = (mode & OriginVertical) == OriginVertical;
    // Halves rounded down, the odd pixel on the far side.
    const int markerLeft = x - markerWidth / 2;
    // markerWidth 5 at x 100 gives 98 to 103, half-open as Contains tests.
    const int markerRight = x + markerWidth / 2 + markerWidth % 2;
    const int markerTop = y - markerHeight / 2;
    const int markerBottom = y + markerHeight / 2 + markerHeight % 2;
    const int top = vertical ? markerTop : 0;
    const int bottom = vertical ? markerBottom : screenHeight;
    const int left = horizontal ? markerLeft : 0;
    const int right = horizontal ? markerRight : screenWidth;

    std::vector<Region> regions;
    // The marker's region comes first so FindRegion, which returns the first match, prefers it; on
    // an axis not panned it spans the whole screen.
    regions.push_back({mode, {left, top, right, bottom}});
    if (horizontal) {
        regions.push_back({Left, {0, top, markerLeft, bottom}});
        regions.push_back({Right, {markerRight, top, screenWidth, bottom}});
    }
    if (vertical) {
        regions.push_back({Up, {left, 0, right, markerTop}});
        regions.push_back({Down, {left, markerBottom, right, screenHeight}});
    }
    if (horizontal && vertical) {
        regions.push_back({UpLeft, {0, 0, markerLeft, markerTop}});
        regions.push_back({UpRight, {markerRight, 0, screenWidth, markerTop}});
        regions.push_back({DownLeft, {0, markerBottom, markerLeft, screenHeight}});
        regions.push_back({DownRight, {markerRight, markerBottom, screenWidth, screenHeight}});
    }
    return regions;
}

const Region* FindRegion(const std::vector<Region>& regions, int x, int y)
{
    for (const Region& region : regions) {
        if (Contains(region.rect, x, y))
            return &region;
    }
    return nullptr;
}

Speed SpeedIn(const Region& region, int x, int y)
{
    Speed speed;
    const int d = region.direction;
    // The marker's own region: 5, 10 and 15 hold both directions of an axis.
    if ((d & OriginHorizontal) == OriginHorizontal || (d & OriginVertical) == OriginVertical)
        return speed;
    // Left and Up regions end at the marker, so inside them the cursor lies before that edge and
    // the speed is negative; division truncates toward zero, so the first 24 pixels (9 vertically)
    // give 0. A Left region ending at 98 with x 48 gives -2.
    if (d & Left)
        speed.horizontal = (x - region.rect.right) / 25;
    else if (d & Right)
        speed.horizontal = (x - region.rect.left) / 25;
    if (d & Up)
        speed.vertical = (y - region.rect.bottom) / 10;
    else if (d & Down)
        speed.vertical = (y - region.rect.top) / 10;
    return speed;
}

Speed LimitSpeed(Speed speed, int possible)
{
    // A speed toward a side PossibleDirections did not open is set to zero, each axis on its own.
    if ((speed.horizontal < 0 && !(possible & Left)) || (speed.horizontal > 0 && !(possible & Right)))
        speed.horizontal = 0;
    if ((speed.vertical < 0 && !(possible & Up)) || (speed.vertical > 0 && !(possible & Down)))
        speed.vertical = 0;
    return speed;
}

} // namespace Panning
