// ctest-label: chartview
#include "framework/core/touch_mode.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/chart_target.h"
#include "platform/archive/archive.h"
#include "tests/gridwright/model/layout_stubs.h"

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Records what the chart asks of its window, keeps a profile in memory and
// answers the label sheet with a callback.
class InteractionHost : public IChartHost
{
public:
    // Each host method only records what the chart asked for, so the tests can check capture,
    // cursor shape, scroll state, menus and the pointer afterwards.
    void Invalidate(const QRect& rect) override { invalidated.push_back(rect); }
    void SetCapture(bool on) override { captured = on; }
    void SetCursorShape(CursorShape shape) override { this->shape = shape; }
    void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool) override
    {
        ranges[bar] = {minimum, maximum};
    }
    void SetScrollPos(ScrollBar bar, int position, bool) override { positions[bar] = position; }
    void ShowContextMenu(int menuId, const QPoint&) override { menus.push_back(menuId); }
    void ShowMessage(uint32_t id, const QStringList&) override { messages.push_back(id); }
    // The host takes the passed data and deletes it. Returning false reports that nothing was
    // placed on the clipboard or dragged.
    bool SetClipboardData(QMimeData* data) override
    {
        delete data;
        return false;
    }
    bool StartDrag(QMimeData* data) override
    {
        delete data;
        return false;
    }
    void SetModified() override { ++modified; }
    void MovePointer(const QPoint& point) override { pointer = point; }
    // A profile key is the section and the entry joined by a backslash. "Label\\FontStyle" in the
    // font test is therefore section Label, entry FontStyle. A key that was never written reads as
    // empty.
    QByteArray GetProfileBinary(const QString& section, const QString& entry) const override
    {
        const auto it = binaries.find(section + u'\\' + entry);
        return it == binaries.end() ? QByteArray() : it->second;
    }
    QString GetProfileString(const QString& section, const QString& entry) const override
    {
        const auto it = strings.find(section + u'\\' + entry);
        return it == strings.end() ? QString() : it->second;
    }
    void WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value) override
    {
        binaries[section + u'\\' + entry] = value;
    }
    void WriteProfileString(const QString& section, const QString& entry, const QString& value) override
    {
        strings[section + u'\\' + entry] = value;
    }
    // With no callback set, the host reports that the label was not edited.
    bool EditLabel(CLabel& label) override { return editLabel ? editLabel(label) : false; }

    std::vector<QRect> invalidated;
    bool captured = false;
    CursorShape shape = Arrow;
    // Scroll ranges and positions are keyed by the ScrollBar value converted to int.
    std::map<int, std::pair<int, int>> ranges;
    std::map<int, int> positions;
    std::vector<int> menus;
    std::vector<uint32_t> messages;
    int modified = 0;
    QPoint pointer;
    std::map<QString, QByteArray> binaries;
    std::map<QString, QString> strings;
    std::function<bool(CLabel&)> editLabel;
};

using ChartTest::LabelStub;
using ChartTest::MeasureStub;

// A chart of 500 x 400 with both axes 0 to 100 by 20, laid out.
struct Fixture
{
    // Extra Y axes are added first. The host is set before the ranges, and a layout is done last,
    // so every test starts with both axes at 0 to 100 by 20 on a 500 by 400 client.
    explicit Fixture(int yAxes = 1)
    {
        for (int i = 1; i < yAxes; ++i)
            chart.AddYAxis(i + 1, 1, 4 + i);
        chart.SetHost(&host);
        chart.m_xAxis.SetRange(0, 100, 20);
        for (const auto& axis : chart.m_yAxes)
            axis->SetRange(0, 100, 20);
        Layout();
    }
    void Layout()
    {
        // PlaceCursors runs after CalcLayout, so the cursor pixels read by the tests match the
        // plot rectangle that was just computed.
        chart.m_rcClient = {0, 0, 500, 400};
        chart.CalcLayout(chart.m_rcClient, MeasureStub, LabelStub);
        chart.PlaceCursors();
    }
    // Measure turned on; the crossings of cursor 1 and cursor 2.
    std::pair<QPoint, QPoint> ShowCursors()
    {
        // Measure is turned on and the chart laid out again before the cursor pixels are read.
        chart.OnCommand(CChart::IdMeasure);
        Layout();
        return {QPoint(chart.m_nCurX1, chart.m_nCurY1), QPoint(chart.m_nCurX2, chart.m_nCurY2)};
    }
    // Maps a value pair to pixels through the X axis and the first Y axis. A higher Y value gives
    // a smaller pixel y.
    QPoint At(double x, double y) const
    {
        return {chart.m_xAxis.ValueToPixel(x), chart.m_yAxes[0]->ValueToPixel(y)};
    }
    // A band dragged with the mouse from one value pair to another.
    void ZoomBand(double x0, double y0, double x1, double y1)
    {
        // This is the press, move, move and release sequence of a mouse zoom. The layout
        // afterwards makes At and the pixel fields reflect the new ranges.
        chart.OnCommand(CChart::IdZoomIn);
        chart.OnLButtonDown(At(x0, y0));
        chart.OnMouseMove(At((x0 + x1) / 2, (y0 + y1) / 2));
        chart.OnMouseMove(At(x1, y1));
        chart.OnLButtonUp(At(x1, y1));
        Layout();
    }
    // Lists the X range first, then each Y axis range in order, so whole states can be compared.
    std::vector<std::pair<double, double>> Ranges() const
    {
        std::vector<std::pair<double, double>> r{{chart.m_xAxis.m_dMin, chart.m_xAxis.m_dMax}};
        for (const auto& axis : chart.m_yAxes)
            r.emplace_back(axis->m_dMin, axis->m_dMax);
        return r;
    }

