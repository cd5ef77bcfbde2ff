// ctest-label: chartengine
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/model_data.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model/model_kinds.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"

#include <QtEndian>

#include "tests/gridwright/model/chart_test_support.h"
#include "tests/gridwright/svg/svg_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Little-endian bytes written by hand, in the archive's encodings.
struct Bytes
{
    // The bytes written so far. Every writer appends and returns *this, so calls chain.
    QByteArray b;
    Bytes& i32(int32_t v)
    {
        char d[4];
        qToLittleEndian(v, d);
        b.append(d, 4);
        return *this;
    }
    Bytes& u16(uint16_t v)
    {
        char d[2];
        qToLittleEndian(v, d);
        b.append(d, 2);
        return *this;
    }
    Bytes& u8(uint8_t v)
    {
        b.append(char(v));
        return *this;
    }
    Bytes& f64(double v)
    {
        char d[8];
        qToLittleEndian(v, d);
        b.append(d, 8);
        return *this;
    }
    // Three marker bytes, a one-byte unit count and each UTF-16 unit as a u16. The count byte
    // limits texts to 255 units.
    Bytes& str(const QString& text)
    {
        b.append("\xFF\xFE\xFF", 3);
        b.append(char(text.size()));
        for (QChar c : text)
            u16(c.unicode());
        return *this;
    }
    // The tag of a class not seen before in the archive.
    Bytes& newClass(const char* name, uint16_t schema = 0)
    {
        // The 0xFFFF tag, the schema, the name's length and the name without a terminator. Later
        // references to a class already seen are written by the tests as 0x8000 plus its map
        // index, as 0x8001 for the first.
        u16(0xFFFF).u16(schema).u16(uint16_t(qstrlen(name)));
        b.append(name);
        return *this;
    }
    Bytes& pen(uint32_t style, int32_t width, uint32_t colour)
    {
        // Style, then the width twice (x and y), then the colour.
        return i32(int32_t(style)).i32(width).i32(width).i32(int32_t(colour));
    }
    // The font record: five int32, eight bytes, the face name.
    Bytes& font(int32_t height, int32_t weight, std::array<uint8_t, 8> flags, const QString& face)
    {
        // Height is the first of the five ints and weight the fifth; the three between are zero.
        i32(height).i32(0).i32(0).i32(0).i32(weight);
        for (uint8_t f : flags)
            u8(f);
        return str(face);
    }
    Bytes& add(const Bytes& other)
    {
        b.append(other.b);
        return *this;
    }
};

// A CAxis record of version 4 (or any other number read in its layout).
Bytes AxisRecord(int32_t version, int32_t nameId, int32_t index, int32_t flags, double min = 0, double max = 100,
                 double div = 20, double factor = 1, int32_t fontHeight = -8)
{
    Bytes r;
    r.i32(version).i32(0);
    // Three values come first, then minimum, maximum, division and factor, then those four again
    // in the same order.
    for (double v : {0.0, 100.0, 1.0, min, max, div, factor, min, max, div, factor})
        r.f64(v);
    // The name id comes before the index and the flags; the last int is the colour, 0 here.
    r.i32(1).i32(1).i32(4).i32(nameId).i32(index).i32(flags).i32(0x100).i32(0);
    // Height -8 and the face Arial, the same as a new chart's default Y axis.
    r.font(fontHeight, 0, {0, 0, 0, 1, 4, 2, 0, 0}, u"Arial"_s);
    // The axis name and then a second string, both empty. The version-4 test shows the name goes
    // first.
    r.str(QString()).str(QString());
    return r;
}

// Block 1 up to and including the X axis, with the Y axes already encoded.
Bytes ChartBlockHead(int32_t version, uint16_t yAxisCount, const Bytes& yAxes, const Bytes& xAxis)
{
    Bytes r;
    // Y axes carry their class tags inside yAxes, while the X axis follows as a bare record with
    // no tag.
    r.i32(version).i32(10).i32(20).i32(300).i32(200).u16(yAxisCount).add(yAxes).add(xAxis);
    return r;
}

// Block 1 after the X axis: ignored ints, background, pens, margins.
Bytes ChartBlockMiddle()
{
    Bytes r;
    r.i32(0).i32(96).i32(96).i32(0xFFFFFF);
    r.pen(8, 0, 0).pen(8, 0, 0).pen(0, 0, 0).pen(0, 0, 0);
    r.f64(2).f64(2).f64(3).f64(3);
    return r;
}

// Produced by serializing a default CExport, so it always matches the layout CExport itself
// writes.
Bytes ExportBlock()
{
    QByteArray out;
    CArchive ar(&out);
    CExport e;
    e.Serialize(ar);
    return Bytes{out};
}

// Version 2, with zoom, cursors and readout width off and four zero cursor coordinates. The zoomed
// form tested below adds six scroll ints, which this block lacks.
Bytes ZoomBlock()
{
    Bytes r;
    r.i32(2).i32(0).i32(0).i32(0).f64(0).f64(0).f64(0).f64(0);
    return r;
}

