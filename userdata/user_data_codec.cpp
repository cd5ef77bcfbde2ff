/*
 * Reads and writes the little-endian binary values of the user-data formats on a QIODevice: int32,
 * uint64, counted UTF-16 strings, tagged variants and 100-nanosecond time counts. Each reader
 * returns false when the data ends before the value is complete. Strings and uint64 values can
 * also be read from a QByteArrayView, which each reader advances past the bytes it consumed.
 */
#include "userdata/user_data_codec.h"

#include <QDateTime>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace UserDataCodec {

namespace {

bool readExactly(QIODevice& device, char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        // read may deliver fewer bytes than asked, so it loops; 0 or -1 means end of data or an
        // error and fails, with the bytes already read consumed.
        const qint64 n = device.read(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeExactly(QIODevice& device, const char* data, qint64 size)
{
    // A single write call; a short write counts as failure.
    return device.write(data, size) == size;
}

template <typename T>
bool readLe(QIODevice& device, T& value)
{
    uchar bytes[sizeof(T)];
    if (!readExactly(device, reinterpret_cast<char*>(bytes), sizeof(T)))
        return false;
    // The bytes are assembled in little-endian order, so the value is the same on any host.
    value = qFromLittleEndian<T>(bytes);
    return true;
}

template <typename T>
bool writeLe(QIODevice& device, T value)
{
    uchar bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    return writeExactly(device, reinterpret_cast<const char*>(bytes), sizeof(T));
}

// Bytes the device still holds, or -1 when it cannot tell.
qint64 bytesLeft(const QIODevice& device)
{
    // A sequential device cannot report its size, so -1 makes callers skip the size check and find
    // the end by reading.
    if (device.isSequential())
        return -1;
    return std::max<qint64>(0, device.size() - device.pos());
}

// The stored units of a counted string's count bytes, up to the first zero unit.
RawString rawString(const char* bytes, uint32_t count)
{
    RawString text{bytes, qsizetype(count / 2)};
    // count / 2 drops an odd last byte (count 5 gives 2 units), and a zero unit cuts the string:
    // count 6 with bytes 'A',0,'B',0,0,0 gives "AB".
    for (qsizetype i = 0; i < text.units; ++i) {
        if (bytes[2 * i] == 0 && bytes[2 * i + 1] == 0) {
            text.units = i;
            break;
        }
    }
    return text;
}

// Seconds from 1970 back to 1900-01-01 00:00:00 UTC.
constexpr int64_t kSecondsOf1900 = -2208988800ll;

} // namespace

bool ReadInt32(QIODevice& device, int32_t& value)
{
    return readLe(device, value);
}

bool WriteInt32(QIODevice& device, int32_t value)
{
    return writeLe(device, value);
}

bool ReadUInt64(QIODevice& device, uint64_t& value)
{
    return readLe(device, value);
}

bool WriteUInt64(QIODevice& device, uint64_t value)
{
    return writeLe(device, value);
}

bool Skip(QIODevice& device, qint64 size)
{
    const qint64 left = bytesLeft(device);
    // Data known to be too short fails before anything is read, leaving the position unchanged; a
    // sequential device is read through and may fail partway.
    if (left >= 0 && left < size)
        return false;
    char buffer[256];
    while (size > 0) {
        const qint64 n = device.read(buffer, std::min<qint64>(size, sizeof buffer));
        if (n <= 0)
            return false;
        size -= n;
    }
    return true;
}

bool ReadString(QIODevice& device, QString& text)
{
    text.clear();
    uint32_t count = 0;
    if (!readLe(device, count))
        return false;
    if (count == 0) {
        text = QString();
        return true;
    }
    // Count 1 is refused since one byte holds no unit; counts above kMaxStringBytes are refused
    // before anything is allocated.
    if (count == 1 || count > kMaxStringBytes)
        return false;
    const qint64 left = bytesLeft(device);
    // A count larger than the remaining data fails without reading, so a corrupt count cannot
    // force a large allocation below.
    if (left >= 0 && left < qint64(count))
        return false;
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    if (!readExactly(device, bytes.data(), count))
        return false;
    text = rawString(bytes.constData(), count).ToString();
    return true;
}

QString RawString::ToString() const
{
    QString text(units, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < units; ++i)
        out[i] = qFromLittleEndian<char16_t>(bytes + 2 * i);
    return text;
}

bool RawString::operator==(const RawString& other) const
{
    return units == other.units && std::memcmp(bytes, other.bytes, size_t(2 * units)) == 0;
}

int RawString::Compare(const RawString& a, const RawString& b)
{
    // Orders by unit count first, then byte by byte over the little-endian units, so "B" sorts
    // before "AA".
    if (a.units != b.units)
        return a.units < b.units ? -1 : 1;
    return std::memcmp(a.bytes, b.bytes, size_t(2 * a.units));
}

bool ReadString(QByteArrayView& data, RawString& text)
{
    text = {};
    uint32_t count = 0;
    if (data.size() < 4)
        return false;
    count = qFromLittleEndian<uint32_t>(data.data());
    // The count is consumed even when the checks below then fail.
    data = data.sliced(4);
    if (count == 0)
        return true;
    if (count == 1 || count > kMaxStringBytes || data.size() < qsizetype(count))
        return false;
    text = rawString(data.data(), count);
    data = data.sliced(count);
    return true;
}

bool ReadUInt64(QByteArrayView& data, uint64_t& value)
{
    if (data.size() < 8)
        return false;
    value = qFromLittleEndian<uint64_t>(data.data());
    data = data.sliced(8);
    return true;
}

qint64 StringSize(const QString& text)
{
    // Matches what WriteString writes: "AB" takes 4 + 2*2 + 2 = 10 bytes, an empty string only its
    // 4-byte zero count.
    return 4 + (text.isEmpty() ? 0 : 2 * qint64(text.size()) + 2);
}

bool WriteString(QIODevice& device, const QString& text)
{
    if (text.isEmpty())
        return writeLe<uint32_t>(device, 0);
    // The two extra zero bytes form a terminating zero unit, counted in the length, at which
    // rawString stops when reading back.
    QByteArray bytes(2 * text.size() + 2, '\0');
    uchar* raw = reinterpret_cast<uchar*>(bytes.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<char16_t>(text.at(i).unicode(), raw + 2 * i);
    return writeLe<uint32_t>(device, uint32_t(bytes.size())) && writeExactly(device, bytes.constData(), bytes.size());
}

int16_t Variant::Value16() const
{
    switch (tag) {
    case 4:
    case 5:
        // Floating values are truncated toward zero before narrowing: 2.9 gives 2, -0.5 gives 0.
        return int16_t(real != 0 ? int64_t(real) : 0);
    case 16: case 17: case 2: case 11: case 18: case 3: case 10: case 19: case 22: case 23:
    case 6: case 7: case 20: case 21:
        return int16_t(integer);
    default:
        // Text values are parsed after trimming; text that is not a number gives 0, which callers
        // read as false.
        return int16_t(text.trimmed().toLongLong());
    }
}

bool ReadVariant(QIODevice& device, Variant& variant)
{
    variant = Variant();
    // The tag decides the payload that follows: 1, 2, 4 or 8 bytes for the numeric tags, a counted
    // string for any tag not listed.
    if (!readLe(device, variant.tag))
        return false;
    switch (variant.tag) {
    case 16: { // signed byte
        int8_t v = 0;
        if (!readLe(device, v))
            return false;
        variant.integer = v;
        return true;
    }
    case 17: {
        uint8_t v = 0;
        if (!readLe(device, v))
            return false;
        variant.integer = v;
        return true;
    }
    case 2:
    case 11: {
        int16_t v = 0;
        if (!readLe(device, v))
            return false;
        variant.integer = v;
        return true;
    }
    case 18: {
        uint16_t v = 0;
        if (!readLe(device, v))
            return false;
        variant.integer = v;
        return true;
    }
    case 3:
    case 10:
    case 22: {
        int32_t v = 0;
        if (!readLe(device, v))
            return false;
        variant.integer = v;
        return true;
    }
    case 19:
    case 23: {
        uint32_t v = 0;
        if (!readLe(device, v))
            return false;
        variant.integer = v;
        return true;
    }
    case 4: {
        quint32 bits = 0;
        if (!readLe(device, bits))
            return false;
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        variant.real = f;
        return true;
    }
    case 5: {
        quint64 bits = 0;
        if (!readLe(device, bits))
            return false;
        std::memcpy(&variant.real, &bits, sizeof variant.real);
        return true;
    }
    case 6:  // currency, 1/10000 units
    case 7:  // date, kept as its raw bits
    case 20:
    case 21: {
        int64_t v = 0;
        if (!readLe(device, v))
            return false;
        variant.integer = v;
        return true;
    }
    case 9:
    case 13:
        return false;
    default:
        return ReadString(device, variant.text);
    }
}

bool WriteVariantBool(QIODevice& device, bool value)
{
    // True is written as -1 and false as 0; Value16 then gives a nonzero value for true.
    return writeLe<uint16_t>(device, kTagBool) && writeLe<int16_t>(device, value ? -1 : 0);
}

bool WriteVariantInt32(QIODevice& device, int32_t value)
{
    return writeLe<uint16_t>(device, kTagInt32) && writeLe<int32_t>(device, value);
}

uint64_t FileTimeNow()
{
    // Milliseconds since 1970 times 10000 give 100-nanosecond ticks, then shifted by the tick
    // count of 1970.
    return uint64_t(QDateTime::currentMSecsSinceEpoch()) * 10000ull + kFileTimeOf1970;
}

bool FileTimeToSeconds(uint64_t fileTime, int64_t& seconds)
{
    if (fileTime > uint64_t(INT64_MAX))
        return false;
    const int64_t ticks = int64_t(fileTime) - int64_t(kFileTimeOf1970);
    // Whole seconds toward the past, as calendar fields would give them.
    const int64_t sinceEpoch = ticks / 10000000ll - (ticks % 10000000ll < 0 ? 1 : 0);
    // Times before 1900 come back as 0.
    seconds = sinceEpoch < kSecondsOf1900 ? 0 : sinceEpoch;
    return true;
}

} // namespace UserDataCodec
