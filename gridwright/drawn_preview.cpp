/*
 * Paints the sample on screen and into offscreen images through one drawing function; without a
 * function, nothing is drawn.
 */
#include "gridwright/drawn_preview.h"

#include <QPainter>

CDrawnPreview::CDrawnPreview(DrawFunction draw, QWidget* parent) : QWidget(parent), m_draw(std::move(draw))
{
    // Qt skips erasing first, so the function must cover the whole rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDrawnPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_draw)
        m_draw(painter, rect());
}

QImage CDrawnPreview::Render(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (m_draw)
        m_draw(painter, QRect(QPoint(0, 0), size));
    return image;
}
