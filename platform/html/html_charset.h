#pragma once

// The charset a page declares and the encoding of page text into a charset.
// Charset names and code pages map to each other in platform/winapi
// (WinApi::codePageOfCharset, WinApi::charsetOfCodePage).

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace HtmlCharset {

// The charset a page declares in its first bytes: <meta charset="..."> or
// the "charset=" of a Content-Type meta element; empty without one.
QString declaredCharset(const QByteArray& head);

// The text in the code page (0: the system ANSI code page). Characters the
// code page cannot hold become numeric character references ("&#8364;").
QByteArray encodeWithReferences(uint32_t codePage, const QString& text);

} // namespace HtmlCharset
