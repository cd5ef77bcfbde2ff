#pragma once

// The texts of SVG style rules and attributes that the writer builds from
// pens, brushes, colours and font names.

#include "platform/archive/windows_records.h"

#include <QString>

// "#rrggbb", lower-case.
QString FormatSvgColor(WinApi::COLORREF color);

// "stroke:%s;stroke-width:%dpx;" and, by the pen style, "stroke-dasharray:%s;"
// (dash "4,2,1,2", dot "2,1", styles above the null pen "1,1"); width 0 is
// written as 1. A null pen strokes nothing: "stroke:none;".
QString FormatSvgStroke(const WinApi::LOGPEN& pen, int32_t width);

// A font family for a style rule: the name as it is when it holds only
// letters, digits, blanks, "-" and "_", else a CSS string in which every
// other character is escaped, so that no name can end the rule, the style
// element or the page around it.
QString FormatSvgFontFamily(const QString& face);
