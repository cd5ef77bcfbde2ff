#include "gridwright/model/chart_target.h"

#include "platform/winapi/crt_number.h"

WinApi::COLORREF CChartTarget::MapPrintColor(WinApi::COLORREF color) const
{
    if (!printing || !monochrome)
        return color;
    const int red = int(color & 0xFF);
    const int green = int((color >> 8) & 0xFF);
    const int blue = int((color >> 16) & 0xFF);
    // In integers (thousandths) so that the truncation does not depend on
    // how 0.3 and 0.59 round in binary.
    const int grey = (300 * red + 590 * green + 110 * blue) / 1000;
    return WinApi::Rgb(grey, grey, grey);
}

int CChartTarget::ScaleX(int width, int screenDpiX) const
{
    return screenDpiX > 0 ? WinApi::mulDiv(width, dpiX, screenDpiX) : width;
}

int CChartTarget::ScaleY(int width, int screenDpiY) const
{
    return screenDpiY > 0 ? WinApi::mulDiv(width, dpiY, screenDpiY) : width;
}
