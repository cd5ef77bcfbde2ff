/*
 * Escapes strings character by character for the two places where question pages put values.
 * Attribute replaces markup characters, both quotes and line breaks with character references.
 * ScriptString replaces the backslash, the quotes, the markup characters, control characters and
 * the two line separators with backslash escapes. Both functions reserve a little extra room and
 * return a new string, and an empty input gives an empty string.
 */
#include "model/formatter/qa/page_escape.h"

namespace PageEscape {

QString Attribute(QStringView value)
{
    QString out;
    // One eighth extra room, since most values need few references.
    out.reserve(value.size() + value.size() / 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        case u'\n': out += QLatin1String("&#10;"); break;
        case u'\r': out += QLatin1String("&#13;"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString ScriptString(QStringView value)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(value.size() + value.size() / 4);
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': out += QLatin1String("\\\\"); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        case 0x2028: out += QLatin1String("\\u2028"); continue;
        case 0x2029: out += QLatin1String("\\u2029"); continue;
        default: break;
        }
        // Example: "<" (0x3C) becomes \x3C, built from its two nibbles 3 and C, so no quote, "&"
        // or "<" reaches the output as itself.
        if (u < 0x20 || u == u'\'' || u == u'"' || u == u'&' || u == u'<' || u == u'>' || u == 0x7F) {
            out += QLatin1String("\\x");
            out += QLatin1Char(hex[(u >> 4) & 0xF]);
            out += QLatin1Char(hex[u & 0xF]);
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace PageEscape
