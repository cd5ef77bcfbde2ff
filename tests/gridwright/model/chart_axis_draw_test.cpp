// ctest-label: chartengine
#include "gridwright/model/chart_axis.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/model/chart_view.h"
#include "tests/gridwright/model/recording_device.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds an axis from flags, a value range with its division and a pixel span, with both
// resolution fields fixed at 96. A division of 0 is passed by tests that expect the axis to choose
// its own step.
CAxis MakeAxis(int32_t flags, double minimum, double maximum, double division, int start, int end)
{
    CAxis axis;
    axis.m_nFlags = flags;
    axis.m_nResX = axis.m_nResY = 96;
    axis.SetRange(minimum, maximum, division);
    axis.SetPixelRange(start, end);
    return axis;
}

// Clears the Linear bit from the default Y flags and sets Logarithmic, so the axis steps by
// decades; kLogX does the same for the X flags.
constexpr int32_t kLogY = (CAxis::kYAxisFlags & ~CAxis::Linear) | CAxis::Logarithmic;
constexpr int32_t kLogX = (CAxis::kXAxisFlags & ~CAxis::Linear) | CAxis::Logarithmic;

// Keeps the drawn strings in draw order, so comparing against a vector also checks the order
// labels are emitted in.
std::vector<QString> Texts(const RecordingEngine& engine)
{
    std::vector<QString> out;
    for (const DrawnText& t : engine.texts)
        out.push_back(t.text);
    return out;
}

// Returns the first text with a matching string, or nullptr; the pointer is into engine.texts and
// lasts only as long as that recording.
const DrawnText* FindText(const RecordingEngine& engine, const QString& text)
{
    for (const DrawnText& t : engine.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// Accepts a segment in either direction, so the tests do not depend on which endpoint the drawing
// code emits first.
bool HasLine(const RecordingEngine& engine, QLine line)
{
    return std::any_of(engine.lines.begin(), engine.lines.end(), [&](const DrawnLine& l) {
        return l.line == line || l.line == QLine(line.p2(), line.p1());
    });
}

} // namespace

TEST(ChartAxisDraw, VerticalLinearAxisPutsTicksAndRightAlignedLabelsOnTheirValues)
{
    // -3..7 widens to -4..8 by 2; 240 pixels make 20 pixels a unit.
    const CAxis axis = MakeAxis(CAxis::kYAxisFlags, -3, 7, 0, 0, 240);
    const CChartTarget target;
    RecordingDevice device;
    QPainter painter(&device);
    // Position 50 is the axis column and true asks for the axis line itself, which HasLine checks
    // from 0 to 240 below.
    axis.Draw(painter, target, 50, true);
    // Metrics are taken on the recording device so widths and heights match the ones Draw used to
    // place labels.
    const QFontMetrics fm(axis.DeviceFont(target), &device);
    painter.end();
    const RecordingEngine& engine = device.engine();

    // Labels come from zero outward: the positive values first, then the negatives.
    EXPECT_EQ(Texts(engine), (std::vector<QString>{u"0"_s, u"2"_s, u"4"_s, u"6"_s, u"8"_s, u"-2"_s, u"-4"_s}));
    EXPECT_TRUE(HasLine(engine, QLine(50, 0, 50, 240))) << "axis line";
    for (const DrawnText& t : engine.texts) {
        const int pixel = axis.ValueToPixel(t.text.toDouble());
        // Each label ends 8 pixels left of the axis, twice the 4-pixel tick that runs from 46 to
        // 50.
        EXPECT_EQ(t.baseline.x() + fm.horizontalAdvance(t.text), 50 - 8) << t.text.toStdString();
        // Vertically centred on the tick: for "2" the pixel is (8 - 2) * 20 = 120, and the
        // baseline sits half a line lower, less the descent.
        EXPECT_EQ(t.baseline.y(), pixel + fm.height() / 2 - fm.descent()) << t.text.toStdString();
        EXPECT_TRUE(HasLine(engine, QLine(46, pixel, 50, pixel))) << "tick at " << t.text.toStdString();
    }
    // The vertical axis grows upward: the widened maximum 8 lands on pixel 0 and the minimum -4 on
    // pixel 240.
    EXPECT_EQ(axis.ValueToPixel(8), 0);
    EXPECT_EQ(axis.ValueToPixel(-4), 240);
}

TEST(ChartAxisDraw, MinorTicksAndNoLineWhenNotAsked)
{
    CAxis axis = MakeAxis(CAxis::kXAxisFlags, 0, 10, 2, 0, 100);
    // Two minor intervals per division put a tick every 10 pixels: a division of 2 is 20 pixels
    // here.
    axis.m_nMinorTicks = 2;
    RecordingDevice device;
    QPainter painter(&device);
    // False leaves out the axis line, so every recorded line must be a tick.
    axis.Draw(painter, CChartTarget{}, 200, false);
    painter.end();
    const RecordingEngine& engine = device.engine();
    EXPECT_FALSE(HasLine(engine, QLine(0, 200, 100, 200)));
    std::vector<int> ticks;
    for (const DrawnLine& l : engine.lines) {
        // Ticks of a horizontal axis hang 4 pixels below it, from 200 to 204.
        EXPECT_EQ(l.line.y1(), 200);
        EXPECT_EQ(l.line.y2(), 204);
        ticks.push_back(l.line.x1());
    }
    EXPECT_EQ(ticks, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));

    // With no minor intervals the assertions expect no lines at all, yet all six labels 0 to 10.
    axis.m_nMinorTicks = 0;
    RecordingDevice bare;
    QPainter again(&bare);
    axis.Draw(again, CChartTarget{}, 200, false);
    again.end();
    EXPECT_TRUE(bare.engine().lines.empty());
    EXPECT_EQ(bare.engine().texts.size(), 6u);
}

