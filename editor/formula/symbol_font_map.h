#pragma once

#include <QString>

// The "Symbol" and "MT Extra" faces place mathematical glyphs on the code
// points of ordinary letters. Fonts here do not have those faces, so their
// texts are mapped to the Unicode characters they show and drawn with a font
// that has them.

// Whether the face is one of the two (compared ignoring case).
bool IsSymbolFace(const QString& face);
// The Unicode text of the face's own characters; other faces unchanged.
QString MapSymbolText(const QString& face, const QString& text);
