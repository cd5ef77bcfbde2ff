/*
 * Adapts the chart's stored pen, font and colour records to the device being drawn on. The colour
 * mapping turns colours grey only when the target is both printing and monochrome, and the
 * ScaledPen path goes through it. The width scaling turns a screen-resolution width into the
 * target's resolution, one axis at a time. The font makers limit pixel sizes to kMaxFontPixels, so
 * file data cannot request huge fonts.
 */
#include "gridwright/model/chart_target.h"

#include "framework/graphics/log_font.h"
#include "platform/winapi/crt_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

WinApi::COLORREF CChartTarget::MapPrintColor(WinApi::COLORREF color) const
{
    // Screen targets and colour printers get the colour back unchanged.
    if (!printing || !monochrome)
        return color;
    // A COLORREF keeps red in the low byte, then green, then blue.
    const int red = int(color & 0xFF);
    const int green = int((color >> 8) & 0xFF);
    const int blue = int((color >> 16) & 0xFF);
    // In integers (thousandths) so that the truncation does not depend on
    // how 0.3 and 0.59 round in binary.
    const int grey = (300 * red + 590 * green + 110 * blue) / 1000;
    return WinApi::Rgb(grey, grey, grey);
}

QColor CChartTarget::MappedColor(WinApi::COLORREF color) const
{
    return ColorRefToQColor(MapPrintColor(color));
}

int CChartTarget::ScaleX(int width, int screenDpiX) const
{
    // The width times the device dpi over the screen dpi; for example, width 2 from 96 to 600 dpi
    // gives about 12. A non-positive screen dpi leaves the width as given.
    return screenDpiX > 0 ? WinApi::mulDiv(width, dpiX, screenDpiX) : width;
}

int CChartTarget::ScaleY(int width, int screenDpiY) const
{
    return screenDpiY > 0 ? WinApi::mulDiv(width, dpiY, screenDpiY) : width;
}

QPen CChartTarget::ScaledPen(const WinApi::LOGPEN& record, int screenDpiX) const
{
    QPen pen(MappedColor(record.lopnColor));
    // A negative stored width becomes 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidth(std::max(0, ScaleX(int(record.lopnWidth.x), screenDpiX)));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    switch (record.lopnStyle) {
    case 0: pen.setStyle(Qt::SolidLine); break;
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    case 5: pen.setStyle(Qt::NoPen); break;
    // Unknown styles become a flat one-pixel pen with a one-on, one-off dash.
    default:
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({1, 1});
        break;
    }
    return pen;
}

QPen CChartTarget::SurfacePen(const WinApi::LOGPEN& record, double width)
{
    QColor color = ColorRefToQColor(record.lopnColor);
    QPen pen(color);
    pen.setWidthF(std::max(0.0, width));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (record.lopnStyle) {
    case 0:
    case 6: pen.setStyle(Qt::SolidLine); break;
    case 1: pen.setStyle(Qt::DashLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    case 5:
        // Transparency is set through alpha, so the pen keeps its style and width but shows
        // nothing.
        color.setAlpha(0);
        pen.setColor(color);
        break;
    default: pen.setStyle(Qt::DotLine); break;
    }
    return pen;
}

QFont CChartTarget::PointFont(const WinApi::LOGFONT& record, int defaultPoints) const
{
    QFont font = LogFontToQFont(record);
    // A negative height is taken by its magnitude; 0 selects defaultPoints.
    const double points = record.lfHeight != 0 ? std::fabs(double(record.lfHeight)) : double(defaultPoints);
    // A height from a file may be anything; no chart text needs more than this.
    const double pixels = std::clamp(std::round(points * double(dpiY) / 72.0), 1.0, double(kMaxFontPixels));
    font.setPixelSize(int(pixels));
    return font;
}

QFont CChartTarget::PixelFont(const WinApi::LOGFONT& record)
{
    QFont font = LogFontToQFont(record);
    // Only an oversized height is cut down; a 0 or small height is left as LogFontToQFont made it.
    if (font.pixelSize() > kMaxFontPixels)
        font.setPixelSize(kMaxFontPixels);
    return font;
}
