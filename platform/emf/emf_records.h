#pragma once

// The enhanced-metafile format as files and the clipboard hold it: record
// types, the header, stock objects and the decoded form of the records the
// suite reads. All fields are little-endian; every record is a type and a
// size (a multiple of 4, the 8-byte head included) followed by its fields.

#include "platform/archive/windows_records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Emf {

enum RecordType : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETMAPPERFLAGS = 16,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETCOLORADJUSTMENT = 23,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ARC = 45,
    EMR_SELECTPALETTE = 48,
    EMR_LINETO = 54,
    EMR_SETARCDIRECTION = 57,
    EMR_SETMITERLIMIT = 58,
    EMR_GDICOMMENT = 70,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEMONOBRUSH = 93,
    EMR_EXTCREATEPEN = 95,
    EMR_SETICMMODE = 98,
    EMR_CREATECOLORSPACE = 99,
    EMR_SETCOLORSPACE = 100,
    EMR_DELETECOLORSPACE = 101,
    EMR_SETICMPROFILEA = 112,
    EMR_SETICMPROFILEW = 113,
    EMR_SETLAYOUT = 115,
    EMR_COLORMATCHTOTARGETW = 121,
    EMR_CREATECOLORSPACEW = 122,
};

inline constexpr uint32_t kSignature = 0x464D4520; // " EMF"
inline constexpr uint32_t kVersion = 0x10000;
// The header as written here: the base header and both extensions.
inline constexpr uint32_t kHeaderSize = 108;
inline constexpr uint32_t kHeaderMinimumSize = 88;

// Stock objects: an object index with the high bit set.
inline constexpr uint32_t kStockFlag = 0x80000000u;
enum StockObject : uint32_t {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    DEFAULT_PALETTE = 15,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
    DC_BRUSH = 18,
    DC_PEN = 19,
};

// Pen and brush styles, hatches and other field values the suite writes.
enum PenStyle : uint32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
inline constexpr uint32_t kPenStyleMask = 0x0F;
enum BrushStyle : uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5 };
enum HatchStyle : uint32_t {
    HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5
};
enum BackgroundMode : uint32_t { TRANSPARENT = 1, OPAQUE = 2 };
enum TextAlign : uint32_t { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum WorldTransformMode : uint32_t {
    MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4
};
inline constexpr uint32_t RGN_COPY = 5;
inline constexpr uint32_t GM_ADVANCED = 2;

struct SIZE
{
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const SIZE&) const = default;
};

// eM11 eM12 eM21 eM22 eDx eDy: x' = x*eM11 + y*eM21 + eDx, y' = x*eM12 + y*eM22 + eDy.
struct XFORM
{
    float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
    bool operator==(const XFORM&) const = default;
};

struct Header
{
    WinApi::RECT bounds;  // device units, inclusive
    WinApi::RECT frame;   // 0.01 mm, inclusive
    uint32_t version = 0;
    uint32_t bytes = 0;
    uint32_t records = 0;
    uint16_t handles = 0;
    SIZE device;          // reference device in pixels
    SIZE millimetres;     // reference device in millimetres
    QString description;
    uint32_t size = 0;    // of the header record
};

// One record as found: its type and its whole bytes, head included. The
// field readers take byte offsets from the record's start; the reader has
// checked the type's minimum size, so the fixed fields are there.
struct Record
{
    uint32_t type = 0;
    uint32_t offset = 0; // in the metafile
    QByteArrayView bytes;

    uint32_t size() const { return uint32_t(bytes.size()); }
    // Whether length bytes from offset lie inside the record; 64-bit so that
    // counts times sizes never wrap.
    bool fits(uint64_t at, uint64_t length) const { return at <= uint64_t(bytes.size()) && length <= uint64_t(bytes.size()) - at; }
    uint32_t u32(qsizetype at) const;
    int32_t i32(qsizetype at) const { return int32_t(u32(at)); }
    uint16_t u16(qsizetype at) const;
    int16_t i16(qsizetype at) const { return int16_t(u16(at)); }
    float f32(qsizetype at) const;
    WinApi::POINT point(qsizetype at) const { return {i32(at), i32(at + 4)}; }
    WinApi::RECT rect(qsizetype at) const { return {i32(at), i32(at + 4), i32(at + 8), i32(at + 12)}; }
};

// The size below which a record of the type cannot hold its fixed fields
// (8, the head alone, for types without fields or not known here).
uint32_t MinimumRecordSize(uint32_t type);

// ---- Decoded records. Each decoder takes a record of its types and gives
// nothing when a count or offset of the record does not fit inside it.

// Poly-Bezier, polygon, polyline and their "to" forms, 32- and 16-bit.
std::optional<std::vector<WinApi::POINT>> DecodePoints(const Record& record);
bool IsPoints16(uint32_t type);

struct PolyPoly
{
    std::vector<uint32_t> counts;
    std::vector<WinApi::POINT> points; // all figures one after the other
};
// Poly-polyline and poly-polygon, 32- and 16-bit.
std::optional<PolyPoly> DecodePolyPoly(const Record& record);

struct Text
{
    WinApi::POINT reference;
    uint32_t options = 0;
    WinApi::RECT rect;
    QString text;
};
// EXTTEXTOUTW and EXTTEXTOUTA (the 8-bit text read as Latin-1).
std::optional<Text> DecodeText(const Record& record);

// Create pen and create extended pen: the handle index and the pen as a
// LOGPEN (an extended pen's style, width and colour).
struct CreatedPen
{
    uint32_t index = 0;
    WinApi::LOGPEN pen;
};
CreatedPen DecodeCreatePen(const Record& record);

// Create brush and create monochrome pattern brush (style BS_PATTERN, the
// pattern's 8x8 bits kept when the record holds them).
struct CreatedBrush
{
    uint32_t index = 0;
    WinApi::LOGBRUSH brush;
    std::optional<std::array<uint8_t, 8>> pattern; // row 0 first, bit 7 leftmost; 1 = background
};
std::optional<CreatedBrush> DecodeCreateBrush(const Record& record);

struct CreatedFont
{
    uint32_t index = 0;
    WinApi::LOGFONT font;
};
CreatedFont DecodeCreateFont(const Record& record);

XFORM DecodeXform(const Record& record, qsizetype at = 8);

} // namespace Emf
