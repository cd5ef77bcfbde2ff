#pragma once

// What the chart's drawing needs to know of the device it draws on, beside
// the QPainter the caller made: its logical resolution, whether it prints,
// and whether it has only two colours.

#include "platform/archive/windows_records.h"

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
    // A pen width of the screen's resolution on this device's (each
    // direction by its own resolution).
    int ScaleX(int width, int screenDpiX) const;
    int ScaleY(int width, int screenDpiY) const;
};
