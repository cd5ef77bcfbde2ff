#pragma once

// A free text on the chart, anchored at its bottom-left corner and kept in
// place relative to the plot rectangle.

#include "platform/archive/archive_object.h"
#include "platform/archive/windows_records.h"

#include <QSize>
#include <QString>

#include <cstdint>

class CArchive;
class QPaintDevice;
class QPainter;
struct CChartTarget;

class CLabel : public CObject
{
public:
    // The default font: Arial, 10 points.
    CLabel();

    ArchiveClass GetArchiveClass() const override { return {"CLabel", 0}; }
    // Fill flag, background, text colour, text, relative position, the
    // rectangle and the font; no version.
    void Serialize(CArchive& ar) override;

    // The size of the text in the label's font on the device.
    QSize Measure(const CChartTarget& target, const QPaintDevice* device) const;
    // The text with its bottom-left corner at the anchor, on a filled
    // rectangle of the background colour when the fill flag is set. The
    // aliased mode maps the colours for the target and fills the text's own
    // cell; the anti-aliased mode fills the measured rectangle one pixel
    // larger to the right and top.
    void Draw(QPainter& painter, const CChartTarget& target, bool antialiased) const;

    int32_t m_bFill = 0;
    WinApi::COLORREF m_background = 0xFFFFFF;
    WinApi::COLORREF m_textColor = 0;
    WinApi::LOGFONT m_font;
    QString m_strText;
    WinApi::RECT m_rect; // left and bottom are the anchor
    double m_dRelX = 0.5;
    double m_dRelY = 0.5;
};
