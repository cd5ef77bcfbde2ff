#pragma once

// Reads the rich text of a readme or a launcher message into a
// QTextDocument: paragraphs and line breaks, bold, italic, underline,
// strike-out, font size and colour; "\'hh" in the document's code page
// ("\ansicpg", 1252 without it), "\uN" with its fall-back characters
// skipped. Unknown control words are skipped, and so are "\*" destinations
// and the groups that hold no text (font and style tables, information,
// pictures). Reading never fails: what is not understood is left out.

#include <QByteArray>

class QTextDocument;

namespace Rtf {

// Replaces the document's content.
void ReadRtf(const QByteArray& rtf, QTextDocument* document);

// Caps what one file may make, as a readme comes with a download.
inline constexpr qsizetype kMaxRtfBytes = 16 * 1024 * 1024;

} // namespace Rtf