    InteractionHost host;
    CChartView chart;
};

// Takes every second readout entry starting at index 1, the value texts. In the cursor tests these
// come in the order x1, y1, x2, y2, the X and Y differences, and then their ratio.
QStringList ReadoutValues(const CChartCurZoom& chart)
{
    QStringList values;
    for (qsizetype i = 1; i < chart.m_readouts.size(); i += 2)
        values << chart.m_readouts[i];
    return values;
}

} // namespace

// --- zoom -------------------------------------------------------------------

TEST(ChartZoom, ZoomOutAfterTwoZoomsGivesBackTheFirstRanges)
{
    // Two zooms in a row, then a single zoom out, must give back the ranges from before the first
    // zoom. Zoom out must also turn the vertical scroll range back to 0..0.
    Fixture f;
    const auto before = f.Ranges();
    f.ZoomBand(22, 33, 61, 71);
    EXPECT_TRUE(f.chart.m_bZoomed);
    EXPECT_FALSE(f.chart.m_bZoomSelect);
    EXPECT_FALSE(f.host.captured);
    EXPECT_EQ(f.host.shape, IChartHost::Arrow);
    const auto first = f.Ranges();
    EXPECT_NE(first, before);
    // The second band runs from one unit inside the first zoom's minimum to the centre of the
    // first zoomed range.
    f.ZoomBand(first[0].first + 1, first[1].first + 1, (first[0].first + first[0].second) / 2,
               (first[1].first + first[1].second) / 2);
    EXPECT_NE(f.Ranges(), first);
    ASSERT_TRUE(f.chart.GetCommandState(CChart::IdZoomOut)->enabled);

    f.chart.OnCommand(CChart::IdZoomOut);
    EXPECT_EQ(f.Ranges(), before);
    EXPECT_EQ(f.chart.m_xAxis.m_dDiv, 20);
    EXPECT_FALSE(f.chart.m_bZoomed);
    EXPECT_FALSE(f.chart.GetCommandState(CChart::IdZoomOut)->enabled);
    EXPECT_EQ(f.host.ranges[IChartHost::Vertical], std::make_pair(0, 0));
}

TEST(ChartZoom, SeveralYAxesKeepTheExactBandOneIsRoundedOutward)
{
    for (int yAxes : {1, 2}) {
        Fixture f(yAxes);
        // The band corners are read back through PixelToValue, because the band is held in whole
        // pixels, so 31 and 77 come back slightly changed.
        const QPoint a = f.At(23, 31), b = f.At(58, 77);
        const double top = f.chart.m_yAxes[0]->PixelToValue(b.y());
        const double bottom = f.chart.m_yAxes[0]->PixelToValue(a.y());
        f.chart.OnCommand(CChart::IdZoomIn);
        f.chart.OnLButtonDown(a);
        f.chart.OnMouseMove(b);
        f.chart.OnLButtonUp(b);
        // With one Y axis, the zoomed range is widened to multiples of its division. With several
        // Y axes, each one takes the band's exact values.
        for (const auto& axis : f.chart.m_yAxes) {
            if (yAxes == 1) {
                EXPECT_LT(axis->m_dMin, bottom);
                EXPECT_GT(axis->m_dMax, top);
                EXPECT_DOUBLE_EQ(std::remainder(axis->m_dMin, axis->m_dDiv), 0.0);
                EXPECT_DOUBLE_EQ(std::remainder(axis->m_dMax, axis->m_dDiv), 0.0);
            } else {
                EXPECT_DOUBLE_EQ(axis->m_dMin, bottom);
                EXPECT_DOUBLE_EQ(axis->m_dMax, top);
            }
        }
        // The X axis is always rounded outward.
        EXPECT_LT(f.chart.m_xAxis.m_dMin, 23);
        EXPECT_GT(f.chart.m_xAxis.m_dMax, 58);
    }
}

TEST(ChartZoom, BandOfNoWidthOrHeightAndEscapeChangeNothing)
{
    Fixture f;
    const auto before = f.Ranges();
    // The first band has no width and the second has no height. Neither may zoom.
    f.ZoomBand(30, 30, 30, 70);
    f.ZoomBand(30, 30, 70, 30);
    EXPECT_EQ(f.Ranges(), before);
    EXPECT_FALSE(f.chart.m_bZoomed);

    // Escape during the drag cancels the band. The release that follows then neither zooms nor
    // leaves zoom-in checked or the mouse captured.
    f.chart.OnCommand(CChart::IdZoomIn);
    EXPECT_TRUE(f.chart.GetCommandState(CChart::IdZoomIn)->checked);
    f.chart.OnLButtonDown(f.At(20, 20));
    f.chart.OnMouseMove(f.At(60, 60));
    EXPECT_TRUE(f.chart.GetBand().active);
    EXPECT_TRUE(f.chart.OnKeyDown(Qt::Key_Escape, false));
    f.chart.OnLButtonUp(f.At(60, 60));
    EXPECT_EQ(f.Ranges(), before);
    EXPECT_FALSE(f.chart.m_bZoomed);
    EXPECT_FALSE(f.chart.GetBand().active);
    EXPECT_FALSE(f.chart.GetCommandState(CChart::IdZoomIn)->checked);
    EXPECT_FALSE(f.host.captured);
}