// Version 1, then the u16 count of curve entries that follow.
Bytes ViewBlock(uint16_t count = 0, const Bytes& entries = {})
{
    Bytes r;
    r.i32(1).u16(count).add(entries);
    return r;
}

// A whole chart section with one Y axis and the given label array.
Bytes ChartSection(const Bytes& yAxes, uint16_t yAxisCount, uint16_t labelCount = 0, const Bytes& labels = {},
                   uint16_t entryCount = 0, const Bytes& entries = {})
{
    Bytes r = ChartBlockHead(3, yAxisCount, yAxes, AxisRecord(4, 1214, 0, 0x90F));
    // The order after the head: middle part, label count, labels, export, zoom, view.
    r.add(ChartBlockMiddle()).u16(labelCount).add(labels).add(ExportBlock()).add(ZoomBlock());
    r.add(ViewBlock(entryCount, entries));
    return r;
}

QByteArray Store(CChartView& chart)
{
    QByteArray out;
    CArchive ar(&out);
    chart.Serialize(ar);
    return out;
}

// The same Serialize reads here: the archive built on a byte array reads, while the one built on a
// pointer writes.
void Load(CChartView& chart, const QByteArray& bytes)
{
    CArchive ar(bytes);
    chart.Serialize(ar);
}

// Returns the cause of a CArchiveException, or none if the load succeeds. Other exceptions pass
// through to the test.
CArchiveException::Cause LoadCause(const QByteArray& bytes)
{
    CChartView chart;
    try {
        Load(chart, bytes);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// What the chart asked of its window.
class RecordingHost : public IChartHost
{
public:
    // Every host call is logged as text with its arguments, so a test can compare the exact
    // sequence.
    void Invalidate(const QRect&) override { calls << u"Invalidate"_s; }
    void SetCapture(bool capture) override { calls << u"SetCapture %1"_s.arg(capture); }
    void SetCursorShape(CursorShape shape) override { calls << u"SetCursorShape %1"_s.arg(int(shape)); }
    void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) override
    {
        calls << u"SetScrollRange %1 %2 %3 %4"_s.arg(int(bar)).arg(minimum).arg(maximum).arg(redraw);
    }
    void SetScrollPos(ScrollBar bar, int position, bool redraw) override
    {
        calls << u"SetScrollPos %1 %2 %3"_s.arg(int(bar)).arg(position).arg(redraw);
    }
    void ShowContextMenu(int menuId, const QPoint&) override { calls << u"ShowContextMenu %1"_s.arg(menuId); }
    void ShowMessage(uint32_t stringId, const QStringList&) override { calls << u"ShowMessage %1"_s.arg(stringId); }
    // The clipboard accepts data, and starting a drag fails.
    bool SetClipboardData(QMimeData*) override { return true; }
    bool StartDrag(QMimeData*) override { return false; }
    QStringList calls;
};

} // namespace

using ChartTest::MakeFixture;

TEST(ChartState, NewChartHasItsDefaults)
{
    CChartView chart;
    ASSERT_EQ(chart.m_yAxes.size(), 1u);
    const CAxis& y = *chart.m_yAxes[0];
    // The current Y axis points at the only one there is.
    EXPECT_EQ(chart.m_pCurYAxis, &y);
    EXPECT_EQ(y.m_nIndex, 1);
    EXPECT_EQ(y.m_nNameId, 4);
    EXPECT_EQ(y.m_nFlags, 0x1008);
    EXPECT_EQ(chart.m_xAxis.m_nNameId, 1214);
    EXPECT_EQ(chart.m_xAxis.m_nFlags, 0x90F);
    EXPECT_EQ(WinApi::faceName(y.m_font), u"Arial"_s);
    EXPECT_EQ(y.m_font.lfHeight, -8);
    EXPECT_EQ(chart.m_bCurvesFirst, 1);
    // Context menu ids by area: 9 for the plot and 8 for labels; the X axis has none.
    EXPECT_EQ(chart.m_menuIds[CChartBase::PlotArea], 9);
    EXPECT_EQ(chart.m_menuIds[CChartBase::LabelArea], 8);
    EXPECT_EQ(chart.m_menuIds[CChartBase::XAxisArea], 0);
    EXPECT_EQ(chart.m_penGridV.lopnStyle, 8u);
    EXPECT_EQ(chart.m_penZeroX.lopnStyle, 0u);
    EXPECT_EQ(chart.m_dMarginTop, 3.0);
    EXPECT_EQ(chart.m_export.GetFormatCount(), 2);
    ASSERT_EQ(chart.m_readouts.size(), 14);
    // Readout 12 is the slope text, Δy/Δx.
    EXPECT_EQ(chart.m_readouts[12], u"\u0394y/\u0394x"_s);
}

