#pragma once

// The charset names pages declare and the code pages behind them, in both
// directions, and the encoding of page text into a charset.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace HtmlCharset {

// The code page of a charset name ("utf-8", "windows-1252", "unicode",
// "iso-8859-2", ...; case and surrounding blanks ignored); 0 when unknown.
uint32_t codePageOf(QStringView charset);

// The name a page declares for the code page ("utf-8" for 65001, "unicode"
// for 1200, "windows-1252", "iso-8859-2" for 28592, "shift_jis", ...); empty
// for a code page without a charset name.
QString charsetOf(uint32_t codePage);

// The charset a page declares in its first bytes: <meta charset="..."> or
// the "charset=" of a Content-Type meta element; empty without one.
QString declaredCharset(const QByteArray& head);

// The text in the code page (0: the system ANSI code page). Characters the
// code page cannot hold become numeric character references ("&#8364;").
QByteArray encodeWithReferences(uint32_t codePage, const QString& text);

} // namespace HtmlCharset