TEST(ChartZoom, BandIsConfinedToThePlot)
{
    Fixture f;
    f.chart.OnCommand(CChart::IdZoomIn);
    f.chart.OnLButtonDown(f.At(50, 50));
    // A move far outside the plot pins the band to the plot's top-left corner. That corner is X
    // minimum and Y maximum, so those two stay at 0 and 100.
    f.chart.OnMouseMove({-100, -100});
    EXPECT_EQ(f.chart.GetBand().current, QPoint(f.chart.m_rcPlot.left, f.chart.m_rcPlot.top));
    f.chart.OnLButtonUp({-100, -100});
    EXPECT_DOUBLE_EQ(f.chart.m_xAxis.m_dMin, 0);
    EXPECT_DOUBLE_EQ(f.chart.m_yAxes[0]->m_dMax, 100);
}

TEST(ChartZoom, ScrollingCountsDivisions)
{
    Fixture f;
    // Into the upper middle: X 40 to 60, Y 70 to 90, each by 2 after rounding.
    f.ZoomBand(40.5, 70.5, 59.5, 89.5);
    // Bands half a unit inside 40 and 60, and 70 and 90, round out to those values with division
    // 2.
    const CAxis& x = f.chart.m_xAxis;
    const CAxis& y = *f.chart.m_yAxes[0];
    ASSERT_EQ(x.m_dDiv, 2);
    ASSERT_EQ(y.m_dDiv, 2);
    ASSERT_EQ(std::make_pair(x.m_dMin, x.m_dMax), std::make_pair(40.0, 60.0));
    ASSERT_EQ(std::make_pair(y.m_dMin, y.m_dMax), std::make_pair(70.0, 90.0));
    // Scroll units are divisions of 2 across the full 0 to 100. X starts at 40 / 2 = 20 with a
    // limit of (100 - 20) / 2 = 40. Y counts from the top: (100 - 90) / 2 = 5.
    EXPECT_EQ(f.chart.m_hScroll, (CChartCurZoom::ScrollState{0, 40, 20}));
    EXPECT_EQ(f.chart.m_vScroll, (CChartCurZoom::ScrollState{0, 40, 5})); // thumb near the top
    EXPECT_EQ(f.host.positions[IChartHost::Vertical], 5);

    // LineDown moves the Y range down by one division: 70..90 becomes 68..88.
    f.chart.OnVScroll(CChartCurZoom::LineDown);
    EXPECT_EQ(std::make_pair(y.m_dMin, y.m_dMax), std::make_pair(68.0, 88.0));
    f.chart.OnVScroll(CChartCurZoom::PageUp); // a page is one division too
    EXPECT_EQ(std::make_pair(y.m_dMin, y.m_dMax), std::make_pair(70.0, 90.0));
    // Top moves to the top of the full range, 80 to 100.
    f.chart.OnVScroll(CChartCurZoom::Top);
    EXPECT_EQ(std::make_pair(y.m_dMin, y.m_dMax), std::make_pair(80.0, 100.0));

    f.chart.OnHScroll(CChartCurZoom::LineDown);
    EXPECT_EQ(std::make_pair(x.m_dMin, x.m_dMax), std::make_pair(42.0, 62.0));
    // A thumb position of 1000 is clamped to 40 divisions. X then starts at 40 × 2 = 80.
    f.chart.OnHScroll(CChartCurZoom::ThumbTrack, 1000); // clamped to the range
    EXPECT_EQ(std::make_pair(x.m_dMin, x.m_dMax), std::make_pair(80.0, 100.0));
    EXPECT_EQ(f.host.positions[IChartHost::Horizontal], 40);

    // Arrow keys scroll by a line while zoomed.
    EXPECT_TRUE(f.chart.OnKeyDown(Qt::Key_Left, false));
    // Left moves X down one division from 80 to 78. Down moves Y down from 100 to 98.
    EXPECT_EQ(x.m_dMin, 78.0);
    EXPECT_TRUE(f.chart.OnKeyDown(Qt::Key_Down, false));
    EXPECT_EQ(y.m_dMax, 98.0);
}

