// ctest-label: chartengine
#include "tests/gridwright/model/chart_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

using namespace ChartTest;

namespace {

// Names the drawing mode in failure messages, so a failure shows which pass of the loop broke.
const char* ModeName(bool antialiased)
{
    return antialiased ? "anti-aliased" : "aliased";
}

} // namespace

TEST(ChartDraw, RedLineLiesOnTheAxesMappingAndStaysInThePlot)
{
    for (bool antialiased : {false, true}) {
        CChartView chart;
        LinearAxes(chart);
        // The points (0,0) and (100,100) give a diagonal, and (150,50) makes the line turn back
        // down beyond the X range. The pen colour 0x0000FF is read as red by IsRed, so the low
        // byte holds red.
        auto table = PointTable({{0, 0}, {100, 100}, {150, 50}});
        chart.SetTable(table.get());
        AddCurve<CModelLine>(chart, 1).m_pen = {0, {3, 3}, 0x0000FF};
        // The image is 600 by 400 but the client area is only 400 by 300, which leaves a border of
        // the image's own grey to check below.
        const QImage image = Paint(chart, antialiased, {}, {600, 400}, QRect(0, 0, 400, 300));
        KeepArtefact(image, u"64-line-%1.png"_s.arg(antialiased ? u"aa"_s : u"gdi"_s));

        EXPECT_EQ(chart.m_bLayoutDirty, 0) << ModeName(antialiased);
        const WinApi::RECT plot = chart.m_rcPlot;
        EXPECT_GT(plot.left, 0);
        EXPECT_LT(plot.right, 400);
        const CAxis& x = chart.m_xAxis;
        const CAxis& y = *chart.m_yAxes[0];
        // Each (v, v) lies on the segment from (0,0) to (100,100), so the pixel at its mapped
        // place must be red.
        for (double v : {3.0, 50.0, 97.0})
            EXPECT_TRUE(IsRed(image.pixel(x.ValueToPixel(v), y.ValueToPixel(v))))
                << ModeName(antialiased) << " at " << v;
        // The line goes on to (150, 50), right of the plot: clipped there.
        for (double v : {105.0, 120.0}) {
            // The segment from (100,100) to (150,50) follows y = 200 - x. At 105 it is at 95,
            // inside the Y range but right of the plot, so clipping must hide it.
            const QPoint p(x.ValueToPixel(v), y.ValueToPixel(200 - v));
            ASSERT_GT(p.x(), plot.right);
            EXPECT_FALSE(IsRed(image.pixel(p))) << ModeName(antialiased) << " at " << v;
        }
        // Outside the plot the window colour, outside the client the image's grey.
        EXPECT_EQ(image.pixel(2, 2), QColor(Qt::white).rgb());
        EXPECT_EQ(image.pixel(450, 350), QColor(Qt::gray).rgb());
        EXPECT_EQ(image.pixel(plot.left + 5, plot.top + 5), QColor(Qt::white).rgb()); // the plot background
    }
}

TEST(ChartDraw, ALaidOutChartIsNotLaidOutAgain)
{
    CChartView chart;
    LinearAxes(chart);
    // The first Paint lays the chart out at the default size. The second Paint, at 300 by 200,
    // leaves the layout as it was because nothing marked it dirty. Setting m_bLayoutDirty forces a
    // new layout that fits the smaller size.
    Paint(chart, false);
    const WinApi::RECT plot = chart.m_rcPlot;
    Paint(chart, false, {}, {300, 200}); // not dirty: the old layout stays
    EXPECT_EQ(chart.m_rcPlot, plot);
    chart.m_bLayoutDirty = 1;
    Paint(chart, false, {}, {300, 200});
    EXPECT_LT(chart.m_rcPlot.right, 300);
    EXPECT_LT(chart.m_rcPlot.bottom, 200);
}

TEST(ChartDraw, YAxesStandSideBySideLeftOfThePlot)
{
    CChartView chart;
    // Two axes are added to the first Y axis, making three. The measure callback hands the Y axes
    // widths of 40, 55 and 30 in the order the layout measures them, and gives the horizontal axis
    // 20.
    chart.AddYAxis(2, 1, 5);
    chart.AddYAxis(3, 1, 6);
    const int widths[] = {40, 55, 30};
    int i = 0;
    chart.CalcLayout(
        {0, 0, 500, 400},
        [&](CAxis& axis) {
            axis.m_extents = {5, 8, 6, 20};
            axis.m_nBandWidth = axis.IsHorizontal() ? 20 : widths[i++];
            axis.m_bDirty = 0;
            return axis.m_nBandWidth;
        },
        [](const CLabel&) { return QSize(); });
    // The plot starts after the three Y bands: 40 + 55 + 30 = 125.
    ASSERT_EQ(chart.m_rcPlot.left, 125);

    RecordingDevice device;
    QPainter painter(&device);
    chart.DrawAxes(painter, CChartTarget());
    painter.end();
    // Each Y axis line stands at the plot side of its band: 125 for the first measured axis, 125 -
    // 40 = 85 for the next, and 85 - 55 = 30 for the last. Only lines longer than 300 pixels
    // count, so ticks are not mistaken for axis lines.
    for (int x : {125, 85, 30}) {
        const bool found = std::any_of(device.engine().lines.begin(), device.engine().lines.end(), [&](const DrawnLine& l) {
            return l.line.x1() == x && l.line.x2() == x && std::abs(l.line.y2() - l.line.y1()) > 300;
        });
        EXPECT_TRUE(found) << "an axis line at x = " << x;
    }
}

TEST(ChartDraw, CurvesBeforeOrAfterTheGrid)
{
    // m_bCurvesFirst decides whether the red curve is drawn before the green horizontal grid.
    // drewBefore must agree with it in both passes.
    for (int curvesFirst : {0, 1}) {
        CChartView chart;
        LinearAxes(chart);
        chart.m_bCurvesFirst = curvesFirst;
        chart.m_penGridH = {0, {1, 1}, 0x00FF00};
        auto table = PointTable({{0, 50}, {100, 50}});
        chart.SetTable(table.get());
        AddCurve<CModelLine>(chart, 1).m_pen = {0, {1, 1}, 0x0000FF};
        RecordingDevice device;
        QPainter painter(&device);
        chart.OnDraw(painter, CChartTarget(), QRect(0, 0, 600, 400));
        painter.end();
        const auto& drawn = device.engine();
        // The curve is a polyline; the horizontal grid lines are lines in green.
        ASSERT_FALSE(drawn.polygons.empty());
        const auto grid = std::find_if(drawn.lines.begin(), drawn.lines.end(),
                                       [](const DrawnLine& l) { return l.pen.color() == QColor(Qt::green); });
        ASSERT_NE(grid, drawn.lines.end());
        EXPECT_EQ(drawn.polygons.front().pen.color(), QColor(Qt::red));
        EXPECT_EQ(drawn.drewBefore(QColor(Qt::red), QColor(Qt::green)), curvesFirst == 1) << curvesFirst;
    }
}
