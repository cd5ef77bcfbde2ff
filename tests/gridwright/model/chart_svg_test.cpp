// ctest-label: chartengine
#include "framework/core/interface_locale.h"
#include "framework/xml/xml_helpers.h"
#include "gridwright/model/chart_fills.h"
#include "tests/gridwright/model/chart_test_support.h"
#include "tests/gridwright/svg/svg_test_support.h"

#include <QMimeData>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ChartTest;

namespace {

class ChartSvg : public ::testing::Test
{
protected:
    // Loads the string resources from the source tree for each test in this fixture.
    SvgTest::SourceResources m_resources{SvgTest::SourcePath("resources/gridwright/ENU.xml")};
};

// The elements of a name anywhere in the document, in document order.
std::vector<XmlElement> Elements(const XmlDocument& doc, const QString& name)
{
    // This is a depth-first walk that lists a parent before its descendants. It starts at the
    // root's children, so the root element itself is never returned. std::function is used so the
    // lambda can call itself.
    std::vector<XmlElement> out;
    std::function<void(const XmlNode&)> walk = [&](const XmlNode& node) {
        for (XmlNode n = node.firstChild(); n; n = n.nextSibling()) {
            if (!n.isElement())
                continue;
            if (n.nodeName() == name)
                out.push_back(n);
            walk(n);
        }
    };
    walk(doc.documentElement());
    return out;
}

std::vector<XmlElement> WithAttribute(const std::vector<XmlElement>& elements, const QString& name, const QString& value)
{
    std::vector<XmlElement> out;
    for (const XmlElement& e : elements)
        if (XmlGetAttribute(e, name) == value)
            out.push_back(e);
    return out;
}

QString StyleText(const XmlDocument& doc)
{
    const auto styles = Elements(doc, u"style"_s);
    // Returns the text of the first style element only, or an empty string when there is none.
    return styles.empty() ? QString() : XmlGetText(styles.front());
}

// A chart with every kind of curve over a small table, the X axis linear.
struct KindsChart
{
    KindsChart()
    {
        LinearAxes(chart);
        // The table is assigned in the body after LinearAxes, then handed to the chart before the
        // curves are added.
        table = PointTable({{10, 20}, {30, 60}, {50, 40}, {70, 90}, {90, 30}});
        chart.SetTable(table.get());
        for (int kind = 0; kind < 6; ++kind)
            AddCurve<CModel>(chart, kind).m_pen.lopnColor = 0x0000FF;
    }
    CChartView chart;
    std::unique_ptr<CGridModel> table;
};

} // namespace

TEST_F(ChartSvg, RootSizeAddsTheXAxisFontHeight)
{
    CChartView chart;
    chart.m_xAxis.m_font.lfHeight = -8;
    const XmlDocument loose = SvgTest::Parse(chart.CreateSvg(600, 400, false));
    // The loose form takes the X axis font height by its magnitude: 400 + 8 = 408. It gives a
    // viewBox and no width.
    EXPECT_EQ(XmlGetAttribute(loose.documentElement(), u"viewBox"_s), u"0,0,600,408"_s);
    EXPECT_TRUE(XmlGetAttribute(loose.documentElement(), u"width"_s).isEmpty());
    EXPECT_EQ(chart.m_bLayoutDirty, 1); // laid out again for the window

    chart.m_xAxis.m_font.lfHeight = 12;
    // The fixed form writes width and height instead of a viewBox: 200 + 12 = 212.
    const XmlDocument fixed = SvgTest::Parse(chart.CreateSvg(300, 200, true));
    EXPECT_EQ(XmlGetAttribute(fixed.documentElement(), u"width"_s), u"300"_s);
    EXPECT_EQ(XmlGetAttribute(fixed.documentElement(), u"height"_s), u"212"_s);
    EXPECT_TRUE(XmlGetAttribute(fixed.documentElement(), u"viewBox"_s).isEmpty());
}

TEST_F(ChartSvg, TemplateThatCannotBeLoadedIsAnInvalidArgument)
{
    // While FakeResources is in scope, the SVG template cannot be loaded.
    FakeResources none;
    CChartView chart;
    EXPECT_THROW(chart.CreateSvg(600, 400, false), std::invalid_argument);
}

