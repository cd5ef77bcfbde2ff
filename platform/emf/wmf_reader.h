#pragma once

// Walks a Windows metafile held in memory: the optional placeable header,
// the metafile header, then one record after the other up to the
// end-of-file record. Every record is a 32-bit size in 16-bit words (the
// 6-byte head included) and a 16-bit function, followed by its parameters,
// little-endian. A record that cannot be a record (shorter than its head or
// reaching past the data) stops the walk and marks the metafile damaged.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace Emf {

// The record functions the suite reads.
enum WmfFunction : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_SETLAYOUT = 0x0149,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_SETMAPPERFLAGS = 0x0231,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ESCAPE = 0x0626,
    META_ARC = 0x0817,
    META_BITBLT = 0x0922,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
inline constexpr uint32_t kPlaceableHeaderSize = 22;
inline constexpr uint32_t kWmfHeaderSize = 18;

struct WmfHeader
{
    bool placeable = false;
    // The placeable header's bounding box in logical units: left, top,
    // right, bottom; all 0 without one.
    int16_t box[4] = {};
    uint16_t type = 0;    // 1 in memory, 2 on disk
    uint16_t version = 0; // 0x0100 or 0x0300
    uint16_t objects = 0; // size of the object table
};

// One record as found: its function and its whole bytes, head included.
// The parameter readers take offsets from the first parameter and give 0
// outside the record; fits() tells whether parameters are there.
struct WmfRecord
{
    uint16_t function = 0;
    uint32_t offset = 0; // in the metafile
    QByteArrayView bytes;

    // Bytes of parameters after the 6-byte head.
    uint64_t parameterSize() const { return uint64_t(bytes.size()) - 6; }
    bool fits(uint64_t at, uint64_t length) const
    {
        return at <= parameterSize() && length <= parameterSize() - at;
    }
    uint16_t u16(uint64_t at) const;
    int16_t i16(uint64_t at) const { return int16_t(u16(at)); }
    uint32_t u32(uint64_t at) const;
    uint8_t u8(uint64_t at) const;
};

class WmfReader
{
public:
    explicit WmfReader(QByteArray data);

    // Reads and checks the headers. False, and nothing to walk, when the
    // data is no Windows metafile.
    bool ReadHeader();
    const WmfHeader& GetHeader() const { return m_header; }

    // The next record; the end-of-file record is given and ends the walk.
    // False after it, at the end of the data, or at a damaged record.
    bool Next(WmfRecord* record);
    // Whether the walk stopped at a damaged record, or the data ended
    // before the end-of-file record.
    bool IsDamaged() const { return m_damaged; }
    bool AtEnd() const { return m_atEnd; }
    // Where the walk is (the offset of the record after the last one given).
    qsizetype Position() const { return m_position; }

private:
    QByteArray m_data;
    WmfHeader m_header;
    qsizetype m_position = 0;
    bool m_headerRead = false;
    bool m_damaged = false;
    bool m_atEnd = false;
};

} // namespace Emf
