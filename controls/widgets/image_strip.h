#pragma once

// Bitmap strips of the resources cut into images of one width, as tab
// strips, combo boxes and toolbars use them.

#include "platform/archive/windows_records.h"

#include <QList>
#include <QPixmap>

#include <cstdint>
#include <optional>

// The bitmap resource (type 2, through the language resources) cut into
// images `width` pixels wide; pixels of the transparent colour (-1: none)
// become transparent. Nothing when the bitmap is missing or narrower than one image.
std::optional<QList<QPixmap>> LoadImageStrip(uint32_t bitmapId, int width, WinApi::COLORREF transparent);
// The same for a picture at hand.
QList<QPixmap> CutImageStrip(QImage strip, int width, WinApi::COLORREF transparent);