TEST_F(ChartSvg, EachEntryHasItsGroupInTheClipGroupAndItsRule)
{
    CChartView chart;
    LinearAxes(chart);
    auto table = PointTable({{10, 10}, {50, 50}});
    chart.SetTable(table.get());
    AddCurve<CModelLine>(chart, 1);
    AddCurve<CModelSteps>(chart, 2);
    AddCurve<CModelPins>(chart, 3);
    const XmlDocument doc = SvgTest::Parse(chart.CreateSvg(600, 400, false));
    // The clip group gc0 holds one group per curve, named Model1 to Model3 in the order they were
    // added.
    const auto clip = WithAttribute(Elements(doc, u"g"_s), u"id"_s, u"gc0"_s);
    ASSERT_EQ(clip.size(), 1u);
    QStringList ids;
    for (XmlNode n = clip[0].firstChild(); n; n = n.nextSibling())
        ids.append(XmlGetAttribute(n, u"id"_s));
    EXPECT_EQ(ids, (QStringList{u"Model1"_s, u"Model2"_s, u"Model3"_s}));
    const QString style = StyleText(doc);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(style.contains(u".Model%1 {stroke:#000000;stroke-width:2px;fill:none;}"_s.arg(n))) << qPrintable(style);
    // The line's polyline carries its entry's class; the pins' lines their stroke.
    const auto polylines = WithAttribute(Elements(doc, u"polyline"_s), u"class"_s, u"Model1"_s);
    EXPECT_EQ(polylines.size(), 1u);
}

TEST_F(ChartSvg, MarkerShapesZeroToFourAreFilled)
{
    // The colour 0x0000FF is written as #ff0000, with the bytes swapped. Shapes up to 4 get a fill
    // of the stroke colour; the others get fill:none, and that rule text is matched exactly,
    // including its space.
    for (int shape = 0; shape < CMarkerStyle::kShapeCount; ++shape) {
        CChartView chart;
        LinearAxes(chart);
        auto table = PointTable({{50, 50}});
        chart.SetTable(table.get());
        CMarkerStyle& style = AddCurve<CModelMarkers>(chart, 0).m_style;
        style.m_nShape = shape;
        style.m_pen = {0, {0, 0}, 0x0000FF};
        const QString rules = StyleText(SvgTest::Parse(chart.CreateSvg(600, 400, false)));
        if (shape <= 4)
            EXPECT_TRUE(rules.contains(u".Model1 {stroke:#ff0000;stroke-width:1px;fill:#ff0000;fill-opacity:1;}"_s))
                << shape << qPrintable(rules);
        else
            EXPECT_TRUE(rules.contains(u".Model1 {stroke:#ff0000;stroke-width:1px; fill:none;}"_s))
                << shape << qPrintable(rules);
    }
}

