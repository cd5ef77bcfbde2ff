#pragma once

// Colours written as HTML text: "#rrggbb", "rgb(r, g, b)" with numbers or
// percentages, the 140 colour names of HTML and CSS, and "transparent".

#include "platform/archive/windows_records.h"

#include <QString>
#include <QStringList>

#include <optional>

struct HtmlColorName
{
    const char* name;
    WinApi::COLORREF color;
};

// The names in alphabetical order with their values ("gray" spellings, but
// "lightgrey").
const QList<HtmlColorName>& HtmlColorNames();

// The colour the text stands for, or none. A "#" text must be exactly seven
// characters as written (a non-hex digit counts as 0); otherwise the text is
// trimmed and lower-cased: "rgb(" with exactly three fields up to ")" (a
// field ending in "%" is a percentage; components above 255 or 100% count as
// 255), "transparent" (sets *transparent, no colour), or a name.
std::optional<WinApi::COLORREF> ParseHtmlColor(const QString& text, bool* transparent = nullptr);

// "#rrggbb" in lower-case hex digits.
QString FormatHtmlColor(WinApi::COLORREF color);
