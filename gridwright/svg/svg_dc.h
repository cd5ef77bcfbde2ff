#pragma once

// The drawing state of the SVG writer, as a device context keeps it: the
// mapping from logical to output coordinates (window and viewport origins and
// extents, and a world transform), the clip rectangle, colours, modes and the
// selected pen, brush and font.

#include "platform/archive/windows_records.h"

#include <QTransform>

#include <cstdint>

class CSvgDc
{
public:
    CSvgDc();

    // The number of the group this state was saved in (see CSvgCreator).
    int32_t m_nGroup = 0;

    WinApi::POINT m_windowOrg{0, 0};
    WinApi::POINT m_windowExt{1, 1};
    WinApi::POINT m_viewportOrg{0, 0};
    WinApi::POINT m_viewportExt{1, 1};

    QTransform m_matrix;
    bool m_bTransform = false;

    // Empty: no clipping.
    WinApi::RECT m_clip{};

    WinApi::COLORREF m_bkColor = WinApi::Rgb(255, 255, 255);
    int32_t m_bkMode = 2; // opaque
    WinApi::COLORREF m_textColor = 0;
    uint32_t m_textAlign = 0;

    WinApi::LOGPEN m_pen;
    WinApi::LOGBRUSH m_brush;
    WinApi::LOGFONT m_font;
    bool m_bPoints = false;
    // The metafile player's object-table entries of the pen, brush and font
    // (the stock black pen and brush are entries 0 and 1; -1 none).
    int32_t m_penEntry = 0;
    int32_t m_brushEntry = 1;
    int32_t m_fontEntry = -1;

    // Font height and width are mapped like y and x distances.
    void SelectFont(const WinApi::LOGFONT& font, bool points);

    // (x - window origin) x viewport extent / window extent + viewport origin,
    // rounded to nearest; the window extent is never 0 (see SetWindowExt).
    int32_t MapX(double x) const;
    int32_t MapY(double y) const;
    // Distances: scaled by the extents, without the origins.
    int32_t MapWidth(double w) const;
    int32_t MapHeight(double h) const;
    // A point of a polygon, polyline or path: through the world transform
    // when it is active, then mapped.
    WinApi::POINT TransformPoint(WinApi::POINT p) const;
    // The pen's width through the world transform (as a distance) and mapped.
    int32_t PenWidth() const;

    // False, and nothing changed, for an extent with a zero component.
    bool SetWindowExt(int32_t cx, int32_t cy);
    // False, and the matrix kept, when an element of it would not be finite
    // or would lie beyond 2^30.
    bool SetMatrix(const QTransform& matrix);

    static bool IsEmpty(const WinApi::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

    // The default objects of a device context.
    static WinApi::LOGPEN BlackPen();
    static WinApi::LOGBRUSH BlackBrush();
    static WinApi::LOGFONT DefaultFont();
};
