#pragma once

// Fonts and colours as Windows records hold them, to and from Qt's types.
// Qt Gui only, so libraries without windows can use them.
//
// LOGFONT heights: a negative height is the character height in pixels, a
// positive one the cell height; both become the font's pixel size (the cell
// height as the character height: no font is asked for its leading), and a
// font goes back as a negative height. 0 is the default size. Weights map
// one to one (FW_NORMAL 400 is QFont::Normal, FW_BOLD 700 QFont::Bold); 0
// (don't care) is normal. The escapement, orientation, output and clip
// precision and quality have no counterpart and are left out.

#include "platform/archive/windows_records.h"

#include <QColor>
#include <QFont>

QFont LogFontToQFont(const WinApi::LOGFONT& logFont);
WinApi::LOGFONT QFontToLogFont(const QFont& font);

// 0x00BBGGRR; the top byte is ignored.
QColor ColorRefToQColor(WinApi::COLORREF color);
// The colour's red, green and blue; alpha is dropped.
WinApi::COLORREF QColorToColorRef(const QColor& color);
