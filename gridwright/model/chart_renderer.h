#pragma once

// The chart drawn somewhere other than its window: a printed page within the
// margins, an enhanced metafile of a size in millimetres, a bitmap of a size
// in pixels. Every rendering leaves the chart's screen state as it found it:
// the screen's drawing resolution, the rendering mode and the metafile flag
// come back, the layout is marked dirty and the window's relayout (when one
// is given) lays the chart out for the window again.

#include "gridwright/model/chart_target.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

class CChart;
class CEnhMetaFile;
class QPainter;

class CChartRenderer
{
public:
    // screenDpiX/Y: the window's drawing resolution, given back after each
    // rendering.
    CChartRenderer(CChart& chart, int screenDpiX, int screenDpiY);

    // Lays the chart out for its window again; called last after each rendering.
    std::function<void()> m_relayoutWindow;

    // The page rectangle less the margins in centimetres: each margin times
    // the device's pixels per centimetre (pixels per inch / 2.54), truncated.
    static QRect MarginRect(const QRect& page, int dpiX, int dpiY, double left, double right, double top,
                            double bottom);
    // A printer as the chart draws on it: printing, monochrome when it
    // prints in grey scale.
    static CChartTarget PrinterTarget(int dpiX, int dpiY, bool grayScale);

    // One page: the chart laid out and drawn within the chart's margins on
    // the page rectangle, at the printer's resolution, in the current
    // rendering mode.
    void PrintPage(QPainter& painter, const CChartTarget& printer, const QRect& page);

    // The chart recorded on a new metafile of w x h millimetres, drawn in the
    // aliased mode with the printer colours at the recording device's
    // resolution; the metafile is closed and kept by the object. False when
    // no recording can be made (nothing is drawn then).
    bool RenderToMetafile(CEnhMetaFile& metafile, int widthMm, int heightMm);

    // The chart on an image of w x h pixels filled with the background, at
    // the screen's resolution, in the current rendering mode with the
    // printer colours. A null image when the size is empty or the memory
    // cannot be had.
    QImage RenderToImage(int width, int height, const QColor& background);

private:
    class StateGuard;
    CChart& m_chart;
    int m_screenDpiX;
    int m_screenDpiY;
};
