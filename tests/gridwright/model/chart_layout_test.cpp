// ctest-label: chartengine
#include "gridwright/model/chart_view.h"
#include "tests/gridwright/model/layout_stubs.h"

#include <gtest/gtest.h>

using ChartTest::LabelStub;
using ChartTest::MeasureStub;

// The expected edges come from the sizes that MeasureStub and LabelStub report, so they change if
// either stub changes. The label is placed by its relative position inside the resulting 434 x 372
// plot.
TEST(ChartLayout, PlotBesideTheMeasuredAxes)
{
    CChartView chart;
    chart.AddYAxis(2, 1, 5);
    chart.AddYAxis(3, 0, 6); // hidden: takes no band
    auto label = std::make_shared<CLabel>();
    label->m_dRelX = 0.5;
    label->m_dRelY = 0.25;
    chart.m_labels.push_back(label);
    chart.CalcLayout({0, 0, 500, 400}, MeasureStub, LabelStub);

    EXPECT_EQ(chart.m_rcPlot, (WinApi::RECT{60, 8, 494, 380}));
    EXPECT_EQ(chart.m_xAxis.m_nDevStart, 60);
    EXPECT_EQ(chart.m_yAxes[2]->m_nDevEnd, 380); // hidden axes share the plot height
    EXPECT_EQ(chart.m_bLayoutDirty, 0);
    // The label is anchored by its left and bottom edges: 0.5 of the width 434 gives 60 + 217 =
    // 277, and 0.25 of the height 372 gives 8 + 93 = 101.
    EXPECT_EQ(label->m_rect.left, 60 + (494 - 60) / 2);
    EXPECT_EQ(label->m_rect.bottom, 8 + (380 - 8) / 4);
    EXPECT_EQ(label->m_rect.right - label->m_rect.left, 40);
    EXPECT_EQ(label->m_rect.bottom - label->m_rect.top, 12);
}

// With both axes hidden, no band is measured, so each side keeps a margin of 10: 500 x 400 becomes
// 10, 10, 490, 390.
TEST(ChartLayout, HiddenAxesLeaveMarginsOfTen)
{
    CChartView chart;
    chart.m_xAxis.m_bVisible = 0;
    chart.m_yAxes[0]->m_bVisible = 0;
    chart.CalcLayout({0, 0, 500, 400}, MeasureStub, LabelStub);
    EXPECT_EQ(chart.m_rcPlot, (WinApi::RECT{10, 10, 490, 390}));
}

TEST(ChartLayout, HitTestCodes)
{
    CChartView chart;
    chart.AddYAxis(2, 1, 5);
    chart.m_yAxes[0]->m_nIndex = 0; // an index of 0 is reported as 1
    auto label = std::make_shared<CLabel>();
    chart.m_labels.push_back(label);
    chart.CalcLayout({0, 0, 500, 400}, MeasureStub, LabelStub); // plot 60, 8, 494, 380
    const WinApi::RECT labelRect = label->m_rect;

    struct Case
    {
        const char* name;
        int x, y, code, axis;
    };
    // The cases are checked against the plot 60, 8, 494, 380. The points at x 45 and 15 fall in
    // the two bands left of the plot, and x = -5 still counts as the Y axis but with axis 0. A y
    // of 390 is below the bottom edge at 380, 5 is above the top edge at 8, and 497 is right of
    // 494.
    for (const Case& c : {Case{"label", labelRect.left + 1, labelRect.bottom - 1, CChart::HitLabel, 0},
                          Case{"first Y axis band", 45, 100, CChart::HitYAxis, 1},
                          Case{"second Y axis band", 15, 100, CChart::HitYAxis, 2},
                          Case{"left of all bands", -5, 100, CChart::HitYAxis, 0},
                          Case{"below the plot", 200, 390, CChart::HitXAxis, 0},
                          Case{"plot", 200, 100, CChart::HitPlot, 0},
                          Case{"above the plot", 200, 5, CChart::HitNothing, 0},
                          Case{"right of the plot", 497, 100, CChart::HitNothing, 0}}) {
        // Reset before each case, so a value left over from the previous case cannot make the axis
        // check pass.
        chart.m_nHitAxis = -1;
        EXPECT_EQ(chart.HitTest(c.x, c.y), c.code) << c.name;
        EXPECT_EQ(chart.m_nHitAxis, c.axis) << c.name;
        EXPECT_EQ(chart.GetSelectedLabel(), c.code == CChart::HitLabel ? label.get() : nullptr) << c.name;
    }
}

TEST(ChartLayout, RelativePositionOfALabel)
{
    struct Case
    {
        const char* name;
        WinApi::RECT plot;
        double x, y;
    };
    // The label rectangle is 150, 280, 190, 300, and its left and bottom are measured against the
    // plot. For example, (150 - 100) / 200 = 0.25 and (300 - 0) / 400 = 0.75. When the plot has no
    // width or no height, the old 0.1 or 0.2 is kept for that direction.
    for (const Case& c : {Case{"plot", {100, 0, 300, 400}, 0.25, 0.75}, Case{"no width", {100, 0, 100, 400}, 0.1, 0.75},
                          Case{"no height", {100, 50, 300, 50}, 0.25, 0.2}, Case{"nothing", {0, 0, 0, 0}, 0.1, 0.2}}) {
        CChartView chart;
        chart.m_rcPlot = c.plot;
        CLabel label;
        label.m_dRelX = 0.1;
        label.m_dRelY = 0.2;
        label.m_rect = {150, 280, 190, 300};
        chart.UpdateRelativePosition(label);
        EXPECT_DOUBLE_EQ(label.m_dRelX, c.x) << c.name;
        EXPECT_DOUBLE_EQ(label.m_dRelY, c.y) << c.name;
    }
}
