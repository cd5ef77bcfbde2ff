// ctest-label: svgemf
#include "gridwright/svg/svg_metafile_player.h"
#include "tests/gridwright/svg/svg_test_support.h"

#include "framework/xml/xml_helpers.h"
#include "platform/emf/emf_paint_device.h"
#include "platform/emf/emf_writer.h"

#include <QDir>
#include <QPainter>
#include <QtEndian>

#include <functional>

using namespace Emf;
using namespace Qt::StringLiterals;
using WinApi::Rgb;

namespace {

// A metafile built record by record; the header's handle count is given.
QByteArray Metafile(uint16_t handles, const std::function<void(EmfWriter&)>& records,
                    QRect bounds = QRect(QPoint(0, 0), QPoint(100, 50)))
{
    EmfWriter w;
    w.IncludeBounds(bounds);
    records(w);
    QByteArray bytes = w.Finish({0, 0, 2000, 1000}, {1000, 800}, {250, 200}, QString());
    // The header's 16-bit handle count sits at byte offset 56, so overwriting it after Finish lets
    // a case give a count that disagrees with the objects its records create.
    qToLittleEndian(handles, bytes.data() + 56);
    return bytes;
}

// The first record after the header, for breaking it.
char* FirstRecord(QByteArray& bytes)
{
    // The header is itself the first record, and its size at byte offset 4 gives where the next
    // record begins.
    return bytes.data() + qFromLittleEndian<uint32_t>(bytes.constData() + 4);
}

// Drawn ahead of the damaged records, so a test can check that output from before the damage is
// kept.
void PolylineBefore(EmfWriter& w)
{
    w.Poly(EMR_POLYLINE, EMR_POLYLINE16, {{0, 0}, {7, 7}}, {0, 0, 7, 7});
}

// The attribute that polyline must produce in the SVG.
const char16_t* const kBefore = u"points=\"0,0 7,7\"";

class PlayerTest : public ::testing::Test
{
protected:
    // Classwarden's own template, asked for in the conversion's spelling.
    SvgTest::SourceResources resources{SvgTest::SourcePath("resources/classwarden/ENU.xml")};

    // Returns the first node that the XPath query matches.
    static XmlNode Select(const XmlDocument& doc, const QString& query) { return XmlSelectSingleNode(doc, query); }
};

} // namespace

TEST_F(PlayerTest, LinesThenRectangleWithClassesAndStyles)
{
    // Three handles cover the pen in slot 1 and the brush in slot 2, and slot 0 is never created.
    const QByteArray emf = Metafile(3, [](EmfWriter& w) {
        w.CreatePen(1, {PS_DASH, {2, 0}, Rgb(255, 0, 0)});
        w.Ints(EMR_SELECTOBJECT, {1});
        w.CreateBrush(2, {BS_HATCHED, Rgb(0, 0, 255), HS_CROSS});
        w.Ints(EMR_SELECTOBJECT, {2});
        w.PointRecord(EMR_MOVETOEX, {10, 10});
        w.PointRecord(EMR_LINETO, {50, 10});
        w.PointRecord(EMR_LINETO, {50, 40});
        w.RectRecord(EMR_RECTANGLE, {0, 0, 100, 50});
    });
    const SvgConversion out = ConvertEnhMetaFileToSvg(emf);
    EXPECT_TRUE(out.result.played);
    EXPECT_FALSE(out.result.damaged);
    const XmlDocument doc = SvgTest::Parse(out.svg);
    ASSERT_TRUE(doc);
    const XmlNode layer = Select(doc, u"/*/*[local-name()='g']"_s);
    EXPECT_EQ(XmlGetAttribute(layer, u"id"_s), u"0"_s);
    // The move and the two line-tos join into one polyline with an inline stroke and no fill,
    // while the rectangle refers to the selected brush and pen by class.
    EXPECT_EQ(XmlGetXml(layer),
              u"<g id=\"0\"><polyline points=\"10,10 50,10 50,40\" fill=\"none\" "
              u"style=\"stroke:#ff0000;stroke-width:2px;stroke-dasharray:4,2,1,2;\"/>"
              u"<rect class=\"br1 pn1\" width=\"100\" height=\"50\" x=\"0\" y=\"0\"/></g>"_s);
    // The view box follows the bounds that Metafile was given, (0,0) to (100,50).
    EXPECT_EQ(XmlGetAttribute(doc.documentElement(), u"viewBox"_s), u"0,0,100,50"_s);
    // The sheet always starts with the pn0 and br0 defaults, followed by one entry per pen and
    // brush used; the hatched brush fills from pattern pat0, which must exist.
    EXPECT_EQ(XmlGetText(Select(doc, u"//*[local-name()='style']"_s)),
              u".pn0 { stroke:#000000;stroke-width:1px; }\n"
              u".br0 { fill:#000000;fill-opacity:1; }\n"
              u".pn1 { stroke:#ff0000;stroke-width:2px;stroke-dasharray:4,2,1,2; }\n"
              u".br1 { fill:url(#pat0); }\n"_s);
    EXPECT_TRUE(Select(doc, u"//*[local-name()='pattern'][@id='pat0']"_s));
    SvgTest::ExpectWellFormed(out.svg, u"lines and rectangle"_s);
}

