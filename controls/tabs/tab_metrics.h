#pragma once

// The measurements a tab strip lays its tabs out with: text extents, the
// display metrics (gaps, touch heights) and the system sizes. The default
// reads fonts, the display metrics and the style; tests hand in fixed values.

#include <QFont>
#include <QString>

class CTabMetrics
{
public:
    // The system sizes the strip asks for.
    enum class System {
        CyHScroll,   // height of a horizontal scroll bar
        CxHScroll,   // width of its arrow
        CxVScroll,   // width of a vertical scroll bar
        CxDrag,      // distance the mouse moves before a drag starts
        CxSmIcon,    // small icon size
    };

    virtual ~CTabMetrics() = default;

    virtual int TextWidth(const QString& text, const QFont& font) const;
    virtual int TextHeight(const QFont& font) const;
    virtual int SmallGap() const;
    virtual int TouchGap() const;
    virtual int TouchItemHeight(int height) const;
    virtual int SystemMetric(System which) const;
    // Width of the framework's menu images plus their margin.
    virtual int MenuImageWidth() const;
    // Colour depth of the screen.
    virtual int BitsPerPixel() const;
};