TEST(ChartState, ResetLeavesYAxisOneAndNoCurvesOrLabels)
{
    CChartView chart;
    MakeFixture(chart);
    ASSERT_FALSE(chart.m_labels.empty());
    // Cleared first, so the last check shows that Reset sets it again.
    chart.m_bLayoutDirty = 0;
    chart.Reset();
    EXPECT_TRUE(chart.m_labels.empty());
    ASSERT_EQ(chart.m_yAxes.size(), 1u);
    EXPECT_EQ(chart.m_yAxes[0]->m_nIndex, 1);
    EXPECT_EQ(chart.m_yAxes[0]->m_nNameId, 4);
    EXPECT_EQ(chart.m_pCurYAxis, chart.m_yAxes[0].get());
    EXPECT_TRUE(chart.m_models.empty());
    EXPECT_EQ(chart.m_bLayoutDirty, 1);
}

TEST(ChartRecords, AxisRecordOfVersion4)
{
    CChartView chart;
    // Shows up in the record as name id 5 and index 2, in that order.
    CAxis& axis = *chart.AddYAxis(2, 1, 5);
    axis.m_strName = u"Volt"_s;
    axis.m_color = 0x0000FF;
    QByteArray out;
    CArchive ar(&out);
    axis.Serialize(ar);

    Bytes expected;
    expected.i32(4).i32(0);
    for (double v : {0.0, 100.0, 1.0, 0.0, 100.0, 20.0, 1.0, 0.0, 100.0, 20.0, 1.0})
        expected.f64(v);
    // The colour 0x0000FF lands in the last int, where AxisRecord writes 0.
    expected.i32(1).i32(1).i32(4).i32(5).i32(2).i32(0x1008).i32(0x100).i32(0x0000FF);
    expected.font(-8, 0, {0, 0, 0, 1, 4, 2, 0, 0}, u"Arial"_s);
    expected.str(u"Volt"_s).str(QString());
    // Compared as spaced hex, so a failure shows which bytes differ.
    EXPECT_EQ(out.toHex(' '), expected.b.toHex(' '));
}

TEST(ChartRecords, ZoomBlockOfAZoomedChart)
{
    CChartView chart;
    chart.m_bZoomed = 1;
    chart.m_bCursors = 1;
    chart.m_nReadoutWidth = 40;
    chart.m_dCurX1 = 1.5;
    chart.m_dCurY1 = -2;
    chart.m_dCurX2 = 3;
    chart.m_dCurY2 = 4;
    chart.m_hScroll = {0, 500, 100};
    chart.m_vScroll = {0, 0, 0};
    const QByteArray all = Store(chart);

    Bytes expected;
    // Version 2, zoomed, cursors on, readout width 40, then the four cursor coordinates.
    expected.i32(2).i32(1).i32(1).i32(40).f64(1.5).f64(-2).f64(3).f64(4);
    // hScroll {0, 500, 100}, then vScroll {0, 0, 0}, written as six ints.
    expected.i32(0).i32(500).i32(100).i32(0).i32(0).i32(0);
    expected.i32(1).u16(0); // the view block: version, no curves
    EXPECT_TRUE(all.endsWith(expected.b)) << all.right(expected.b.size()).toHex(' ').constData();
}

