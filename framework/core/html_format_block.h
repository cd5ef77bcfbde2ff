#pragma once

// The clipboard's "HTML Format": a 100-byte header of offsets followed by
// the HTML as UTF-8. Office programs and browsers on Windows read the
// fragment between the offsets; the header's offsets count bytes from the
// start of the block.

#include <QByteArray>
#include <QString>

// The name the block is registered under on the clipboard.
inline constexpr const char* kHtmlFormatName = "HTML Format";

// The block for the HTML (L bytes as UTF-8): the header "Version:0.9",
// "StartHTML", "EndHTML", "StartFragment", "EndFragment" with ten-digit
// offsets, ending in a line feed at byte 99; the HTML from byte 100; two
// zero bytes after it (L + 102 bytes in all). The fragment starts behind
// "<!--StartFragment-->" and ends where "<!--EndFragment-->" begins; a text
// without both markers is the fragment as a whole.
QByteArray BuildHtmlFormatBlock(const QString& html);

// The text between the two markers, or the whole text without both.
QString HtmlFormatFragment(const QString& html);
