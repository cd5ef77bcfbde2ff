#pragma once

// Fixed-size records of the Windows platform as files and registry values hold
// them: little-endian fields of fixed width, laid out as a 32-bit program
// stores them.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace WinApi {

// A colour as 0x00BBGGRR.
using COLORREF = uint32_t;

constexpr COLORREF Rgb(int r, int g, int b)
{
    return COLORREF(r | (g << 8) | (b << 16));
}

struct POINT
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const POINT&) const = default;
};
static_assert(sizeof(POINT) == 8);

struct RECT
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const RECT&) const = default;
};
static_assert(sizeof(RECT) == 16);

struct LOGPEN
{
    uint32_t lopnStyle = 0;
    POINT lopnWidth;   // only x is used
    COLORREF lopnColor = 0;
    bool operator==(const LOGPEN&) const = default;
};
static_assert(sizeof(LOGPEN) == 16);

struct LOGBRUSH
{
    uint32_t lbStyle = 0;
    COLORREF lbColor = 0;
    uint32_t lbHatch = 0; // pointer-sized on the platform; 32 bits in the files of 32-bit programs
    bool operator==(const LOGBRUSH&) const = default;
};
static_assert(sizeof(LOGBRUSH) == 12);

inline constexpr int kFaceNameSize = 32; // UTF-16 units, terminator included

struct LOGFONT
{
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[kFaceNameSize] = {};
    bool operator==(const LOGFONT&) const = default;
};
static_assert(sizeof(LOGFONT) == 92);

struct WINDOWPLACEMENT
{
    uint32_t length = 44;
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
    bool operator==(const WINDOWPLACEMENT&) const = default;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44);

// The face name up to its terminator.
QString faceName(const LOGFONT& font);
// Stores at most 31 units of the name and a terminator; the rest of the field is zeroed.
void setFaceName(LOGFONT& font, QStringView name);

// A record's bytes as a registry value or a raw file field holds them
// (LOGFONT: 92 bytes with the face name as 32 UTF-16 units). The readers
// accept exactly the record's size and leave the record alone otherwise.
QByteArray toBytes(const RECT& r);
QByteArray toBytes(const LOGPEN& p);
QByteArray toBytes(const LOGBRUSH& b);
QByteArray toBytes(const LOGFONT& f);
QByteArray toBytes(const WINDOWPLACEMENT& w);
bool fromBytes(const QByteArray& bytes, RECT* r);
bool fromBytes(const QByteArray& bytes, LOGPEN* p);
bool fromBytes(const QByteArray& bytes, LOGBRUSH* b);
bool fromBytes(const QByteArray& bytes, LOGFONT* f);
bool fromBytes(const QByteArray& bytes, WINDOWPLACEMENT* w);

} // namespace WinApi
