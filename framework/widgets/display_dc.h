#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <stdexcept>

class QScreen;

// The class library's resource error: a system object could not be created.
class CResourceException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Measurements of the display: its resolution, colour depth and text extents,
// from the primary screen. Throws CResourceException when there is no screen.
class CDisplayDC
{
public:
    // Indices of GetDeviceCaps.
    enum : int {
        HORZSIZE = 4,   // millimetres
        VERTSIZE = 6,
        HORZRES = 8,    // pixels
        VERTRES = 10,
        BITSPIXEL = 12,
        LOGPIXELSX = 88,
        LOGPIXELSY = 90,
    };

    CDisplayDC();
    virtual ~CDisplayDC() = default;

    int GetDeviceCaps(int index) const;
    // Width and height of the text in pixels in the font.
    QSize GetTextExtent(const QString& text, const QFont& font) const;
    QScreen* Screen() const { return m_screen; }

private:
    QScreen* m_screen;
};

// The same as an information context: for measuring only.
class CDisplayIC final : public CDisplayDC
{
};
