#include "gridwright/model/chart_picture.h"

#include "framework/core/file_exception.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/model/enh_meta_file.h"
#include "gridwright/model/chart_view.h"
#include "platform/save/safe_save.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QtEndian>

#include <cmath>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void putWord(QByteArray& out, uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putDWord(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QImage CChartPicture::RenderToImage(CChartView& chart, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(qGuiApp ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white));
    CChartTarget target;
    target.printing = true;
    chart.m_bLayoutDirty = 1;
    {
        QPainter painter(&image);
        chart.OnDraw(painter, target, QRect(0, 0, width, height));
    }
    chart.m_bLayoutDirty = 1;
    return image;
}

bool CChartPicture::RenderToMetafile(CChartView& chart, CEnhMetaFile& metafile, int widthMm, int heightMm)
{
    const WinApi::RECT frame{0, 0, widthMm * 100, heightMm * 100};
    CEnhMetaFileDC* dc = metafile.Create(frame);
    if (!dc)
        return false;
    const WinApi::RECT pixels = metafile.FrameToPixels(frame);
    CChartTarget target;
    target.dpiX = dc->logicalDpiX();
    target.dpiY = dc->logicalDpiY();
    target.printing = true;
    const uint8_t metafileFlag = chart.m_bMetafile;
    const uint8_t renderMode = chart.m_nRenderMode;
    chart.m_bMetafile = 1;
    chart.m_nRenderMode = CChartBase::Gdi;
    chart.m_bLayoutDirty = 1;
    {
        QPainter painter(dc);
        chart.OnDraw(painter, target, QRect(QPoint(pixels.left, pixels.top), QPoint(pixels.right - 1, pixels.bottom - 1)));
    }
    chart.m_bMetafile = metafileFlag;
    chart.m_nRenderMode = renderMode;
    chart.m_bLayoutDirty = 1;
    metafile.Close();
    return metafile.HasMetaFile();
}

QByteArray CChartPicture::BmpBytes(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const int stride = ((24 * width + 31) / 32) * 4;
    const uint32_t pixelBytes = uint32_t(stride) * uint32_t(height);
    QByteArray out;
    out.reserve(int(kFileHeaderSize + kInfoHeaderSize + pixelBytes));
    out.append("BM", 2);
    putDWord(out, kFileHeaderSize + kInfoHeaderSize + pixelBytes);
    putWord(out, 0);
    putWord(out, 0);
    putDWord(out, kFileHeaderSize + kInfoHeaderSize);
    putDWord(out, kInfoHeaderSize);
    putDWord(out, uint32_t(width));
    putDWord(out, uint32_t(height));
    putWord(out, 1);  // planes
    putWord(out, 24); // bits per pixel
    putDWord(out, 0); // BI_RGB
    putDWord(out, pixelBytes);
    putDWord(out, uint32_t(std::lround(image.dotsPerMeterX())));
    putDWord(out, uint32_t(std::lround(image.dotsPerMeterY())));
    putDWord(out, 0);
    putDWord(out, 0);
    QByteArray row(stride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = char(line[3 * x + 2]);     // blue
            row[3 * x + 1] = char(line[3 * x + 1]); // green
            row[3 * x + 2] = char(line[3 * x]);     // red
        }
        out.append(row);
    }
    return out;
}

bool CChartPicture::WriteBmp(const QString& path, const QImage& image, CFileException* error)
{
    const QByteArray bytes = BmpBytes(image);
    SafeSave::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = CFileException(CFileException::genericException, path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

QRect CChartPicture::PrintRect(const QRect& page, int dpiX, int dpiY, double left, double right, double top,
                               double bottom)
{
    const double perCmX = dpiX / 2.54;
    const double perCmY = dpiY / 2.54;
    const int l = page.left() + int(left * perCmX);
    const int r = page.left() + page.width() - int(right * perCmX);
    const int t = page.top() + int(top * perCmY);
    const int b = page.top() + page.height() - int(bottom * perCmY);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

double CChartPicture::MarginToMillimetres(double centimetres)
{
    return std::trunc(centimetres * 1000.0) / 100.0;
}

double CChartPicture::MarginFromMillimetres(double millimetres)
{
    return std::round(millimetres * 100.0) / 1000.0;
}
