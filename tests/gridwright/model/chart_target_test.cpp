// ctest-label: chartengine
#include "gridwright/model/chart_target.h"

#include <gtest/gtest.h>

TEST(ChartTarget, MapPrintColorForTheThreeKindsOfTarget)
{
    struct Case
    {
        const char* name;
        bool printing, monochrome;
        WinApi::COLORREF in, out;
    };
    const WinApi::COLORREF red = WinApi::Rgb(255, 0, 0);
    // Only a target that is both printing and monochrome changes a colour: red and green become
    // greys of different brightness, while white and black stay as they are.
    for (const Case& c : {Case{"screen", false, false, red, red}, Case{"screen flagged monochrome", false, true, red, red},
                          Case{"colour printer", true, false, red, red},
                          Case{"monochrome printer, red", true, true, red, WinApi::Rgb(76, 76, 76)},
                          Case{"monochrome printer, green", true, true, WinApi::Rgb(0, 255, 0), WinApi::Rgb(150, 150, 150)},
                          Case{"monochrome printer, white", true, true, 0xFFFFFF, 0xFFFFFF},
                          Case{"monochrome printer, black", true, true, 0, 0}}) {
        // A fresh target for each case, so no flag carries over from the previous case.
        CChartTarget target;
        target.printing = c.printing;
        target.monochrome = c.monochrome;
        EXPECT_EQ(target.MapPrintColor(c.in), c.out) << c.name;
    }
}

TEST(ChartTarget, PenWidthsFollowTheResolution)
{
    // Pen sizes scale by the target's resolution over the base: 2 * 600 / 96 = 12.5 across and 2 *
    // 300 / 96 = 6.25 down. A base of 0 returns the size unchanged instead of dividing.
    CChartTarget printer{600, 300, true, false};
    EXPECT_EQ(printer.ScaleX(2, 96), 13); // 12.5 rounds away from zero
    EXPECT_EQ(printer.ScaleY(2, 96), 6);
    EXPECT_EQ(printer.ScaleX(0, 96), 0);
    EXPECT_EQ(printer.ScaleX(3, 0), 3);
}
