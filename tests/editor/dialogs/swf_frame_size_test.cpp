// ctest-label: insertdlg
// The frame size of Flash movies from hand-made headers: plain and
// compressed bodies, and headers that are cut short, lie about their length
// or do not inflate.
#include "editor/dialogs/swf_frame_size.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// The frame rectangle 0..11000 by 0..8000 twips: 15-bit fields
// (01111 000000000000000 010101011111000 000000000000000 001111101000000).
const QByteArray kRect550x400 = QByteArray::fromHex("7800055f00000fa000");
// A rectangle of 31-bit fields, which needs 17 bytes, cut after three.
const QByteArray kCutRect = QByteArray::fromHex("f8ffff");

QByteArray header(char kind, uint32_t length)
{
    QByteArray bytes{QByteArrayLiteral("?WS\x0a")};
    bytes[0] = kind;
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((length >> (8 * i)) & 0xff));
    return bytes;
}

QByteArray deflated(const QByteArray& body)
{
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(body.constData()),
                       static_cast<uLong>(body.size())),
              Z_OK);
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

std::optional<QSize> sizeOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadSwfFrameSize(buffer);
}

// The rest of a movie after the rectangle: frame rate, count and tags.
const QByteArray kMovieRest = QByteArray::fromHex("000c01004302ffffff40000000");

TEST(SwfFrameSize, PlainAndCompressedMoviesGiveTheRectangleInPixels)
{
    const QByteArray body = kRect550x400 + kMovieRest;
    const uint32_t length = static_cast<uint32_t>(8 + body.size());
    for (const QByteArray& movie : {header('F', length) + body, header('C', length) + deflated(body)}) {
        const std::optional<QSize> size = sizeOf(movie);
        ASSERT_TRUE(size) << movie.left(3).toStdString();
        EXPECT_EQ(size->width(), 550);
        EXPECT_EQ(size->height(), 400);
    }
    // A negative minimum counts: -20..+20 twips is two pixels. Fields of 7
    // bits: 00111 1101100 0010100 1101100 0010100, padded.
    EXPECT_EQ(sizeOf(header('F', 100) + QByteArray::fromHex("3ec29b0a00")), QSize(2, 2));
}

TEST(SwfFrameSize, BrokenHeadersGiveNoSize)
{
    const QByteArray body = kRect550x400 + kMovieRest;
    const uint32_t length = static_cast<uint32_t>(8 + body.size());
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"seven bytes", header('F', length).left(7)},
        {"nine bytes: no whole rectangle", header('F', length) + body.left(1)},
        {"another signature", QByteArrayLiteral("GIF89a") + body},
        {"lower-case signature", QByteArray("fws") + header('F', length).mid(3) + body},
        {"length field 0", header('F', 0) + body},
        {"length field smaller than the rectangle", header('F', 10) + body},
        {"rectangle cut short", header('F', length) + kCutRect},
        {"compressed body that does not inflate", header('C', length) + QByteArray(40, 'x')},
        {"compressed body cut before the rectangle", header('C', length) + deflated(body).left(3)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(sizeOf(c.bytes)) << c.what;
}

TEST(SwfFrameSize, AHugeLengthFieldReadsOnlyTheRectangle)
{
    const QByteArray body = kRect550x400 + kMovieRest;
    EXPECT_EQ(sizeOf(header('F', 0xFFFFFFFFu) + body), QSize(550, 400));
    EXPECT_EQ(sizeOf(header('C', 0xFFFFFFFFu) + deflated(body)), QSize(550, 400));
    EXPECT_FALSE(ReadSwfFrameSize(QStringLiteral("/nonexistent/movie.swf")));
}

} // namespace