TEST_F(PlayerTest, EqualPensShareOneEntryAndFontsGetClasses)
{
    // Both pens are equal, so they share one pen entry, and the rectangle drawn with pen 2 refers
    // to it as pn1.
    const QByteArray emf = Metafile(4, [](EmfWriter& w) {
        w.CreatePen(1, {PS_SOLID, {1, 0}, Rgb(0, 128, 0)});
        w.CreatePen(2, {PS_SOLID, {1, 0}, Rgb(0, 128, 0)});
        w.Ints(EMR_SELECTOBJECT, {2});
        WinApi::LOGFONT font;
        font.lfHeight = -14;
        font.lfWeight = 700;
        // The face name holds markup characters: in the text attribute they must appear as XML
        // entities, and in the style sheet as CSS hex escapes, so the name cannot close the style
        // element.
        WinApi::setFaceName(font, u"a</style>b");
        w.CreateFont(3, font);
        w.Ints(EMR_SELECTOBJECT, {3});
        w.Ints(EMR_SETTEXTALIGN, {TA_BASELINE});
        w.Ints(EMR_SETBKMODE, {TRANSPARENT});
        w.TextOut({5, 30}, u"Hi"_s, {8, 8}, {5, 16, 21, 34});
        w.RectRecord(EMR_RECTANGLE, {1, 1, 9, 9});
    });
    const SvgConversion out = ConvertEnhMetaFileToSvg(emf);
    EXPECT_FALSE(out.result.damaged);
    // No brush is ever selected, so the rectangle keeps the default brush class br0.
    EXPECT_TRUE(out.svg.contains(u"<rect class=\"br0 pn1\""_s));
    EXPECT_TRUE(out.svg.contains(u"<text x=\"5\" y=\"30\" font-size=\"14\" font-weight=\"700\" font-family=\"a&lt;/style&gt;b\">Hi</text>"_s))
        << qPrintable(out.svg);
    const XmlDocument doc = SvgTest::Parse(out.svg);
    ASSERT_TRUE(doc);
    EXPECT_EQ(XmlGetText(Select(doc, u"//*[local-name()='style']"_s)),
              u".pn0 { stroke:#000000;stroke-width:1px; }\n"
              u".br0 { fill:#000000;fill-opacity:1; }\n"
              u".pn1 { stroke:#008000;stroke-width:1px; }\n"
              u".fnt0 { font-size:14px;font-weight:700;font-family:\"a\\3c \\2f style\\3e b\" }\n"_s);
}

