/*
 * Builds an uncompressed 24-bit bitmap file in memory from a QImage and writes it out through the
 * save-file helper. Encode converts the image to RGB32 and sizes the file from the padded row
 * stride. It then fills the header fields little-endian and copies each row as blue, green, red
 * bytes into its bottom-up position. Save encodes before opening the file, and treats an empty
 * encoding like a failed write, so nothing is committed.
 */
#include "gridwright/model/dib_file.h"

#include "framework/core/save_file.h"

#include <QtEndian>

#include <limits>

namespace {

void putDibU16(QByteArray& bytes, int offset, uint16_t value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

void putDibU32(QByteArray& bytes, int offset, uint32_t value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

} // namespace

QByteArray CDibFile::Encode(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width(), height = rgb.height();
    // Each row is 3 bytes per pixel rounded up to a multiple of four: width 5 gives 15, plus 3 is
    // 18, masked down to 16.
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    const qint64 bitsSize = stride * height;
    const int offset = kFileHeaderSize + kInfoHeaderSize; // no colour table at 24 bits
    // Keeps the whole file within a positive 32-bit size, so the int passed to QByteArray and the
    // uint32 header fields cannot wrap.
    if (offset + bitsSize > std::numeric_limits<int32_t>::max())
        return {};
    QByteArray bytes(int(offset + bitsSize), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putDibU32(bytes, 2, uint32_t(bytes.size()));
    putDibU32(bytes, 10, uint32_t(offset));
    putDibU32(bytes, 14, kInfoHeaderSize);
    putDibU32(bytes, 18, uint32_t(width));
    putDibU32(bytes, 22, uint32_t(height)); // positive: bottom-up rows
    putDibU16(bytes, 26, 1);                // planes
    putDibU16(bytes, 28, 24);               // bits per pixel
    putDibU32(bytes, 30, 0);                // BI_RGB
    putDibU32(bytes, 34, uint32_t(bitsSize));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Positive height means bottom-up rows, so source row 0 lands in the last stride slot and
        // row height-1 in the first.
        char* out = bytes.data() + offset + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            *out++ = char(qBlue(line[x]));
            *out++ = char(qGreen(line[x]));
            *out++ = char(qRed(line[x]));
        }
    }
    return bytes;
}

bool CDibFile::Save(const QImage& image, const QString& path, CFileException* error)
{
    const QByteArray bytes = Encode(image);
    SafeSave::SaveFile file(path);
    if (!OpenSaveFile(file, error))
        return false;
    // A null or empty image encodes to nothing and is reported as hardIO, just like a short write.
    if (bytes.isEmpty() || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        if (error)
            *error = CFileException(CFileException::hardIO, path);
        return false;
    }
    return CommitSaveFile(file, error);
}
