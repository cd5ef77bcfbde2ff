/*
 * Loads a bitmap resource and slices it from left to right into pixmaps of one width, optionally
 * turning a colour key into transparency. LoadImageStrip only checks and decodes the resource;
 * CutImageStrip does the keying and the cutting.
 */
#include "controls/widgets/image_strip.h"

#include "framework/graphics/log_font.h"
#include "platform/resources/resource_data.h"
#include "platform/resources/resource_lookup.h"

#include <QImage>

std::optional<QList<QPixmap>> LoadImageStrip(uint32_t bitmapId, int width, WinApi::COLORREF transparent)
{
    const auto bytes =
        Resources::ResourceLookup::current().custom(QString::number(bitmapId), Resources::Type::Bitmap);
    QImage strip;
    // Each failure gives no value rather than an empty list: no resource, a width of 0 or less,
    // undecodable data, or a strip narrower than one image.
    if (!bytes || width <= 0 || !strip.loadFromData(*bytes) || strip.width() < width)
        return std::nullopt;
    return CutImageStrip(strip, width, transparent);
}

QList<QPixmap> CutImageStrip(QImage strip, int width, WinApi::COLORREF transparent)
{
    QList<QPixmap> images;
    if (width <= 0)
        return images;
    // COLORREF(-1) means no key, and the picture is cut as loaded.
    if (transparent != WinApi::COLORREF(-1)) {
        strip = strip.convertToFormat(QImage::Format_ARGB32);
        // Only the RGB bits are compared, so a pixel matches whatever its alpha, and it becomes
        // fully transparent (0).
        const QRgb key = ColorRefToQColor(transparent).rgb() & 0xFFFFFF;
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
    }
    // Leftover columns narrower than width are dropped: a 50-pixel strip cut at 16 gives 3 images.
    for (int x = 0; x + width <= strip.width(); x += width)
        images.append(QPixmap::fromImage(strip.copy(x, 0, width, strip.height())));
    return images;
}