TEST_F(PlayerTest, SaveClipAndRestoreNestGroups)
{
    const QByteArray emf = Metafile(1, [](EmfWriter& w) {
        w.Ints(EMR_SAVEDC, {});
        w.RectRecord(EMR_INTERSECTCLIPRECT, {10, 10, 60, 40});
        w.Poly(EMR_POLYGON, EMR_POLYGON16, {{0, 0}, {90, 0}, {90, 90}}, {0, 0, 90, 90});
        w.Ints(EMR_SAVEDC, {});
        // A relative restore of -2 goes back two saves, to the state before the first save, which
        // drops both save groups and the clip.
        w.Ints(EMR_RESTOREDC, {uint32_t(-2)});
        w.Poly(EMR_POLYLINE, EMR_POLYLINE16, {{1, 1}, {2, 2}}, {1, 1, 2, 2});
    });
    const SvgConversion out = ConvertEnhMetaFileToSvg(emf);
    EXPECT_FALSE(out.result.damaged);
    const XmlDocument doc = SvgTest::Parse(out.svg);
    ASSERT_TRUE(doc);
    // Layer "0" holds save group "1", which holds the clip group with the
    // polygon and the second save group "2".
    EXPECT_TRUE(Select(doc, u"/*/*[@id='0']/*[@id='1']/*[@id='gc0'][@clip-path='url(#clipgc0)']/*[local-name()='polygon']"_s));
    EXPECT_TRUE(Select(doc, u"//*[@id='gc0']/*[local-name()='g'][@id='2']"_s));
    // The clip rectangle (10,10)-(60,40) becomes a clip-path rectangle 50 wide and 30 high at
    // (10,10).
    EXPECT_TRUE(Select(doc, u"//*[local-name()='clipPath'][@id='clipgc0']/*[@width='50'][@height='30'][@x='10'][@y='10']"_s));
    // After the restore the layer, where the first save was made, is current again.
    EXPECT_TRUE(Select(doc, u"/*/*[@id='0']/*[local-name()='polyline'][@points='1,1 2,2']"_s));
}