TEST(ChartZoom, LogarithmicAxisScrollsByDecades)
{
    Fixture f;
    CAxis& x = f.chart.m_xAxis;
    // Clears Linear and sets Logarithmic, then sets a range of 1 to 1e6. The layout is done again
    // so that At uses the new mapping.
    x.m_nFlags = (x.m_nFlags & ~CAxis::Linear) | CAxis::Logarithmic;
    x.SetRange(1, 1e6, 1);
    f.Layout();
    // 15 to 500 widens to whole decades, 10 to 1000.
    f.ZoomBand(15, 50, 500, 60);
    ASSERT_DOUBLE_EQ(x.m_dMin, 10);
    ASSERT_DOUBLE_EQ(x.m_dMax, 1000);
    // A logarithmic axis scrolls by decades. 10 is one decade above 1, so the position is 1. Six
    // decades minus the two shown leaves a limit of 4.
    EXPECT_EQ(f.chart.m_hScroll.maximum, 4);
    EXPECT_EQ(f.chart.m_hScroll.position, 1);
    f.chart.OnHScroll(CChartCurZoom::LineDown);
    EXPECT_NEAR(x.m_dMin, 100, 1e-9);
    EXPECT_NEAR(x.m_dMax, 10000, 1e-7);
    f.chart.OnCommand(CChart::IdZoomOut);
    EXPECT_EQ(std::make_pair(x.m_dMin, x.m_dMax), std::make_pair(1.0, 1e6));
}

TEST(ChartZoom, KeyboardDrawsTheBand)
{
    Fixture f;
    // Space starts a band at the pointer. Each arrow moves it 10 pixels when the second argument
    // is true and 1 pixel when it is false: ten Right presses give 100, and the two Down presses
    // give 10 + 1.
    f.chart.SetPointerPos(f.At(20, 80));
    f.chart.OnCommand(CChart::IdZoomIn);
    f.chart.OnKeyDown(Qt::Key_Space, false);
    ASSERT_TRUE(f.chart.GetBand().active);
    for (int i = 0; i < 10; ++i)
        f.chart.OnKeyDown(Qt::Key_Right, true);
    f.chart.OnKeyDown(Qt::Key_Down, true);
    f.chart.OnKeyDown(Qt::Key_Down, false);
    // The host pointer follows the band's moving corner.
    EXPECT_EQ(f.chart.GetBand().current, f.At(20, 80) + QPoint(100, 11));
    EXPECT_EQ(f.host.pointer, f.chart.GetBand().current);
    // Releasing Space finishes the band and zooms.
    EXPECT_TRUE(f.chart.OnKeyUp(Qt::Key_Space));
    EXPECT_TRUE(f.chart.m_bZoomed);
    EXPECT_FALSE(f.chart.m_bZoomSelect);
}

// --- measuring cursors ------------------------------------------------------

TEST(ChartCursors, MeasurePlacesTheCursorsHalfADivisionInside)
{
    // Measure places each cursor half a division inside the range: 0 to 100 by 20 gives 10 and 90.
    Fixture f;
    ASSERT_FALSE(f.chart.GetCommandState(CChart::IdMeasure)->checked);
    f.chart.OnCommand(CChart::IdMeasure);
    EXPECT_TRUE(f.chart.GetCommandState(CChart::IdMeasure)->checked);
    EXPECT_EQ(f.chart.m_dCurX1, 10);
    EXPECT_EQ(f.chart.m_dCurX2, 90);
    EXPECT_EQ(f.chart.m_dCurY1, 10);
    EXPECT_EQ(f.chart.m_dCurY2, 90);
    // The differences are 80 and 80, so their ratio is 1.
    EXPECT_EQ(ReadoutValues(f.chart), (QStringList{u"10"_s, u"10"_s, u"90"_s, u"90"_s, u"80"_s, u"80"_s, u"1"_s}));
    f.chart.m_nReadoutWidth = 80;
    // Turning Measure off hides the cursors and sets the readout width back to 0, which gives its
    // space back to the plot.
    f.chart.OnCommand(CChart::IdMeasure);
    EXPECT_FALSE(f.chart.m_bCursors);
    EXPECT_EQ(f.chart.m_nReadoutWidth, 0);
}

TEST(ChartCursors, ReadoutTexts)
{
    struct Case
    {
        const char* name;
        double x1, y1, x2, y2;
        bool yVisible;
        QStringList values;
    };
    // The ratio is the Y difference over the X difference, left blank when the X difference is 0.
    // Values keep three significant digits: -2 / 1234.499877 gives -0.00162. A hidden Y axis
    // blanks every Y readout and the ratio.
    const Case cases[] = {
        {"no x difference", 2, 1, 2, 5, true, {u"2"_s, u"1"_s, u"2"_s, u"5"_s, u"0"_s, u"4"_s, QString()}},
        {"three significant digits", 0.000123456, 0, 1234.5, -2, true,
         {u"0.000123"_s, u"0"_s, u"1.23e+03"_s, u"-2"_s, u"1.23e+03"_s, u"-2"_s, u"-0.00162"_s}},
        {"no visible Y axis", 1, 1, 3, 5, false, {u"1"_s, QString(), u"3"_s, QString(), u"2"_s, QString(), QString()}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chart.m_yAxes[0]->m_bVisible = c.yVisible ? 1 : 0;
        f.chart.m_dCurX1 = c.x1;
        f.chart.m_dCurY1 = c.y1;
        f.chart.m_dCurX2 = c.x2;
        f.chart.m_dCurY2 = c.y2;
        f.chart.UpdateReadoutTexts();
        EXPECT_EQ(ReadoutValues(f.chart), c.values) << c.name;
    }
}

TEST(ChartCursors, ReadoutAxisFallsBackToTheFirstVisible)
{
    // Three Y axes. Axis 2 is chosen as the readout axis through its command.
    Fixture f(3);
    f.chart.OnCommand(CChart::IdReadoutAxisFirst + 2);
    EXPECT_EQ(f.chart.GetReadoutAxis(), f.chart.m_yAxes[2].get());
    EXPECT_TRUE(f.chart.GetCommandState(CChart::IdReadoutAxisFirst + 2)->checked);
    // Once axes 2 and 0 are hidden, the readout falls back to the first visible axis, 1. The entry
    // list then offers only that axis.
    f.chart.m_yAxes[2]->m_bVisible = 0;
    f.chart.m_yAxes[0]->m_bVisible = 0;
    EXPECT_EQ(f.chart.GetReadoutAxis(), f.chart.m_yAxes[1].get());
    const auto entries = f.chart.GetReadoutEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].command, CChart::IdReadoutAxisFirst + 1);
    // An index past the axes falls back to the first visible axis, and the stored index is reset
    // to 0.
    f.chart.m_nReadoutAxis = 7; // beyond the axes
    f.chart.m_yAxes[0]->m_bVisible = 1;
    EXPECT_EQ(f.chart.GetReadoutAxis(), f.chart.m_yAxes[0].get());
    EXPECT_EQ(f.chart.m_nReadoutAxis, 0);
}

