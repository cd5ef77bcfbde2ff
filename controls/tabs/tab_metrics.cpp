/*
 * Answers a tab strip's layout questions from live sources: text sizes from font metrics, gaps and
 * touch heights from the shared display metrics, and system sizes from the application style and
 * the primary screen, with fixed fallbacks when no style or screen exists.
 */
#include "controls/tabs/tab_metrics.h"

#include "framework/core/display_metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

int CTabMetrics::TextWidth(const QString& text, const QFont& font) const
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int CTabMetrics::TextHeight(const QFont& font) const
{
    return QFontMetrics(font).height();
}

int CTabMetrics::SmallGap() const
{
    return CDisplayMetrics::Get().GetSmallGap();
}

int CTabMetrics::TouchGap() const
{
    return CDisplayMetrics::Get().GetTouchGap();
}

int CTabMetrics::TouchItemHeight(int height) const
{
    return CDisplayMetrics::Get().GetTouchItemHeight(height);
}

int CTabMetrics::SystemMetric(System which) const
{
    QStyle* style = QApplication::style();
    // Without an application style, the scroll-bar sizes and the small icon size fall back to 16.
    const int extent = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    switch (which) {
    case System::CyHScroll:
    case System::CxHScroll:
    case System::CxVScroll:
        return extent;
    case System::CxDrag:
        return QApplication::startDragDistance();
    case System::CxSmIcon:
        return style ? style->pixelMetric(QStyle::PM_SmallIconSize) : 16;
    }
    // Reached only for a value outside the enum, which yields 0.
    return 0;
}

int CTabMetrics::MenuImageWidth() const
{
    // 16-pixel menu images with a 2-pixel margin, scaled like every gap.
    return CDisplayMetrics::Get().ScaleSize(QSize(18, 18)).width();
}

int CTabMetrics::BitsPerPixel() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the depth is reported as 32.
    return screen ? screen->depth() : 32;
}
