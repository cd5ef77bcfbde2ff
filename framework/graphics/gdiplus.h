#pragma once

#include "framework/graphics/image.h"

#include <QBrush>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;

namespace Gdiplusplus {

// A brush and the status of its last failed call; nothing throws.
class GBrush
{
public:
    virtual ~GBrush();
    // A copy with the same brush and status.
    virtual std::unique_ptr<GBrush> Clone() const;

    const QBrush& Brush() const { return m_brush; }
    Status GetLastStatus() const { return m_status; }

protected:
    GBrush() = default;
    QBrush m_brush;
    Status m_status = Status::Ok;
};

// A solid brush of a 32-bit ARGB colour (alpha in the top byte).
class GSolidBrush : public GBrush
{
public:
    explicit GSolidBrush(uint32_t argb);
};

QColor ColorFromArgb(uint32_t argb);

// A drawing surface over a painter, with translucent fills.
class GGraphics
{
public:
    // painter is not owned; it may be null or inactive, and then every call
    // fails with InvalidParameter.
    explicit GGraphics(QPainter* painter);

    // Fills the rectangle with the ARGB colour; a failure becomes the last
    // status.
    Status FillRectangle(uint32_t argb, int x, int y, int width, int height);

    Status GetLastStatus() const { return m_status; }
    // Whether the painter draws on a printer.
    bool IsPrinting() const { return m_printing; }

private:
    QPainter* m_painter;
    GSolidBrush m_brush{0xFF000000};
    Status m_status = Status::Ok;
    bool m_printing = false;
};

// Finds the image writer whose MIME type equals mimeType exactly (case
// matters) and gives its format name in *format; false when none matches.
bool GetEncoderClsid(const QString& mimeType, QByteArray* format);

} // namespace Gdiplusplus
