// ctest-label: cwpicture
// Windows metafiles written by hand, converted into enhanced metafiles: the
// records each becomes, the mapping of object indexes, and a table of
// broken or unconverted metafiles that each give no picture. wmf2svg, an
// independent reader, reads the hand-written fixture.
#include "platform/emf/emf_reader.h"
#include "platform/emf/wmf_converter.h"
#include "platform/emf/wmf_reader.h"
#include "tests/platform/emf/wmf_builder.h"

#include <QFile>
#include <functional>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Emf;
using namespace WmfTest;

namespace {

// Builds Windows metafiles by hand with WmfBuilder, converts them with ConvertWmfToEmf, and walks
// the result with EmfReader into a Walked, so each enhanced record and the header can be compared
// with what the WMF asked for. fields and u bring a record's 32-bit fields and the expected values
// into one unsigned form for direct vector comparison. everyRecord is the shared fixture for the
// record-by-record test and for the outside reader wmf2svg. A table of broken or unconvertible
// inputs checks that each yields its own status and no bytes.
struct Walked
{
    QByteArray bytes; // the records point into it
    Header header;
    std::vector<Record> records;
    // True only when the walk reached the end record without damage; a header that fails to read
    // leaves it false with no records.
    bool whole = false;
};

Walked walk(const QByteArray& emf)
{
    Walked w;
    w.bytes = emf;
    // The reader is built on the member, not on the argument, so the records point into bytes the
    // Walked owns.
    EmfReader reader(w.bytes);
    if (!reader.ReadHeader())
        return w;
    w.header = reader.GetHeader();
    Record r;
    while (reader.Next(&r))
        w.records.push_back(r);
    w.whole = reader.AtEnd() && !reader.IsDamaged();
    return w;
}

// The 32-bit fields of a record after its head.
std::vector<uint32_t> fields(const Record& r)
{
    std::vector<uint32_t> out;
    // Starts after the 8-byte type and size head and stops when fewer than 4 bytes remain, so a
    // trailing partial field is never read.
    for (uint32_t at = 8; at + 4 <= r.size(); at += 4)
        out.push_back(r.u32(at));
    return out;
}

// Each value is cast to uint32_t, so a negative expectation such as -20 compares equal to the same
// bits read by u32.
std::vector<uint32_t> u(std::initializer_list<int64_t> values)
{
    std::vector<uint32_t> out;
    for (int64_t v : values)
        out.push_back(uint32_t(v));
    return out;
}

// A picture of every record the conversion knows.
QByteArray everyRecord()
{
    // Three object slots: the pen, brush and font fill them, and the brush slot freed by
    // DELETEOBJECT is reused at the end.
    WmfBuilder b(3);
    b.record(META_SETMAPMODE, {8})
        .record(META_SETWINDOWORG, {-10, -20}) // y, x
        .record(META_SETWINDOWEXT, {100, 200})
        .record(META_SETBKMODE, {1})
        .record(META_SETTEXTCOLOR, colour(255, 0, 0))
        .record(META_SETBKCOLOR, colour(0, 0, 255))
        .record(META_SETTEXTALIGN, {24})
        .record(META_SETPOLYFILLMODE, {2})
        .record(META_SETROP2, {13})
        .pen(2, 3, colour(0, 128, 0))                 // slot 0
        .brush(2, colour(1, 2, 3), 4)                  // slot 1
        .font(-12, 700, "Arial")                       // slot 2
        .record(META_SELECTOBJECT, {0})
        .record(META_SELECTOBJECT, {1})
        .record(META_SELECTOBJECT, {2})
        .record(META_RECTANGLE, {90, 180, 10, 20})    // bottom, right, top, left
        .record(META_ELLIPSE, {50, 60, 30, 40})
        .record(META_ARC, {1, 2, 3, 4, 50, 60, 30, 40}) // end y, x, start y, x, box
        .record(META_MOVETO, {5, 6})
        .record(META_LINETO, {7, 8})
        .record(META_POLYLINE, {2, 1, 2, 3, 4})
        .record(META_POLYGON, {3, 0, 0, 10, 0, 10, 10})
        .record(META_POLYPOLYGON, {2, 3, 3, 0, 0, 1, 0, 1, 1, 5, 5, 6, 5, 6, 6})
        .record(META_SAVEDC, {})
        .record(META_INTERSECTCLIPRECT, {40, 30, 20, 10})
        .record(META_RESTOREDC, {-1})
        .text(15, 25, "Hello")
        .record(META_EXTTEXTOUT, words({35, 45, 3, 0x0004, 0, 0, 9, 9}) + QByteArray("Caf\xe9", 4)) // clipped
        .record(META_DELETEOBJECT, {1})
        .brush(0, colour(9, 9, 9)) // takes slot 1 again
        .record(META_ESCAPE, words({15, 2, 0}));
    // With the defaults, bytes() appends the end record and writes no placeable header.
    return b.bytes();
}

TEST(WmfConverter, EveryRecordBecomesItsEnhancedForm)
{
    const WmfConversion out = ConvertWmfToEmf(everyRecord());
    ASSERT_TRUE(out.ok()) << out.describe().toStdString();
    const Walked w = walk(out.emf);
    // whole checks that the converted metafile walks to its end record undamaged.
    ASSERT_TRUE(w.whole);
    // Object slots 0 to 2 are handles 1 to 3.
    EXPECT_EQ(w.header.handles, 4);

    struct Expected
    {
        uint32_t type;
        std::vector<uint32_t> fields; // empty: checked below
    };
    // WMF parameters run in the reverse of EMF order. Window origin -10, -20 given as y, x becomes
    // x -20, y -10, and RECTANGLE bottom 90, right 180, top 10, left 20 becomes 20, 10, 180, 90.
    // Red 255, 0, 0 read as a little-endian 32-bit field is 0x0000FF. Object slot n is handle n +
    // 1 in CREATEPEN, SELECTOBJECT and DELETEOBJECT. The converter starts by selecting the stock
    // white brush, and the closing META_ESCAPE adds no record.
    const std::vector<Expected> expected = {
        {EMR_SELECTOBJECT, u({kStockFlag | WHITE_BRUSH})},
        {EMR_SETMAPMODE, u({8})},
        {EMR_SETWINDOWORGEX, u({-20, -10})},
        {EMR_SETWINDOWEXTEX, u({200, 100})},
        {EMR_SETVIEWPORTEXTEX, u({200, 100})}, // one logical unit is one unit
        {EMR_SETBKMODE, u({1})},
        {EMR_SETTEXTCOLOR, u({0x0000FF})},
        {EMR_SETBKCOLOR, u({0xFF0000})},
        {EMR_SETTEXTALIGN, u({24})},
        {EMR_SETPOLYFILLMODE, u({2})},
        {EMR_SETROP2, u({13})},
        {EMR_CREATEPEN, u({1, 2, 3, 0, 0x008000})},
        {EMR_CREATEBRUSHINDIRECT, u({2, 2, 0x030201, 4})},
        {EMR_EXTCREATEFONTINDIRECTW, {}},
        {EMR_SELECTOBJECT, u({1})},
        {EMR_SELECTOBJECT, u({2})},
        {EMR_SELECTOBJECT, u({3})},
        {EMR_RECTANGLE, u({20, 10, 180, 90})},
        {EMR_ELLIPSE, u({40, 30, 60, 50})},
        {EMR_ARC, u({40, 30, 60, 50, 4, 3, 2, 1})},
        {EMR_MOVETOEX, u({6, 5})},
        {EMR_LINETO, u({8, 7})},
        {EMR_POLYLINE16, {}},
        {EMR_POLYGON16, {}},
        {EMR_POLYPOLYGON16, {}},
        {EMR_SAVEDC, {}},
        {EMR_INTERSECTCLIPRECT, u({10, 20, 30, 40})},
        {EMR_RESTOREDC, u({-1})},
        {EMR_EXTTEXTOUTW, {}},
        {EMR_EXTTEXTOUTW, {}},
        {EMR_DELETEOBJECT, u({2})},
        {EMR_CREATEBRUSHINDIRECT, u({2, 0, 0x090909, 0})},
        {EMR_EOF, {}},
    };
    // One expected entry per converted record, so a record that is added or dropped fails here
    // before the per-record checks.
    ASSERT_EQ(w.records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.records[i].type, expected[i].type);
        if (!expected[i].fields.empty()) {
            EXPECT_EQ(fields(w.records[i]), expected[i].fields);
        }
    }

