/*
 * Holds a picture as an RGB32 QImage together with a description record and a palette; the picture
 * is loaded from a QImage or a file and drawn through DrawBitmapRect. Storing writes a byte count,
 * the description and 24-bit rows. Loading checks the description against the count and expands
 * rows of 1 to 32 bits through fixed colour tables, because the archive holds no palette.
 */
#include "controls/dib/dib.h"

#include "platform/archive/archive.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int writtenBits = 24;

int32_t rowBytes(int bits, int width)
{
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits make 72 bits, rounded up to 96,
    // which gives 12 bytes; a single 24-bit pixel still takes 4 bytes.
    return int32_t(((int64_t(bits) * width + 31) / 32) * 4);
}

// bits per pixel of planes × bits, rounded up to a depth that pictures have;
// 0 beyond 32. Both come from the file, so their product is taken in 64 bits.
int roundedDepth(uint16_t planes, uint16_t bitsPixel)
{
    // A zero plane or bit count counts as 1 bit. 3 planes of 8 bits give 24, and 12 bits round up
    // to 16.
    const int64_t bits = std::max<int64_t>(1, int64_t(planes) * bitsPixel);
    for (int depth : {1, 4, 8, 16, 24, 32})
        if (bits <= depth)
            return depth;
    return 0;
}

int expand5(int v)
{
    // Widens a 5-bit channel to 8 bits by repeating its top bits: 31 gives 248 | 7 = 255, and 16
    // gives 128 | 4 = 132.
    return (v << 3) | (v >> 2);
}

} // namespace

const QList<QRgb>& CDib::StandardColours()
{
    static const QList<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return colours;
}

// Entries 0 to 215 are a 6 × 6 × 6 colour cube (index 36 × red + 6 × green
// + blue, steps of 51); entries 216 to 255 a grey ramp from black to white.
const QList<QRgb>& CDib::HalftoneTable()
{
    static const QList<QRgb> table = [] {
        QList<QRgb> t;
        // Index 100 gives red 100 / 36 = 2, so 102; green 16 % 6 = 4, so 204; blue 4, so 204. Grey
        // step 20 gives 20 × 255 / 39 = 130.
        for (int i = 0; i < 216; ++i)
            t.append(qRgb((i / 36) * 51, ((i / 6) % 6) * 51, (i % 6) * 51));
        for (int i = 0; i < 40; ++i) {
            const int grey = i * 255 / 39;
            t.append(qRgb(grey, grey, grey));
        }
        return t;
    }();
    return table;
}

bool CDib::Attach(const QImage& image)
{
    Release();
    if (image.isNull())
        return false;
    // Only the first 256 colour table entries are kept, and a picture without a table gets the
    // halftone table.
    m_palette = image.colorTable().mid(0, 256);
    if (m_palette.isEmpty())
        m_palette = HalftoneTable();
    m_image = image.convertToFormat(QImage::Format_RGB32);
    // The description records the source depth and its padded row size, although the pixels are
    // held converted to RGB32; its type field is 0.
    const int depth = std::max(1, image.depth());
    m_description = {0, m_image.width(), m_image.height(), rowBytes(depth, m_image.width()), 1,
                     uint16_t(depth)};
    return true;
}

bool CDib::LoadFromFile(const QString& path)
{
    QImageReader reader(path);
    return Attach(reader.read());
}

void CDib::Release()
{
    m_image = QImage();
    m_description = {};
    m_palette.clear();
}

bool CDib::Draw(QPainter& painter, const QRect& destination, const QRect& source) const
{
    if (IsEmpty())
        return false;
    // A null source means the whole picture and a null destination means the source rectangle, so
    // Draw with two null rectangles draws at the origin, unscaled.
    const QRect from = source.isNull() ? m_image.rect() : source;
    return DrawBitmapRect(painter, m_image, destination.isNull() ? from : destination, from);
}

