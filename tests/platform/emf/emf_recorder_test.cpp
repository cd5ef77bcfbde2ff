// ctest-label: svgemf
#include "platform/emf/emf_paint_device.h"
#include "platform/emf/emf_reader.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Emf;
using namespace Qt::StringLiterals;

namespace {

// Records drawings through EmfPaintDevice with QPainter and reads the resulting bytes back with
// EmfReader, checking record types, their decoded values, the header and the order of records.
// recordsOf walks a whole metafile into a vector, and ofType filters that vector by record type;
// every test uses one or both. The three drawing builders return finished bytes that both the
// tests and outside tools consume. The damage checks run EmfReader directly over edited copies of
// a good metafile. The last test requires printemf, emf2svg-conv and rsvg-convert on the path and
// has them accept the same bytes.
std::vector<Record> recordsOf(const QByteArray& bytes, Header* header = nullptr, bool* damaged = nullptr)
{
    // Both are static so the returned records stay usable after the function returns; each call
    // overwrites both, so a vector from an earlier call is only good until the next call.
    static QByteArray keep; // the records point into the bytes
    keep = bytes;
    static std::unique_ptr<EmfReader> reader;
    reader = std::make_unique<EmfReader>(keep);
    std::vector<Record> out;
    // A header that fails to read gives an empty vector and leaves header and damaged untouched.
    if (!reader->ReadHeader())
        return out;
    if (header)
        *header = reader->GetHeader();
    Record r;
    while (reader->Next(&r))
        out.push_back(r);
    // Read after Next has returned false, so it covers the whole walk.
    if (damaged)
        *damaged = reader->IsDamaged();
    return out;
}

// Keeps the records of one type in file order, so index 0 is the first such record in the
// metafile.
std::vector<Record> ofType(const std::vector<Record>& records, uint32_t type)
{
    std::vector<Record> out;
    for (const auto& r : records)
        if (r.type == type)
            out.push_back(r);
    return out;
}

// 1000 by 800 pixels over 250 by 200 mm is 4 pixels per mm, and 4 × 25.4 gives the 101.6 dpi that
// sizes in points are converted with.
const EmfPaintDevice::Reference kReference{QSize(1000, 800), QSize(250, 200)}; // 101.6 dpi

QByteArray sampleDrawing()
{
    // The frame is given explicitly so it can be checked back in the header; the other drawings
    // pass an empty RECT.
    EmfPaintDevice device(WinApi::RECT{0, 0, 10000, 8000}, kReference, u"sample"_s);
    QPainter p(&device);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(10, 10, 200, 10);
    p.setBrush(QColor(255, 0, 0));
    p.drawPolygon(QPolygon({QPoint(20, 20), QPoint(80, 20), QPoint(50, 70)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(Qt::blue, Qt::CrossPattern));
    p.drawRect(100, 100, 50, 40);
    p.setBrush(QBrush(Qt::darkGreen, Qt::Dense4Pattern));
    p.drawRect(200, 100, 50, 40);
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(300, 100, 60, 30));
    // SaveDC and RestoreDC(-1) are called on the device itself and bracket the clip and the text,
    // so the test can check that order in the records.
    device.SaveDC();
    p.setClipRect(QRect(0, 300, 200, 100));
    p.setFont(QFont(u"DejaVu Sans"_s, 12));
    p.drawText(QPoint(10, 350), u"Axis"_s);
    device.RestoreDC(-1);
    p.end();
    // Finish is called after the painter has ended and returns the complete metafile bytes.
    return device.Finish();
}

QByteArray transformedDrawing()
{
    EmfPaintDevice device({}, kReference);
    QPainter p(&device);
    p.translate(100, 50);
    p.drawLine(0, 0, 10, 0);      // a polyline under the world transform
    p.drawRect(0, 0, 10, 10);     // device units, no transform needed
    p.rotate(-90);
    p.setFont(QFont(u"DejaVu Sans"_s, 10));
    p.drawText(QPoint(0, 0), u"up"_s);
    p.drawRect(0, 0, 10, 20);     // rotated: a polygon under the world transform
    p.end();
    return device.Finish();
}

QByteArray wideDrawing()
{
    EmfPaintDevice device({}, kReference);
    QPainter p(&device);
    // 40000 does not fit in 16 bits, so this polyline needs the 32-bit record; the next one sits
    // exactly at the 16-bit limits 32767 and -32768 and still fits the short form.
    p.drawPolyline(QPolygon({QPoint(0, 0), QPoint(40000, 5)}));
    p.drawPolyline(QPolygon({QPoint(0, 0), QPoint(32767, -32768)}));
    p.end();
    return device.Finish();
}

} // namespace

TEST(EmfRecorder, DrawingReadsBackAsRecordsWithTheirValues)
{
    Header header;
    bool damaged = true;
    const auto records = recordsOf(sampleDrawing(), &header, &damaged);
    // damaged starts true so the check fails if recordsOf never writes it, which happens when the
    // header does not read.
    EXPECT_FALSE(damaged);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().type, uint32_t(EMR_EOF));
    EXPECT_EQ(header.frame, (WinApi::RECT{0, 0, 10000, 8000}));
    EXPECT_EQ(header.description, u"sample"_s);
    // The header record counts among the records, but Next does not return it, hence the one
    // added.
    EXPECT_EQ(header.records, uint32_t(records.size() + 1));
    EXPECT_EQ(header.device, (SIZE{1000, 800}));
    EXPECT_EQ(header.millimetres, (SIZE{250, 200}));
    // The drawing spans x from 10, where the line starts, to 360, the ellipse's right edge at 300
    // + 60; the bounds must cover at least that.
    EXPECT_LE(header.bounds.left, 10);
    EXPECT_GE(header.bounds.right, 360);

