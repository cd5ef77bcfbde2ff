#pragma once

// Writes enhanced-metafile records one after the other and puts the header
// in front when the metafile is finished. Keeps the record count, the
// highest handle index used and the bounds of what was drawn.

#include "platform/emf/emf_records.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

namespace Emf {

class EmfWriter
{
public:
    // A record with 32-bit fields only.
    void Ints(uint32_t type, std::initializer_list<uint32_t> fields);
    void PointRecord(uint32_t type, WinApi::POINT point) { Ints(type, {uint32_t(point.x), uint32_t(point.y)}); }
    void RectRecord(uint32_t type, const WinApi::RECT& r);
    // Polyline, polygon or poly-Bezier: the 16-bit type when every point
    // fits in 16 bits, else the 32-bit one. bounds in device units.
    void Poly(uint32_t type32, uint32_t type16, const std::vector<WinApi::POINT>& points, const WinApi::RECT& bounds);
    void PolyPoly(uint32_t type32, uint32_t type16, const std::vector<uint32_t>& counts,
                  const std::vector<WinApi::POINT>& points, const WinApi::RECT& bounds);
    void CreatePen(uint32_t index, const WinApi::LOGPEN& pen);
    void CreateBrush(uint32_t index, const WinApi::LOGBRUSH& brush);
    // A monochrome 8x8 pattern brush: rows top first, bit 7 leftmost; a set
    // bit takes the background colour, a clear one the text colour.
    void CreateMonoBrush(uint32_t index, const std::array<uint8_t, 8>& rows);
    void CreateFont(uint32_t index, const WinApi::LOGFONT& font);
    void Xform(uint32_t type, const XFORM& xform, std::optional<uint32_t> mode);
    // EXTTEXTOUTW at the reference point, with one advance per character.
    void TextOut(WinApi::POINT reference, const QString& text, const std::vector<int32_t>& advances,
                 const WinApi::RECT& bounds);

    // Widens the bounds of the drawing (device units, inclusive).
    void IncludeBounds(const QRect& rect);
    WinApi::RECT Bounds() const;
    // Handle indexes used so far: the header's handle count is one more.
    void UseHandle(uint32_t index) { m_maxHandle = std::max(m_maxHandle, index); }

    // The whole metafile: header, records, end-of-file record.
    QByteArray Finish(const WinApi::RECT& frame, SIZE device, SIZE millimetres, const QString& description);

private:
    void Append(uint32_t type, const QByteArray& fields);

    QByteArray m_records;
    uint32_t m_count = 0;
    uint32_t m_maxHandle = 0;
    QRect m_bounds;
};

} // namespace Emf
