#pragma once

// A free text on the chart, anchored at its bottom-left corner and kept in
// place relative to the plot rectangle.

#include "platform/archive/archive_object.h"
#include "platform/archive/windows_records.h"

#include <QString>

#include <cstdint>

class CArchive;

class CLabel : public CObject
{
public:
    // The default font: Arial, 10 points.
    CLabel();

    ArchiveClass GetArchiveClass() const override { return {"CLabel", 0}; }
    // Fill flag, background, text colour, text, relative position, the
    // rectangle and the font; no version.
    void Serialize(CArchive& ar) override;

    int32_t m_bFill = 0;
    WinApi::COLORREF m_background = 0xFFFFFF;
    WinApi::COLORREF m_textColor = 0;
    WinApi::LOGFONT m_font;
    QString m_strText;
    WinApi::RECT m_rect; // left and bottom are the anchor
    double m_dRelX = 0.5;
    double m_dRelY = 0.5;
};