    // The line: a 16-bit polyline with a pen of width 2.
    const auto polylines = ofType(records, EMR_POLYLINE16);
    ASSERT_GE(polylines.size(), 1u);
    EXPECT_EQ(DecodePoints(polylines[0]), (std::vector<WinApi::POINT>{{10, 10}, {200, 10}}));
    const auto pens = ofType(records, EMR_CREATEPEN);
    ASSERT_GE(pens.size(), 1u);
    // Width 2 goes in the x member of the width, 0 in y, and colour 0 is black.
    EXPECT_EQ(DecodeCreatePen(pens[0]).pen, (WinApi::LOGPEN{PS_SOLID, {2, 0}, 0}));

    const auto polygons = ofType(records, EMR_POLYGON16);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(DecodePoints(polygons[0]), (std::vector<WinApi::POINT>{{20, 20}, {80, 20}, {50, 70}}));

    std::vector<WinApi::LOGBRUSH> brushes;
    for (const auto& r : ofType(records, EMR_CREATEBRUSHINDIRECT))
        brushes.push_back(DecodeCreateBrush(r)->brush);
    // Only two indirect brushes appear: the Dense4 brush goes out as a monochrome pattern brush
    // instead, and NoBrush creates none.
    EXPECT_EQ(brushes, (std::vector<WinApi::LOGBRUSH>{{BS_SOLID, WinApi::Rgb(255, 0, 0), 0},
                                                       {BS_HATCHED, WinApi::Rgb(0, 0, 255), HS_CROSS}}));
    const auto mono = ofType(records, EMR_CREATEMONOBRUSH);
    ASSERT_EQ(mono.size(), 1u);
    const auto pattern = DecodeCreateBrush(mono[0]);
    ASSERT_TRUE(pattern && pattern->pattern);
    // Dense4 is a checkerboard: every row alternates, and neighbouring rows differ.
    for (int y = 0; y < 8; ++y)
        EXPECT_TRUE((*pattern->pattern)[size_t(y)] == 0xAA || (*pattern->pattern)[size_t(y)] == 0x55) << y;
    EXPECT_NE((*pattern->pattern)[0], (*pattern->pattern)[1]);

    std::vector<WinApi::RECT> rects;
    for (const auto& r : ofType(records, EMR_RECTANGLE))
        rects.push_back(r.rect(8));
    // QRect(100, 100, 50, 40) becomes right 100 + 50 and bottom 100 + 40; rect(8) reads the RECT
    // after the 8-byte type and size head.
    EXPECT_EQ(rects, (std::vector<WinApi::RECT>{{100, 100, 150, 140}, {200, 100, 250, 140}}));
    const auto ellipses = ofType(records, EMR_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].rect(8), (WinApi::RECT{300, 100, 360, 130}));

    const auto clips = ofType(records, EMR_INTERSECTCLIPRECT);
    ASSERT_EQ(clips.size(), 1u);
    // The clip QRect(0, 300, 200, 100) gives bottom 300 + 100 = 400.
    EXPECT_EQ(clips[0].rect(8), (WinApi::RECT{0, 300, 200, 400}));
    const auto texts = ofType(records, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    const auto text = DecodeText(texts[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, u"Axis"_s);
    EXPECT_EQ(text->reference, (WinApi::POINT{10, 350}));
    const auto fonts = ofType(records, EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 1u);
    const WinApi::LOGFONT font = DecodeCreateFont(fonts[0]).font;
    EXPECT_EQ(font.lfHeight, -17); // 12 pt at 102 pixels per inch
    EXPECT_EQ(WinApi::faceName(font), u"DejaVu Sans"_s);

    // The save comes before the clip and the text, the restore after them.
    auto indexOf = [&](uint32_t type) {
        // The position of the first record of a type; a type that does not occur gives
        // records.size().
        return std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.type == type; })
               - records.begin();
    };
    EXPECT_LT(indexOf(EMR_SAVEDC), indexOf(EMR_INTERSECTCLIPRECT));
    EXPECT_LT(indexOf(EMR_EXTTEXTOUTW), indexOf(EMR_RESTOREDC));
    // RestoreDC(-1) is stored as a signed 32-bit value right after the record head.
    EXPECT_EQ(ofType(records, EMR_RESTOREDC).at(0).i32(8), -1);
}