TEST(ChartAxisDraw, HorizontalAxisCentresLabelsAndPutsTheFactorInTheTitle)
{
    // A division of 20000 gives the factor 1000: labels 0..100, title " [*1E3]".
    const CAxis axis = MakeAxis(CAxis::kXAxisFlags, 0, 100000, 20000, 40, 540);
    const CChartTarget target;
    RecordingDevice device;
    QPainter painter(&device);
    // Pixels 40 to 540 span 100000, so 20000 falls on pixel 140 and each label is centred there.
    axis.Draw(painter, target, 300, true);
    const QFontMetrics fm(axis.DeviceFont(target), &device);
    painter.end();
    const RecordingEngine& engine = device.engine();

    EXPECT_EQ(Texts(engine), (std::vector<QString>{u"0"_s, u"20"_s, u"40"_s, u"60"_s, u"80"_s, u"100"_s,
                                                   u" [*1E3]"_s}));
    for (int i = 0; i < 6; ++i) {
        const DrawnText& t = engine.texts[size_t(i)];
        EXPECT_EQ(t.baseline.x(), axis.ValueToPixel(i * 20000.0) - fm.horizontalAdvance(t.text) / 2);
        // Labels start 4 pixels below the axis, just under the ticks.
        EXPECT_EQ(t.baseline.y(), 304 + fm.ascent());
    }
    // The factor title is drawn last, right-aligned to the pixel end 540 and one line below the
    // labels.
    const DrawnText& title = engine.texts.back();
    EXPECT_EQ(title.baseline.x() + fm.horizontalAdvance(title.text), 540);
    EXPECT_EQ(title.baseline.y(), 304 + fm.height() + fm.ascent());
    EXPECT_EQ(title.rotation, 0);
}

TEST(ChartAxisDraw, VerticalTitleReadsUpwardEndingAtTheTop)
{
    CAxis axis = MakeAxis(CAxis::kYAxisFlags, 0, 100, 20, 10, 210);
    axis.m_strTitle = u"Voltage"_s;
    const CChartTarget target;
    RecordingDevice device;
    QPainter painter(&device);
    // Measure gives the band width; Draw puts the title at the band's outer edge, 80 - band.
    const int band = axis.Measure(painter, target);
    axis.Draw(painter, target, 80, true);
    const QFontMetrics fm(axis.DeviceFont(target), &device);
    painter.end();
    const DrawnText* title = FindText(device.engine(), u"Voltage"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rotation, -90);
    // Rotated upward the text starts at the bottom: it ends at the top end, 10.
    EXPECT_EQ(title->baseline.y(), 10 + fm.horizontalAdvance(u"Voltage"_s));
    // The rotated baseline sits a quarter line into the band plus the ascent.
    EXPECT_EQ(title->baseline.x(), 80 - band + fm.height() / 4 + fm.ascent());
}

