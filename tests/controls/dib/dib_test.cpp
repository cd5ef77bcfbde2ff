// ctest-label: ctlbase
#include "controls/dib/dib.h"

#include "platform/archive/archive.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Each int is cut to its low byte by the char conversion, so byte tables can be written as plain
// numbers from 0 to 255.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Splits v into four bytes, lowest first: 0x12345678 gives 78 56 34 12, and -1 gives FF FF FF FF
// because each shifted value is masked to one byte.
QByteArray le32(int32_t v)
{
    return bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF});
}

// A hand-written record: count, description, pixel bytes.
QByteArray record(uint32_t count, int32_t width, int32_t height, int32_t stride, int planes, int bits,
                  const QByteArray& pixels)
{
    // Fields sit at fixed offsets: count at 0, a zero word at 4, width 8, height 12, stride 16,
    // planes and bits as 16-bit words at 20 and 22, a filler word at 24, and pixels from 28. The
    // tests patch offsets 16 and 24 by these numbers.
    return le32(int32_t(count)) + le32(0) + le32(width) + le32(height) + le32(stride)
           + bytes({planes & 0xFF, planes >> 8, bits & 0xFF, bits >> 8}) + le32(0x12345678) + pixels;
}

// The archive lives only in the inner block, so it is gone before out is returned to the caller.
QByteArray store(CDib& dib)
{
    QByteArray out;
    {
        CArchive ar(&out);
        dib.Serialize(ar);
    }
    return out;
}

void load(CDib& dib, const QByteArray& data)
{
    CArchive ar(data);
    dib.Serialize(ar);
}

