#pragma once

// The style records of the bar, area and marker kinds, with their defaults
// and their archive forms.

#include "platform/archive/windows_records.h"

#include <cstdint>

class CArchive;
class QPainter;
class QPolygon;
struct CChartTarget;

struct CBarStyle
{
    CBarStyle();
    void Serialize(CArchive& ar);
    // The frame pen and the fill brush as the aliased mode draws bars: the
    // colours mapped for the target, the fill's lines over the background
    // colour.
    void SelectPenAndBrush(QPainter& painter, const CChartTarget& target, int screenDpiX) const;

    int32_t m_nMode = 1; // 1 centred, smallest gap wide; 2 adjacent; 4 centred, fixed width
    double m_dWidth = 1.0;
    WinApi::LOGPEN m_frame;
    WinApi::LOGBRUSH m_fill;
    WinApi::COLORREF m_background = 0;
};

struct CAreaStyle
{
    CAreaStyle();
    void Serialize(CArchive& ar);
    // The polygon as the anti-aliased mode draws an area: filled with the
    // hatch of the fill's hatch field in the fill colour over the background
    // colour (the fill style is not consulted), then outlined with the frame.
    void DrawPolygonGdiPlus(QPainter& painter, const QPolygon& polygon) const;

    int32_t m_nReserved = 0; // written back as read
    WinApi::LOGPEN m_frame;
    WinApi::LOGBRUSH m_fill;
    WinApi::COLORREF m_background = 0;
};

struct CMarkerStyle
{
    CMarkerStyle();
    void Serialize(CArchive& ar);

    static constexpr int kShapeCount = 16;
    // Shapes 0 to 4 are filled with the pen's colour; the others are lines.
    static bool IsFilledShape(int32_t shape) { return shape >= 0 && shape <= 4; }
    // One shape of half width t and half height u at (px, py) with the
    // painter's pen and brush, in the aliased form (surface false) or the
    // anti-aliased one.
    static void DrawShape(QPainter& painter, int32_t shape, int px, int py, int t, int u, bool surface);
    // One marker of this style at a point with its sizes unscaled, as the
    // style dialogs preview it; with select, in the style's pen and a brush
    // of the pen's colour.
    void DrawMarker(QPainter& painter, int x, int y, bool select) const;

    WinApi::COLORREF m_cellBackground = 0xFFFFFF;
    int32_t m_bCharacter = 0;
    WinApi::LOGPEN m_pen;
    int32_t m_nShape = 0;
    int32_t m_nHalfHeight = 4;
    int32_t m_nHalfWidth = 4;
    uint8_t m_cChar = 49;
    WinApi::COLORREF m_charColor = 0;
    int32_t m_nVAlign = 0;
    WinApi::LOGFONT m_font;
};
