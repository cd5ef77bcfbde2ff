#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

// Paints into an off-screen picture of a rectangle of the target. The
// painter's origin is moved so that drawing code uses the target's own
// logical coordinates; the destructor copies the picture to the target at
// the rectangle in one piece, unless the picture was detached.
class CMemoryDC : public QPainter
{
public:
    // target is not owned and must outlive this object or be ended first.
    CMemoryDC(QPainter* target, const QRect& rect);
    ~CMemoryDC();
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    // Cancels the final copy and hands the picture to the caller.
    QImage DetachBitmap();

    const QRect& GetRect() const { return m_rect; }
    // Whether the picture could be made; without it drawing goes nowhere but
    // is still accepted.
    bool HasBitmap() const { return !m_bitmap.isNull(); }

private:
    QImage m_bitmap;
    QPainter* m_target;
    QRect m_rect;
};

// Flicker-free painting: the control draws into the buffer and the whole
// area reaches the screen once, when the buffer ends.
class CBackBufferDC : public CMemoryDC
{
public:
    // The area is the given rectangle; with none, the target's clip box, else
    // the whole device in the target's logical coordinates.
    explicit CBackBufferDC(QPainter* target, const QRect& rect = QRect());

    // Fills the whole area with a solid colour.
    void FillBackground(const QColor& colour);
};
