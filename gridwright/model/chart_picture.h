#pragma once

// The chart off screen and on paper: drawn into an image of a given size,
// the image as a 24-bit Windows bitmap file, the printable rectangle within
// the chart's page margins, and the margins in the units of the page setup
// dialog. The chart's own layout is marked dirty afterwards, so its window
// lays it out again for itself.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

class CChartView;
class CEnhMetaFile;
class CFileException;

class CChartPicture
{
public:
    // The chart laid out for (0, 0, w, h) and drawn as for a printer on the
    // window colour; a null image when one of that size cannot be made.
    static QImage RenderToImage(CChartView& chart, int width, int height);
    // The chart recorded into the metafile for a frame of w x h millimetres,
    // drawn as for a printer at the recording's resolution, without
    // anti-aliasing; the rendering mode and the metafile flag come back as
    // they were. False when no metafile can be made.
    static bool RenderToMetafile(CChartView& chart, CEnhMetaFile& metafile, int widthMm, int heightMm);
    // A bitmap file: the 14-byte file header, a 40-byte BITMAPINFOHEADER
    // (BI_RGB, 24 bits, bottom-up rows padded to four bytes), the pixels.
    static QByteArray BmpBytes(const QImage& image);
    // The bitmap file through the save routine; false with *error set.
    static bool WriteBmp(const QString& path, const QImage& image, CFileException* error);

    // The page's drawing rectangle less the margins (centimetres) at the
    // device's pixels per inch, each product truncated.
    static QRect PrintRect(const QRect& page, int dpiX, int dpiY, double left, double right, double top, double bottom);
    // A margin in centimetres as the page setup dialog's millimetres: whole
    // hundredths of millimetres, truncated; and back, keeping fractions.
    static double MarginToMillimetres(double centimetres);
    static double MarginFromMillimetres(double millimetres);
};