TEST_F(PlayerTest, BadInputConvertsKeepsWhatCameBeforeAndReportsDamage)
{
    // Builds a metafile in which the reference polyline comes before the records under test.
    auto withBefore = [](uint16_t handles, std::function<void(EmfWriter&)> after) {
        return Metafile(handles, [&](EmfWriter& w) {
            PolylineBefore(w);
            after(w);
        });
    };
    const QByteArray good = withBefore(2, [](EmfWriter&) {});
    // Gives the second record after the header a chosen size; the SETBKMODE record exists only to
    // be broken this way.
    auto secondRecordSized = [&](uint32_t size) {
        QByteArray bytes = withBefore(2, [](EmfWriter& w) { w.Ints(EMR_SETBKMODE, {1}); });
        char* first = FirstRecord(bytes);
        // The first record's own size, at its offset 4, leads to the second record, whose size
        // field is in turn 4 bytes into it.
        qToLittleEndian(size, first + qFromLittleEndian<uint32_t>(first + 4) + 4);
        return bytes;
    };
    QByteArray headerBeyond = good;
    // Makes the header claim 8 bytes more than the data holds.
    qToLittleEndian(uint32_t(good.size() + 8), headerBeyond.data() + 4);

    struct Case { const char* name; QByteArray bytes; bool played; };
    // A truncated or impossible header must stop play; any later damage must still play what came
    // before it.
    std::vector<Case> cases = {
        {"truncated header", good.first(80), false},
        {"header size beyond the data", headerBeyond, false},
        {"record of size 0", secondRecordSized(0), true},
        {"record of size 6", secondRecordSized(6), true},
        {"record past the end", secondRecordSized(4000), true},
        {"handle index equal to the handle count",
         withBefore(2, [](EmfWriter& w) { w.CreatePen(2, {}); w.Ints(EMR_SELECTOBJECT, {2}); }), true},
        {"create pen with handle count 0", withBefore(0, [](EmfWriter& w) { w.CreatePen(1, {}); }), true},
        {"create pen at index 0", withBefore(2, [](EmfWriter& w) { w.CreatePen(0, {}); }), true},
        {"select of a slot never created", withBefore(3, [](EmfWriter& w) { w.Ints(EMR_SELECTOBJECT, {2}); }), true},
        {"select of a deleted slot",
         withBefore(3, [](EmfWriter& w) {
             w.CreatePen(1, {});
             w.Ints(EMR_DELETEOBJECT, {1});
             w.Ints(EMR_SELECTOBJECT, {1});
         }), true},
        {"select of stock index 0x80000040", withBefore(1, [](EmfWriter& w) { w.Ints(EMR_SELECTOBJECT, {0x80000040}); }), true},
        {"window extent (0, 100) then a line",
         withBefore(1, [](EmfWriter& w) {
             w.PointRecord(EMR_SETWINDOWEXTEX, {0, 100});
             w.Poly(EMR_POLYLINE, EMR_POLYLINE16, {{3, 3}, {4, 4}}, {});
         }), true},
        {"set world transform with NaN",
         withBefore(1, [](EmfWriter& w) { w.Xform(EMR_SETWORLDTRANSFORM, {qQNaN(), 0, 0, 1, 0, 0}, std::nullopt); }), true},
        {"set world transform with 1e30",
         withBefore(1, [](EmfWriter& w) { w.Xform(EMR_SETWORLDTRANSFORM, {1e30f, 0, 0, 1, 0, 0}, std::nullopt); }), true},
        {"60 modify records doubling the scale",
         withBefore(1, [](EmfWriter& w) {
             // Sixty left multiplications by 2 scale by 2^60, far beyond any drawable coordinate.
             for (int i = 0; i < 60; ++i)
                 w.Xform(EMR_MODIFYWORLDTRANSFORM, {2, 0, 0, 2, 0, 0}, MWT_LEFTMULTIPLY);
             w.Poly(EMR_POLYGON, EMR_POLYGON16, {{1, 1}, {2, 1}, {2, 2}}, {});
         }), true},
        {"16-bit polyline whose count exceeds its record",
         withBefore(1, [](EmfWriter& w) { w.Ints(EMR_POLYLINE16, {0, 0, 9, 9, 1000, 0x00010001}); }), true},
        {"poly-polygon whose counts overflow 32 bits",
         withBefore(1, [](EmfWriter& w) {
             // Two polygon counts of 0x80000000 add up to 2^32, which wraps to 0 in 32-bit
             // arithmetic.
             w.Ints(EMR_POLYPOLYGON16, {0, 0, 9, 9, 2, 0, 0x80000000u, 0x80000000u});
             // 0x40000001 counts at 4 bytes each take 0x100000004 bytes, which wraps to 4 in 32
             // bits.
             w.Ints(EMR_POLYPOLYGON16, {0, 0, 9, 9, 0x40000001u, 1, 1, 0x00010001});
         }), true},
        {"restore of -1000", withBefore(1, [](EmfWriter& w) { w.Ints(EMR_RESTOREDC, {uint32_t(-1000)}); }), true},
        {"text whose string offset points outside its record",
         withBefore(1, [](EmfWriter& w) {
             // The string offset of 4000 lies far past the end of this short record.
             w.Ints(EMR_EXTTEXTOUTW, {0, 0, 9, 9, 1, 0, 0, 5, 5, 2, 4000, 0, 0, 0, 0, 0, 0, 0x00410041});
         }), true},
        {"5,000 nested saves",
         withBefore(1, [](EmfWriter& w) {
             // Saves that are never restored, to check how deep nesting is handled.
             for (int i = 0; i < 5000; ++i)
                 w.Ints(EMR_SAVEDC, {});
         }), true},
        {"5,000 nested clip rectangles",
         withBefore(1, [](EmfWriter& w) {
             for (int i = 0; i < 5000; ++i)
                 w.RectRecord(EMR_INTERSECTCLIPRECT, {0, 0, 100, 100});
         }), true},
    };
    // Every case must be reported as damaged and must still parse; played follows the case, and a
    // played file must keep the reference polyline.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SvgConversion out = ConvertEnhMetaFileToSvg(c.bytes);
        EXPECT_EQ(out.result.played, c.played);
        EXPECT_TRUE(out.result.damaged);
        if (c.played)
            EXPECT_TRUE(out.svg.contains(QString::fromUtf16(kBefore))) << qPrintable(out.svg.left(600));
        EXPECT_TRUE(SvgTest::Parse(out.svg));
    }
    // The undamaged start of every case on its own reports nothing.
    EXPECT_FALSE(ConvertEnhMetaFileToSvg(good).result.damaged);
}

// Balanced save and restore pairs repeated 50,000 times must report no damage at all.
TEST_F(PlayerTest, ManySaveAndRestorePairsPlayWithoutDamage)
{
    const QByteArray emf = Metafile(1, [](EmfWriter& w) {
        for (int i = 0; i < 50000; ++i) {
            w.Ints(EMR_SAVEDC, {});
            w.Ints(EMR_RESTOREDC, {uint32_t(-1)});
        }
        PolylineBefore(w);
    });
    const SvgConversion out = ConvertEnhMetaFileToSvg(emf);
    EXPECT_FALSE(out.result.damaged);
    const XmlDocument doc = SvgTest::Parse(out.svg);
    ASSERT_TRUE(doc);
    // Each save opens a new group with the next id and restores do not reuse ids, so the last of
    // the 50,000 saves gets id 50000.
    EXPECT_TRUE(Select(doc, u"//*[@id='50000']"_s));
    // After the final restore the polyline goes back into layer 0.
    EXPECT_TRUE(Select(doc, u"/*/*[@id='0']/*[local-name()='polyline']"_s));
}

