#pragma once

#include "platform/archive/archive_object.h"
#include "platform/archive/windows_records.h"

#include <QString>

#include <cstdint>

// Text-drawing flags of a format (the platform's numbers, as files hold them).
namespace CellText {
inline constexpr uint32_t Left = 0x0;
inline constexpr uint32_t Center = 0x1;
inline constexpr uint32_t Right = 0x2;
inline constexpr uint32_t VCenter = 0x4;
inline constexpr uint32_t Bottom = 0x8;
inline constexpr uint32_t WordBreak = 0x10;
inline constexpr uint32_t SingleLine = 0x20;
inline constexpr uint32_t EndEllipsis = 0x8000;
} // namespace CellText

// A format that cells share by index: alignment, colours and font, and how
// many cells of the grid use it.
class CCellFormat : public CObject
{
public:
    // New formats take the system's message font while this is on (the
    // default); otherwise "Arial" at height -12. Gridwright turns it off.
    static bool UseSystemFont;

    CCellFormat();

    ArchiveClass GetArchiveClass() const override { return {"CCellFormat", 2}; }
    void Serialize(CArchive& ar) override;

    // Inline CSS declarations of the format; with a base format only those
    // whose value differs from the base's.
    void GetCssStyle(QString& out, const CCellFormat* base) const;

    QString Name;
    uint32_t TextFlags = CellText::VCenter;
    WinApi::COLORREF BackColor = 0xFFFFFF;
    WinApi::COLORREF TextColor = 0;
    WinApi::LOGFONT Font;
    int32_t UsageCount = 0;
};
