/*
 * Answers device-capability queries and text measurements from the primary screen, taken once at
 * construction. Without a GUI application or a screen the constructor throws, so every later query
 * can use the screen pointer unchecked.
 */
#include "framework/widgets/display_dc.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

CDisplayDC::CDisplayDC()
    : m_screen(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                           : nullptr)
{
    if (!m_screen)
        throw CResourceException("no display");
}

int CDisplayDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case HORZSIZE:
        // The physical size in millimetres is a real number rounded to the nearest: 527.8 gives
        // 528.
        return static_cast<int>(std::lround(m_screen->physicalSize().width()));
    case VERTSIZE:
        return static_cast<int>(std::lround(m_screen->physicalSize().height()));
    case HORZRES:
        return m_screen->geometry().width();
    case VERTRES:
        return m_screen->geometry().height();
    case BITSPIXEL:
        return m_screen->depth();
    case LOGPIXELSX:
        return static_cast<int>(std::lround(m_screen->logicalDotsPerInchX()));
    case LOGPIXELSY:
        return static_cast<int>(std::lround(m_screen->logicalDotsPerInchY()));
    // An index not listed gives 0.
    default:
        return 0;
    }
}

QSize CDisplayDC::GetTextExtent(const QString& text, const QFont& font) const
{
    const QFontMetrics metrics(font);
    // The width is the horizontal advance of the text and the height is the font's line height,
    // not the text's own bounds.
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}
