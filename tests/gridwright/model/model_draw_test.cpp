// ctest-label: chartengine
#include "gridwright/model/chart_fills.h"
#include "tests/gridwright/model/chart_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ChartTest;

namespace {

// The chart laid out for 600 x 400 without painting anything.
void LayOut(CChartView& chart)
{
    // CalcLayout needs a painter, so one is opened on a throwaway 600 x 400 image, and the
    // rectangle passed matches that image, so later ValueToPixel checks refer to this area.
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    chart.CalcLayout(painter, CChartTarget(), {0, 0, 600, 400});
}

// What the chart's curves draw on a recording device, the chart laid out first.
struct Drawn
{
    std::vector<DrawnRect> rects;
    std::vector<DrawnPolygon> polygons;
};
Drawn DrawCurves(CChartView& chart, bool antialiased, IChartHost* host = nullptr)
{
    // The render mode and host are set before LayOut and DrawModels run, so both see the same
    // form; true selects GdiPlus, false Gdi.
    chart.m_nRenderMode = antialiased ? CChartBase::GdiPlus : CChartBase::Gdi;
    // host may be nullptr; the tests that count floating point errors pass a RecordingHost here
    // instead.
    chart.SetHost(host);
    LayOut(chart);
    RecordingDevice device;
    QPainter painter(&device);
    // Only DrawModels is recorded, so rects and polygons hold what the curves drew and nothing
    // from axes, grid or labels.
    chart.DrawModels(painter, CChartTarget());
    // The painter is ended before the engine's rects and polygons are copied out, so the drawing
    // is finished when they are read.
    painter.end();
    return {device.engine().rects, device.engine().polygons};
}

// Gives an object's serialized bytes, so a test can compare them before and after drawing to show
// the stored state did not change.
QByteArray Stored(const CObject& object)
{
    QByteArray bytes;
    {
        // The archive lives in its own block so it is destroyed before bytes is returned.
        CArchive ar(&bytes);
        // Serialize is not const, hence the cast; the object is only written out, not changed by
        // the test here.
        const_cast<CObject&>(object).Serialize(ar);
    }
    return bytes;
}

} // namespace