namespace {

// A small chart: axes, a hatched area under a curve, a clipped plot,
// rotated axis text.
QByteArray ChartMetafile()
{
    // Built with QPainter on the paint device, so the test covers records as the program's own
    // recorder writes them.
    EmfPaintDevice device(WinApi::RECT{0, 0, 8000, 6000}, EmfReference{QSize(1000, 750), QSize(250, 187)});
    QPainter p(&device);
    p.fillRect(QRect(0, 0, 320, 240), Qt::white);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(40, 200, 300, 200);
    p.drawLine(40, 200, 40, 20);
    // The save comes before the clip, so RestoreDC(-1) also removes the clip; the polygon then
    // lands in save group 1 under clip group gc0.
    device.SaveDC();
    p.setClipRect(QRect(41, 20, 260, 180));
    p.setPen(QPen(QColor(0, 0, 200), 1));
    p.setBrush(QBrush(QColor(0, 0, 200), Qt::BDiagPattern));
    p.drawPolygon(QPolygon({QPoint(40, 200), QPoint(100, 120), QPoint(180, 150), QPoint(260, 60),
                            QPoint(300, 80), QPoint(300, 200)}));
    p.setBrush(QColor(220, 0, 0));
    p.drawRect(200, 170, 30, 30);
    device.RestoreDC(-1);
    // The painter's clip is turned off as well, so the text that follows is not clipped again.
    p.setClipping(false);
    p.setPen(Qt::black);
    p.setFont(QFont(u"DejaVu Sans"_s, 9));
    p.drawText(QPoint(150, 225), u"Time"_s);
    p.save();
    p.translate(25, 140);
    // The rotation makes "Value" carry a transform attribute in the SVG.
    p.rotate(-90);
    p.drawText(QPoint(0, 0), u"Value"_s);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(250, 30, 20, 20));
    p.end();
    return device.Finish();
}

// Counts elements with the given local name anywhere in the document, whatever their namespace.
int CountOf(const XmlDocument& doc, const char16_t* name)
{
    return XmlGetLength(XmlSelectNodes(doc, u"//*[local-name()='%1']"_s.arg(QString::fromUtf16(name))));
}

} // namespace

TEST_F(PlayerTest, RecordedDrawingPlaysIntoTheSamePrimitives)
{
    const QByteArray emf = ChartMetafile();
    const SvgConversion out = ConvertEnhMetaFileToSvg(emf);
    EXPECT_TRUE(out.result.played);
    EXPECT_FALSE(out.result.damaged);
    const XmlDocument doc = SvgTest::Parse(out.svg);
    ASSERT_TRUE(doc);
    EXPECT_EQ(CountOf(doc, u"polyline"), 2);  // the axes
    EXPECT_EQ(CountOf(doc, u"polygon"), 1);   // the area
    // Background and bar; the other rectangles are in clip paths and patterns.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(doc, u"/*/*[local-name()='g']//*[local-name()='rect']"_s)), 2);
    EXPECT_EQ(CountOf(doc, u"ellipse"), 1);
    EXPECT_EQ(CountOf(doc, u"text"), 2);
    EXPECT_TRUE(Select(doc, u"//*[local-name()='text'][.='Value'][@transform]"_s));
    EXPECT_TRUE(Select(doc, u"//*[@id='1']/*[@id='gc0']/*[local-name()='polygon']"_s));
    SvgTest::ExpectWellFormed(out.svg, u"chart"_s);

    // Kept for a person to look at: the chart as an independent renderer draws it.
    const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
    QDir().mkpath(folder);
    const QImage image = SvgTest::Render(out.svg, folder + u"/emf_chart_as_svg.png"_s);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(320, 240));
    // (215,185) lies inside the bar drawn from (200,170) at 30 by 30.
    EXPECT_EQ(image.pixelColor(215, 185), QColor(220, 0, 0)); // inside the bar
    // (170,200) lies on the x axis, drawn from (40,200) to (300,200).
    EXPECT_EQ(image.pixelColor(170, 200), QColor(0, 0, 0));   // on the x axis
}