TEST(ChartRecords, FixtureChartComesBackAfterTheTable)
{
    // The chart follows the table on one archive: its class and object
    // indexes continue from the table's.
    CGridModel table(150, 3);
    // 150 rows with x = r in column 0 and y = 2r in column 1. The loaded curves read their points
    // from these cells.
    for (int r = 0; r < 150; ++r) {
        auto* x = new CGridCellDbl;
        x->SetValue(r);
        table.SetCell(r, 0, x);
        auto* y = new CGridCellDbl;
        y->SetValue(r * 2.0);
        table.SetCell(r, 1, y);
    }
    CChartView chart;
    MakeFixture(chart);
    QByteArray out;
    // The chart's start offset, so the final comparison skips the table's bytes.
    qint64 chartAt = 0;
    {
        CArchive ar(&out);
        table.Serialize(ar);
        chartAt = ar.GetPosition();
        chart.Serialize(ar);
    }

    // Starts at 1 x 1; loading the table first gives the chart the archive's numbers to fill its
    // curves from.
    CGridModel loadedTable(1, 1);
    CChartView loaded;
    RecordingHost host;
    // Host and table are set before loading, so loading can set the scroll bars and fill the
    // curves.
    loaded.SetHost(&host);
    loaded.SetTable(&loadedTable);
    {
        CArchive ar(out);
        loadedTable.Serialize(ar);
        loaded.Serialize(ar);
        // The chart reads exactly as many bytes as the two Serialize calls wrote.
        EXPECT_EQ(ar.BytesLeft().value_or(-1), 0);
    }

    ASSERT_EQ(loaded.m_yAxes.size(), 3u);
    EXPECT_EQ(loaded.m_pCurYAxis, loaded.m_yAxes[0].get());
    EXPECT_EQ(loaded.m_yAxes[1]->m_strTitle, u"U / #V"_s);
    EXPECT_EQ(loaded.m_yAxes[2]->m_bVisible, 0);
    EXPECT_EQ(loaded.m_yAxes[2]->m_nMinorTicks, 5);
    EXPECT_TRUE(loaded.m_xAxis.IsLogarithmic());
    EXPECT_EQ(loaded.m_xAxis.m_dMax, 1000);
    EXPECT_EQ(loaded.m_penGridH, chart.m_penGridH);
    EXPECT_EQ(loaded.m_dMarginTop, 1.5);
    ASSERT_EQ(loaded.m_labels.size(), 2u);
    EXPECT_EQ(loaded.m_labels[1]->m_strText, u"zweite Beschriftung"_s);
    EXPECT_EQ(loaded.m_labels[0]->m_dRelX, 0.25);
    EXPECT_EQ(loaded.m_labels[0]->m_rect, (WinApi::RECT{1, 2, 3, 4}));
    EXPECT_EQ(loaded.m_bCursors, 1);
    EXPECT_EQ(loaded.m_dCurY2, -7.5);
    EXPECT_EQ(loaded.m_nReadoutWidth, 0);
    EXPECT_EQ(loaded.m_bZoomed, 1);
    EXPECT_EQ(loaded.m_hScroll, chart.m_hScroll);
    EXPECT_EQ(loaded.m_export.m_nSelectedFormat, 1);
    // Loading a zoomed chart sets bar 0 and then bar 1, each with a range and then a position;
    // only the position calls redraw.
    EXPECT_EQ(host.calls, (QStringList{u"SetScrollRange 0 0 900 0"_s, u"SetScrollPos 0 120 1"_s,
                                       u"SetScrollRange 1 1 2 0"_s, u"SetScrollPos 1 3 1"_s}));
    ASSERT_EQ(loaded.m_models.size(), 6u);
    // Entry k holds a model of kind k, named "Model k", on axis k % 3. Only kind 5 is a row curve.
    for (int kind = 0; kind < 6; ++kind) {
        const CModelInfo& entry = *loaded.m_models[size_t(kind)];
        ASSERT_TRUE(entry.m_pModel);
        EXPECT_EQ(CModelFactory::Get().KindOf(*entry.m_pModel), kind);
        EXPECT_EQ(entry.m_pModel->m_strName, u"Model %1"_s.arg(kind));
        EXPECT_EQ(entry.m_nAxis, kind % 3);
        EXPECT_EQ(entry.m_bIsCol, kind != 5);
    }
    EXPECT_EQ(static_cast<CModelSteps&>(*loaded.m_models[2]->m_pModel).m_nMode, CModelSteps::Centered);
    EXPECT_EQ(static_cast<CModelBars&>(*loaded.m_models[4]->m_pModel).m_style.m_nMode, 2);
    // Curves take their numbers from the loaded table, at most 100 of them.
    EXPECT_EQ(loaded.m_models[1]->m_nPoints, 100);
    // The hundredth point is row 99, whose y is 2 × 99 = 198.
    EXPECT_EQ(loaded.m_models[1]->m_pModel->m_pY[99], 198.0);

    // Written again after the table, the chart gives the same bytes (the
    // readout width aside).
    loaded.m_nReadoutWidth = 55;
    QByteArray again;
    qint64 againAt = 0;
    {
        CArchive ar(&again);
        loadedTable.Serialize(ar);
        againAt = ar.GetPosition();
        loaded.Serialize(ar);
    }
    // Both sides start at the chart's own offset, so any difference in the table bytes does not
    // matter.
    EXPECT_EQ(again.mid(againAt).toHex(' '), out.mid(chartAt).toHex(' '));
}

TEST(ChartRecords, NameIdentifiersComeFromTheChartWhenTheAxisCountMatches)
{
    // Every open resets first, so a one-Y-axis file meets Y axis 1 of the reset.
    const QByteArray oneAxis = ChartSection(Bytes().newClass("CAxis").add(AxisRecord(4, 77, 1, 0x1008)), 1).b;
    CChartView chart;
    chart.Reset();
    Load(chart, oneAxis);
    EXPECT_EQ(chart.m_xAxis.m_nNameId, 1214);
    EXPECT_EQ(chart.m_yAxes.at(0)->m_nNameId, 4);

    Bytes three;
    three.newClass("CAxis").add(AxisRecord(4, 70, 1, 0x1008));
    // 0x8001 refers to map entry 1, the CAxis class tag written at the start.
    three.u16(0x8001).add(AxisRecord(4, 71, 2, 0x1008));
    three.u16(0x8001).add(AxisRecord(4, 72, 3, 0x1008));
    chart.Reset();
    // Three axes do not match the reset's one, so the file's name ids 70 to 72 are taken.
    Load(chart, ChartSection(three, 3).b);
    ASSERT_EQ(chart.m_yAxes.size(), 3u);
    EXPECT_EQ(chart.m_yAxes[0]->m_nNameId, 70);
    EXPECT_EQ(chart.m_yAxes[2]->m_nNameId, 72);
    EXPECT_EQ(chart.m_xAxis.m_nNameId, 1214); // as stored in the file's X axis
}

