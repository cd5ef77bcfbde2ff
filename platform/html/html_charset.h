#pragma once

// The charset a page declares and the encoding of page text into a charset.
// Charset names and code pages map to each other in platform/winapi
// (WinApi::codePageOfCharset, WinApi::charsetOfCodePage).

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace HtmlCharset {

// The charset a page declares, found as the HTML standard's prescan finds it
// in the first 1,024 bytes: <meta charset="...">, or the "charset=" of a
// META element with http-equiv="Content-Type" and content; comments and the
// attributes of other tags are skipped. A label that names no encoding
// (codePageOfLabel) does not end the scan: a later declaration that names
// one is the answer. The label as written; the first unknown one when no
// declaration names a known encoding; empty without any.
QString declaredCharset(const QByteArray& head);

// The code page that reads a charset label as browsers read it (the
// encoding standard's label table: "latin2", "iso8859-2", "euc-jp",
// "iso-8859-1" as windows-1252, ...); 0 for a label it does not know.
uint32_t codePageOfLabel(QStringView label);

// The text in the code page (0: the system ANSI code page). Characters the
// code page cannot hold become numeric character references ("&#8364;").
QByteArray encodeWithReferences(uint32_t codePage, const QString& text);

} // namespace HtmlCharset