TEST(ChartAxisDraw, TitleInTheOemCharacterSetReadsDownwardReversed)
{
    CAxis axis = MakeAxis(CAxis::kYAxisFlags, 0, 100, 20, 10, 210);
    axis.m_strTitle = u"Volt"_s;
    // Character set 255 selects the OEM set, which the test expects to draw the title reversed and
    // turned the other way.
    axis.m_font.lfCharSet = 255;
    const CChartTarget target;
    RecordingDevice device;
    QPainter painter(&device);
    const int band = axis.Measure(painter, target);
    axis.Draw(painter, target, 80, true);
    const QFontMetrics fm(axis.DeviceFont(target), &device);
    painter.end();
    const DrawnText* title = FindText(device.engine(), u"tloV"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rotation, 90);
    // It starts at the top end and keeps to the title's column left of the labels.
    EXPECT_EQ(title->baseline.y(), 10);
    // Turned by +90 the glyphs face the other side, so the descent, not the ascent, sets the
    // baseline column.
    EXPECT_EQ(title->baseline.x(), 80 - band + fm.height() / 4 + fm.descent());
}

TEST(ChartAxisDraw, LogarithmicAxesWriteTenWithRaisedExponents)
{
    const CChartTarget target;
    {
        // Three decades over 300 pixels give 100 pixels per decade.
        const CAxis axis = MakeAxis(kLogY, 1, 1000, 0, 0, 300);
        RecordingDevice device;
        QPainter painter(&device);
        axis.Draw(painter, target, 60, false);
        const QFontMetrics fm(axis.DeviceFont(target), &device);
        painter.end();
        const RecordingEngine& engine = device.engine();
        // Each decade writes its exponent before the "10" on a vertical axis.
        EXPECT_EQ(Texts(engine), (std::vector<QString>{u"0"_s, u"10"_s, u"1"_s, u"10"_s, u"2"_s, u"10"_s, u"3"_s,
                                                       u"10"_s}));
        // No axis line was asked for, so the four lines are the decade ticks and nothing between
        // them.
        ASSERT_EQ(engine.lines.size(), 4u); // one tick per decade
        for (int e = 0; e <= 3; ++e) {
            const int p = 300 - 100 * e;
            EXPECT_TRUE(HasLine(engine, QLine(56, p, 60, p)));
            const DrawnText& exponent = engine.texts[size_t(2 * e)];
            const DrawnText& ten = engine.texts[size_t(2 * e + 1)];
            // The exponent ends 8 pixels left of the axis at 60, where linear labels also end.
            EXPECT_EQ(exponent.baseline.x() + fm.horizontalAdvance(exponent.text), 52);
            EXPECT_EQ(ten.baseline.x() + fm.horizontalAdvance(u"10"_s), exponent.baseline.x());
            // The exponent is raised half a line above the "10" it belongs to.
            EXPECT_EQ(ten.baseline.y() - exponent.baseline.y(), fm.height() / 2);
        }
    }
    {
        const CAxis axis = MakeAxis(kLogX, 1, 100, 0, 0, 200);
        RecordingDevice device;
        QPainter painter(&device);
        axis.Draw(painter, target, 100, true);
        const QFontMetrics fm(axis.DeviceFont(target), &device);
        painter.end();
        const RecordingEngine& engine = device.engine();
        // The single line is the axis line, drawn because true was passed.
        EXPECT_EQ(engine.lines.size(), 1u) << "a horizontal logarithmic axis has no ticks";
        // On a horizontal axis the "10" comes before its exponent; entries 2 and 3 are the decade
        // at value 10, pixel 100.
        const DrawnText* ten = &engine.texts[2];
        const DrawnText* exponent = &engine.texts[3];
        EXPECT_EQ(exponent->text, u"1"_s);
        EXPECT_EQ(exponent->baseline, QPoint(100, 104 + fm.ascent()));
        // The exponent starts on the decade pixel, and the "10" ends there, half a line lower.
        EXPECT_EQ(ten->baseline, QPoint(100 - fm.horizontalAdvance(u"10"_s), 104 + fm.height() / 2 + fm.ascent()));
    }
}