TEST(ChartCursors, HitTestOrderAndToleranceByTouchFlag)
{
    struct Case
    {
        const char* name;
        bool touch;
        int dx, dy; // from the crossing of cursor 1 at (100, 100); cursor 2 crosses at (300, 300)
        int part;
    };
    // The part numbers follow the case names: 1 and 2 are the vertical lines, 3 and 4 the
    // horizontal lines, 5 and 6 the crossings, and 0 is no hit. The tolerance is 10 pixels, or 30
    // in touch mode. A distance equal to it misses: 9 hits and 10 does not. Vertical lines are
    // tested before horizontal ones, so (105, 305) gives 1.
    const Case cases[] = {
        {"crossing of cursor 1", false, 3, -3, 5},
        {"vertical line of cursor 1", false, 9, 150, 1},
        {"just outside the tolerance", false, 10, 150, 0},
        {"vertical line of cursor 2", false, 195, 150, 2},
        {"horizontal line of cursor 1", false, 100, 9, 3},
        {"horizontal line of cursor 2", false, 100, 209, 4},
        {"crossing of cursor 2", false, 200, 200, 6},
        {"vertical line before the horizontal one", false, 5, 205, 1},
        {"touch: 20 away grabs", true, 20, 150, 1},
        {"touch: 30 away does not", true, 30, 150, 0},
        {"touch: crossing", true, 25, 25, 5},
        {"outside the plot", false, 0, -95, 0},
    };
    for (const Case& c : cases) {
        // Touch mode is set only while the fixture is built and is turned off at once. The
        // tolerance checked below is still 30, so the chart fixes it at construction.
        CTouchMode::Set(c.touch);
        Fixture f;
        CTouchMode::Set(false);
        EXPECT_EQ(f.chart.m_nGrabTolerance, c.touch ? 30 : 10) << c.name;
        f.chart.m_bCursors = 1;
        f.chart.m_nCurX1 = f.chart.m_nCurY1 = 100;
        f.chart.m_nCurX2 = f.chart.m_nCurY2 = 300;
        EXPECT_EQ(f.chart.HitCursor(100 + c.dx, 100 + c.dy), c.part) << c.name;
    }
}

TEST(ChartCursors, DraggingPartsAndPointerShapes)
{
    Fixture f;
    // The mouse over cursor 2's vertical line, halfway between the crossings, must show the
    // vertical-line pointer. Over crossing 1 it must show the crossing pointer.
    const auto [c1, c2] = f.ShowCursors();

    f.chart.OnMouseMove(QPoint(c2.x(), (c1.y() + c2.y()) / 2));
    EXPECT_EQ(f.host.shape, IChartHost::CursorVertical);
    f.chart.OnMouseMove(c1);
    EXPECT_EQ(f.host.shape, IChartHost::CursorCrossing);

    // Cursor 2's vertical line dragged: only x2 follows.
    f.chart.OnLButtonDown(QPoint(c2.x(), (c1.y() + c2.y()) / 2));
    // A press on a cursor line starts a cursor drag and captures the mouse.
    EXPECT_TRUE(f.chart.m_bCursorDrag);
    EXPECT_TRUE(f.host.captured);
    const QPoint to = f.At(70, 50);
    f.chart.OnMouseMove(to);
    // Only x2 follows the mouse. Its pixel is the mouse x, and its value is that pixel mapped
    // back, while y2 and x1 stay at 90 and 10.
    EXPECT_EQ(f.chart.m_nCurX2, to.x());
    EXPECT_DOUBLE_EQ(f.chart.m_dCurX2, f.chart.m_xAxis.PixelToValue(to.x()));
    EXPECT_EQ(f.chart.m_dCurY2, 90);
    EXPECT_EQ(f.chart.m_dCurX1, 10);
    f.chart.OnMouseMove({10000, to.y()}); // confined to the plot
    // The right plot edge is exclusive, so the cursor stops one pixel inside it.
    EXPECT_EQ(f.chart.m_nCurX2, f.chart.m_rcPlot.right - 1);
    f.chart.OnLButtonUp(to);
    EXPECT_FALSE(f.chart.m_bCursorDrag);
    EXPECT_FALSE(f.host.captured);
    EXPECT_EQ(f.host.shape, IChartHost::Arrow);
}

