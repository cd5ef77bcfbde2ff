// ctest-label: svgemf
#include "gridwright/svg/svg_creator.h"
#include "gridwright/svg/svg_style.h"
#include "tests/gridwright/svg/svg_test_support.h"

#include "framework/xml/xml_helpers.h"

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using WinApi::Rgb;

namespace {

class SvgCreatorTest : public ::testing::Test
{
protected:
    // Resources the creator reads, taken from the test data directory.
    SvgTest::SourceResources resources{QStringLiteral(TESSALY_TEST_DATA_DIR "/svg/resources.xml")};

    // A writer on the chart-shaped template, asked for in the chart's spelling.
    std::unique_ptr<CSvgCreator> NewCreator()
    {
        // Loads Template.svg; an unknown template name throws std::invalid_argument, as tested
        // below.
        auto svg = std::make_unique<CSvgCreator>();
        svg->LoadTemplate(u"Template.svg"_s);
        return svg;
    }

    // Returns the text of the first style element, found by local name whatever its namespace, or
    // an empty string when the XML does not parse.
    static QString StyleText(const QString& xml)
    {
        const XmlDocument doc = SvgTest::Parse(xml);
        return doc ? XmlGetText(XmlSelectSingleNode(doc, u"//*[local-name()='style']"_s)) : QString();
    }
};

// A font with the given face and height and weight 400; the text tests pass negative heights.
WinApi::LOGFONT FontNamed(const QString& face, int height = 12)
{
    WinApi::LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = 400;
    WinApi::setFaceName(font, face);
    return font;
}

} // namespace

