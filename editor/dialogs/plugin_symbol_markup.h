#pragma once

// The markup of the small insertions: a plug-in as an EMBED element and a
// character (or text) chosen in the symbol dialog, with the font family the
// symbol dialog starts with.

#include <QString>

// "<embed src=...>" with width, height and align after src, each only when
// not empty. Values are escaped for an attribute.
QString BuildEmbedHtml(const QString& src, const QString& width, const QString& height, const QString& align);

// The text (HTML as the person typed it, or a character reference) alone,
// or inside a FONT element of the face when useFont is set (the face
// escaped for an attribute).
QString BuildSymbolHtml(bool useFont, const QString& face, const QString& text);

// The font family of an element's computed style without the quotes around
// it ("'Times New Roman'" gives "Times New Roman").
QString UnquotedFontFamily(const QString& family);