TEST(ChartRecords, ChartBlockOfVersion2HasNoExportSettings)
{
    // Version 2 has no export block: the label count is followed directly by the zoom block.
    Bytes r = ChartBlockHead(2, 1, Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1008)),
                             AxisRecord(4, 1214, 0, 0x90F));
    r.add(ChartBlockMiddle()).u16(0).add(ZoomBlock()).add(ViewBlock());
    CChartView chart;
    // Set before the load, so the check can show that a version-2 block leaves it alone.
    chart.m_export.m_nDestination = CExport::File;
    Load(chart, r.b);
    EXPECT_EQ(chart.m_export.m_nDestination, CExport::File);
}

TEST(ChartRecords, OldAxisRecords)
{
    // Version 3: the font height in pixels at 96 per inch becomes points.
    {
        CAxis axis;
        // -11 pixels × 72 / 96 = -8.25, which is stored as -8.
        CArchive ar(AxisRecord(3, 4, 1, 0x1008, 0, 100, 20, 1, -11).b);
        axis.Serialize(ar);
        EXPECT_EQ(axis.m_font.lfHeight, -8);
    }
    // Version 2: name, index, visible, origin, two skipped, the band width,
    // device ends, ticks, flags, colour, font and title.
    {
        Bytes r;
        r.i32(2).i32(1);
        for (double v : {0.0, 2.0, 1.0, 1.0, 100.0, 1.0, 1.0, 1.0, 100.0, 1.0, 1.0})
            r.f64(v);
        r.i32(1214).i32(0).i32(1).i32(33).i32(-1).i32(-1).i32(50);
        r.i32(5).i32(400).i32(2).i32(6).i32(0x917).i32(0x200).i32(0xFF00);
        r.font(-16, 700, {0, 0, 0, 0, 0, 0, 0, 0}, u"Times"_s).str(u"Zeit"_s);
        CAxis axis;
        CArchive ar(r.b);
        axis.Serialize(ar);
        EXPECT_EQ(axis.m_nOrigin, 33);
        EXPECT_EQ(axis.m_nDevEnd, 400);
        EXPECT_EQ(axis.m_nMinorTicks, 2);
        EXPECT_EQ(axis.m_nTickLength, 6);
        EXPECT_EQ(axis.m_nFlags, 0x917);
        EXPECT_EQ(axis.m_nGridFlags, 0x200);
        EXPECT_EQ(axis.m_color, 0xFF00u);
        // -16 pixels × 72 / 96 = -12 points.
        EXPECT_EQ(axis.m_font.lfHeight, -12);
        EXPECT_EQ(axis.m_strTitle, u"Zeit"_s);
        // Every byte of the old record is consumed.
        EXPECT_EQ(ar.BytesLeft().value_or(-1), 0);
    }
    // Version 1: four more skipped ints and a 60-byte title.
    {
        Bytes r;
        r.i32(1).i32(0);
        for (int i = 0; i < 11; ++i)
            r.f64(1);
        r.i32(5).i32(1).i32(1).i32(0).i32(0).i32(0).i32(0);
        r.i32(0).i32(0).i32(0).i32(0);
        r.i32(0).i32(100).i32(1).i32(4).i32(0x1008).i32(0x100).i32(0);
        r.font(-8, 0, {0, 0, 0, 0, 0, 0, 0, 0}, u"Arial"_s);
        QByteArray title("Spannung");
        // The title is padded with zeros to 60 bytes, and the zeros are dropped on load.
        title.resize(60, '\0');
        r.b.append(title);
        CAxis axis;
        CArchive ar(r.b);
        axis.Serialize(ar);
        EXPECT_EQ(axis.m_strTitle, u"Spannung"_s);
        // -8 pixels × 72 / 96 = -6.
        EXPECT_EQ(axis.m_font.lfHeight, -6);
        EXPECT_EQ(ar.BytesLeft().value_or(-1), 0);
    }
}