TEST(SvgStyle, StrokeTextsByPenStyle)
{
    // Pen style, width and colour; the width is passed both inside the pen and as the second
    // argument.
    struct Case { uint32_t style; int32_t width; WinApi::COLORREF color; const char16_t* text; };
    // A width of 0 is written as 1px, and styles 3 and 4 get no dash array.
    const Case cases[] = {
        {0, 0, Rgb(0, 0, 0), u"stroke:#000000;stroke-width:1px;"},
        {1, 2, Rgb(255, 0, 0), u"stroke:#ff0000;stroke-width:2px;stroke-dasharray:4,2,1,2;"},
        {2, 1, Rgb(0, 0, 255), u"stroke:#0000ff;stroke-width:1px;stroke-dasharray:2,1;"},
        {3, 1, Rgb(1, 2, 3), u"stroke:#010203;stroke-width:1px;"},
        {4, 1, Rgb(1, 2, 3), u"stroke:#010203;stroke-width:1px;"},
        {5, 1, Rgb(1, 2, 3), u"stroke:none;"}, // the null pen draws nothing
        {6, 1, Rgb(0, 0, 0), u"stroke:#000000;stroke-width:1px;stroke-dasharray:1,1;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSvgStroke({c.style, {c.width, 0}, c.color}, c.width), QString::fromUtf16(c.text)) << c.style;
}

TEST(SvgStyle, FontFamiliesThatCouldEndARuleBecomeEscapedStrings)
{
    // Names made of letters, digits, spaces, underscores and hyphens pass through as they are.
    // Those here with <, /, >, } or a double quote are quoted, each such character written as a
    // backslash, its code point in hex and a space.
    EXPECT_EQ(FormatSvgFontFamily(u"DejaVu Sans"_s), u"DejaVu Sans"_s);
    EXPECT_EQ(FormatSvgFontFamily(u"Arial_Narrow-2"_s), u"Arial_Narrow-2"_s);
    EXPECT_EQ(FormatSvgFontFamily(u"a</style>b"_s), u"\"a\\3c \\2f style\\3e b\""_s);
    EXPECT_EQ(FormatSvgFontFamily(u"x}y"_s), u"\"x\\7d y\""_s);
    EXPECT_EQ(FormatSvgFontFamily(u"q\"u"_s), u"\"q\\22 u\""_s);
}

TEST_F(SvgCreatorTest, EdgeCasesWriteValidSvg)
{
    struct Case
    {
        const char* name;
        std::function<void(CSvgCreator&)> draw;
        std::function<void(const QString& xml)> check;
    };
    const Case cases[] = {
        {"two hatched brushes get patterns 0 and 1",
         [](CSvgCreator& svg) {
             // Each hatched brush gets the next pattern id in order of use, pat0 for the red
             // polygon and pat1 for the blue one; the patterns are 8 by 8.
             svg.SelectPen({0, {1, 0}, Rgb(0, 0, 0)});
             svg.SelectBrush({2, Rgb(255, 0, 0), 4});
             svg.Polygon({{0, 0}, {10, 0}, {10, 10}});
             svg.SelectBrush({2, Rgb(0, 0, 255), 5});
             svg.Polygon({{20, 0}, {30, 0}, {30, 10}});
         },
         [](const QString& xml) {
             EXPECT_TRUE(xml.contains(u"<pattern id=\"pat0\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"8\" height=\"8\">"_s));
             EXPECT_TRUE(xml.contains(u"id=\"pat1\""_s));
             EXPECT_TRUE(xml.contains(u"points=\"0,0 10,0 10,10\" style=\"fill:url(#pat0);stroke:#000000;stroke-width:1px;\""_s));
             EXPECT_TRUE(xml.contains(u"style=\"fill:url(#pat1);"_s));
             // Opaque background: each pattern is backed by a white square.
             EXPECT_EQ(xml.count(u"fill:#ffffff;fill-opacity:1;stroke:none;"_s), 2);
         }},
        {"the first clipped group is gc0 and its clip path clipgc0",
         [](CSvgCreator& svg) {
             // The clip rectangle from 10,10 to 110,60 is written as width 110 - 10 = 100 and
             // height 60 - 10 = 50.
             ASSERT_TRUE(svg.IntersectClipRect({10, 10, 110, 60}));
             svg.Line(0, 0, 200, 200);
         },
         [](const QString& xml) {
             EXPECT_TRUE(xml.contains(u"<g id=\"gc0\" clip-path=\"url(#clipgc0)\"><line"_s));
             EXPECT_TRUE(xml.contains(u"<clipPath id=\"clipgc0\"><rect style=\"stroke:none; fill:none;\" width=\"100\" height=\"50\" x=\"10\" y=\"10\"/></clipPath>"_s));
         }},
        {"a polyline of one point writes nothing",
         [](CSvgCreator& svg) { svg.Polyline({{5, 5}}); svg.Polyline({{1, 2}, {3, 4}}); },
         [](const QString& xml) {
             // The one-point polyline is dropped while the two-point one is written, so the count
             // is 1.
             EXPECT_EQ(xml.count(u"<polyline"_s), 1);
             EXPECT_TRUE(xml.contains(u"<polyline points=\"1,2 3,4\" fill=\"none\" style=\"stroke:#000000;stroke-width:1px;\"/>"_s));
         }},
        {"black text has no fill, red text is ff0000",
         [](CSvgCreator& svg) {
             // The true flag writes sizes in pt, so -12 gives font-size 12pt; a false flag writes
             // a bare number, as the next case's 10 shows.
             svg.Dc().SelectFont(FontNamed(u"DejaVu Sans"_s, -12), true);
             svg.Dc().m_textAlign = 24; // baseline
             svg.TextOut(10, 20, u"black"_s);
             // Black, the colour this text starts with, writes no fill attribute; red writes fill
             // #ff0000.
             svg.Dc().m_textColor = Rgb(255, 0, 0);
             svg.TextOut(10, 40, u"red"_s);
         },
         [](const QString& xml) {
             EXPECT_TRUE(xml.contains(u"<text x=\"10\" y=\"20\" font-size=\"12pt\" font-weight=\"400\" font-family=\"DejaVu Sans\">black</text>"_s));
             EXPECT_TRUE(xml.contains(u"font-family=\"DejaVu Sans\" fill=\"#ff0000\">red</text>"_s));
         }},
        {"top-aligned and turned text",
         [](CSvgCreator& svg) {
             WinApi::LOGFONT font = FontNamed(u"DejaVu Sans"_s, -10);
             // Escapement 900 is 90 degrees in tenths and is written as rotate(-90); top-centred
             // text of height 10 at 50,50 is moved to 60,60.
             font.lfOrientation = font.lfEscapement = 900;
             svg.Dc().SelectFont(font, false);
             svg.Dc().m_textAlign = 6; // top, centred
             svg.TextOut(50, 50, u"up"_s);
         },
         [](const QString& xml) {
             EXPECT_TRUE(xml.contains(u"<text x=\"60\" y=\"60\" font-size=\"10\" font-weight=\"400\" font-family=\"DejaVu Sans\" text-anchor=\"middle\" transform=\"rotate(-90,60,60)\">up</text>"_s));
         }},
        {"circle, filled rectangle, brush class and classed polygon",
         [](CSvgCreator& svg) {
             // Brush style 0 here fills with its colour, #008000, while the style 1 brush class
             // writes fill:none.
             svg.SelectBrush({0, Rgb(0, 128, 0), 0});
             svg.Circle(50, 50, 20);
             // FillRect from 1,2 to 11,22 becomes a 10 by 20 rectangle with no stroke.
             svg.FillRect({1, 2, 11, 22}, Rgb(255, 255, 0));
             // The first brush class is numbered 0 and named br0.
             const int32_t cls = svg.AddBrushClass({1, 0, 0});
             EXPECT_EQ(cls, 0);
             svg.PolygonWithClass(cls, {{0, 0}, {5, 0}, {5, 5}});
         },
         [](const QString& xml) {
             EXPECT_TRUE(xml.contains(u"<circle cx=\"50\" cy=\"50\" r=\"20\" style=\"fill:#008000;fill-opacity:1;stroke:#000000;stroke-width:1px;\"/>"_s));
             EXPECT_TRUE(xml.contains(u"<rect style=\"fill:#ffff00;fill-opacity:1;stroke:none;\" width=\"10\" height=\"20\" x=\"1\" y=\"2\"/>"_s));
             EXPECT_TRUE(xml.contains(u".br0 { fill:none; }\n"_s));
             EXPECT_TRUE(xml.contains(u"<polygon points=\"0,0 5,0 5,5\" class=\"br0\"/>"_s));
         }},
    };
    // A fresh creator per case; FlushStyles writes the pending class rules before the XML is read
    // and validated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto svg = NewCreator();
        c.draw(*svg);
        svg->FlushStyles();
        const QString xml = svg->GetXml();
        c.check(xml);
        SvgTest::ExpectValidSvg(xml, QString::fromUtf8(c.name));
    }
}

TEST_F(SvgCreatorTest, TextWithControlCharactersStaysWellFormed)
{
    auto svg = NewCreator();
    // A vertical tab comes out as a line feed and U+0001 is dropped, so a, VT, b, U+0001, c reads
    // back as a, newline, b, c.
    svg->TextOut(0, 0, u"a\u000Bb\u0001c"_s);
    svg->TextWithClass(0, 0, u"d\u0001e"_s, u"t"_s);
    const XmlDocument doc = SvgTest::Parse(svg->GetXml());
    ASSERT_TRUE(doc);
    const XmlNodeList texts = XmlSelectNodes(doc, u"//*[local-name()='text']"_s);
    ASSERT_EQ(XmlGetLength(texts), 2);
    EXPECT_EQ(XmlGetText(XmlGetItem(texts, 0)), u"a\nbc"_s);
    EXPECT_EQ(XmlGetText(XmlGetItem(texts, 1)), u"de"_s);
    SvgTest::ExpectValidSvg(svg->GetXml(), u"control characters"_s);
}

TEST(SvgDcMapping, WindowAndViewportExtentsRoundHalvesAwayFromZero)
{
    CSvgDc dc;
    // A window extent of 2 against the viewport extent the dc starts with halves coordinates, as
    // the cases show.
    ASSERT_TRUE(dc.SetWindowExt(2, 2));
    struct Case { int32_t x; int32_t mapped; };
    // Halves round away from zero: 1 maps to 1, -1 to -1, 3 to 2 and -3 to -2.
    for (const Case& c : {Case{1, 1}, Case{-1, -1}, Case{3, 2}, Case{-3, -2}, Case{4, 2}, Case{0, 0}})
        EXPECT_EQ(dc.MapX(c.x), c.mapped) << c.x;
    // Origins: (x - window origin) * viewport / window + viewport origin.
    dc.m_windowOrg = {10, 20};
    dc.m_viewportOrg = {5, -5};
    dc.m_windowExt = {1, 3};
    dc.m_viewportExt = {3, 2};
    // (11 - 10) * 3 / 1 + 5 = 8.
    EXPECT_EQ(dc.MapX(11), 8);
    EXPECT_EQ(dc.MapY(21), -4);  // 2/3 rounds to 1
    // (20 - 20) * 2 / 3 - 5 = -5, so the window origin lands on the viewport origin.
    EXPECT_EQ(dc.MapY(20), -5);
    // Widths take the scale, 7 * 3 / 1 = 21, but no origin.
    EXPECT_EQ(dc.MapWidth(7), 21);
    // A zero window extent is refused, so nothing divides by zero.
    EXPECT_FALSE(dc.SetWindowExt(0, 100));
    // The refused call leaves the old extent in place.
    EXPECT_EQ(dc.m_windowExt, (WinApi::POINT{1, 3}));
    // Nothing overflows: far points clamp to 2^30.
    dc.m_windowOrg = dc.m_viewportOrg = {0, 0};
    dc.m_viewportExt = {1 << 30, 1};
    // 2147483647 times 2^30 is far beyond int range, and the result clamps to 2^30.
    EXPECT_EQ(dc.MapX(2147483647), 1 << 30);
    EXPECT_EQ(dc.MapX(-2147483647), -(1 << 30));
}

TEST_F(SvgCreatorTest, MappedLineAndSizes)
{
    auto svg = NewCreator();
    // With this window extent and these origins, x maps to (x - 100) / 2 - 50.
    svg->Dc().m_windowExt = {2, 2};
    svg->Dc().m_windowOrg = {100, 100};
    svg->Dc().m_viewportOrg = {-50, -50};
    // Sizes scale with the extents; the origins move points, not sizes.
    svg->Dc().SelectFont(FontNamed(u"DejaVu Sans"_s, -25), false);
    // The height scales too: -25 / 2 = -12.5, which rounds away from zero to -13.
    EXPECT_EQ(svg->Dc().m_font.lfHeight, -13);
    svg->Line(101, 103, 105, 97);
    svg->Circle(100, 100, 9);
    const QString xml = svg->GetXml();
    // 101 gives 0.5, rounded to 1, so -49; 103 gives -48; 105 gives 2.5, so -47; 97 gives -1.5, so
    // -52.
    EXPECT_TRUE(xml.contains(u"<line x1=\"-49\" y1=\"-48\" x2=\"-47\" y2=\"-52\" style="_s)) << qPrintable(xml);
    // The centre is the window origin, so it maps to -50,-50; the radius 9 halves to 4.5 and
    // rounds to 5.
    EXPECT_TRUE(xml.contains(u"<circle cx=\"-50\" cy=\"-50\" r=\"5\""_s)) << qPrintable(xml);
}

TEST_F(SvgCreatorTest, TurnedTextOnItsBaselineStaysWhereItIs)
{
    auto svg = NewCreator();
    WinApi::LOGFONT font = FontNamed(u"DejaVu Sans"_s, -10);
    font.lfOrientation = font.lfEscapement = 900;
    svg->Dc().SelectFont(font, false);
    svg->Dc().m_textAlign = 24; // baseline, as recorded drawings have it
    svg->TextOut(50, 50, u"up"_s);
    // Unlike the top-aligned case, which moves to 60,60, baseline text keeps its point.
    EXPECT_TRUE(svg->GetXml().contains(u"<text x=\"50\" y=\"50\" "_s)) << qPrintable(svg->GetXml());
}

TEST_F(SvgCreatorTest, WorldTransformTurnsPolygonPointsAndPenWidth)
{
    auto svg = NewCreator();
    svg->SelectPen({0, {4, 0}, Rgb(0, 0, 0)});
    svg->SelectBrush({1, 0, 0});
    // A 90 degree turn maps x,y to -y,x, so 10,0 goes to 0,10 and 0,10 to -10,0; turning leaves
    // the pen width of 4 unchanged.
    ASSERT_TRUE(svg->Dc().SetMatrix(QTransform().rotate(90)));
    svg->Polygon({{10, 0}, {0, 10}, {0, 0}});
    // Scaling by 3 before the turn maps 1,0 to 0,3 and 2,0 to 0,6, and the pen width 4 becomes 12.
    ASSERT_TRUE(svg->Dc().SetMatrix(QTransform().rotate(90).scale(3, 3)));
    svg->Polyline({{1, 0}, {2, 0}});
    const QString xml = svg->GetXml();
    EXPECT_TRUE(xml.contains(u"<polygon points=\"0,10 -10,0 0,0\" style=\"fill:none;stroke:#000000;stroke-width:4px;\"/>"_s)) << qPrintable(xml);
    EXPECT_TRUE(xml.contains(u"<polyline points=\"0,3 0,6\" fill=\"none\" style=\"stroke:#000000;stroke-width:12px;\"/>"_s)) << qPrintable(xml);
    // A matrix beyond 2^30 or not finite is refused and the old one kept.
    EXPECT_FALSE(svg->Dc().SetMatrix(QTransform(1e30, 0, 0, 1, 0, 0)));
    EXPECT_FALSE(svg->Dc().SetMatrix(QTransform(qQNaN(), 0, 0, 1, 0, 0)));
    EXPECT_EQ(svg->Dc().m_matrix, QTransform().rotate(90).scale(3, 3));
}

TEST_F(SvgCreatorTest, StyleRulesAndTheirLineFeeds)
{
    auto svg = NewCreator();
    // In the output, the two plain rules are separated by an empty line, and the later rules by a
    // single line feed.
    svg->AddStyleRule(u"a {}"_s);
    svg->AddStyleRule(u"b {}"_s);
    svg->SelectPen({2, {2, 0}, Rgb(255, 0, 0)});
    // A line class takes the selected pen: style 2, width 2, red.
    svg->AddLineClass(u"axis"_s);
    svg->Dc().SelectFont(FontNamed(u"a</style>b"_s, -10), true);
    // Text align 2 writes text-anchor end; align 0, used for t2, writes no anchor.
    svg->Dc().m_textAlign = 2;
    svg->AddTextClass(u"t1"_s);
    // A positive height with the false flag gives a bare font-size of 10.
    svg->Dc().SelectFont(FontNamed(u"x}y"_s, 10), false);
    svg->Dc().m_textAlign = 0;
    svg->AddTextClass(u"t2"_s);
    svg->FlushStyles();
    const QString expected = u"a {}\n\nb {}\n"
                             u"line.axis {stroke:#ff0000;stroke-width:2px;stroke-dasharray:2,1;}\n"
                             u"text.t1 {font-size:10pt;font-weight:400;font-family:\"a\\3c \\2f style\\3e b\";text-anchor:end;fill:#000000;}\n"
                             u"text.t2 {font-size:10;font-weight:400;font-family:\"x\\7d y\";fill:#000000;}\n"_s;
    EXPECT_EQ(StyleText(svg->GetXml()), expected);
    // Flushing again adds nothing: the rules went into the style element.
    svg->FlushStyles();
    EXPECT_EQ(StyleText(svg->GetXml()), expected);
    SvgTest::ExpectValidSvg(svg->GetXml(), u"style rules"_s);
}

TEST_F(SvgCreatorTest, MissingTemplateIsAnInvalidArgument)
{
    CSvgCreator svg;
    // An unknown template name throws, and so does template text whose only child is an empty
    // group.
    EXPECT_THROW(svg.LoadTemplate(u"NoSuch.svg"_s), std::invalid_argument);
    EXPECT_THROW(svg.LoadTemplateText(u"<svg xmlns=\"http://www.w3.org/2000/svg\"><g/></svg>"_s), std::invalid_argument);
}

TEST_F(SvgCreatorTest, RenderedByAnIndependentRenderer)
{
    auto svg = NewCreator();
    // Width and height give the rendered image its 200 by 100 size, within which the samples below
    // fall.
    svg->GetRoot().setAttribute(u"width"_s, u"200"_s);
    svg->GetRoot().setAttribute(u"height"_s, u"100"_s);
    // Pen style 5, the null pen of the stroke test, leaves the red square without an outline.
    svg->SelectPen({5, {0, 0}, 0});
    svg->SelectBrush({0, Rgb(255, 0, 0), 0});
    svg->Polygon({{20, 20}, {80, 20}, {80, 80}, {20, 80}});
    svg->SelectPen({0, {3, 0}, Rgb(0, 0, 0)});
    svg->Line(100, 50, 190, 50);
    const QImage image = SvgTest::Render(svg->GetXml());
    ASSERT_FALSE(image.isNull());
    // Inside the square is red and on the 3px line at y = 50 is black, while below the line and
    // outside the square is white.
    EXPECT_EQ(image.pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(150, 50), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(150, 80), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(255, 255, 255));
}
