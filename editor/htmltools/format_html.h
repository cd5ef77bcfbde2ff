#pragma once

// The HTML pretty printer: rewrites a page, or the markup of one element,
// indented and line-broken, with lower-case names, quoted attribute values,
// explicit end tags for implicitly closed elements and " />" for empty ones.
// Text in pre, textarea, xmp, script and style, comments, declarations and
// ASP blocks is never reflowed; character references pass unchanged. Lines
// end in "\r\n". No document tree is built; any text is accepted.

#include <QString>

struct HtmlFormatSettings
{
    int attributeCase = 2; // 1 upper, 2 lower, else as written (normalise off only)
    int tagCase = 2;       // 1 upper, 2 the table's name, else as written (normalise off only)
    int indentWidth = 2;
    bool normalise = true;
    int lineWidth = 80;
};

// Formats the text in place with the settings above.
void FormatHtml(QString& text);
// The same with other settings.
QString FormatHtml(const QString& text, const HtmlFormatSettings& settings);
