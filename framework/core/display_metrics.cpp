/*
 * Keeps the process's DPI pair in one never-destroyed instance and scales sizes, gaps and
 * rectangles from it with mulDiv, relative to 96 DPI or to 72 points per inch. The DPI comes from
 * a reader function installed through SetDpiReader. UpdateDpi falls back to 96 whenever the reader
 * is absent or gives no positive pair.
 */
#include "framework/core/display_metrics.h"

#include "framework/core/touch_mode.h"
#include "platform/winapi/crt_number.h"

namespace {

constexpr int kDefaultDpi = 96;

CDisplayMetrics::DpiReader& reader()
{
    static CDisplayMetrics::DpiReader current;
    return current;
}

} // namespace

CDisplayMetrics& CDisplayMetrics::Get()
{
    // Allocated once and never deleted, so it stays usable during static destruction; the first
    // call reads the DPI.
    static CDisplayMetrics* metrics = [] {
        auto* made = new CDisplayMetrics;
        made->UpdateDpi();
        return made;
    }();
    return *metrics;
}

void CDisplayMetrics::SetDpiReader(DpiReader dpiReader)
{
    reader() = std::move(dpiReader);
    Get().UpdateDpi();
}

void CDisplayMetrics::UpdateDpi()
{
    // Reset before reading, so that a failed read gives 96 rather than keeping the previous
    // screen's values.
    m_dpiX = kDefaultDpi;
    m_dpiY = kDefaultDpi;
    if (!reader())
        return;
    if (const auto dpi = reader()(); dpi && dpi->first > 0 && dpi->second > 0) {
        m_dpiX = dpi->first;
        m_dpiY = dpi->second;
    }
}

void CDisplayMetrics::SetDpi(int horizontal, int vertical)
{
    m_dpiX = horizontal;
    m_dpiY = vertical;
}

bool CDisplayMetrics::IsTouch() const
{
    return CTouchMode::IsOn();
}

int CDisplayMetrics::touchHeight(int points, int height) const
{
    if (!IsTouch())
        return height;
    // Points to pixels: 20 points at 144 DPI is 40, which replaces a height of 30 but not one of
    // 50.
    const int touch = WinApi::mulDiv(points, m_dpiY, 72);
    return touch >= height ? touch : height;
}

int CDisplayMetrics::GetTouchItemHeight(int height) const
{
    return touchHeight(20, height);
}

int CDisplayMetrics::GetTouchCaptionHeight(int height) const
{
    return touchHeight(25, height);
}

int CDisplayMetrics::GetTouchGap() const
{
    const int gap = WinApi::mulDiv(7, m_dpiX, kDefaultDpi);
    return IsTouch() ? gap * 2 : gap;
}

int CDisplayMetrics::GetSmallGap() const
{
    return WinApi::mulDiv(6, m_dpiX, kDefaultDpi);
}

QSize CDisplayMetrics::ScaleSize(QSize size) const
{
    return {WinApi::mulDiv(size.width(), m_dpiX, kDefaultDpi), WinApi::mulDiv(size.height(), m_dpiY, kDefaultDpi)};
}

WinApi::RECT CDisplayMetrics::ScaleRectAboutCenter(WinApi::RECT rect) const
{
    if (!m_dpiAware)
        return rect;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Width 100 at 144 DPI scales to 150, so each side moves out by 25; an odd growth loses its
    // half pixel.
    const int growX = (WinApi::mulDiv(width, m_dpiX, kDefaultDpi) - width) / 2;
    const int growY = (WinApi::mulDiv(height, m_dpiY, kDefaultDpi) - height) / 2;
    return {rect.left - growX, rect.top - growY, rect.right + growX, rect.bottom + growY};
}

WinApi::RECT CDisplayMetrics::LimitRectSize(WinApi::RECT rect, QSize sizeAt96) const
{
    const int maxWidth = WinApi::mulDiv(sizeAt96.width(), m_dpiX, kDefaultDpi);
    const int maxHeight = WinApi::mulDiv(sizeAt96.height(), m_dpiY, kDefaultDpi);
    if (const int excess = rect.right - rect.left - maxWidth; excess > 0) {
        // Width 301 against a limit of 200 gives an excess of 101; each edge moves in 50, leaving
        // 201.
        rect.left += excess / 2;
        rect.right -= excess / 2;
    }
    if (const int excess = rect.bottom - rect.top - maxHeight; excess > 0) {
        rect.top += excess / 2;
        rect.bottom -= excess / 2;
    }
    return rect;
}