void CDib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (IsEmpty()) {
            ar.WriteDWord(0);
            return;
        }
        const int width = m_image.width();
        const int height = m_image.height();
        const int32_t stride = rowBytes(writtenBits, width);
        QByteArray bits(qsizetype(stride) * height, '\0');
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
            char* out = bits.data() + qsizetype(y) * stride;
            for (int x = 0; x < width; ++x) {
                out[3 * x] = char(qBlue(line[x]));
                out[3 * x + 1] = char(qGreen(line[x]));
                out[3 * x + 2] = char(qRed(line[x]));
            }
        }
        // The count comes first, then type 0, width, height, row size, one plane, 24 bits and a
        // zero field, which loading reads as the pointer; the rows follow.
        ar.WriteDWord(uint32_t(bits.size()));
        ar.WriteInt32(0);
        ar.WriteInt32(width);
        ar.WriteInt32(height);
        ar.WriteInt32(stride);
        ar.WriteWord(1);
        ar.WriteWord(writtenBits);
        ar.WriteDWord(0);
        ar.WriteBytes(bits);
        return;
    }

    Release();
    const uint32_t count = ar.ReadDWord();
    if (count == 0)
        return;
    DibDescription d;
    d.type = ar.ReadInt32();
    d.width = ar.ReadInt32();
    d.height = ar.ReadInt32();
    d.widthBytes = ar.ReadInt32();
    d.planes = ar.ReadWord();
    d.bitsPixel = ar.ReadWord();
    ar.ReadDWord(); // the pointer
    const int depth = roundedDepth(d.planes, d.bitsPixel);
    // Rejects sizes of zero or less, zero planes and depths beyond 32 before any pixel bytes are
    // read.
    if (d.width <= 0 || d.height <= 0 || d.planes == 0 || depth == 0)
        ar.Fail(CArchiveException::genericException, QStringLiteral("impossible picture description"));
    // Each row must hold width × depth bits; for example, 10 pixels at 4 bits need (40 + 7) / 8 =
    // 5 bytes. All the rows together must also fit within the count.
    const int64_t minimumRow = (int64_t(depth) * d.width + 7) / 8;
    if (d.widthBytes < minimumRow)
        ar.Fail(CArchiveException::genericException, QStringLiteral("row size too small for the width"));
    if (int64_t(count) < int64_t(d.widthBytes) * d.height)
        ar.Fail(CArchiveException::genericException, QStringLiteral("fewer pixel bytes than the rows need"));
    const QByteArray bits = ar.ReadBytes(count);

    QImage image(d.width, d.height, QImage::Format_RGB32);
    if (image.isNull())
        ar.Fail(CArchiveException::genericException, QStringLiteral("picture too large"));
    // Depth 1 maps to black and white, 4 to the 16 standard colours and 8 to the halftone table;
    // deeper rows carry their own colours.
    const QList<QRgb>& table = depth == 1   ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
                               : depth == 4 ? StandardColours()
                                            : HalftoneTable();
    const auto* data = reinterpret_cast<const uchar*>(bits.constData());
    for (int y = 0; y < d.height; ++y) {
        const uchar* row = data + int64_t(y) * d.widthBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < d.width; ++x) {
            switch (depth) {
            case 1:
                // Bits are read most significant first, so pixel 0 is bit 7 of byte 0. At 4 bits
                // the even pixel is the high nibble.
                out[x] = table[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = table[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
                break;
            case 8:
                out[x] = table[row[x]];
                break;
            case 16: {
                const int w = row[2 * x] | (row[2 * x + 1] << 8);
                // 16-bit pixels are little-endian 5-5-5: red in bits 10 to 14, green in 5 to 9 and
                // blue in 0 to 4, with bit 15 ignored.
                out[x] = qRgb(expand5((w >> 10) & 31), expand5((w >> 5) & 31), expand5(w & 31));
                break;
            }
            default: {
                const uchar* p = row + int64_t(x) * (depth / 8);
                // 24- and 32-bit pixels hold blue, green and red in their first three bytes; the
                // fourth byte of a 32-bit pixel is skipped.
                out[x] = qRgb(p[2], p[1], p[0]);
                break;
            }
            }
        }
    }
    m_image = image;
    m_description = d;
    m_palette = HalftoneTable();
}

int GetBitmapColorTable(const QImage& image, QRgb* entries, int maximum)
{
    const QList<QRgb> table = image.colorTable();
    const int n = int(std::min<qsizetype>(table.size(), std::max(0, maximum)));
    std::copy_n(table.constBegin(), n, entries);
    return n;
}

bool DrawBitmapRect(QPainter& painter, const QImage& image, const QRect& destination, const QRect& source)
{
    if (image.isNull())
        return false;
    const QRect from = source.isNull() ? image.rect() : source;
    const QRect to = destination.isNull() ? image.rect() : destination;
    // Equal sizes draw unscaled at the destination's top-left corner; different sizes stretch the
    // source into the destination.
    if (to.size() == from.size())
        painter.drawImage(to.topLeft(), image, from);
    else
        painter.drawImage(to, image, from);
    return true;
}
