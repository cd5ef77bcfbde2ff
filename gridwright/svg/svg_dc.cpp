/*
 * Holds the pen, brush, font, origins, extents and optional matrix the SVG writer draws with, and
 * turns logical values into integer SVG coordinates. A point goes through the matrix when one is
 * set, then through window-to-viewport scaling, and each stage is clamped to ±2^30 so that no step
 * overflows.
 */
#include "gridwright/svg/svg_dc.h"

#include "gridwright/svg/svg_coordinate.h"

#include <cmath>

CSvgDc::CSvgDc() : m_pen(BlackPen()), m_brush(BlackBrush()), m_font(DefaultFont()) {}

WinApi::LOGPEN CSvgDc::BlackPen()
{
    return WinApi::LOGPEN{0, {0, 0}, WinApi::Rgb(0, 0, 0)};
}

WinApi::LOGBRUSH CSvgDc::BlackBrush()
{
    return WinApi::LOGBRUSH{0, WinApi::Rgb(0, 0, 0), 0};
}

WinApi::LOGFONT CSvgDc::DefaultFont()
{
    WinApi::LOGFONT font;
    font.lfHeight = 16;
    font.lfWeight = 700;
    WinApi::setFaceName(font, u"System");
    return font;
}

namespace {

// x * numerator / denominator rounded to nearest, halves away from zero, as
// the platform's multiply-divide; computed without overflow and clamped.
int32_t svgMulDiv(double x, int32_t numerator, int32_t denominator)
{
    // A zero extent gives 0 instead of dividing by zero.
    if (denominator == 0)
        return 0;
    const double exact = x * double(numerator) / double(denominator);
    // Whole numbers below 9e15 take the exact 128-bit path; other values, NaN and infinities
    // included, are rounded and clamped from the double result.
    if (std::nearbyint(x) == x && std::abs(x) < 9.0e15) {
        // Integers: exact, in 128 bits, halves away from zero.
        const __int128 n = __int128(int64_t(x)) * numerator;
        const bool negative = (n < 0) != (denominator < 0);
        const __int128 an = n < 0 ? -n : n;
        const __int128 ad = denominator < 0 ? -__int128(denominator) : __int128(denominator);
        // Adding half the divisor rounds halves away from zero: 5 * 1 / 2 gives (10 + 2) / 4 = 3,
        // and -5 gives -3.
        __int128 q = (2 * an + ad) / (2 * ad);
        if (negative)
            q = -q;
        if (q > kSvgCoordinateLimit)
            return kSvgCoordinateLimit;
        if (q < -kSvgCoordinateLimit)
            return -kSvgCoordinateLimit;
        return int32_t(q);
    }
    return SvgClampCoordinate(exact);
}

} // namespace

int32_t CSvgDc::MapX(double x) const
{
    // Window origin 100, viewport extent 2, window extent 1 and viewport origin 10 map x = 150 to
    // 50 * 2 / 1 + 10 = 110.
    return SvgClampCoordinate(double(svgMulDiv(x - m_windowOrg.x, m_viewportExt.x, m_windowExt.x)) + m_viewportOrg.x);
}

int32_t CSvgDc::MapY(double y) const
{
    return SvgClampCoordinate(double(svgMulDiv(y - m_windowOrg.y, m_viewportExt.y, m_windowExt.y)) + m_viewportOrg.y);
}

int32_t CSvgDc::MapWidth(double w) const
{
    return svgMulDiv(w, m_viewportExt.x, m_windowExt.x);
}

int32_t CSvgDc::MapHeight(double h) const
{
    return svgMulDiv(h, m_viewportExt.y, m_windowExt.y);
}

WinApi::POINT CSvgDc::TransformPoint(WinApi::POINT p) const
{
    if (!m_bTransform)
        return {MapX(p.x), MapY(p.y)};
    const QPointF t = m_matrix.map(QPointF(p.x, p.y));
    return {MapX(SvgClampCoordinate(t.x())), MapY(SvgClampCoordinate(t.y()))};
}

int32_t CSvgDc::PenWidth() const
{
    double w = m_pen.lopnWidth.x;
    if (m_bTransform) {
        // The width becomes the length of the matrix's image of a horizontal vector: with m11 0
        // and m12 2, a width of 3 becomes 6.
        const QPointF v(m_matrix.m11() * w, m_matrix.m12() * w);
        w = std::hypot(v.x(), v.y());
    }
    return std::abs(MapWidth(SvgClampCoordinate(w)));
}

void CSvgDc::SelectFont(const WinApi::LOGFONT& font, bool points)
{
    m_font = font;
    // Height and width are mapped at selection, so later changes to the extents do not resize the
    // stored font.
    m_font.lfHeight = MapHeight(font.lfHeight);
    m_font.lfWidth = MapWidth(font.lfWidth);
    m_bPoints = points;
}

bool CSvgDc::SetWindowExt(int32_t cx, int32_t cy)
{
    if (cx == 0 || cy == 0)
        return false;
    m_windowExt = {cx, cy};
    return true;
}

bool CSvgDc::SetMatrix(const QTransform& matrix)
{
    const double limit = double(kSvgCoordinateLimit);
    // One non-finite entry, or one beyond 2^30, refuses the whole matrix and keeps the previous
    // one.
    for (double v : {matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dx(), matrix.dy()})
        if (!std::isfinite(v) || std::abs(v) > limit)
            return false;
    m_matrix = matrix;
    // An identity matrix turns the transform off, so points skip the matrix step.
    m_bTransform = !matrix.isIdentity();
    return true;
}
