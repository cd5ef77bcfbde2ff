/*
 * Double-buffers painting. CMemoryDC is itself a painter on an image of a rectangle of the target,
 * and it draws that image onto the target when destroyed. CBackBufferDC chooses the rectangle from
 * the target when none is given.
 */
#include "framework/graphics/memory_dc.h"

#include <QPaintDevice>

#include <utility>

namespace {

QImage bufferFor(QPainter* target, const QRect& rect)
{
    if (rect.isEmpty())
        return QImage();
    const qreal ratio = target && target->device() ? target->device()->devicePixelRatioF() : 1.0;
    // The size is in device pixels: a 100 by 50 rectangle at ratio 2 gives 200 by 100, drawn back
    // at logical size because the ratio is set on the image.
    QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels; clearing to transparent keeps undrawn areas from
    // carrying them onto the target.
    image.fill(Qt::transparent);
    return image;
}

QRect defaultArea(QPainter* target)
{
    if (!target || !target->isActive())
        return QRect();
    if (target->hasClipping())
        return target->clipBoundingRect().toAlignedRect();
    const QPaintDevice* device = target->device();
    const QRect deviceRect(0, 0, device->width(), device->height());
    return target->combinedTransform().inverted().mapRect(deviceRect);
}

} // namespace

CMemoryDC::CMemoryDC(QPainter* target, const QRect& rect)
    : m_bitmap(bufferFor(target, rect))
    , m_target(target)
    , m_rect(rect)
{
    if (!m_bitmap.isNull()) {
        begin(&m_bitmap);
        translate(-m_rect.topLeft());
    }
}

CMemoryDC::~CMemoryDC()
{
    // Painting on the image ends before the image is drawn onto the target.
    if (isActive())
        end();
    if (m_target && m_target->isActive() && !m_bitmap.isNull())
        m_target->drawImage(m_rect.topLeft(), m_bitmap);
}

QImage CMemoryDC::DetachBitmap()
{
    if (isActive())
        end();
    m_target = nullptr;
    return std::exchange(m_bitmap, QImage());
}

CBackBufferDC::CBackBufferDC(QPainter* target, const QRect& rect)
    : CMemoryDC(target, rect.isNull() ? defaultArea(target) : rect)
{
}

void CBackBufferDC::FillBackground(const QColor& colour)
{
    if (isActive())
        fillRect(GetRect(), colour);
}
