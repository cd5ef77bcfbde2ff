/*
 * Builds the picture fixture: four metafiles (two enhanced, two Windows) are made with a QPainter
 * paint device, an EMF writer and a WMF builder, each wrapped by pictureStream in the header a
 * picture control writes, then added to a copy of the user-file fixture. The two-argument
 * pictureStream states the metafile's true length; the three-argument form lets a test state any
 * length. build starts from UserFileFixture::build, reopens that file read-write, adds six streams
 * and closes it. An ASSERT failure returns from build early and leaves the file partly built.
 */
#include "tests/classwarden/userfiles/pict_view_fixture.h"

#include "platform/emf/emf_paint_device.h"
#include "platform/emf/emf_writer.h"
#include "platform/emf/wmf_reader.h"
#include "platform/storage/compound_file.h"
#include "tests/classwarden/userfiles/user_file_fixture.h"
#include "tests/platform/emf/wmf_builder.h"
#include "tests/userdata/user_data_fixture.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace UserDataTest;
using namespace WmfTest;

namespace PictViewFixture {

QByteArray pictureStream(uint32_t format, const QByteArray& metafile, uint32_t statedLength)
{
    // Three little-endian 32-bit values come first (kind 256, flag 1, format), so 12 bytes precede
    // anything format-specific.
    QByteArray out = le32(256) + le32(1) + le32(int32_t(format));
    // Only format kWindowsMetafile gets these 8 extra bytes. Format 2, 3 or any other goes
    // straight to the length, so a Windows picture's header is 24 bytes and the others' 16.
    if (format == kWindowsMetafile)
        out += le32(8) + le32(0); // an anisotropic mapping and no extent
    // The stated length is written as given and never compared with metafile.size(). The
    // broken-picture tests rely on this to state one byte too many.
    return out + le32(int32_t(statedLength)) + metafile;
}

QByteArray pictureStream(uint32_t format, const QByteArray& metafile)
{
    // Stated length equals the real size, giving a stream whose header agrees with its content.
    return pictureStream(format, metafile, uint32_t(metafile.size()));
}

// The coordinates must stay in step with handWrittenWmf and with the test's expected "rect 10,10
// 100x50", "polyline 10,80 110,80" and "text 20,120 Hello". Moving any shape breaks both
// comparisons.
QByteArray drawnEmf()
{
    Emf::EmfPaintDevice device;
    QPainter painter(&device);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(0, 128, 255));
    painter.drawRect(QRectF(10, 10, 100, 50));
    painter.setPen(QPen(Qt::red, 3));
    painter.drawLine(QPointF(10, 80), QPointF(110, 80));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, 120), QStringLiteral("Hello"));
    // Ending the painter before Finish makes sure every painting call has reached the device
    // before its bytes are taken.
    painter.end();
    return device.Finish();
}

// The bitmap record is what the conversion test expects to make pict3 a reported problem instead
// of an SVG.
QByteArray bitmapEmf()
{
    Emf::EmfWriter w;
    w.IncludeBounds(QRect(0, 0, 120, 80));
    w.RectRecord(Emf::EMR_RECTANGLE, {10, 10, 110, 60});
    // A 1x1 bitmap copied into the picture: a drawing the player leaves out.
    w.Ints(Emf::EMR_BITBLT, {0, 0, 1, 1, 0, 0, 1, 1, 0xCC0020, 0, 0, 0x3F800000, 0, 0, 0, 0, 0xFFFFFF, 0, 0, 0, 0});
    return w.Finish({0, 0, 3175, 2117}, {1920, 1080}, {508, 286}, QString());
}

// Repeats drawnEmf's drawing in Windows-metafile records. The 200 by 140 window extent is also the
// frame the conversion test's pixel probe divides by, so a change here must be matched there.
QByteArray handWrittenWmf()
{
    WmfBuilder b(3);
    b.record(Emf::META_SETMAPMODE, {8})
        .record(Emf::META_SETWINDOWORG, {0, 0})
        .record(Emf::META_SETWINDOWEXT, {140, 200}) // y, x
        .pen(0, 2, colour(0, 0, 0))
        .brush(0, colour(0, 128, 255))
        .record(Emf::META_SELECTOBJECT, {0})
        .record(Emf::META_SELECTOBJECT, {1})
        .record(Emf::META_RECTANGLE, {60, 110, 10, 10}) // bottom, right, top, left
        .record(Emf::META_DELETEOBJECT, {0})
        .pen(0, 3, colour(255, 0, 0)) // slot 0 again
        .record(Emf::META_SELECTOBJECT, {0})
        .record(Emf::META_MOVETO, {80, 10})
        .record(Emf::META_LINETO, {80, 110})
        .font(-16, 400, "DejaVu Sans")
        .record(Emf::META_SELECTOBJECT, {2})
        .record(Emf::META_SETTEXTALIGN, {24}) // baseline, left
        .record(Emf::META_SETBKMODE, {1})
        .text(20, 120, "Hello");
    // Returns the builder's bytes without any picture header; pictureStream adds that.
    return b.bytes();
}

QByteArray bitmapWmf()
{
    // A single rectangle followed by a STRETCHDIB record with 44 zero bytes of bitmap. The bitmap
    // record is why pict5 is expected among the problems.
    WmfBuilder b(1);
    b.record(Emf::META_RECTANGLE, {60, 110, 10, 10})
        // STRETCHDIB: raster operation, usage, source and destination boxes, then a bitmap.
        .record(Emf::META_STRETCHDIB, words({0x0020, 0x00CC, 0, 1, 1, 0, 0, 1, 1, 0, 0}) + QByteArray(44, '\0'));
    return b.bytes();
}

void build(const QString& path)
{
    UserFileFixture::build(path);
    // Reopened after UserFileFixture::build has closed it; read-write access is needed to add the
    // picture streams.
    auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(file.ok()) << qPrintable(file.error().describe());
    const Storage root = file.value()->root();
    putStream(root, QStringLiteral("C1/P1/pict1"), pictureStream(kEnhancedMetafile, drawnEmf()));
    // Format 3 is neither kWindowsMetafile nor kEnhancedMetafile, so the converter is expected to
    // report pict2 and leave its bytes.
    putStream(root, QStringLiteral("C1/P1/pict2"), pictureStream(3, drawnEmf()));
    putStream(root, QStringLiteral("C1/P1/pict3"), pictureStream(kEnhancedMetafile, bitmapEmf()));
    putStream(root, QStringLiteral("C1/P1/pict4"), pictureStream(kWindowsMetafile, handWrittenWmf()));
    putStream(root, QStringLiteral("C1/P1/pict5"), pictureStream(kWindowsMetafile, bitmapWmf()));
    // A copy of pict1 placed at the root; the conversion tests expect root streams to stay
    // unchanged even when they hold a convertible picture.
    putStream(root, QStringLiteral("pict0"), pictureStream(kEnhancedMetafile, drawnEmf()));
    // The close result is asserted so that a failed write stops the test here instead of surfacing
    // as a wrong tree later.
    ASSERT_TRUE(file.value()->close().ok());
}

} // namespace PictViewFixture