TEST(ChartAxisDraw, CategoryAxisNumbersItsCategoriesBetweenTheDivisions)
{
    // Numbered categories: flag 0x20 without a linear or logarithmic scale.
    constexpr int32_t kCategories = (CAxis::kXAxisFlags & ~CAxis::Linear) | CAxis::Categories;
    // Three categories over 300 pixels give 100 pixels each.
    const CAxis axis = MakeAxis(kCategories, 0, 3, 1, 0, 300);
    const CChartTarget target;
    RecordingDevice device;
    QPainter painter(&device);
    axis.Draw(painter, target, 100, false);
    const QFontMetrics fm(axis.DeviceFont(target), &device);
    painter.end();
    const RecordingEngine& engine = device.engine();
    // Categories are numbered from 1, not from the range minimum 0.
    EXPECT_EQ(Texts(engine), (std::vector<QString>{u"1"_s, u"2"_s, u"3"_s}));
    // Each number is centred in its division: 50, 150 and 250.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine.texts[size_t(i)].baseline,
                  QPoint(50 + 100 * i - fm.horizontalAdvance(engine.texts[size_t(i)].text) / 2, 104 + fm.ascent()));
    // A category axis draws no ticks, and false leaves out the axis line.
    EXPECT_TRUE(engine.lines.empty());
}

TEST(ChartAxisDraw, MeasureSetsExtentsOnlyWhenDirty)
{
    const CChartTarget target;
    RecordingDevice device;
    QPainter painter(&device);
    // A default axis's font is the reference for every axis measured below, none of which changes
    // m_font.
    const QFont font = CAxis().DeviceFont(target);
    const QFontMetrics fm(font, &device);
    const int h = fm.height();

    CAxis x = MakeAxis(CAxis::kXAxisFlags, 0, 100, 20, 0, 500);
    const int xBand = x.Measure(painter, target);
    // Half the first label hangs before the axis start; the expected widths pad each label with
    // one "X".
    EXPECT_EQ(x.m_extents.left, fm.horizontalAdvance(u"X0"_s) / 2 + 1);
    EXPECT_EQ(x.m_extents.right, fm.horizontalAdvance(u"X100"_s) / 2 + 1);
    // The band below a horizontal axis is the 4-pixel tick, one text line and 2 pixels of gap.
    EXPECT_EQ(x.m_extents.bottom, 4 + h + 2);
    EXPECT_EQ(x.m_extents.top, 0);
    EXPECT_EQ(xBand, x.m_extents.bottom);
    // Measuring clears m_bDirty, which is why the next call keeps the overwritten extent.
    EXPECT_EQ(x.m_bDirty, 0);
    // A clean axis keeps what it measured.
    x.m_extents.left = 999;
    EXPECT_EQ(x.Measure(painter, target), xBand);
    EXPECT_EQ(x.m_extents.left, 999);

    CAxis y = MakeAxis(CAxis::kYAxisFlags, 0, 100000, 20000, 0, 300); // factor 1000: titled
    // Labels two ticks left of the axis, the title two pixels clear of them.
    EXPECT_EQ(y.Measure(painter, target), fm.horizontalAdvance(u"X100"_s) + 8 + h + 2);
    // For a vertical axis the left extent and the stored m_nBandWidth are both the band Measure
    // returned.
    EXPECT_EQ(y.m_extents.left, y.m_nBandWidth);
    // The end labels are centred on their ticks, so half a line plus 2 pixels sticks out past each
    // end.
    EXPECT_EQ(y.m_extents.top, h / 2 + 2);
    EXPECT_EQ(y.m_extents.bottom, h / 2 + 2);

    CAxis logY = MakeAxis(kLogY, 1, 1000, 0, 0, 300);
    // The widest label is measured as "10" and its exponent together, with no title term because
    // the factor is 1.
    EXPECT_EQ(logY.Measure(painter, target), fm.horizontalAdvance(u"X103"_s) + 8);
    // The raised exponent adds half a line, so a full line plus 2 is kept at each end.
    EXPECT_EQ(logY.m_extents.top, h + 2);
    EXPECT_EQ(logY.m_extents.bottom, h + 2);
    // The anti-aliased form keeps half a line below a logarithmic axis.
    logY.m_bDirty = 1;
    logY.Measure(painter, target, true);
    EXPECT_EQ(logY.m_extents.top, h + 2);
    EXPECT_EQ(logY.m_extents.bottom, h / 2 + 2);

    CAxis logX = MakeAxis(kLogX, 1, 1000, 0, 0, 300);
    logX.Measure(painter, target);
    EXPECT_EQ(logX.m_extents.right, fm.horizontalAdvance(u" 103"_s) / 2 + 1);
    // A horizontal logarithmic axis adds half a line below for the raised exponent.
    EXPECT_EQ(logX.m_extents.bottom, 4 + h + 2 + h / 2);
    painter.end();
}