TEST(ChartCursors, KeyboardMovesByOneOrTenAndSpaceJumpsBetweenCrossings)
{
    Fixture f;
    const auto [c1, c2] = f.ShowCursors();

    // Space moves the pointer to cursor 1's crossing and starts dragging part 5.
    EXPECT_TRUE(f.chart.OnKeyDown(Qt::Key_Space, false));
    EXPECT_EQ(f.host.pointer, c1);
    EXPECT_EQ(f.chart.m_nDragPart, 5);
    // Right by 1, Right by 10 and Up by 10 move the crossing by (11, -10). The values follow
    // through PixelToValue.
    f.chart.OnKeyDown(Qt::Key_Right, false);
    f.chart.OnKeyDown(Qt::Key_Right, true);
    f.chart.OnKeyDown(Qt::Key_Up, true);
    EXPECT_EQ(QPoint(f.chart.m_nCurX1, f.chart.m_nCurY1), c1 + QPoint(11, -10));
    EXPECT_DOUBLE_EQ(f.chart.m_dCurY1, f.chart.m_yAxes[0]->PixelToValue(c1.y() - 10));
    EXPECT_TRUE(f.chart.OnKeyUp(Qt::Key_Space));
    EXPECT_FALSE(f.chart.m_bCursorDrag);

    // The last part hit was cursor 1's crossing: space goes to cursor 2's.
    f.chart.OnKeyDown(Qt::Key_Space, false);
    // Space alternates between the crossings. After part 5 it jumps to cursor 2's crossing as part
    // 6, and the next press goes back to cursor 1.
    EXPECT_EQ(f.host.pointer, c2);
    EXPECT_EQ(f.chart.m_nDragPart, 6);
    f.chart.OnKeyUp(Qt::Key_Space);
    f.chart.OnKeyDown(Qt::Key_Space, false);
    EXPECT_EQ(f.host.pointer, QPoint(f.chart.m_nCurX1, f.chart.m_nCurY1));
}

TEST(ChartCursors, ReadoutPanelStandsLeftOfTheAxesAndShowsTheValues)
{
    Fixture f;
    // 0x0000FF appears as red in the image, so the readout's value texts can be found by counting
    // red pixels.
    f.chart.m_yAxes[0]->m_color = 0x0000FF; // values in the readout axis' colour
    const auto paint = [&f] {
        QImage image(600, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        // The layout is marked dirty before each paint, so OnDraw lays the chart out again and
        // takes in the readout panel when it is shown or hidden.
        f.chart.m_bLayoutDirty = 1;
        f.chart.OnDraw(painter, CChartTarget{}, image.rect());
        return image;
    };
    // Counts strongly red pixels in the columns left of right.
    const auto redPixels = [](const QImage& image, int right) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < right; ++x)
                n += QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 80;
        return n;
    };
    paint();
    const int plotLeft = f.chart.m_rcPlot.left;
    EXPECT_EQ(f.chart.m_nReadoutWidth, 0);

    f.chart.OnCommand(CChart::IdMeasure);
    const QImage shown = paint();
    const int width = f.chart.m_nReadoutWidth;
    EXPECT_GT(width, 20);
    EXPECT_EQ(f.chart.m_rcPlot.left, plotLeft + width);
    // The panel is the readout width plus a margin, here 8 pixels, at the left. Red value texts
    // must appear there.
    EXPECT_GT(redPixels(shown, 8 + width), 20);
    // The cursors were placed by the paint's layout.
    EXPECT_EQ(f.chart.m_nCurX1, f.chart.m_xAxis.ValueToPixel(10));

    // Measure off: the plot moves back and no red remains left of the Y axis band.
    f.chart.OnCommand(CChart::IdMeasure);
    const QImage hidden = paint();
    EXPECT_EQ(f.chart.m_rcPlot.left, plotLeft);
    // Nothing red left of the Y axis' band once the panel is gone.
    EXPECT_EQ(redPixels(hidden, plotLeft - f.chart.m_yAxes[0]->m_nBandWidth), 0);
}

// --- labels -----------------------------------------------------------------