TEST(ChartRecords, FactorsThatAreNoPowerOfThousandAreTakenFromTheDivision)
{
    struct Case
    {
        double division, factor, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The factor is kept when it is a power of thousand, as with 1000, or 0.001 at division 200.
    // Otherwise FactorForDivision decides: 1500 at division 20000 gives 1000, NaN at -5 gives 1,
    // and 7 at 1e-300 gives 1e-300.
    for (const Case& c : {Case{20000, 1000, 1000}, Case{20000, 1500, 1000}, Case{0.02, 0, 1}, Case{0.002, -1, 0.001},
                          Case{-5, nan, 1}, Case{0, 1500, 1}, Case{1e-300, 7, 1e-300}, Case{200, 0.001, 0.001}}) {
        CAxis axis;
        CArchive ar(AxisRecord(4, 4, 1, 0x1008, 0, 100, c.division, c.factor).b);
        axis.Serialize(ar);
        EXPECT_DOUBLE_EQ(axis.m_dFactor, c.expected) << c.division << " " << c.factor;
        // Both the working factor and the saved factor get the same corrected value.
        EXPECT_DOUBLE_EQ(axis.m_dSavedFactor, c.expected) << c.division << " " << c.factor;
    }
    // Worked values: 0.02 and 0.2 give 1, 0.002 and 0.0002 give 0.001, 2000 and 20000 give 1000,
    // and 2e7 gives 1e6.
    for (auto [division, factor] : {std::pair{0.02, 1.0}, {0.2, 1.0}, {0.002, 0.001}, {0.0002, 0.001}, {200, 1.0},
                                    {2000, 1000.0}, {20000, 1000.0}, {2e7, 1e6}})
        EXPECT_DOUBLE_EQ(CAxis::FactorForDivision(division), factor) << division;
}

TEST(ChartRecords, CurveEntriesOfOlderVersionsGetTheirDefaults)
{
    for (int32_t version : {1, 2, 3}) {
        Bytes entry;
        entry.newClass("CModelInfo", 1).i32(version).i32(2).i32(3).i32(1).i32(50);
        entry.newClass("CModelLine").str(u"L"_s).f64(0).f64(0).f64(0).f64(0).i32(100).pen(0, 2, 0).i32(0);
        // Version 2 adds the axis int, and version 3 a byte. That byte, written as 0, makes the
        // entry a row curve; older entries default to columns and axis 0.
        if (version >= 2)
            entry.i32(1);
        if (version >= 3)
            entry.u8(0);
        CChartView chart;
        Load(chart, ChartSection(Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1008)), 1, 0, {}, 1, entry).b);
        ASSERT_EQ(chart.m_models.size(), 1u);
        const CModelInfo& info = *chart.m_models[0];
        EXPECT_EQ(info.m_nX, 2);
        EXPECT_EQ(info.m_nEnd, 50);
        EXPECT_EQ(info.m_nAxis, version >= 2 ? 1 : 0) << version;
        EXPECT_EQ(info.m_bIsCol, version < 3) << version;
    }
}

TEST(ChartRecords, StepsTakeTheirSecondPen)
{
    Bytes r;
    // Two pens follow the point count. The model keeps the second one, style 2 and colour
    // 0x222222, and the mode 1 after it.
    r.str(u"S"_s).f64(0).f64(0).f64(0).f64(0).i32(100).pen(0, 2, 0x111111).i32(0).pen(2, 5, 0x222222).i32(1);
    CModelSteps steps;
    CArchive ar(r.b);
    steps.Serialize(ar);
    EXPECT_EQ(steps.m_pen.lopnColor, 0x222222u);
    EXPECT_EQ(steps.m_pen.lopnStyle, 2u);
    EXPECT_EQ(steps.m_nMode, CModelSteps::VerticalFirst);
}

TEST(ChartRecords, MarkerFontInTheOlderAnsiForm)
{
    Bytes r;
    r.str(u"M"_s).f64(0).f64(0).f64(0).f64(0).i32(100).pen(0, 2, 0).i32(0);
    r.i32(0xFFFFFF).i32(1).pen(0, 0, 0).i32(3).i32(5).i32(5).u8(74).i32(0xFF).i32(6);
    r.i32(-14).i32(0).i32(0).i32(0).i32(0);
    for (uint8_t f : {0, 0, 0, 2, 4, 2, 0, 0})
        r.u8(f);
    QByteArray face("Wingdings");
    face.resize(32, '\0');
    // The face as 32 zero-padded 8-bit bytes, read in that form because wide face names are
    // switched off.
    r.b.append(face);
    CModelMarkers markers;
    CArchive ar(r.b);
    ar.SetWideFaceNames(false);
    markers.Serialize(ar);
    EXPECT_EQ(WinApi::faceName(markers.m_style.m_font), u"Wingdings"_s);
    EXPECT_EQ(markers.m_style.m_cChar, 74);
    EXPECT_EQ(markers.m_style.m_nVAlign, 6);
}

