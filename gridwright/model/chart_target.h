#pragma once

// What the chart's drawing needs to know of the device it draws on, beside
// the QPainter the caller made: its logical resolution, whether it prints,
// and whether it has only two colours. It also makes the pens, brushes and
// fonts of the stored records for that device.

#include "platform/archive/windows_records.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

struct CChartTarget
{
    int dpiX = 96;
    int dpiY = 96;
    bool printing = false;   // printers and the picture renderings
    bool monochrome = false; // a printer of two colours

    // The colour as the device shows it: unchanged on the screen and on
    // colour devices; on a monochrome printer the grey of its brightness,
    // trunc(0.3 red + 0.59 green + 0.11 blue).
    WinApi::COLORREF MapPrintColor(WinApi::COLORREF color) const;
    QColor MappedColor(WinApi::COLORREF color) const;
    // A pen width of the screen's resolution on this device's (each
    // direction by its own resolution).
    int ScaleX(int width, int screenDpiX) const;
    int ScaleY(int width, int screenDpiY) const;

    // A pen record drawn as the aliased mode draws it: the width scaled from
    // the screen's resolution (0 a one-pixel pen), the mapped colour, styles
    // 0 to 5 as they are (5 draws nothing), 6 and above a one-pixel pen that
    // sets every other pixel.
    QPen ScaledPen(const WinApi::LOGPEN& record, int screenDpiX) const;
    // A pen record as the anti-aliased mode draws it: the stored width in
    // device units, the colour unmapped and opaque, the dash by the style
    // (0 and 6 solid, 1 dash, 3 dash-dot, 4 dash-dot-dot, 5 transparent,
    // every other style dotted).
    static QPen SurfacePen(const WinApi::LOGPEN& record, double width);
    // A font record whose height is in points (0 for the default of
    // defaultPoints), at this device's vertical resolution.
    QFont PointFont(const WinApi::LOGFONT& record, int defaultPoints = 10) const;
    static constexpr int kMaxFontPixels = 4096;
    // A font record whose height is in pixels, at most kMaxFontPixels high;
    // a height of 0 keeps the default size.
    static QFont PixelFont(const WinApi::LOGFONT& record);
};
