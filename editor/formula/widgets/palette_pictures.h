#pragma once

// The pictures of a formula palette, drawn with the formula model: each
// item is applied to an empty formula and the result is drawn into a cell
// `width` pixels wide and 20 high on white, so that a palette shows what
// its items insert.

#include <QImage>
#include <QList>

inline constexpr int kPalettePictureHeight = 20;

// One picture per item of the palette of the button, in item order.
QList<QImage> DrawPalettePictures(int buttonId, int width);
// The same side by side in one strip, as the bitmap resources hold them.
QImage DrawPaletteStrip(int buttonId, int width);