TEST(EmfRecorder, PointsBeyondSixteenBitsUseTheWideRecords)
{
    const auto records = recordsOf(wideDrawing());
    const auto wide = ofType(records, EMR_POLYLINE);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(DecodePoints(wide[0]), (std::vector<WinApi::POINT>{{0, 0}, {40000, 5}}));
    const auto narrow = ofType(records, EMR_POLYLINE16);
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_EQ(DecodePoints(narrow[0]), (std::vector<WinApi::POINT>{{0, 0}, {32767, -32768}}));
}

TEST(EmfRecorder, LogPixelsScaleWhatIsDrawnInPoints)
{
    EmfPaintDevice device({}, kReference);
    // This overrides the reference's dpi: 12 pt × 300 / 72 = 50, hence lfHeight -50 below, where
    // the sample drawing gave -17.
    device.SetLogPixels(300, 300);
    EXPECT_EQ(device.logicalDpiX(), 300);
    EXPECT_EQ(device.logicalDpiY(), 300);
    QPainter p(&device);
    p.setFont(QFont(u"DejaVu Sans"_s, 12));
    p.drawText(QPoint(0, 100), u"x"_s);
    p.end();
    const auto fonts = ofType(recordsOf(device.Finish()), EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(DecodeCreateFont(fonts[0]).font.lfHeight, -50);
}

TEST(EmfRecorder, TransformsAndRotatedText)
{
    const auto records = recordsOf(transformedDrawing());
    const auto sets = ofType(records, EMR_SETWORLDTRANSFORM);
    ASSERT_GE(sets.size(), 1u);
    // translate(100, 50) becomes an XFORM with identity scale and offsets 100 and 50.
    EXPECT_EQ(DecodeXform(sets[0]), (XFORM{1, 0, 0, 1, 100, 50}));
    // The rectangle is written in device coordinates with the translation already applied, so
    // 0..10 becomes 100..110 and 50..60.
    EXPECT_EQ(ofType(records, EMR_RECTANGLE).at(0).rect(8), (WinApi::RECT{100, 50, 110, 60}));
    const auto text = DecodeText(ofType(records, EMR_EXTTEXTOUTW).at(0));
    EXPECT_EQ(text->reference, (WinApi::POINT{100, 50}));
    // Escapement is in tenths of a degree, so rotate(-90), which turns the text to read upwards,
    // gives 900.
    EXPECT_EQ(DecodeCreateFont(ofType(records, EMR_EXTCREATEFONTINDIRECTW).at(0)).font.lfEscapement, 900);
    // The rotated rectangle keeps its untransformed points, and the world transform carries the
    // rotation.
    EXPECT_EQ(DecodePoints(ofType(records, EMR_POLYGON16).at(0)),
              (std::vector<WinApi::POINT>{{0, 0}, {10, 0}, {10, 20}, {0, 20}}));
    // Text and the rectangle in device units come under an identity transform.
    EXPECT_GE(ofType(records, EMR_MODIFYWORLDTRANSFORM).size(), 1u);
}

TEST(EmfRecorder, ManyObjectsAreDeletedWhenNoLongerSelected)
{
    EmfPaintDevice device({}, kReference);
    QPainter p(&device);
    for (int i = 0; i < 100; ++i) {
        p.setPen(QColor(i, 0, 0));
        p.drawLine(0, i, 10, i);
    }
    p.end();
    Header header;
    const auto records = recordsOf(device.Finish(), &header);
    // Each of the 100 colours needs a new pen, so there are 100 creations.
    EXPECT_EQ(ofType(records, EMR_CREATEPEN).size(), 100u);
    // With at least 36 deletions and no more than 66 handles, pens must be freed as they are
    // replaced rather than each keeping its own handle.
    EXPECT_GE(ofType(records, EMR_DELETEOBJECT).size(), 36u);
    EXPECT_LE(header.handles, 66);
}

TEST(EmfReader, DamagedHeadersAndRecords)
{
    const QByteArray good = sampleDrawing();
    auto withRecordSize = [&](uint32_t size) {
        QByteArray bytes = good;
        // nSize of the header record is at byte 4. The first record after the header starts at
        // that offset, and its own size field is 4 bytes further on.
        const uint32_t headerSize = qFromLittleEndian<uint32_t>(bytes.constData() + 4);
        qToLittleEndian(size, bytes.data() + headerSize + 4);
        return bytes;
    };
    QByteArray beyond = good;
    // This claims a header 4 bytes longer than the whole file.
    qToLittleEndian(uint32_t(good.size() + 4), beyond.data() + 4);
    struct Case { const char* name; QByteArray bytes; bool header; };
    // The first two cases must fail ReadHeader. The others pass it, but their walk must end
    // damaged: 60 bytes cut into the header, sizes 0 and 6 are smaller than the 8-byte record
    // head, a size equal to the whole file runs past the end, and the last 20 bytes are dropped.
    const Case cases[] = {
        {"truncated header", good.first(60), false},
        {"header size beyond the data", beyond, false},
        {"record of size 0", withRecordSize(0), true},
        {"record of size 6", withRecordSize(6), true},
        {"record past the end", withRecordSize(uint32_t(good.size())), true},
        {"no end record", good.first(good.size() - 20), true},
    };
    for (const Case& c : cases) {
        EmfReader reader(c.bytes);
        EXPECT_EQ(reader.ReadHeader(), c.header) << c.name;
        if (!c.header)
            continue;
        Record r;
        while (reader.Next(&r)) {
        }
        EXPECT_TRUE(reader.IsDamaged()) << c.name;
        // A damaged walk must not count as having reached the end.
        EXPECT_FALSE(reader.AtEnd()) << c.name;
    }
}

TEST(EmfRecorder, IndependentReadersAcceptTheMetafile)
{
    const QString printemf = QStandardPaths::findExecutable(u"printemf"_s);
    const QString emf2svg = QStandardPaths::findExecutable(u"emf2svg-conv"_s);
    const QString rsvg = QStandardPaths::findExecutable(u"rsvg-convert"_s);
    ASSERT_FALSE(printemf.isEmpty() || emf2svg.isEmpty() || rsvg.isEmpty()) << "install printemf, emf2svg, librsvg2-bin";
    auto run = [](const QString& program, const QStringList& args, QByteArray* out = nullptr,
                  QByteArray* err = nullptr) {
        QProcess process;
        process.start(program, args);
        // This waits up to 60 s; a crash returns -1, so it cannot pass as exit code 0.
        process.waitForFinished(60000);
        if (out)
            *out = process.readAllStandardOutput();
        if (err)
            *err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    // The wide drawing spans 40,000 pixels: too large a picture for the
    // renderer, so only the readers see it.
    struct Drawing { const char* name; QByteArray bytes; bool render; };
    const Drawing drawings[] = {{"sample", sampleDrawing(), true},
                                {"transformed", transformedDrawing(), true},
                                {"wide", wideDrawing(), false}};
    for (const Drawing& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        QTemporaryDir dir;
        const QString emf = dir.filePath(u"drawing.emf"_s);
        {
            QFile f(emf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(drawing.bytes);
        }
        // The lister warns about record types it does not know (the clip
        // rectangle, the pattern brush) and stops with an error at any record
        // it cannot read.
        QByteArray listing, errors;
        EXPECT_EQ(run(printemf, {emf}, &listing, &errors), 0);
        // Warnings on stderr are accepted; only the word error fails the check.
        EXPECT_FALSE(errors.contains("error")) << errors.constData();
        // *EOF* in the listing shows that the lister got through to the end record.
        EXPECT_TRUE(listing.contains("*EOF*")) << listing.constData();
        const QString svg = dir.filePath(u"drawing.svg"_s);
        ASSERT_EQ(run(emf2svg, {u"-i"_s, emf, u"-o"_s, svg}), 0);
        if (!drawing.render)
            continue;
        EXPECT_EQ(run(rsvg, {svg, u"-o"_s, dir.filePath(u"drawing.png"_s)}), 0);
        // A PNG of non-zero size shows that rsvg-convert produced output from the converted SVG.
        EXPECT_GT(QFileInfo(dir.filePath(u"drawing.png"_s)).size(), 0);
    }
}