namespace {

struct BadChart
{
    const char* name;
    QByteArray bytes;
    CArchiveException::Cause cause;
};

std::vector<BadChart> BadCharts()
{
    const Bytes oneAxis = Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1008));
    Bytes label;
    label.i32(0).i32(0xFFFFFF).i32(0).str(u"a"_s).f64(0.5).f64(0.5).i32(0).i32(0).i32(0).i32(0);
    label.font(-10, 400, {0, 0, 0, 0, 3, 2, 2, 34}, u"Arial"_s);
    std::vector<BadChart> cases;
    // The read runs past the two axes that are present and fails with badIndex.
    cases.push_back({"300 Y axes where two follow",
                     ChartSection(Bytes(oneAxis).u16(0x8001).add(AxisRecord(4, 5, 2, 0x1008)), 300).b,
                     CArchiveException::badIndex}); // the X axis' version read as a reference
    // A CLabel stands where CAxis objects are expected.
    cases.push_back({"a label among the Y axes",
                     ChartSection(Bytes().newClass("CLabel").add(label), 1).b, CArchiveException::badClass});
    // Map: 1 class CAxis, 2 the axis, 3 class CLabel, 4 the first label.
    cases.push_back({"a label array referring back to its first label",
                     ChartSection(oneAxis, 1, 2, Bytes().newClass("CLabel").add(label).u16(4)).b,
                     CArchiveException::badClass});
    Bytes v4;
    // Entries of versions 1 to 3 load; version 4 fails with badSchema.
    v4.newClass("CModelInfo", 1).i32(4).i32(0).i32(1).i32(0).i32(-1).u16(0).i32(0).u8(1);
    cases.push_back({"a curve entry of version 4", ChartSection(oneAxis, 1, 0, {}, 1, v4).b,
                     CArchiveException::badSchema});
    Bytes data;
    data.newClass("CModelInfo", 1).i32(3).i32(0).i32(1).i32(0).i32(-1);
    // 1000000 points are claimed, but only two doubles follow, so reading runs out of bytes.
    data.newClass("CData").str(u"d"_s).i32(1000000).f64(1).f64(2);
    cases.push_back({"a data set with more points than bytes", ChartSection(oneAxis, 1, 0, {}, 1, data).b,
                     CArchiveException::endOfFile});
    Bytes dataModel;
    dataModel.newClass("CModelInfo", 1).i32(3).i32(0).i32(1).i32(0).i32(-1);
    // CData is a class the archive knows, but it is no curve model.
    dataModel.newClass("CData").str(u"d"_s).i32(0).u16(0).i32(0).u8(1);
    cases.push_back({"a data set as a curve model", ChartSection(oneAxis, 1, 0, {}, 1, dataModel).b,
                     CArchiveException::badClass});
    Bytes twice;
    twice.newClass("CModelInfo", 1).i32(3).i32(0).i32(1).i32(0).i32(-1);
    twice.newClass("CModelPins").str(u"p"_s).f64(0).f64(0).f64(0).f64(0).i32(100).pen(0, 2, 0).i32(0);
    twice.i32(0).u8(1);
    // Map: 1 CAxis, 2 axis, 3 CModelInfo, 4 entry, 5 CModelPins, 6 the model.
    twice.u16(0x8003).i32(3).i32(0).i32(1).i32(0).i32(-1).u16(6).i32(0).u8(1);
    cases.push_back({"two entries sharing one model", ChartSection(oneAxis, 1, 0, {}, 2, twice).b,
                     CArchiveException::badClass});
    // CAxis written with schema 1 instead of 0.
    cases.push_back({"an axis class stored with schema 1",
                     ChartSection(Bytes().newClass("CAxis", 1).add(AxisRecord(4, 4, 1, 0x1008)), 1).b,
                     CArchiveException::badSchema});
    return cases;
}

} // namespace

TEST(ChartRecords, BadChartSectionsFailWithTheArchiveError)
{
    // Each case name is printed when its cause differs.
    for (const BadChart& c : BadCharts())
        EXPECT_EQ(LoadCause(c.bytes), c.cause) << c.name;
}

TEST(ChartRecords, OddButReadableChartSectionsLoad)
{
    // No Y axes at all: Y axis 1 is added, as after a reset.
    CChartView chart;
    // An extra axis before loading shows that a section with no Y axes replaces every axis.
    chart.AddYAxis(2, 1, 5);
    Load(chart, ChartSection({}, 0).b);
    ASSERT_EQ(chart.m_yAxes.size(), 1u);
    EXPECT_EQ(chart.m_yAxes[0]->m_nIndex, 1);
    EXPECT_EQ(chart.m_yAxes[0]->m_nNameId, 4);
    EXPECT_EQ(chart.m_pCurYAxis, chart.m_yAxes[0].get());

    // A logarithmic axis from -5, a NaN maximum: stored as they are.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -5 and NaN are stored as read. Factor 1500 is no power of thousand, so it comes from the
    // division, which gives 1e-300.
    Load(chart, ChartSection(Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1010, -5, nan, 1e-300, 1500)), 1).b);
    EXPECT_EQ(chart.m_yAxes[0]->m_dMin, -5);
    EXPECT_TRUE(std::isnan(chart.m_yAxes[0]->m_dMax));
    EXPECT_DOUBLE_EQ(chart.m_yAxes[0]->m_dFactor, 1e-300);
}

