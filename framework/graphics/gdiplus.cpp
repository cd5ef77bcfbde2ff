/*
 * Gives Qt painting a status-returning brush and graphics API. GSolidBrush turns a 32-bit ARGB
 * value into a Qt brush, GGraphics fills rectangles through a borrowed painter, and
 * GetEncoderClsid maps a MIME type to an image-writer format name.
 */
#include "framework/graphics/gdiplus.h"

#include <QImageWriter>
#include <QPaintDevice>
#include <QPainter>

namespace Gdiplusplus {

GBrush::~GBrush() = default;

std::unique_ptr<GBrush> GBrush::Clone() const
{
    auto copy = std::unique_ptr<GBrush>(new GBrush);
    copy->m_brush = m_brush;
    copy->m_status = m_status;
    return copy;
}

QColor ColorFromArgb(uint32_t argb)
{
    // QRgb has the same 0xAARRGGBB layout, so 0x80FF0000 becomes red at alpha 128.
    return QColor::fromRgba(QRgb(argb));
}

GSolidBrush::GSolidBrush(uint32_t argb)
{
    m_brush = QBrush(ColorFromArgb(argb));
}

GGraphics::GGraphics(QPainter* painter)
    : m_painter(painter)
{
    if (m_painter && m_painter->device())
        m_printing = m_painter->device()->devType() == QInternal::Printer;
}

Status GGraphics::FillRectangle(uint32_t argb, int x, int y, int width, int height)
{
    // A zero width or height passes and draws nothing; a success does not reset m_status, which
    // keeps the last failure.
    if (!m_painter || !m_painter->isActive() || width < 0 || height < 0)
        return m_status = Status::InvalidParameter;
    const GSolidBrush brush(argb);
    // A translucent colour is blended over what is there, as a fill should.
    const QPainter::CompositionMode mode = m_painter->compositionMode();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillRect(QRect(x, y, width, height), brush.Brush());
    // Restores the caller's mode so later drawing on the same painter is unaffected.
    m_painter->setCompositionMode(mode);
    return Status::Ok;
}

bool GetEncoderClsid(const QString& mimeType, QByteArray* format)
{
    const QByteArray mime = mimeType.toUtf8();
    if (!QImageWriter::supportedMimeTypes().contains(mime))
        return false;
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mime);
    if (formats.isEmpty())
        return false;
    if (format)
        *format = formats.first();
    return true;
}

} // namespace Gdiplusplus
