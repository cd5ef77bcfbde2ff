// ctest-label: usertools
#include "framework/core/panning_rules.h"

#include <gtest/gtest.h>

using namespace Panning;

namespace {

TEST(PanningRules, OpenDirectionsFollowTheBars)
{
    // Each case gives an optional horizontal and vertical bar. Going by the expected sets, a bar
    // opens its backward direction once its third field is above zero. It opens its forward
    // direction while the first field is at least the second plus the third. It opens nothing when
    // either of its first two fields is zero or the second exceeds the first.
    const struct
    {
        std::optional<ScrollBar> horizontal;
        std::optional<ScrollBar> vertical;
        int expected;
    } cases[] = {
        {std::nullopt, std::nullopt, None},
        {ScrollBar{0, 10, 0}, ScrollBar{100, 0, 0}, None},          // no range, no page
        {ScrollBar{5, 10, 0}, std::nullopt, None},                  // page larger than the range
        {std::nullopt, ScrollBar{100, 10, 0}, Down},
        {std::nullopt, ScrollBar{100, 10, 90}, Up | Down},          // 100 >= 10 + 90
        {std::nullopt, ScrollBar{100, 10, 91}, Up},                 // at the end
        {ScrollBar{100, 10, 5}, ScrollBar{100, 10, 0}, Left | Right | Down},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PossibleDirections(c.horizontal, c.vertical), c.expected);
    // ModeOf maps a set with both axes to OriginBoth and a set with one axis to that axis's origin
    // mode; an empty set stays None.
    EXPECT_EQ(ModeOf(Up | Left), OriginBoth);
    EXPECT_EQ(ModeOf(Down), OriginVertical);
    EXPECT_EQ(ModeOf(Right), OriginHorizontal);
    EXPECT_EQ(ModeOf(None), None);
}

TEST(PanningRules, RegionsAroundTheMarker)
{
    // The 32-square marker around (500, 400) covers x 484 to 515 and y 384 to 415. Going by the
    // expected speeds, an outside point moves at its distance from the nearest marker edge,
    // divided by 25 across and 10 down, truncated toward zero. For example, (600, 500) gives 84 /
    // 25 = 3 and 84 / 10 = 8, and (0, 0) gives -484 / 25 = -19 and -384 / 10 = -38.
    const auto regions = BuildRegions(500, 400, 32, 32, 1920, 1080, OriginBoth);
    const struct
    {
        int x, y;
        Direction direction;
        Speed speed;
    } cases[] = {
        {400, 400, Left, {-3, 0}},     // (400 - 484) / 25
        {500, 300, Up, {0, -8}},       // (300 - 384) / 10
        {500, 400, OriginBoth, {0, 0}},
        {484, 384, OriginBoth, {0, 0}},
        {483, 400, Left, {0, 0}},
        {516, 400, Right, {0, 0}},     // right edge exclusive
        {600, 500, DownRight, {3, 8}},
        {0, 0, UpLeft, {-19, -38}},
        {1919, 0, UpRight, {56, -38}},
        {100, 1000, DownLeft, {-15, 58}},
    };
    for (const auto& c : cases) {
        const Region* region = FindRegion(regions, c.x, c.y);
        ASSERT_NE(region, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(region->direction, c.direction) << c.x << "," << c.y;
        EXPECT_EQ(SpeedIn(*region, c.x, c.y), c.speed) << c.x << "," << c.y;
    }
    // x 1920 lies just past the 1920-wide screen, so no region holds it.
    EXPECT_EQ(FindRegion(regions, 1920, 500), nullptr);
}

TEST(PanningRules, OneAxisOnly)
{
    // An odd marker: the odd pixel lies on the far side.
    const auto regions = BuildRegions(100, 100, 33, 33, 800, 600, OriginVertical);
    // With only the vertical origin there are three regions: the origin strip first, plus the Up
    // and Down regions.
    ASSERT_EQ(regions.size(), 3u);
    // The strip starts at 100 - 33 / 2 = 84 and ends at 84 + 33 = 117, and it spans the whole
    // 800-pixel width because only the vertical axis pans.
    EXPECT_EQ(regions[0].rect, (WinApi::RECT{0, 84, 800, 117}));
    const Region* up = FindRegion(regions, 5, 10);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->direction, Up);
    EXPECT_EQ(FindRegion(regions, 799, 599)->direction, Down);
    EXPECT_EQ(FindRegion(regions, 0, 100)->direction, OriginVertical);
}

TEST(PanningRules, SpeedStopsAtTheEnd)
{
    // A component whose direction is not in the open set drops to zero: the 5 downward is cut
    // because only Left and Up are open.
    EXPECT_EQ(LimitSpeed({-3, 5}, Left | Up), (Speed{-3, 0}));
    EXPECT_EQ(LimitSpeed({2, -4}, Right | Up), (Speed{2, -4}));
    EXPECT_EQ(LimitSpeed({2, -4}, None), (Speed{0, 0}));
}

} // namespace