// One grid test case: name becomes the test's name, gridAt lists the values expected to get grid
// lines in draw order, and zeroLine says whether a separate zero line follows.
struct GridCase
{
    const char* name;
    int32_t flags;
    double minimum, maximum, division;
    std::vector<double> gridAt;
    bool zeroLine;
};

class ChartAxisGrid : public testing::TestWithParam<GridCase>
{
};

TEST_P(ChartAxisGrid, DrawsGridLinesAcrossThePlotAndTheZeroLine)
{
    const GridCase& c = GetParam();
    // Pixels 20 to 420 are the axis span; DrawGrid's 5 and 305 are how far each line reaches
    // across the plot.
    const CAxis axis = MakeAxis(c.flags, c.minimum, c.maximum, c.division, 20, 420);
    WinApi::LOGPEN grid;
    grid.lopnColor = WinApi::Rgb(0, 0, 255);
    WinApi::LOGPEN zero;
    zero.lopnColor = WinApi::Rgb(255, 0, 0);
    zero.lopnWidth.x = 2;
    RecordingDevice device;
    QPainter painter(&device);
    axis.DrawGrid(painter, CChartTarget{}, grid, zero, 5, 305);
    painter.end();

    std::vector<QLine> expected;
    for (double v : c.gridAt) {
        const int p = axis.ValueToPixel(v);
        expected.push_back(axis.IsHorizontal() ? QLine(p, 5, p, 305) : QLine(5, p, 305, p));
    }
    std::vector<QLine> gridLines, zeroLines;
    for (const DrawnLine& l : device.engine().lines)
        (l.pen.color() == QColor(0, 0, 255) ? gridLines : zeroLines).push_back(l.line);
    EXPECT_EQ(gridLines, expected);
    if (c.zeroLine) {
        const int p = axis.ValueToPixel(0);
        EXPECT_EQ(zeroLines, (std::vector<QLine>{axis.IsHorizontal() ? QLine(p, 5, p, 305) : QLine(5, p, 305, p)}));
        // The zero line is drawn last, keeping its width of 2.
        EXPECT_EQ(device.engine().lines.back().pen.width(), 2);
    } else {
        EXPECT_TRUE(zeroLines.empty());
    }
}