TEST(ChartLabels, AddedLabelIsClampedIntoTheClientArea)
{
    struct Case
    {
        const char* name;
        QPoint at;
        int left, bottom;
    };
    // The label's bottom-left corner is kept inside the 500 by 400 client. Left is held between 10
    // and 490, and bottom between 10 and 400. An inside point is taken as it is.
    const Case cases[] = {
        {"inside", {120, 200}, 120, 200},
        {"right of the window", {700, 200}, 490, 200},
        {"left of the window", {-40, 200}, 10, 200},
        {"below the window", {120, 900}, 120, 400},
        {"above the window", {120, -3}, 120, 10},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chart.SetPointerPos(c.at);
        f.chart.OnCommand(CChart::IdAddLabel);
        ASSERT_EQ(f.chart.m_labels.size(), 1u) << c.name;
        const CLabel& label = *f.chart.m_labels[0];
        EXPECT_EQ(label.m_rect.left, c.left) << c.name;
        EXPECT_EQ(label.m_rect.bottom, c.bottom) << c.name;
        EXPECT_GT(label.m_rect.right, label.m_rect.left) << c.name;
        EXPECT_LT(label.m_rect.top, label.m_rect.bottom) << c.name;
        EXPECT_FALSE(label.m_strText.isEmpty()) << c.name;
        const WinApi::RECT& plot = f.chart.m_rcPlot;
        // The label also keeps its corner as fractions of the plot, measured from the plot's left
        // and top edges.
        EXPECT_DOUBLE_EQ(label.m_dRelX, double(c.left - plot.left) / (plot.right - plot.left)) << c.name;
        EXPECT_DOUBLE_EQ(label.m_dRelY, double(c.bottom - plot.top) / (plot.bottom - plot.top)) << c.name;
        EXPECT_EQ(f.host.modified, 1) << c.name;
    }
}

TEST(ChartLabels, DragMovesByTheOffsetAndMarksModified)
{
    Fixture f;
    CLabel* label = f.chart.CreateLabel(200, 200, u"moved"_s, false);
    const WinApi::RECT start = label->m_rect;
    // The grab point lies just inside the label's bottom-left corner.
    const QPoint grab(start.left + 2, start.bottom - 2);

    // A press and release without moving changes nothing.
    f.chart.OnLButtonDown(grab);
    // A press on the label starts a label drag even without a move, but a release at the same
    // point changes nothing and does not mark the chart modified.
    EXPECT_TRUE(f.chart.IsDraggingLabel());
    f.chart.OnLButtonUp(grab);
    EXPECT_EQ(f.host.modified, 0);

    f.chart.OnLButtonDown(grab);
    EXPECT_TRUE(f.host.captured);
    f.chart.OnMouseMove(grab + QPoint(30, 5));
    f.chart.OnMouseMove(grab + QPoint(50, -20));
    EXPECT_EQ(f.chart.GetFocusRect().topLeft(), QPoint(start.left + 50, start.top - 20));
    EXPECT_EQ(label->m_rect, start); // only the focus rectangle moves while dragging
    // Only on release does the label take the whole offset, (50, -20). Its rectangle and relative
    // position are updated once and the chart is marked modified once.
    f.chart.OnLButtonUp(grab + QPoint(50, -20));
    EXPECT_EQ(label->m_rect, (WinApi::RECT{start.left + 50, start.top - 20, start.right + 50, start.bottom - 20}));
    EXPECT_EQ(f.host.modified, 1);
    EXPECT_FALSE(f.host.captured);
    EXPECT_FALSE(f.chart.IsDraggingLabel());
    const WinApi::RECT& plot = f.chart.m_rcPlot;
    EXPECT_DOUBLE_EQ(label->m_dRelX, double(start.left + 50 - plot.left) / (plot.right - plot.left));

    // Dragged out of the window, it stays in the client area.
    f.chart.OnLButtonDown(QPoint(label->m_rect.left + 1, label->m_rect.bottom - 1));
    // The pointer is clamped to x 0. The grab was one pixel inside the label, so the focus
    // rectangle's left becomes 0 - 1 = -1.
    f.chart.OnMouseMove({-500, 100});
    EXPECT_EQ(f.chart.GetPointerPos(), QPoint(0, 100));
    EXPECT_EQ(f.chart.GetFocusRect().left(), -1);
    f.chart.OnLButtonUp({-500, 100});
}

TEST(ChartLabels, EditedFontBecomesTheNextLabelsFont)
{
    Fixture f;
    // The first label gets the Arial face. FindLabel at its corner selects it for the properties
    // command.
    f.chart.SetPointerPos({100, 100});
    f.chart.OnCommand(CChart::IdAddLabel);
    CLabel* first = f.chart.m_labels[0].get();
    ASSERT_EQ(WinApi::faceName(first->m_font), u"Arial"_s);
    f.chart.FindLabel(first->m_rect.left, first->m_rect.bottom - 1);
    f.host.editLabel = [](CLabel& label) {
        WinApi::setFaceName(label.m_font, u"Courier New");
        label.m_font.lfHeight = -14;
        label.m_strText = u"edited"_s;
        return true;
    };
    f.host.modified = 0;
    // The edit callback changes the text and the font. The chart then stores the font in the
    // profile as a 60-byte style value and a face name.
    f.chart.OnCommand(CChart::IdLabelProperties);
    EXPECT_EQ(first->m_strText, u"edited"_s);
    EXPECT_EQ(f.host.modified, 1);
    EXPECT_EQ(f.host.binaries[u"Label\\FontStyle"_s].size(), 60);
    EXPECT_EQ(f.host.strings[u"Label\\FontName"_s], u"Courier New"_s);

    // A new chart on the same profile, as after a restart.
    CChartView next;
    next.SetHost(&f.host);
    next.m_rcClient = {0, 0, 500, 400};
    CLabel* second = next.CreateLabel(50, 50, QString(), false);
    EXPECT_EQ(WinApi::faceName(second->m_font), u"Courier New"_s);
    EXPECT_EQ(second->m_font.lfHeight, -14);

    // A style value of another length and an empty name are not taken.
    f.host.binaries[u"Label\\FontStyle"_s].chop(1);
    // A style value one byte short, with an empty face name, is ignored. The next label falls back
    // to Arial at height -10.
    f.host.strings[u"Label\\FontName"_s].clear();
    CLabel* third = next.CreateLabel(50, 50, QString(), false);
    EXPECT_EQ(WinApi::faceName(third->m_font), u"Arial"_s);
    EXPECT_EQ(third->m_font.lfHeight, -10);
}