TEST(ModelDraw, StepVerticesByMode)
{
    // Three points, traced per mode: HorizontalFirst moves along x at the old y, then up or down,
    // so (0,1) goes (1,1) then (1,3); VerticalFirst changes y first, (0,1) then (0,3); Centered
    // switches y halfway between x values, at 0.5 and 1.5.
    const std::vector<CModel::Point> points{{0, 1}, {1, 3}, {2, 2}};
    struct Case
    {
        int32_t mode;
        std::vector<std::pair<double, double>> vertices;
    };
    const Case cases[] = {
        {CModelSteps::HorizontalFirst, {{0, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 2}}},
        {CModelSteps::VerticalFirst, {{0, 1}, {0, 3}, {1, 3}, {1, 2}, {2, 2}}},
        {CModelSteps::Centered, {{0, 1}, {0.5, 1}, {0.5, 3}, {1, 3}, {1.5, 3}, {1.5, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        CModelSteps steps;
        steps.m_nMode = c.mode;
        std::vector<std::pair<double, double>> got;
        // Vertices returns points, which are copied into pairs so EXPECT_EQ can compare them and
        // print them on failure.
        for (const CModel::Point& v : steps.Vertices(points))
            got.emplace_back(v.x, v.y);
        EXPECT_EQ(got, c.vertices) << "mode " << c.mode;
    }
}

TEST(ModelDraw, BarsByModeGrowFromTheBase)
{
    // Mode 1 draws a bar centred on each x, as wide as the smallest gap (1), so x = 1 spans 0.5 to
    // 1.5; mode 2 draws one bar fewer, from each x to the next. The base is 0 when the Y range
    // holds 0, else its bottom, 5 for 5..10.
    struct Case
    {
        const char* name;
        int32_t mode;
        double yMin, yMax;
        bool antialiased;
        double base;                                   // the value bars grow from
        std::vector<std::pair<double, double>> spans; // x from and to of each bar, in x units
    };
    // x 1, 2, 4: the smallest gap is 1.
    const Case cases[] = {
        {"mode 1 over -10..10", 1, -10, 10, false, 0, {{0.5, 1.5}, {1.5, 2.5}, {3.5, 4.5}}},
        {"mode 1 over 5..10", 1, 5, 10, false, 5, {{0.5, 1.5}, {1.5, 2.5}, {3.5, 4.5}}},
        {"mode 2: from one x to the next", 2, 0, 10, false, 0, {{1, 2}, {2, 4}}},
    };
    for (const Case& c : cases) {
        CChartView chart;
        chart.m_xAxis.SetRange(0, 5, 1);
        chart.m_yAxes[0]->SetRange(c.yMin, c.yMax, 1);
        auto table = PointTable({{1, 8}, {2, 6}, {4, 7}});
        chart.SetTable(table.get());
        AddCurve<CModelBars>(chart, 4).m_style.m_nMode = c.mode;
        const Drawn drawn = DrawCurves(chart, c.antialiased);
        ASSERT_EQ(drawn.rects.size(), c.spans.size()) << c.name;
        const CAxis& x = chart.m_xAxis;
        const CAxis& y = *chart.m_yAxes[0];
        for (size_t i = 0; i < c.spans.size(); ++i) {
            const QRect r = drawn.rects[i].rect;
            // right() and bottom() of a QRect are one pixel inside the far edge, hence the + 1;
            // the tolerance of 1 allows for pixel rounding.
            EXPECT_NEAR(r.left(), x.ValueToPixel(c.spans[i].first), 1) << c.name << " bar " << i;
            EXPECT_NEAR(r.right() + 1, x.ValueToPixel(c.spans[i].second), 1) << c.name << " bar " << i;
            EXPECT_NEAR(r.bottom() + 1, y.ValueToPixel(c.base), 1) << c.name << " bar " << i;
        }
    }
}

TEST(ModelDraw, AntialiasedBarsAreScaleTimesGapWideAndKeepTheStoredMode)
{
    CChartView chart;
    chart.m_xAxis.SetRange(0, 5, 1);
    chart.m_yAxes[0]->SetRange(0, 10, 1);
    auto table = PointTable({{1, 8}, {2, 6}, {4, 7}});
    chart.SetTable(table.get());
    CModelBars& bars = AddCurve<CModelBars>(chart, 4);
    bars.m_style.m_nMode = 2;
    // The bytes taken before drawing must equal those after, showing the anti-aliased form draws
    // its own bars without writing to the stored style.
    const QByteArray before = Stored(bars);
    const Drawn drawn = DrawCurves(chart, true);
    EXPECT_EQ(Stored(bars), before);
    EXPECT_EQ(bars.m_style.m_nMode, 2);
    // One bar per point, centred on it, (scale x 1 - 2) pixels wide.
    ASSERT_EQ(drawn.rects.size(), 3u);
    // Pixels per x unit times the smallest gap of 1, less 2, truncated; the bars' left edges are
    // then checked as the point's pixel minus half this width, using integer division.
    const int w = int(std::trunc(chart.m_xAxis.m_dScale * 1 - 2));
    const double xs[] = {1, 2, 4};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn.rects[i].rect.width(), w);
        EXPECT_EQ(drawn.rects[i].rect.left(), chart.m_xAxis.ValueToPixel(xs[i]) - w / 2);
    }
    // The aliased form then still draws mode 2: two bars.
    EXPECT_EQ(DrawCurves(chart, false).rects.size(), 2u);
}

TEST(ModelDraw, OneBarIsTheFixedWidthOrTheDivisionWide)
{
    CChartView chart;
    chart.m_xAxis.SetRange(0, 10, 2);
    chart.m_yAxes[0]->SetRange(0, 10, 1);
    auto table = PointTable({{5, 8}});
    chart.SetTable(table.get());
    CModelBars& bars = AddCurve<CModelBars>(chart, 4);
    // With a single point there is no gap, so the aliased bar is m_dWidth wide around x = 5, from
    // 3.5 to 6.5, while the anti-aliased one is scale times the step 2 given to SetRange, less 2.
    bars.m_style.m_dWidth = 3;
    const CAxis& x = chart.m_xAxis;
    const Drawn aliased = DrawCurves(chart, false);
    ASSERT_EQ(aliased.rects.size(), 1u);
    EXPECT_NEAR(aliased.rects[0].rect.left(), x.ValueToPixel(3.5), 1);
    EXPECT_NEAR(aliased.rects[0].rect.right() + 1, x.ValueToPixel(6.5), 1);
    const Drawn smooth = DrawCurves(chart, true);
    ASSERT_EQ(smooth.rects.size(), 1u);
    EXPECT_EQ(smooth.rects[0].rect.width(), int(std::trunc(x.m_dScale * 2 - 2)));
}

TEST(ModelDraw, AFloatingPointErrorEndsOnlyItsCurve)
{
    // Bars on a logarithmic X axis with two equal x values: the anti-aliased
    // form takes log10 of a gap of 0.
    for (bool antialiased : {false, true}) {
        CChartView chart;
        // Linear is cleared and Logarithmic set on the X axis flags; SetRange then gets 1..1000
        // with a step of 0.
        chart.m_xAxis.m_nFlags = (CAxis::kXAxisFlags & ~CAxis::Linear) | CAxis::Logarithmic;
        chart.m_xAxis.SetRange(1, 1000, 0);
        chart.m_yAxes[0]->SetRange(0, 10, 1);
        // Two points at x = 10 make a gap of 0 between neighbours, which only the anti-aliased
        // bars take the log of, so one error is counted for that form and none for the aliased
        // one.
        auto table = PointTable({{10, 5}, {10, 6}, {100, 7}});
        chart.SetTable(table.get());
        AddCurve<CModelBars>(chart, 4);
        // 0x0000FF is red in the colour values used here, which is why the check below looks for a
        // Qt::red pen.
        AddCurve<CModelLine>(chart, 1).m_pen.lopnColor = 0x0000FF;
        RecordingHost host;
        const Drawn drawn = DrawCurves(chart, antialiased, &host);
        EXPECT_EQ(host.floatingPointErrors, antialiased ? 1 : 0);
        // The line after the bars is drawn all the same.
        EXPECT_TRUE(std::any_of(drawn.polygons.begin(), drawn.polygons.end(),
                                [](const DrawnPolygon& p) { return p.pen.color() == QColor(Qt::red); }))
            << antialiased;
    }
}

TEST(ModelDraw, PointsWithoutAPlaceAreLeftOutBeforeAnyArithmetic)
{
    // A logarithmic Y axis: 0 and -3 have no place, neither has NaN.
    CChartView chart;
    chart.m_xAxis.SetRange(0, 10, 1);
    chart.m_yAxes[0]->m_nFlags = (CAxis::kYAxisFlags & ~CAxis::Linear) | CAxis::Logarithmic;
    chart.m_yAxes[0]->SetRange(1, 100, 0);
    // Of the five points, 0, -3 and NaN have no place on the log axis, leaving (1, 10) and (5, 50)
    // as the polygon's two points, with no error reported.
    auto table = PointTable({{1, 10}, {2, 0}, {3, -3}, {4, std::nan("")}, {5, 50}});
    chart.SetTable(table.get());
    AddCurve<CModelLine>(chart, 1);
    for (bool antialiased : {false, true}) {
        RecordingHost host;
        const Drawn drawn = DrawCurves(chart, antialiased, &host);
        EXPECT_EQ(host.floatingPointErrors, 0);
        ASSERT_EQ(drawn.polygons.size(), 1u);
        EXPECT_EQ(drawn.polygons[0].points.size(), 2);
    }
}

TEST(ModelDraw, MarkersOnlyInsideTheAxesWhileLinesGoOn)
{
    CChartView chart;
    LinearAxes(chart);
    // Only (50, 50) gets a marker polygon in either form; after the curves are swapped, the line's
    // single polygon keeps all four points.
    auto table = PointTable({{-20, 50}, {50, 50}, {50, 150}, {120, 50}});
    chart.SetTable(table.get());
    CModelMarkers& markers = AddCurve<CModelMarkers>(chart, 0);
    markers.m_style.m_nShape = 2; // a filled square: one polygon each
    for (bool antialiased : {false, true})
        EXPECT_EQ(DrawCurves(chart, antialiased).polygons.size(), 1u) << antialiased;
    chart.m_models.clear();
    AddCurve<CModelLine>(chart, 1);
    const Drawn line = DrawCurves(chart, false);
    ASSERT_EQ(line.polygons.size(), 1u);
    EXPECT_EQ(line.polygons[0].points.size(), 4);
}

TEST(ModelDraw, ShapesZeroToFourAreFilled)
{
    for (bool antialiased : {false, true}) {
        // Shapes 0 to 8 are each drawn alone; the pixel one step right and down of the centre is
        // red only for 0 to 4.
        for (int shape = 0; shape <= 8; ++shape) {
            CChartView chart;
            LinearAxes(chart);
            // Axes are hidden and grid pens set to style 5 so nothing but the marker can colour
            // the pixels checked.
            chart.m_xAxis.m_bVisible = 0;
            chart.m_yAxes[0]->m_bVisible = 0;
            chart.m_penGridH.lopnStyle = chart.m_penGridV.lopnStyle = 5;
            auto table = PointTable({{50, 50}});
            chart.SetTable(table.get());
            CMarkerStyle& style = AddCurve<CModelMarkers>(chart, 0).m_style;
            style.m_nShape = shape;
            style.m_nHalfWidth = style.m_nHalfHeight = 8;
            style.m_pen = {0, {0, 0}, 0x0000FF};
            const QImage image = Paint(chart, antialiased);
            const QPoint centre(chart.m_xAxis.ValueToPixel(50), chart.m_yAxes[0]->ValueToPixel(50));
            EXPECT_EQ(IsRed(image.pixel(centre + QPoint(1, 1))), shape <= 4)
                << "shape " << shape << (antialiased ? " anti-aliased" : " aliased");
        }
    }
}

TEST(ModelDraw, MonochromePrinterGetsGreys)
{
    CChartView chart;
    LinearAxes(chart);
    auto table = PointTable({{0, 50}, {100, 50}});
    chart.SetTable(table.get());
    // A red line three wide at y = 50; on a monochrome printer target the pixel at its middle must
    // come out as the grey below.
    AddCurve<CModelLine>(chart, 1).m_pen = {0, {3, 3}, 0x0000FF};
    CChartTarget printer;
    printer.printing = true;
    printer.monochrome = true;
    const QImage image = Paint(chart, false, printer);
    const QPoint p(chart.m_xAxis.ValueToPixel(50), chart.m_yAxes[0]->ValueToPixel(50));
    EXPECT_EQ(QColor(image.pixel(p)), QColor(76, 76, 76));
}

TEST(ModelDraw, FillsPaintTheirBitsFromTheDeviceOrigin)
{
    // Pattern 9: row 0 is fe (a 1 bit paints the background), row 1 is 00.
    const QImage pattern = CChartFills::PatternBrush(9, Qt::red, Qt::blue).textureImage();
    EXPECT_EQ(QColor(pattern.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(pattern.pixel(7, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(pattern.pixel(3, 1)), QColor(Qt::red));
    // A hatch paints its 1 bits in the hatch colour: the horizontal line.
    const QImage hatch = CChartFills::HatchBrush(0, Qt::red, Qt::blue).textureImage();
    EXPECT_EQ(QColor(hatch.pixel(5, 4)), QColor(Qt::red));
    EXPECT_EQ(QColor(hatch.pixel(5, 3)), QColor(Qt::blue));
    // Index 53 for a hatch and 26 for a pattern give no brush at all.
    EXPECT_EQ(CChartFills::HatchBrush(53, Qt::red, Qt::blue).style(), Qt::NoBrush);
    EXPECT_EQ(CChartFills::PatternBrush(26, Qt::red, Qt::blue).style(), Qt::NoBrush);
    // Every pattern is compared with itself except index 7, which must have the same rows as index
    // 1.
    for (int i = 0; i < CChartFills::kPatternCount; ++i)
        EXPECT_EQ(CChartFills::PatternRows(i), CChartFills::PatternRows(i == 7 ? 1 : i)) << i;

    // An area with pattern 22 (four rows of 0f, four of f0) in green on blue.
    for (bool antialiased : {false, true}) {
        CChartView chart;
        LinearAxes(chart);
        chart.m_penGridH.lopnStyle = chart.m_penGridV.lopnStyle = 5;
        auto table = PointTable({{0, 100}, {100, 100}});
        chart.SetTable(table.get());
        CAreaStyle& style = AddCurve<CModelAreas>(chart, 5).m_style;
        style.m_fill = {3, 0x00FF00, 22};
        style.m_background = 0xFF0000;
        if (antialiased)
            style.m_fill = {3, 0x00FF00, 50}; // the large checker board, as the same bits
        const QImage image = Paint(chart, antialiased);
        KeepArtefact(image, u"64-area-pattern-%1.png"_s.arg(antialiased ? u"aa"_s : u"gdi"_s));
        const CChartFills::Rows& rows =
            antialiased ? CChartFills::HatchRows(50) : CChartFills::PatternRows(22);
        int checked = 0;
        // A 16 x 16 square starting 5 pixels inside the plot's top-left corner; 16 times 16 gives
        // the 256 checks counted below.
        for (int y = chart.m_rcPlot.top + 5; y < chart.m_rcPlot.top + 21; ++y) {
            for (int x = chart.m_rcPlot.left + 5; x < chart.m_rcPlot.left + 21; ++x) {
                // The row and bit come from the absolute pixel position, y % 8 and x % 8 with the
                // leftmost pixel in bit 7, not from the plot's corner, so the pattern must be
                // aligned to the device origin.
                const bool bit = (rows[size_t(y % 8)] >> (7 - x % 8)) & 1;
                // Patterns paint the background at 1 bits, hatches the fill colour.
                const bool fillColour = antialiased ? bit : !bit;
                EXPECT_EQ(QColor(image.pixel(x, y)), fillColour ? QColor(Qt::green) : QColor(Qt::blue))
                    << antialiased << " at " << x << "," << y;
                ++checked;
            }
        }
        EXPECT_EQ(checked, 256);
    }
}

TEST(ModelDraw, LabelsStandOnTheirBackground)
{
    struct Case
    {
        bool antialiased;
        bool monochrome;
        QColor background;
    };
    for (const Case& c : {Case{false, false, Qt::red}, Case{true, false, Qt::red}, Case{false, true, QColor(76, 76, 76)}}) {
        CChartView chart;
        LinearAxes(chart);
        auto label = std::make_shared<CLabel>();
        // The text is only spaces, so no glyph pixels cover the filled background; 0x0000FF is
        // red, and on the monochrome target it turns to the grey in the case list.
        label->m_strText = u"      "_s;
        label->m_bFill = 1;
        label->m_background = 0x0000FF;
        label->m_dRelX = 0.5;
        label->m_dRelY = 0.5;
        chart.m_labels.push_back(label);
        CChartTarget target;
        target.printing = target.monochrome = c.monochrome;
        const QImage image = Paint(chart, c.antialiased, target);
        const WinApi::RECT& r = label->m_rect;
        // A width over 10 shows the label was laid out before its pixels are sampled.
        ASSERT_GT(r.right - r.left, 10);
        // Two pixels inside the bottom-left corner must show the background, and three below the
        // rectangle the chart's white must be left untouched.
        EXPECT_EQ(QColor(image.pixel(r.left + 2, r.bottom - 2)), c.background) << c.antialiased << c.monochrome;
        EXPECT_EQ(QColor(image.pixel(r.left + 2, r.bottom + 3)), QColor(Qt::white)) << c.antialiased;
    }
}

TEST(ModelDraw, CharacterMarkersSitOnTheirPoints)
{
    // The default height, and a height of 0: the font's default size.
    for (int32_t height : {-14, 0}) {
        for (bool antialiased : {false, true}) {
            CChartView chart;
            LinearAxes(chart);
            chart.m_penGridH.lopnStyle = chart.m_penGridV.lopnStyle = 5;
            auto table = PointTable({{30, 30}, {70, 70}});
            chart.SetTable(table.get());
            CMarkerStyle& style = AddCurve<CModelMarkers>(chart, 0).m_style;
            style.m_bCharacter = 1;
            style.m_cChar = 'W';
            style.m_charColor = 0x0000FF;
            style.m_nVAlign = 6;
            style.m_font.lfHeight = height;
            const QImage image = Paint(chart, antialiased);
            for (double v : {30.0, 70.0}) {
                const QPoint p(chart.m_xAxis.ValueToPixel(v), chart.m_yAxes[0]->ValueToPixel(v));
                int red = 0;
                // Red pixels are counted in a 21 x 21 square around each point; more than 5 shows
                // the W was drawn there and not elsewhere.
                for (int dy = -10; dy <= 10; ++dy)
                    for (int dx = -10; dx <= 10; ++dx)
                        red += IsRed(image.pixel(p + QPoint(dx, dy))) ? 1 : 0;
                EXPECT_GT(red, 5) << antialiased << " at " << v << ", height " << height;
            }
        }
    }
}
