/*
 * Builds an enhanced metafile in memory. The record methods encode their fields and pass them to
 * Append, which adds the type-and-size head, pads to 4 bytes and counts the record. Creation
 * methods also raise the highest handle index, and callers widen the drawing bounds through
 * IncludeBounds. Finish then puts a header built from that count, handle maximum and bounds in
 * front of the collected records and adds the end-of-file record after them. The writer's own
 * state is not cleared by Finish.
 */
#include "platform/emf/emf_writer.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace Emf {

namespace {

void emfPut32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void emfPut16(QByteArray& out, uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void emfPutFloat(QByteArray& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    emfPut32(out, bits);
}

void emfPutRect(QByteArray& out, const WinApi::RECT& r)
{
    for (int32_t v : {r.left, r.top, r.right, r.bottom})
        emfPut32(out, uint32_t(v));
}

bool emfFits16(const std::vector<WinApi::POINT>& points)
{
    constexpr int32_t lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
    for (const auto& p : points)
        if (p.x < lo || p.x > hi || p.y < lo || p.y > hi)
            return false;
    return true;
}

void emfPutPoints(QByteArray& out, const std::vector<WinApi::POINT>& points, bool small)
{
    for (const auto& p : points) {
        if (small) {
            // Truncating to 16 bits happens only after emfFits16 has passed for every point.
            emfPut16(out, uint16_t(int16_t(p.x)));
            emfPut16(out, uint16_t(int16_t(p.y)));
        } else {
            emfPut32(out, uint32_t(p.x));
            emfPut32(out, uint32_t(p.y));
        }
    }
}

} // namespace

void EmfWriter::Append(uint32_t type, const QByteArray& fields)
{
    QByteArray padded = fields;
    // Pads the fields to a multiple of 4. For example, 6 bytes of fields become 8, for a record
    // size of 16 with the head.
    while (padded.size() % 4 != 0)
        padded.append('\0');
    emfPut32(m_records, type);
    emfPut32(m_records, uint32_t(8 + padded.size()));
    m_records.append(padded);
    // The count covers only appended records; Finish adds the header and the end-of-file record to
    // it.
    ++m_count;
}

void EmfWriter::Ints(uint32_t type, std::initializer_list<uint32_t> fields)
{
    QByteArray out;
    for (uint32_t v : fields)
        emfPut32(out, v);
    Append(type, out);
}

void EmfWriter::RectRecord(uint32_t type, const WinApi::RECT& r)
{
    QByteArray out;
    emfPutRect(out, r);
    Append(type, out);
}

void EmfWriter::Poly(uint32_t type32, uint32_t type16, const std::vector<WinApi::POINT>& points,
                     const WinApi::RECT& bounds)
{
    // A single point outside the 16-bit range makes the whole record use 32-bit points. The layout
    // is bounds, count, then points from offset 28, as DecodePoints reads it.
    const bool small = emfFits16(points);
    QByteArray out;
    emfPutRect(out, bounds);
    emfPut32(out, uint32_t(points.size()));
    emfPutPoints(out, points, small);
    Append(small ? type16 : type32, out);
}

void EmfWriter::PolyPoly(uint32_t type32, uint32_t type16, const std::vector<uint32_t>& counts,
                         const std::vector<WinApi::POINT>& points, const WinApi::RECT& bounds)
{
    const bool small = emfFits16(points);
    QByteArray out;
    emfPutRect(out, bounds);
    // The counts must add up to points.size(), or DecodePolyPoly rejects the record when it is
    // read back.
    emfPut32(out, uint32_t(counts.size()));
    emfPut32(out, uint32_t(points.size()));
    for (uint32_t c : counts)
        emfPut32(out, c);
    emfPutPoints(out, points, small);
    Append(small ? type16 : type32, out);
}

void EmfWriter::CreatePen(uint32_t index, const WinApi::LOGPEN& pen)
{
    // Registering the index first lets the header's handle count cover it.
    UseHandle(index);
    // Index, style, width x and y and colour make 20 bytes of fields, a 28-byte record, which is
    // that type's minimum.
    Ints(EMR_CREATEPEN, {index, pen.lopnStyle, uint32_t(pen.lopnWidth.x), uint32_t(pen.lopnWidth.y), pen.lopnColor});
}

void EmfWriter::CreateBrush(uint32_t index, const WinApi::LOGBRUSH& brush)
{
    UseHandle(index);
    Ints(EMR_CREATEBRUSHINDIRECT, {index, brush.lbStyle, brush.lbColor, brush.lbHatch});
}

void EmfWriter::CreateMonoBrush(uint32_t index, const std::array<uint8_t, 8>& rows)
{
    UseHandle(index);
    // The bitmap info starts 32 bytes from the record's start (8 for the head plus 6 fields). It
    // runs 48 bytes: the 40-byte header and two colours. The bits follow at 80, and 8 rows of 4
    // bytes make 32.
    constexpr uint32_t kFields = 32, kInfo = 40 + 8, kBits = 8 * 4;
    QByteArray out;
    for (uint32_t v : {index, 0u /* colours are RGB values */, kFields, kInfo, kFields + kInfo, kBits})
        emfPut32(out, v);
    // BITMAPINFOHEADER: 8 x 8, one plane, one bit, no compression.
    for (uint32_t v : {40u, 8u, 8u})
        emfPut32(out, v);
    emfPut16(out, 1);
    emfPut16(out, 1);
    for (uint32_t v : {0u, kBits, 0u, 0u, 2u, 0u})
        emfPut32(out, v);
    emfPut32(out, 0x000000);   // colour 0: black
    emfPut32(out, 0xFFFFFF);   // colour 1: white
    // A positive height means bottom-up rows, so row 7 is written first. DecodeCreateBrush
    // reverses this.
    for (int y = 7; y >= 0; --y) { // bottom row first
        out.append(char(rows[size_t(y)]));
        // Rows are padded to 4 bytes each.
        out.append(3, '\0');
    }
    Append(EMR_CREATEMONOBRUSH, out);
}

void EmfWriter::CreateFont(uint32_t index, const WinApi::LOGFONT& font)
{
    UseHandle(index);
    QByteArray out;
    emfPut32(out, index);
    out.append(WinApi::toBytes(font));
    // The rest of the extended logical font (full name, style, version,
    // vendor, PANOSE) empty: readers expect the record at this size.
    out.append(320 - 92, '\0');
    Append(EMR_EXTCREATEFONTINDIRECTW, out);
}

void EmfWriter::Xform(uint32_t type, const XFORM& x, std::optional<uint32_t> mode)
{
    QByteArray out;
    for (float v : {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy})
        emfPutFloat(out, v);
    // MODIFYWORLDTRANSFORM carries a mode after the six floats (36 bytes), while SETWORLDTRANSFORM
    // has none (32).
    if (mode)
        emfPut32(out, *mode);
    Append(type, out);
}

void EmfWriter::TextOut(WinApi::POINT reference, const QString& text, const std::vector<int32_t>& advances,
                        const WinApi::RECT& bounds)
{
    constexpr uint32_t kFixed = 76; // head, bounds, mode, scales, text record
    // The UTF-16 text is rounded up to 4 bytes. For example, 3 characters give (6 + 3) / 4 * 4 =
    // 8.
    const uint32_t textBytes = uint32_t(text.size() * 2 + 3) / 4 * 4;
    QByteArray out;
    emfPutRect(out, bounds);
    emfPut32(out, GM_ADVANCED);
    // Both scales are written as 0.
    emfPutFloat(out, 0);
    emfPutFloat(out, 0);
    emfPut32(out, uint32_t(reference.x));
    emfPut32(out, uint32_t(reference.y));
    emfPut32(out, uint32_t(text.size()));
    emfPut32(out, kFixed);
    emfPut32(out, 0); // options
    emfPutRect(out, WinApi::RECT{});
    // The spacing array starts right after the padded text.
    emfPut32(out, kFixed + textBytes);
    for (QChar c : text)
        emfPut16(out, c.unicode());
    // out lacks the 8-byte head that Append adds, so the text ends at kFixed - 8 plus the padded
    // text length. For 3 characters, 74 bytes are padded to 76.
    while (uint32_t(out.size()) < kFixed - 8 + textBytes)
        out.append('\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        emfPut32(out, uint32_t(i < qsizetype(advances.size()) ? advances[size_t(i)] : 0));
    Append(EMR_EXTTEXTOUTW, out);
}

void EmfWriter::IncludeBounds(const QRect& rect)
{
    // A null rectangle means nothing has been drawn yet, so the first rectangle is taken as it is.
    m_bounds = m_bounds.isNull() ? rect : m_bounds.united(rect);
}

WinApi::RECT EmfWriter::Bounds() const
{
    // Right and bottom below left and top mark empty bounds when nothing was drawn.
    if (m_bounds.isNull())
        return {0, 0, -1, -1};
    // QRect's right() and bottom() are inclusive, like the header's bounds.
    return {m_bounds.left(), m_bounds.top(), m_bounds.right(), m_bounds.bottom()};
}

QByteArray EmfWriter::Finish(const WinApi::RECT& frame, SIZE device, SIZE millimetres, const QString& description)
{
    QByteArray text;
    // The description is stored as UTF-16 with a terminating NUL and padded to 4 bytes; an empty
    // description adds nothing.
    if (!description.isEmpty()) {
        for (QChar c : description)
            emfPut16(text, c.unicode());
        emfPut16(text, 0);
        while (text.size() % 4 != 0)
            text.append('\0');
    }
    QByteArray eof;
    // The end-of-file record holds no palette: 0 entries, a palette offset of 16 and its own size
    // repeated last.
    emfPut32(eof, EMR_EOF);
    emfPut32(eof, 20);
    emfPut32(eof, 0);
    emfPut32(eof, 16);
    emfPut32(eof, 20);

    const uint32_t headerSize = kHeaderSize + uint32_t(text.size());
    QByteArray out;
    emfPut32(out, EMR_HEADER);
    emfPut32(out, headerSize);
    emfPutRect(out, Bounds());
    emfPutRect(out, frame);
    emfPut32(out, kSignature);
    emfPut32(out, kVersion);
    // The total counts the header with its description, every record and the end-of-file record.
    emfPut32(out, uint32_t(headerSize + m_records.size() + eof.size()));
    // The 2 adds the header and end-of-file records to the appended ones.
    emfPut32(out, m_count + 2);
    // The handle count is one more than the highest index used.
    emfPut16(out, uint16_t(m_maxHandle + 1));
    emfPut16(out, 0);
    // The character count includes the NUL. The text sits right after the 108-byte header.
    emfPut32(out, description.isEmpty() ? 0 : uint32_t(description.size() + 1));
    emfPut32(out, description.isEmpty() ? 0 : kHeaderSize);
    emfPut32(out, 0); // palette entries
    emfPut32(out, uint32_t(device.cx));
    emfPut32(out, uint32_t(device.cy));
    emfPut32(out, uint32_t(millimetres.cx));
    emfPut32(out, uint32_t(millimetres.cy));
    emfPut32(out, 0); // pixel format
    emfPut32(out, 0);
    emfPut32(out, 0); // OpenGL
    // The micrometre size is the millimetre size times 1000.
    emfPut32(out, uint32_t(millimetres.cx) * 1000);
    emfPut32(out, uint32_t(millimetres.cy) * 1000);
    out.append(text);
    out.append(m_records);
    out.append(eof);
    return out;
}

} // namespace Emf
