/*
 * Reads record fields at byte offsets from the record's start, and turns point, text, pen, brush,
 * font and transform records into plain values. Every field read is checked against the record's
 * bytes, and a read that does not fit gives 0 instead of failing. MinimumRecordSize sets the sizes
 * that EmfReader::Next enforces. That makes the decoders' fixed-offset reads land inside the
 * record, while counts and offsets taken from the data go through fits before use.
 */
#include "platform/emf/emf_records.h"

#include <QtEndian>

#include <cstring>

namespace Emf {

uint32_t Record::u32(qsizetype at) const
{
    // A read past the end gives 0. A count read from a record too short to hold it is then 0, and
    // the decoders produce empty results.
    if (!fits(uint64_t(at), 4))
        return 0;
    return qFromLittleEndian<uint32_t>(bytes.data() + at);
}

uint16_t Record::u16(qsizetype at) const
{
    if (!fits(uint64_t(at), 2))
        return 0;
    return qFromLittleEndian<uint16_t>(bytes.data() + at);
}

float Record::f32(qsizetype at) const
{
    const uint32_t bits = u32(at);
    float value;
    // Copies the bits without converting them, so the stored float comes back exactly.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t MinimumRecordSize(uint32_t type)
{
    switch (type) {
    case EMR_HEADER: return kHeaderMinimumSize;
    case EMR_EOF: return 20;
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        return 28;
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
        return 32;
    case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX:
    case EMR_MOVETOEX: case EMR_LINETO:
        return 16;
    case EMR_SETMAPPERFLAGS: case EMR_SETMAPMODE: case EMR_SETBKMODE: case EMR_SETPOLYFILLMODE:
    case EMR_SETTEXTALIGN: case EMR_SETTEXTCOLOR: case EMR_SETBKCOLOR: case EMR_RESTOREDC:
    case EMR_SELECTOBJECT: case EMR_DELETEOBJECT: case EMR_SELECTPALETTE: case EMR_SETARCDIRECTION:
    case EMR_GDICOMMENT:
        return 12;
    case EMR_INTERSECTCLIPRECT: case EMR_ELLIPSE: case EMR_RECTANGLE: case EMR_CREATEBRUSHINDIRECT:
        return 24;
    case EMR_SETWORLDTRANSFORM: return 32;
    case EMR_MODIFYWORLDTRANSFORM: return 36;
    case EMR_CREATEPEN: return 28;
    case EMR_ARC: return 40;
    case EMR_EXTSELECTCLIPRGN: return 16;
    // The head and the object index come to 12 bytes. The LOGFONT that follows is the 92 bytes
    // DecodeCreateFont slices out.
    case EMR_EXTCREATEFONTINDIRECTW: return 12 + 92;
    case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW: return 76;
    case EMR_CREATEMONOBRUSH: return 32;
    case EMR_EXTCREATEPEN: return 52;
    // Unknown types and types without fields need only the type and size head.
    default: return 8;
    }
}

bool IsPoints16(uint32_t type)
{
    switch (type) {
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16: case EMR_POLYLINETO16:
    case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
        return true;
    default:
        return false;
    }
}

namespace {

// count points from offset at, 4 or 8 bytes each; nothing when they do not fit.
std::optional<std::vector<WinApi::POINT>> emfPointsAt(const Record& r, qsizetype at, uint64_t count, bool small)
{
    const uint64_t each = small ? 4 : 8;
    // count is at most 2^32 - 1, and times 8 it stays far below 2^64, so this check cannot wrap.
    // For example, 3 16-bit points at offset 28 need 12 bytes, which is a record of at least 40.
    // Reserving only after the check keeps a forged count from allocating more than the record
    // holds.
    if (!r.fits(uint64_t(at), count * each))
        return std::nullopt;
    std::vector<WinApi::POINT> points;
    points.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        const qsizetype p = at + qsizetype(i * each);
        // The 16-bit coordinates are sign-extended through i16.
        points.push_back(small ? WinApi::POINT{r.i16(p), r.i16(p + 2)} : r.point(p));
    }
    return points;
}

} // namespace

std::optional<std::vector<WinApi::POINT>> DecodePoints(const Record& record)
{
    // bounds (16), count, points
    return emfPointsAt(record, 28, record.u32(24), IsPoints16(record.type));
}

std::optional<PolyPoly> DecodePolyPoly(const Record& record)
{
    // bounds (16), number of figures, number of points, counts, points
    const uint64_t figures = record.u32(24);
    const uint64_t total = record.u32(28);
    // The counts array comes right after the two totals at offset 32, one 32-bit value per figure.
    if (!record.fits(32, figures * 4))
        return std::nullopt;
    PolyPoly out;
    out.counts.reserve(size_t(figures));
    uint64_t sum = 0;
    for (uint64_t i = 0; i < figures; ++i) {
        out.counts.push_back(record.u32(32 + qsizetype(i * 4)));
        sum += out.counts.back();
    }
    // The counts must add up to the stated total. For example, counts {3, 2} need a total of 5,
    // and the points then start at 32 + 2*4 = 40.
    if (sum != total)
        return std::nullopt;
    auto points = emfPointsAt(record, qsizetype(32 + figures * 4), total, IsPoints16(record.type));
    if (!points)
        return std::nullopt;
    out.points = std::move(*points);
    return out;
}

std::optional<Text> DecodeText(const Record& record)
{
    // bounds (16), graphics mode, x scale, y scale, then the text record:
    // reference, count, string offset, options, rectangle, spacing offset.
    Text out;
    // Offset 36 is after the head (8), the bounds (16), the graphics mode (4) and two float scales
    // (8). The string offset counts from the record's start, as the writer's 76 does.
    out.reference = record.point(36);
    const uint64_t count = record.u32(44);
    const uint64_t offset = record.u32(48);
    out.options = record.u32(52);
    out.rect = record.rect(56);
    const bool wide = record.type == EMR_EXTTEXTOUTW;
    // Wide text takes 2 bytes per character and 8-bit text takes 1.
    if (!record.fits(offset, count * (wide ? 2 : 1)))
        return std::nullopt;
    const char* at = record.bytes.data() + offset;
    if (wide) {
        out.text.resize(qsizetype(count));
        for (uint64_t i = 0; i < count; ++i)
            out.text[qsizetype(i)] = QChar(qFromLittleEndian<uint16_t>(at + 2 * i));
    } else {
        out.text = QString::fromLatin1(at, qsizetype(count));
    }
    return out;
}

CreatedPen DecodeCreatePen(const Record& record)
{
    CreatedPen out;
    out.index = record.u32(8);
    // The minimum of 52 bytes covers the colour at offset 40. The extended pen has one width
    // value, so the y part is set to 0.
    if (record.type == EMR_EXTCREATEPEN) {
        // offBmi, cbBmi, offBits, cbBits, then style, width, brush style, colour
        out.pen.lopnStyle = record.u32(28);
        out.pen.lopnWidth = {record.i32(32), 0};
        out.pen.lopnColor = record.u32(40);
    } else {
        out.pen.lopnStyle = record.u32(12);
        out.pen.lopnWidth = record.point(16);
        out.pen.lopnColor = record.u32(24);
    }
    return out;
}

std::optional<CreatedBrush> DecodeCreateBrush(const Record& record)
{
    CreatedBrush out;
    out.index = record.u32(8);
    // The minimum of 24 bytes covers index, style, colour and hatch at offsets 8 to 20.
    if (record.type == EMR_CREATEBRUSHINDIRECT) {
        out.brush = {record.u32(12), record.u32(16), record.u32(20)};
        return out;
    }
    // usage, bitmap info offset and size, bits offset and size
    const uint64_t infoAt = record.u32(16), infoSize = record.u32(20);
    const uint64_t bitsAt = record.u32(24), bitsSize = record.u32(28);
    // The 40-byte floor is the size of the bitmap info header whose width, height and bit count
    // are read next. Both regions are checked with 64-bit fits.
    if (!record.fits(infoAt, infoSize) || !record.fits(bitsAt, bitsSize) || infoSize < 40)
        return std::nullopt;
    out.brush = {BS_PATTERN, 0, 0};
    const qsizetype info = qsizetype(infoAt);
    const int32_t width = record.i32(info + 4), height = record.i32(info + 8);
    const uint16_t bitCount = record.u16(info + 14);
    // Only an 8x8 one-bit bitmap with at least 32 bytes of bits yields a pattern. Any other bitmap
    // still gives a BS_PATTERN brush, but with no pattern.
    if (width == 8 && (height == 8 || height == -8) && bitCount == 1 && bitsSize >= 32) {
        std::array<uint8_t, 8> rows{};
        for (int y = 0; y < 8; ++y) {
            const int stored = height > 0 ? 7 - y : y; // positive height: bottom row first
            // Each row is padded to 4 bytes, and its first byte holds all 8 pixels. With a height
            // of 8, row 0 comes from bitsAt + 28.
            rows[size_t(y)] = uint8_t(record.bytes[qsizetype(bitsAt) + stored * 4]);
        }
        out.pattern = rows;
    }
    return out;
}

CreatedFont DecodeCreateFont(const Record& record)
{
    CreatedFont out;
    out.index = record.u32(8);
    // This slice is within range, because MinimumRecordSize requires 104 bytes for this type.
    WinApi::fromBytes(record.bytes.sliced(12, 92).toByteArray(), &out.font);
    return out;
}

XFORM DecodeXform(const Record& record, qsizetype at)
{
    // Offset 8 is where SETWORLDTRANSFORM and MODIFYWORLDTRANSFORM both start their six floats.
    return {record.f32(at), record.f32(at + 4), record.f32(at + 8),
            record.f32(at + 12), record.f32(at + 16), record.f32(at + 20)};
}

} // namespace Emf
