#pragma once

#include "platform/archive/windows_records.h"

#include <QString>

#include <cstdint>

class CArchive;

// One style record of the formula format set: face, colour, bold, italic and
// character set of the kinds mapped to it.
class CFormatInfoOb
{
public:
    CFormatInfoOb() = default;
    CFormatInfoOb(const QString& face, WinApi::COLORREF color, bool bold, bool italic, uint8_t charSet)
        : m_face(face), m_color(color), m_bold(bold ? 1 : 0), m_italic(italic ? 1 : 0), m_charSet(charSet)
    {
    }

    // Face STRING, colour DWORD, bold DWORD, italic DWORD, character set BYTE.
    void Serialize(CArchive& ar);

    bool operator==(const CFormatInfoOb&) const = default;

    QString m_face;
    WinApi::COLORREF m_color = 0;
    int32_t m_bold = 0;
    int32_t m_italic = 0;
    uint8_t m_charSet = 0;
};