// A zero count stands for no picture, and loading it clears a dib that held a 1 × 1 image before
// the load.
TEST(Dib, EmptyPictureIsFourZeroBytes)
{
    CDib dib;
    EXPECT_EQ(store(dib), QByteArray(4, '\0'));
    CDib loaded;
    ASSERT_TRUE(loaded.Attach(QImage(1, 1, QImage::Format_RGB32)));
    load(loaded, QByteArray(4, '\0'));
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST(Dib, WritesTrueColourRowsAndReadsThemBack)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    CDib dib;
    ASSERT_TRUE(dib.Attach(image));
    // Two pixels of three bytes make 6, padded to a stride of 8, so count is 8 × 2 = 16. Each
    // pixel is stored blue, green, red, top row first. The stored filler word is zero, hence the
    // replace at offset 24.
    const QByteArray expected =
        record(16, 2, 2, 8, 1, 24,
               bytes({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00}))
            .replace(24, 4, QByteArray(4, '\0'));
    EXPECT_EQ(store(dib), expected);

    CDib loaded;
    load(loaded, expected);
    ASSERT_FALSE(loaded.IsEmpty());
    EXPECT_EQ(loaded.GetImage().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(loaded.GetImage().pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(loaded.GetImage().pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(loaded.GetImage().pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(loaded.GetDescription().widthBytes, 8);
}

TEST(Dib, ReadsShallowDepthsThroughTheDefaultTables)
{
    // 1 bit, 10 × 3, rows of 4 bytes: top row all white, middle row a
    // single white pixel at x = 9, bottom row black.
    CDib mono;
    // Bits run from the highest bit of each byte. 0xFF 0xC0 sets the first ten pixels, 0x40 in the
    // second byte is pixel 8 + 1 = 9, and the bytes past the ten pixels are ignored. A set bit
    // reads as white.
    load(mono, record(12, 10, 3, 4, 1, 1,
                      bytes({0xFF, 0xC0, 0xAA, 0xAA, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})));
    ASSERT_EQ(mono.GetImage().size(), QSize(10, 3));
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(mono.GetImage().pixel(x, 0), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(mono.GetImage().pixel(x, 1), x == 9 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;
        EXPECT_EQ(mono.GetImage().pixel(x, 2), qRgb(0, 0, 0)) << x;
    }

    // 8 bits: cube index 36 × r + 6 × g + b, then the grey ramp.
    CDib halftone;
    // Index 5 is r 0, g 0, b 5, which is full blue. Index 186 is r 5, g 1, b 0, which shows 51 per
    // step. Index 255 lies past the 216 cube entries and reads as white.
    load(halftone, record(4, 3, 1, 4, 1, 8, bytes({5, 36 * 5 + 6 * 1, 255, 0})));
    EXPECT_EQ(halftone.GetImage().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(halftone.GetImage().pixel(1, 0), qRgb(255, 51, 0));
    EXPECT_EQ(halftone.GetImage().pixel(2, 0), qRgb(255, 255, 255));

    // 4 bits: the high nibble is the left pixel.
    CDib sixteen;
    load(sixteen, record(4, 2, 1, 4, 1, 4, bytes({0x9C, 0, 0, 0})));
    EXPECT_EQ(sixteen.GetImage().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(sixteen.GetImage().pixel(1, 0), qRgb(0, 0, 255));

    // 16 bits, 5-5-5 with blue lowest: pure red, pure blue, full green.
    CDib highColour;
    // The values 0x7C00, 0x001F and 0x03E0 are written low byte first. Three pixels of two bytes
    // fill 6 bytes of the 8-byte stride.
    load(highColour, record(8, 3, 1, 8, 1, 16, bytes({0x00, 0x7C, 0x1F, 0x00, 0xE0, 0x03, 0, 0})));
    EXPECT_EQ(highColour.GetImage().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(highColour.GetImage().pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(highColour.GetImage().pixel(2, 0), qRgb(0, 255, 0));

    // 32 bits: blue, green, red, unused; rows as the header's stride says.
    CDib deep;
    // The stride of 6 leaves two 0xEE bytes after each 4-byte pixel, and the fourth byte 99 is
    // dropped. So 1, 2, 3 reads as red 3, green 2, blue 1.
    load(deep, record(12, 1, 2, 6, 1, 32, bytes({1, 2, 3, 99, 0xEE, 0xEE, 4, 5, 6, 99, 0xEE, 0xEE})));
    EXPECT_EQ(deep.GetImage().pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(deep.GetImage().pixel(0, 1), qRgb(6, 5, 4));
}

TEST(Dib, MalformedRecordsFailAndBuildNothing)
{
    struct Case {
        const char* what;
        QByteArray data;
    };
    // Each record breaks one rule: 12 bytes for a count of 16; a count of 12 under 8 × 2; width 0;
    // height -1; zero planes; 3 × 24 = 72 bits; a stride of 4 for three 3-byte pixels; or a count
    // near 4 GB over 8 bytes.
    const Case cases[] = {
        {"count past the data", record(16, 2, 2, 8, 1, 24, QByteArray(12, '\0'))},
        {"count below stride × height", record(12, 2, 2, 8, 1, 24, QByteArray(12, '\0'))},
        {"zero width", record(4, 0, 1, 4, 1, 24, QByteArray(4, '\0'))},
        {"negative height", record(4, 1, -1, 4, 1, 24, QByteArray(4, '\0'))},
        {"no planes", record(4, 1, 1, 4, 0, 24, QByteArray(4, '\0'))},
        {"depth beyond 32", record(4, 1, 1, 4, 3, 24, QByteArray(4, '\0'))},
        // 65535 × 65535 is beyond 32-bit int: no depth, not a wrapped one.
        {"planes × bits beyond 32 bits", record(4, 1, 1, 4, 0xFFFF, 0xFFFF, QByteArray(4, '\0'))},
        {"stride shorter than a row", record(8, 3, 1, 8, 1, 24, QByteArray(8, '\0')).replace(16, 4, le32(4))},
        {"huge picture", record(0xFFFFFFF0u, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 1, 1, QByteArray(8, '\0'))},
        {"cut description", le32(4) + le32(0) + le32(1)},
    };
    // Every dib starts out holding a picture, so the check shows that a failed load also drops
    // what was there.
    for (const Case& c : cases) {
        CDib dib;
        ASSERT_TRUE(dib.Attach(QImage(1, 1, QImage::Format_RGB32)));
        EXPECT_THROW(load(dib, c.data), CArchiveException) << c.what;
        EXPECT_TRUE(dib.IsEmpty()) << c.what;
    }
}

TEST(Dib, DrawsAndStretches)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 0, 255));
    CDib dib;
    QImage target(8, 4, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    // With no picture attached, Draw draws nothing and answers false.
    EXPECT_FALSE(dib.Draw(painter));
    ASSERT_TRUE(dib.Attach(source));
    // The 2 × 1 source stretches over 4 × 2 pixels starting at x 4, so red covers x 4 and 5 and
    // blue covers x 6 and 7.
    EXPECT_TRUE(dib.Draw(painter, QRect(4, 0, 4, 2)));
    // The source rectangle picks the blue pixel at (1, 0) alone and puts it at (0, 3).
    EXPECT_TRUE(dib.Draw(painter, QRect(0, 3, 1, 1), QRect(1, 0, 1, 1)));
    painter.end();
    EXPECT_EQ(target.pixel(4, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(5, 1), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(7, 1), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(0, 3), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));

    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)});
    QRgb entries[2] = {};
    // Copies at most the requested 2 of the 3 entries and returns the number copied. An image with
    // no colour table gives 0.
    EXPECT_EQ(GetBitmapColorTable(indexed, entries, 2), 2);
    EXPECT_EQ(entries[1], qRgb(4, 5, 6));
    EXPECT_EQ(GetBitmapColorTable(source, entries, 2), 0);
}

} // namespace