    // Record 13 is the font creation; its handle 3 is slot 2 plus one.
    const CreatedFont font = DecodeCreateFont(w.records[13]);
    EXPECT_EQ(font.index, 3u);
    EXPECT_EQ(font.font.lfHeight, -12);
    EXPECT_EQ(font.font.lfWeight, 700);
    EXPECT_EQ(WinApi::faceName(font.font), QStringLiteral("Arial"));
    // Poly records hold their points as x then y, so the polyline words 1, 2, 3, 4 give (1, 2) and
    // (3, 4).
    EXPECT_EQ(DecodePoints(w.records[22]), (std::vector<WinApi::POINT>{{1, 2}, {3, 4}}));
    EXPECT_EQ(DecodePoints(w.records[23]), (std::vector<WinApi::POINT>{{0, 0}, {10, 0}, {10, 10}}));
    // Two polygons of three points each; the last point of the second is 6, 6.
    const auto poly = DecodePolyPoly(w.records[24]);
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->counts, (std::vector<uint32_t>{3, 3}));
    EXPECT_EQ(poly->points.back(), (WinApi::POINT{6, 6}));
    // Records 28 and 29 come from TEXTOUT and EXTTEXTOUT. EXTTEXTOUT's words 35, 45 give reference
    // x 45, y 35, and only its count of 3 bytes is taken.
    const auto hello = DecodeText(w.records[28]);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->text, QStringLiteral("Hello"));
    EXPECT_EQ(hello->reference, (WinApi::POINT{15, 25}));
    const auto cafe = DecodeText(w.records[29]);
    ASSERT_TRUE(cafe);
    EXPECT_EQ(cafe->text, QStringLiteral("Caf\u00e9").left(3)); // three of the four bytes are the text
    EXPECT_EQ(cafe->reference, (WinApi::POINT{45, 35}));

    // The bounds: the window (origin -20,-10, 200 by 100 units) mapped to the
    // viewport, which starts at 0,0.
    EXPECT_EQ(w.header.bounds, (WinApi::RECT{0, 0, 200, 100}));
}