TEST_F(ChartSvg, LogarithmicXAxisLabelsAndGrid)
{
    CChartView chart;
    // The X flags keep all default X axis bits except Linear, and add Logarithmic.
    chart.m_xAxis.m_nFlags = (CAxis::kXAxisFlags & ~CAxis::Linear) | CAxis::Logarithmic;
    chart.m_xAxis.SetRange(1, 1000, 0);
    chart.m_penGridV = {0, {1, 1}, 0x808080};
    const XmlDocument doc = SvgTest::Parse(chart.CreateSvg(600, 400, false));
    const auto texts = Elements(doc, u"text"_s);
    QStringList tens, exponents;
    for (const XmlElement& t : WithAttribute(texts, u"class"_s, u"X10"_s))
        tens.append(XmlGetText(t));
    for (const XmlElement& t : WithAttribute(texts, u"class"_s, u"XE"_s))
        exponents.append(XmlGetText(t));
    // Each label is written as a base "10" and a separate exponent, 0 to 3 for the range 1 to
    // 1000.
    EXPECT_EQ(tens, (QStringList{u"10"_s, u"10"_s, u"10"_s, u"10"_s}));
    EXPECT_EQ(exponents, (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
    // 1, 2, ..., 9, 10, 20, ..., 900, 1000.
    const auto grid = WithAttribute(Elements(doc, u"line"_s), u"class"_s, u"gridX"_s);
    // Nine lines per decade over three decades, plus 1000, gives 27 + 1 = 28. grid[1] is therefore
    // the line at 2.
    ASSERT_EQ(grid.size(), 28u);
    const CAxis& x = chart.m_xAxis;
    EXPECT_EQ(XmlGetAttribute(grid[1], u"x1"_s).toInt(), x.ValueToPixel(2));
    EXPECT_EQ(XmlGetAttribute(grid[27], u"x1"_s).toInt(), x.ValueToPixel(1000));
    EXPECT_TRUE(StyleText(doc).contains(u"line.gridX {"_s));
}

TEST_F(ChartSvg, LinearGridAndZeroLine)
{
    CChartView chart;
    // With a range of -5 to 5 and a step of 2, grid rows are expected at -4, -2, 2 and 4. Zero is
    // not in that list; the zero line is checked separately by its own inline style.
    chart.m_yAxes[0]->SetRange(-5, 5, 2);
    chart.m_penGridH = {0, {1, 1}, 0x808080};
    chart.m_penZeroY = {0, {1, 1}, 0x00FF00};
    const XmlDocument doc = SvgTest::Parse(chart.CreateSvg(600, 400, false));
    const CAxis& y = *chart.m_yAxes[0];
    std::vector<int> rows;
    for (const XmlElement& l : WithAttribute(Elements(doc, u"line"_s), u"class"_s, u"gridY"_s))
        rows.push_back(XmlGetAttribute(l, u"y1"_s).toInt());
    // Both lists are sorted, so only the set of rows is compared and not the order they were
    // written in.
    std::sort(rows.begin(), rows.end());
    std::vector<int> expected{y.ValueToPixel(-4), y.ValueToPixel(-2), y.ValueToPixel(2), y.ValueToPixel(4)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
    const auto zero = WithAttribute(Elements(doc, u"line"_s), u"style"_s, u"stroke:#00ff00;stroke-width:1px;"_s);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(XmlGetAttribute(zero[0], u"y1"_s).toInt(), y.ValueToPixel(0));
}

TEST_F(ChartSvg, HiddenYAxisWritesNoLabelsButItsLine)
{
    CChartView chart;
    chart.m_yAxes[0]->m_bVisible = 0;
    const XmlDocument doc = SvgTest::Parse(chart.CreateSvg(600, 400, false));
    // A hidden axis writes no Y1 labels and no AY1 rule, but still draws its line along the plot's
    // left edge.
    EXPECT_TRUE(WithAttribute(Elements(doc, u"text"_s), u"class"_s, u"Y1"_s).empty());
    EXPECT_FALSE(StyleText(doc).contains(u"AY1"_s));
    const CAxis& y = *chart.m_yAxes[0];
    bool line = false;
    for (const XmlElement& l : Elements(doc, u"line"_s))
        line |= XmlGetAttribute(l, u"y1"_s).toInt() == y.m_nDevStart && XmlGetAttribute(l, u"y2"_s).toInt() == y.m_nDevEnd &&
                XmlGetAttribute(l, u"x1"_s).toInt() == chart.m_rcPlot.left;
    EXPECT_TRUE(line);
}

TEST_F(ChartSvg, ScriptArraysWithDecimalPointsAndTheTableLimits)
{
    // The interface language is changed to check that decimal points stay "."; Reset runs before
    // any ASSERT, so a failure cannot leave it set.
    CInterfaceLocale::SetLanguage(1031);
    CChartView chart;
    chart.AddYAxis(2, 1, 5);
    chart.AddYAxis(3, 0, 6);
    chart.m_yAxes[0]->SetRange(0.5, 2.5, 0.5);
    auto table = PointTable(std::vector<std::pair<double, double>>(7, {1.5, 2.5}));
    chart.SetTable(table.get());
    AddCurve<CModelMarkers>(chart, 0).m_style.m_nShape = 3;
    AddCurve<CModelSteps>(chart, 2, 2).m_nMode = CModelSteps::Centered;
    AddCurve<CModelAreas>(chart, 5);
    chart.m_models[2]->m_bIsCol = false;
    chart.m_models[1]->m_nEnd = 5;
    chart.CreateSvg(600, 400, false); // the last layout
    const QString script = chart.GetChartInfoScript();
    CInterfaceLocale::Reset();

    const QStringList lines = script.split(u"\r\n"_s);
    const QStringList axes = lines.filter(u"{ Log:"_s);
    // One X axis and three Y axes each produce one "{ Log:" line. axes[1] is the first Y axis.
    ASSERT_EQ(axes.size(), 1 + 3);
    EXPECT_TRUE(axes[1].startsWith(u"  { Log: false, Min: 0.5, Max: 2.5, Part: 0.5, Offs: "_s)) << qPrintable(axes[1]);
    EXPECT_TRUE(script.startsWith(u"var aAxesInfo =\r\n  [\r\n"_s));
    const QStringList models = lines.filter(u"sId:"_s);
    ASSERT_EQ(models.size(), 3);
    // In column mode, nLast is the row count, 7. For Model2 the m_nEnd of 5 is used instead.
    EXPECT_EQ(models[0], u"  { sId: \"Model1\", sType: \"ModelMarkers\", nAxis: 1, bIsCol: true, nX: 0, nY: 1, "
                         "nFirst: 0, nLast: 7, nType: 3, nMarkerSize: 4 },"_s);
    EXPECT_EQ(models[1], u"  { sId: \"Model2\", sType: \"ModelSteps\", nAxis: 3, bIsCol: true, nX: 0, nY: 1, "
                         "nFirst: 0, nLast: 5, nType: 2 },"_s);
    EXPECT_EQ(models[2], u"  { sId: \"Model3\", sType: \"ModelAreas\", nAxis: 1, bIsCol: false, nX: 0, nY: 1, "
                         "nFirst: 0, nLast: 2 },"_s); // rows mode: the column count
}

TEST_F(ChartSvg, ClipboardDataIsTheSvgInUtf16WithItsTerminator)
{
    CChartView chart;
    RecordingHost host;
    chart.SetHost(&host);
    std::unique_ptr<QMimeData> data(chart.CreateSvgClipboardData());
    const QByteArray bytes = data->data(CChart::SvgClipboardFormat());
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.size() % 2, 0);
    EXPECT_EQ(bytes.right(2), QByteArray(2, '\0'));
    // The byte count is halved to get UTF-16 units, and one is dropped for the two-byte
    // terminator.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2 - 1);
    EXPECT_TRUE(text.startsWith(u"<?xml"_s));
    EXPECT_TRUE(text.contains(u"viewBox=\"0,0,600,408\""_s));
}

TEST_F(ChartSvg, OtherReadersTakeTheSvg)
{
    // The fixture chart and one with every kind are valid SVG 1.1.
    CGridModel table(150, 3);
    for (int r = 0; r < 150; ++r) {
        SetNumber(table, r, 0, r + 1);
        SetNumber(table, r, 1, (r % 17) * 3.0);
        SetNumber(table, r, 2, (r % 5) + 1.0);
    }
    CChartView fixture;
    MakeFixture(fixture);
    fixture.m_labels[1]->m_dRelY = 0.3; // apart from the first, for the eye
    fixture.SetTable(&table);
    const QString fixtureSvg = fixture.CreateSvg(600, 400, false);
    SvgTest::ExpectValidSvg(fixtureSvg, u"fixture chart"_s);
    KindsChart kinds;
    SvgTest::ExpectValidSvg(kinds.chart.CreateSvg(600, 400, false), u"every kind"_s);

    const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
    QDir().mkpath(folder);
    EXPECT_FALSE(SvgTest::Render(fixtureSvg, folder + u"/64-fixture-svg.png"_s).isNull());
    QFile kept(folder + u"/64-fixture.svg"_s);
    if (kept.open(QIODevice::WriteOnly))
        kept.write(fixtureSvg.toUtf8());
    for (bool antialiased : {false, true}) {
        // Each painting is made to lay the chart out anew instead of reusing the previous layout.
        fixture.m_bLayoutDirty = 1;
        KeepArtefact(Paint(fixture, antialiased), u"64-fixture-%1.png"_s.arg(antialiased ? u"aa"_s : u"gdi"_s));
    }
}

TEST_F(ChartSvg, RedLineRenderedByAnotherReaderLiesWhereTheChartDrawsIt)
{
    CChartView chart;
    LinearAxes(chart);
    auto table = PointTable({{0, 0}, {100, 100}});
    chart.SetTable(table.get());
    AddCurve<CModelLine>(chart, 1).m_pen = {0, {3, 3}, 0x0000FF};
    const QString svg = chart.CreateSvg(600, 400, true);
    const QImage rendered = SvgTest::Render(svg, QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts/64-line-svg.png"));
    ASSERT_FALSE(rendered.isNull());
    const CAxis& x = chart.m_xAxis;
    const CAxis& y = *chart.m_yAxes[0];
    std::vector<QPoint> places;
    // The line runs along y = x, so the values 3, 50 and 97 map to points on it. Both the rendered
    // SVG and the painted chart must be red there.
    for (double v : {3.0, 50.0, 97.0})
        places.emplace_back(x.ValueToPixel(v), y.ValueToPixel(v));
    const QImage drawn = Paint(chart, true);
    for (const QPoint& p : places) {
        EXPECT_TRUE(IsRed(rendered.pixel(p))) << p.x() << "," << p.y();
        EXPECT_TRUE(IsRed(drawn.pixel(p))) << p.x() << "," << p.y();
    }
    // Outside the plot, right of it, nothing red.
    EXPECT_FALSE(IsRed(rendered.pixel(x.ValueToPixel(100) + 4, y.ValueToPixel(100) + 20)));
}
