#include "editor/dialogs/swf_frame_size.h"

#include "editor/course/bit_reader.h"

#include <QFile>
#include <QIODevice>

#include <zlib.h>

namespace {

constexpr qint64 kHeaderBytes = 8;
// Five bits of field width and four fields of at most 31 bits: 17 bytes.
constexpr int kMaxRectBytes = 17;
// What is read of the body at most, inflated or not.
constexpr int kBodyReadBytes = 32;

uint32_t littleEndian32(const QByteArray& bytes, int at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// The first bytes the body inflates to, at most `limit`; what came before
// the stream broke or ended. The compressed body is fed in small pieces, so
// a long movie is never read whole.
QByteArray inflateStart(QIODevice& device, int limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out(limit, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(limit);
    int status = Z_OK;
    while (stream.avail_out > 0 && status == Z_OK) {
        const QByteArray in = device.read(256);
        if (in.isEmpty())
            break;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        stream.avail_in = static_cast<uInt>(in.size());
        while (stream.avail_in > 0 && stream.avail_out > 0 && status == Z_OK)
            status = inflate(&stream, Z_NO_FLUSH);
    }
    out.truncate(limit - static_cast<int>(stream.avail_out));
    inflateEnd(&stream);
    return out;
}

} // namespace

std::optional<QSize> ReadSwfFrameSize(QIODevice& device)
{
    const QByteArray header = device.read(kHeaderBytes);
    if (header.size() != kHeaderBytes || (header.at(0) != 'F' && header.at(0) != 'C') || header.at(1) != 'W'
        || header.at(2) != 'S')
        return std::nullopt;
    // The length counts the header too; only as much of the body as it
    // claims is taken.
    const uint32_t length = littleEndian32(header, 4);
    if (length <= kHeaderBytes)
        return std::nullopt;
    const int bodyLimit = static_cast<int>(qMin<uint32_t>(length - kHeaderBytes, kBodyReadBytes));
    const QByteArray body = header.at(0) == 'F' ? device.read(bodyLimit) : inflateStart(device, bodyLimit);
    if (body.isEmpty())
        return std::nullopt;

    CBitReader reader;
    reader.SetData(static_cast<uint32_t>(body.size()), reinterpret_cast<const uint8_t*>(body.constData()));
    const uint32_t bits = reader.GetBits(5);
    // The rectangle must lie wholly in what was read: bits past the end
    // would read as zeros and make up a size.
    if ((5 + 4 * bits + 7) / 8 > static_cast<uint32_t>(body.size()))
        return std::nullopt;
    static_assert((5 + 4 * 31 + 7) / 8 == kMaxRectBytes);
    reader.Advance(5);
    int32_t fields[4];
    for (int32_t& field : fields) {
        field = reader.GetSignedBits(bits);
        reader.Advance(bits);
    }
    const int64_t width = (int64_t(fields[1]) - fields[0]) / 20;
    const int64_t height = (int64_t(fields[3]) - fields[2]) / 20;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

std::optional<QSize> ReadSwfFrameSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadSwfFrameSize(file);
}