TEST(WmfConverter, TextTakesTheCodePageOfTheSelectedFont)
{
    // Two slots; the font's charset 204 decides how the text's 8-bit bytes are turned into
    // Unicode.
    WmfBuilder b(2);
    b.font(10, 400, "Courier", 204) // Cyrillic
        .record(META_SELECTOBJECT, {0})
        .text(0, 0, "\xcf\xf0\xe8");
    const WmfConversion out = ConvertWmfToEmf(b.bytes());
    ASSERT_TRUE(out.ok());
    const Walked w = walk(out.emf);
    // Record 3 follows the stock brush selection, the font creation and the font's selection.
    const auto text = DecodeText(w.records.at(3));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, QStringLiteral("\u041f\u0440\u0438"));
}

TEST(WmfConverter, PlaceableHeaderIsPassedOverAndTheDrawingGivesTheBounds)
{
    WmfBuilder b(1);
    // The parameters 40, 30, 20, 10 are bottom, right, top, left, giving bounds left 10, top 20,
    // right 30, bottom 40.
    b.record(META_RECTANGLE, {40, 30, 20, 10});
    const int box[4] = {0, 0, 100, 100};
    // The reader recognises the placeable header and still reads the standard header after it,
    // with its object count of 1.
    WmfReader reader(b.bytes(true, box));
    ASSERT_TRUE(reader.ReadHeader());
    EXPECT_TRUE(reader.GetHeader().placeable);
    EXPECT_EQ(reader.GetHeader().objects, 1);
    const WmfConversion out = ConvertWmfToEmf(b.bytes(true, box));
    ASSERT_TRUE(out.ok());
    // No window extent: what was drawn is the picture.
    EXPECT_EQ(walk(out.emf).header.bounds, (WinApi::RECT{10, 20, 30, 40}));
}