// A line at every multiple within each decade, 1 to 900, then the top 1000: 28 values.
std::vector<double> LogGrid()
{
    std::vector<double> values;
    for (double decade : {1.0, 10.0, 100.0})
        for (int k = 1; k <= 9; ++k)
            values.push_back(k * decade);
    values.push_back(1000);
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ChartAxisGrid,
    testing::Values(GridCase{"AcrossZero", CAxis::kYAxisFlags, -5, 5, 2, {2, 4, -2, -4}, true},
                    GridCase{"NoLineAtTheMinimum", CAxis::kXAxisFlags, 0, 100, 20, {20, 40, 60, 80, 100}, true},
                    GridCase{"Positive", CAxis::kYAxisFlags, 10, 50, 10, {20, 30, 40, 50}, false},
                    GridCase{"Reversed", CAxis::kYAxisFlags | CAxis::Reversed, 10, 50, 10, {10, 20, 30, 40}, false},
                    GridCase{"Logarithmic", kLogX, 1, 1000, 0, LogGrid(), false}),
    [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST(ChartAxisDraw, HiddenAxisDrawsItsLineAlongThePlotEdgeAndPensFollowTheDevice)
{
    CAxis axis = MakeAxis(CAxis::kYAxisFlags, -10, 10, 5, 0, 200);
    axis.m_bVisible = 0;
    axis.m_color = WinApi::Rgb(0, 200, 0);
    WinApi::LOGPEN none;
    // Style 5 is the null pen, which draws no grid lines.
    none.lopnStyle = 5;
    WinApi::LOGPEN zero;
    zero.lopnColor = WinApi::Rgb(255, 0, 0);
    zero.lopnWidth.x = 1;
    CChartTarget printer;
    printer.printing = printer.monochrome = true;
    printer.dpiX = printer.dpiY = 288;
    RecordingDevice device;
    QPainter painter(&device);
    axis.DrawGrid(painter, printer, none, zero, 30, 330);
    painter.end();
    const auto& lines = device.engine().lines;
    ASSERT_EQ(lines.size(), 2u) << "axis line and zero line; a null grid pen draws nothing";
    // A hidden axis still draws its line, along the plot edge 30.
    EXPECT_EQ(lines[0].line, QLine(30, 0, 30, 200));
    EXPECT_EQ(lines[0].pen.color(), QColor(118, 118, 118)); // 0.59 x 200 on a monochrome printer
    EXPECT_EQ(lines[1].line, QLine(30, 100, 330, 100));
    // The red zero pen becomes grey on a monochrome printer: 0.3 x 255 = 76.5, recorded as 76.
    EXPECT_EQ(lines[1].pen.color(), QColor(76, 76, 76));
    // Width 1 at 96 dpi scales to 3 at 288 dpi.
    EXPECT_EQ(lines[1].pen.width(), 3) << "screen width scaled to 288 dpi";

    // The anti-aliased form: the stored width in device units, the colour
    // as it is, the style as it maps it (2 dotted, 6 solid).
    WinApi::LOGPEN dotted{2, {2, 2}, WinApi::Rgb(0, 0, 255)};
    WinApi::LOGPEN styleSix{6, {1, 1}, WinApi::Rgb(255, 0, 0)};
    RecordingDevice smooth;
    QPainter smoothPainter(&smooth);
    axis.m_bVisible = 1;
    axis.DrawGrid(smoothPainter, printer, dotted, styleSix, 30, 330, true);
    smoothPainter.end();
    const auto& drawn = smooth.engine().lines;
    ASSERT_GE(drawn.size(), 2u);
    // In this form the stored width 2 is used as is, not scaled for 288 dpi, and the colour is not
    // greyed.
    EXPECT_EQ(drawn.front().pen.widthF(), 2);
    EXPECT_EQ(drawn.front().pen.style(), Qt::DotLine);
    EXPECT_EQ(drawn.front().pen.color(), QColor(0, 0, 255));
    EXPECT_EQ(drawn.back().pen.style(), Qt::SolidLine);
    EXPECT_EQ(drawn.back().pen.color(), QColor(255, 0, 0));
}

TEST(ChartGrid, FirstVisibleYAxisAcrossThePlotThenTheXAxisDown)
{
    CChartView chart;
    // Hiding the first Y axis makes the second, visible one draw the horizontal grid.
    chart.m_yAxes[0]->m_bVisible = 0;
    CAxis* second = chart.AddYAxis(2, 1, 5);
    chart.m_yAxes[0]->SetRange(0, 10, 5);
    second->SetRange(0, 100, 50);
    chart.m_xAxis.SetRange(0, 10, 5);
    // The plot spans x 50 to 450 and y 20 to 220; the pixel ranges below match it.
    chart.m_rcPlot = {50, 20, 450, 220};
    chart.m_yAxes[0]->SetPixelRange(20, 220);
    second->SetPixelRange(20, 220);
    chart.m_xAxis.SetPixelRange(50, 450);
    // Style 0 gives solid pens, so both grid directions produce lines.
    chart.m_penGridH.lopnStyle = chart.m_penGridV.lopnStyle = 0;
    chart.m_penGridH.lopnColor = WinApi::Rgb(0, 0, 255);
    chart.m_penGridV.lopnColor = WinApi::Rgb(0, 255, 0);
    chart.m_penZeroY.lopnColor = WinApi::Rgb(255, 0, 0);
    chart.m_penZeroX.lopnColor = WinApi::Rgb(255, 0, 255);
    RecordingDevice device;
    QPainter painter(&device);
    chart.DrawGrid(painter, CChartTarget{});
    painter.end();

    std::vector<std::pair<QLine, QColor>> drawn;
    for (const DrawnLine& l : device.engine().lines)
        drawn.emplace_back(l.line, l.pen.color());
    // The hidden first axis draws nothing: the second, visible one has the
    // grid (at 50 and 100) and the zero line at 0.
    EXPECT_EQ(drawn, (std::vector<std::pair<QLine, QColor>>{
                         {QLine(50, 120, 450, 120), QColor(0, 0, 255)},
                         {QLine(50, 20, 450, 20), QColor(0, 0, 255)},
                         {QLine(50, 220, 450, 220), QColor(255, 0, 0)},
                         {QLine(250, 20, 250, 220), QColor(0, 255, 0)},
                         {QLine(450, 20, 450, 220), QColor(0, 255, 0)},
                         {QLine(50, 20, 50, 220), QColor(255, 0, 255)},
                     }));
}