TEST(ChartRecords, OddButReadableChartsDrawWithoutHangingOrFloatingPointErrors)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        Bytes yAxes;
        uint16_t count;
    };
    const Case cases[] = {
        {"no Y axes", {}, 0},
        {"logarithmic from -5 to NaN by 1e-300, factor 1500",
         Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1010, -5, nan, 1e-300, 1500)), 1},
        {"0 to 1e9 by 1e-9", Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1008, 0, 1e9, 1e-9)), 1},
        {"NaN maximum, factor 1500", Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1008, 0, nan, 20, 1500)), 1},
        {"minimum equal to the maximum", Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1008, 5, 5, 1)), 1},
        {"font height beyond any screen",
         Bytes().newClass("CAxis").add(AxisRecord(4, 4, 1, 0x1008, 0, 100, 20, 1, INT32_MIN)), 1},
    };
    SvgTest::SourceResources resources(SvgTest::SourcePath("resources/gridwright/ENU.xml"));
    for (const Case& c : cases) {
        CChartView chart;
        ASSERT_NO_THROW(Load(chart, ChartSection(c.yAxes, c.count).b)) << c.name;
        auto table = ChartTest::PointTable({{1, 1}, {50, 50}, {100, 100}});
        chart.SetTable(table.get());
        // One curve entry of each of the six kinds, so every model draws on the odd axes.
        for (int kind = 0; kind < 6; ++kind)
            chart.m_models.push_back(std::make_shared<CModelInfo>(kind, u"curve"_s));
        ChartTest::RecordingHost host;
        chart.SetHost(&host);
        for (bool antialiased : {false, true}) {
            // Marked dirty before each paint, so the layout runs again in both modes.
            chart.m_bLayoutDirty = 1;
            EXPECT_FALSE(ChartTest::Paint(chart, antialiased).isNull()) << c.name;
        }
        EXPECT_FALSE(chart.CreateSvg(600, 400, false).isEmpty()) << c.name;
        EXPECT_TRUE(chart.GetChartInfoScript().contains(u"aModelInfo"_s)) << c.name;
        // The host counts floating-point errors raised while drawing; any nonzero count fails the
        // case.
        EXPECT_EQ(host.floatingPointErrors, 0) << c.name;
    }
}

TEST(ChartCurves, FillingFromTheTable)
{
    // Columns 0 and 1 hold numbers; row 2 has a text, row 3 an empty number.
    CGridModel table(8, 3);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* cell = new CGridCellDbl;
            if (r != 3 || c != 1)
                cell->SetValue(r * 10 + c);
            table.SetCell(r, c, cell);
        }
    }
    // Cell (2, 0) becomes a text cell, so row 2 gives no point, just as the empty number leaves
    // out row 3.
    table.SetCell(2, 0, new CGridCellText);
    table.SetItemText(2, 0, u"x"_s);

    struct Case
    {
        const char* name;
        int32_t x, y, first, end;
        bool isCol;
        std::vector<double> xs, ys;
    };
    // The end is exclusive: first 1 and end 5 cover rows 1 to 4. Rows 2 and 3 drop out, leaving 10
    // and 40. For rows, x comes from row 4 and y from row 5 across the columns.
    const std::vector<Case> cases = {
        {"whole columns", 0, 1, 0, -1, true, {0, 10, 40, 50, 60, 70}, {1, 11, 41, 51, 61, 71}},
        {"a part of them", 0, 1, 1, 5, true, {10, 40}, {11, 41}},
        {"an end beyond the table", 0, 1, 6, 99, true, {60, 70}, {61, 71}},
        {"a column beyond the table ends the curve", 0, 7, 0, -1, true, {}, {}},
        {"rows", 4, 5, 0, -1, false, {40, 41}, {50, 51}},
    };
    for (const Case& c : cases) {
        CModelInfo entry(1, u"c"_s);
        entry.m_nX = c.x;
        entry.m_nY = c.y;
        entry.m_nFirst = c.first;
        entry.m_nEnd = c.end;
        entry.m_bIsCol = c.isCol;
        // Refresh rebuilds the points from the table, and the model's point count follows the
        // entry's.
        entry.Refresh(table);
        ASSERT_EQ(entry.m_nPoints, int32_t(c.xs.size())) << c.name;
        ASSERT_EQ(entry.m_pModel->m_nPoints, entry.m_nPoints) << c.name;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(entry.m_pModel->m_pX[i], c.xs[i]) << c.name << " " << i;
            EXPECT_EQ(entry.m_pModel->m_pY[i], c.ys[i]) << c.name << " " << i;
        }
    }
}

TEST(ChartCurves, FactoryKindsAndCapacity)
{
    CChartView chart; // registers the kinds
    const auto& kinds = CModelFactory::Get().GetKinds();
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds[0].nameId, 6000u);
    EXPECT_EQ(CModelFactory::Get().KindOf(*CModelFactory::Get().CreateModel(5)), 5);
    // Kinds run from 0 to 5; anything outside that range throws invalid_argument.
    EXPECT_THROW(CModelFactory::Get().CreateModel(6), std::invalid_argument);
    EXPECT_THROW(CModelFactory::Get().CreateModel(-1), std::invalid_argument);

    CModelInfo entry(4, u"b"_s);
    entry.SetCapacity(3);
    entry.m_x[1] = 7;
    // Setting the same capacity again keeps the values already stored.
    entry.SetCapacity(3);
    EXPECT_EQ(entry.m_x[1], 7);
    // Growing resizes both the x and the y arrays.
    entry.SetCapacity(5);
    EXPECT_EQ(entry.m_x.size(), 5u);
    EXPECT_EQ(entry.m_y.size(), 5u);
    // Kind 4 is bars, made with mode 1, fill colour 0x0000FF and pen width 2.
    const auto& bars = static_cast<const CModelBars&>(*entry.m_pModel);
    EXPECT_EQ(bars.m_style.m_nMode, 1);
    EXPECT_EQ(bars.m_style.m_fill.lbColor, 0x0000FFu);
    EXPECT_EQ(bars.m_pen.lopnWidth.x, 2);
}