TEST(WmfConverter, BrokenOrUnconvertedMetafilesGiveNoPicture)
{
    using S = WmfConversion::Status;
    // Each case gets two object slots, so handle 2 is past the table and a third pen has no room;
    // end false leaves out the end record.
    auto with = [](const std::function<void(WmfBuilder&)>& f, bool end = true) {
        WmfBuilder b(2);
        f(b);
        return b.bytes(end);
    };
    QByteArray deepSaves;
    {
        WmfBuilder b(1);
        // 5000 saves with no restore, deep enough to be refused with the Limit status.
        for (int i = 0; i < 5000; ++i)
            b.record(META_SAVEDC, {});
        deepSaves = b.bytes();
    }
    QByteArray notAHeader = with([](WmfBuilder&) {});
    // Byte 2 is the low byte of the header-size word, which a valid header sets to 9.
    notAHeader[2] = 7; // header of 7 words
    QByteArray cut = with([](WmfBuilder& b) { b.record(META_RECTANGLE, {1, 2, 3, 4}); });
    // The end record is 6 bytes, so chopping 8 removes it and the rectangle's last parameter word.
    cut.chop(8); // into the rectangle
    // Damaged covers sizes, counts, handles and extents that do not fit, for example a polygon
    // count of 3 with two points or a text length of 20 with two bytes. Limit covers nesting
    // depth. Untranslated covers records with no enhanced form here: a bitmap, brush style 3, text
    // option 0x0002 and escape 0x1000.
    const struct
    {
        const char* name;
        QByteArray wmf;
        S status;
    } cases[] = {
        {"empty", QByteArray(), S::NotWmf},
        {"bad header", notAHeader, S::NotWmf},
        {"record size 0", with([](WmfBuilder& b) { b.sized(0, META_LINETO, words({1, 1})); }), S::Damaged},
        {"record size past the end", with([](WmfBuilder& b) { b.sized(400, META_LINETO, words({1, 1})); }), S::Damaged},
        {"cut in a record", cut, S::Damaged},
        {"no end record", with([](WmfBuilder& b) { b.record(META_LINETO, {1, 1}); }, false), S::Damaged},
        {"polygon count beyond its record", with([](WmfBuilder& b) { b.record(META_POLYGON, {3, 0, 0, 1, 1}); }),
         S::Damaged},
        {"negative polyline count", with([](WmfBuilder& b) { b.record(META_POLYLINE, {-1, 0, 0}); }), S::Damaged},
        {"poly-polygon counts beyond its record",
         with([](WmfBuilder& b) { b.record(META_POLYPOLYGON, {2, 3, 400, 0, 0, 1, 1, 2, 2}); }), S::Damaged},
        {"text longer than its record", with([](WmfBuilder& b) { b.record(META_TEXTOUT, {20, 0x4141}); }), S::Damaged},
        {"parameters missing", with([](WmfBuilder& b) { b.record(META_RECTANGLE, {1, 2}); }), S::Damaged},
        {"handle beyond the object table", with([](WmfBuilder& b) { b.record(META_SELECTOBJECT, {2}); }), S::Damaged},
        {"empty slot selected", with([](WmfBuilder& b) { b.record(META_SELECTOBJECT, {0}); }), S::Damaged},
        {"object table full",
         with([](WmfBuilder& b) { b.pen(0, 1, colour(0, 0, 0)).pen(0, 1, colour(0, 0, 0)).pen(0, 1, colour(0, 0, 0)); }),
         S::Damaged},
        {"restore without a save", with([](WmfBuilder& b) { b.record(META_RESTOREDC, {-1}); }), S::Damaged},
        {"window extent 0", with([](WmfBuilder& b) { b.record(META_SETWINDOWEXT, {0, 10}); }), S::Damaged},
        {"5000 nested saves", deepSaves, S::Limit},
        {"bitmap", with([](WmfBuilder& b) { b.record(META_STRETCHDIB, QByteArray(40, '\0')); }), S::Untranslated},
        {"pattern brush style", with([](WmfBuilder& b) { b.brush(3, colour(0, 0, 0)); }), S::Untranslated},
        {"opaque text cell",
         with([](WmfBuilder& b) { b.record(META_EXTTEXTOUT, words({0, 0, 1, 0x0002, 0, 0, 9, 9}) + "A"); }),
         S::Untranslated},
        {"escape other than a comment", with([](WmfBuilder& b) { b.record(META_ESCAPE, {0x1000, 0}); }),
         S::Untranslated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WmfConversion out = ConvertWmfToEmf(c.wmf);
        EXPECT_EQ(out.status, c.status) << out.describe().toStdString();
        // Every failing status leaves emf empty, so no partial picture reaches the caller.
        EXPECT_TRUE(out.emf.isEmpty());
    }
}

TEST(WmfConverter, AnIndependentReaderReadsTheFixture)
{
    const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    // The test fails when wmf2svg is not on the path.
    ASSERT_FALSE(wmf2svg.isEmpty()) << "wmf2svg is missing (libwmf-bin, scripts/install-deps.sh)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("every.wmf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(everyRecord());
    file.close();
    QProcess process;
    process.start(wmf2svg, {path});
    // waitForFinished is asserted so that a hung tool fails the test instead of leaving partial
    // output to be read.
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray svg = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // Each shape kind and the TEXTOUT string must appear in the SVG, which shows the hand-written
    // layout reads in a reader other than the converter.
    for (const char* element : {"<rect", "<ellipse", "<polyline", "<polygon", "Hello"})
        EXPECT_TRUE(svg.contains(element)) << element << "\n" << svg.constData();
}

} // namespace