TEST(ChartLabels, SelectionEndsWithItsLabel)
{
    struct Case
    {
        const char* name;
        std::function<void(Fixture&)> removeLabel;
    };
    // Each case removes the selected label in another way: a load, a reset, a text emptied in the
    // editor, or the delete command.
    const Case cases[] = {
        {"load",
         [](Fixture& f) {
             CChartView other;
             other.CreateLabel(10, 10, u"other"_s, false);
             QByteArray bytes;
             {
                 // The braces end the writing archive before a reading archive is opened on the
                 // same bytes.
                 CArchive out(&bytes);
                 other.Serialize(out);
             }
             CArchive in(bytes);
             f.chart.Serialize(in);
         }},
        {"reset", [](Fixture& f) { f.chart.Reset(); }},
        {"emptied text",
         [](Fixture& f) {
             // An edit that empties the text removes the label.
             f.host.editLabel = [](CLabel& label) {
                 label.m_strText.clear();
                 return true;
             };
             f.chart.OnCommand(CChart::IdLabelProperties);
             EXPECT_TRUE(f.chart.m_labels.empty());
         }},
        {"delete", [](Fixture& f) { f.chart.OnCommand(CChart::IdDeleteLabel); }},
    };
    for (const Case& c : cases) {
        Fixture f;
        CLabel* label = f.chart.CreateLabel(200, 200, u"selected"_s, false);
        ASSERT_EQ(f.chart.FindLabel(label->m_rect.left, label->m_rect.bottom - 1), label);
        EXPECT_TRUE(f.chart.GetCommandState(CChart::IdDeleteLabel)->enabled) << c.name;
        EXPECT_TRUE(f.chart.GetCommandState(CChart::IdLabelProperties)->enabled) << c.name;
        c.removeLabel(f);

        // After the label is gone, nothing is selected and both label commands are disabled.
        // Issuing them anyway neither changes the labels nor marks the chart modified.
        EXPECT_EQ(f.chart.GetSelectedLabel(), nullptr) << c.name;
        EXPECT_FALSE(f.chart.GetCommandState(CChart::IdDeleteLabel)->enabled) << c.name;
        EXPECT_FALSE(f.chart.GetCommandState(CChart::IdLabelProperties)->enabled) << c.name;
        const size_t count = f.chart.m_labels.size();
        f.host.modified = 0;
        f.chart.OnCommand(CChart::IdDeleteLabel);
        f.chart.OnCommand(CChart::IdLabelProperties);
        EXPECT_EQ(f.chart.m_labels.size(), count) << c.name;
        EXPECT_EQ(f.host.modified, 0) << c.name;
    }
}

TEST(ChartLabels, DroppedTextMakesOneFilledLabel)
{
    Fixture f;
    // A text of 2^20 characters is kept whole in the single label.
    const QString text(1 << 20, u'w');
    // The drop point becomes the label's bottom-left corner, and a dropped label is filled.
    f.chart.OnDropText({150, 250}, text);
    ASSERT_EQ(f.chart.m_labels.size(), 1u);
    const CLabel& label = *f.chart.m_labels[0];
    EXPECT_EQ(label.m_strText, text);
    EXPECT_EQ(label.m_bFill, 1);
    EXPECT_EQ(label.m_rect.left, 150);
    EXPECT_EQ(label.m_rect.bottom, 250);
    EXPECT_EQ(f.host.modified, 1);
}

TEST(ChartLabels, ContextMenuByArea)
{
    Fixture f;
    CLabel* label = f.chart.CreateLabel(200, 200, u"menu"_s, false);
    // The menu depends on the area clicked: a label gives the label menu, the Y axis band left of
    // the plot gives none, and the plot gives the plot menu.
    f.chart.OnContextMenu({label->m_rect.left + 1, label->m_rect.bottom - 1});
    f.chart.OnContextMenu({f.chart.m_rcPlot.left - 5, 100}); // the Y axis has no menu
    f.chart.OnContextMenu(f.At(80, 20));
    EXPECT_EQ(f.host.menus, (std::vector<int>{CChartView::kLabelMenu, CChartView::kPlotMenu}));
    // Add Label from the plot's menu lands where the menu was opened.
    f.chart.OnCommand(CChart::IdAddLabel);
    // Add Label then places the new label's left edge at the point where the plot menu was opened.
    EXPECT_EQ(f.chart.m_labels.back()->m_rect.left, f.At(80, 20).x());
}
