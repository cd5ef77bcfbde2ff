/*
 * Cleans UTF-16 text for XML 1.0. A quick scan by needsWork returns a plain copy when nothing has
 * to change. Otherwise forEachCodePoint decodes surrogate pairs, turns lone halves into U+FFFD,
 * and hands each code point to a sink that re-encodes it, drops it or replaces it.
 */
#include "platform/libxml/xml_chars.h"

namespace LibXml {

namespace {

// Walks the text, handing every code point (a lone surrogate as U+FFFD) and
// whether it was a pair to the sink.
template<typename Sink>
void forEachCodePoint(QStringView text, Sink sink)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            sink(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            sink(char32_t(QChar::ReplacementCharacter));
        } else {
            sink(char32_t(c));
        }
    }
}

bool needsWork(QStringView text, bool controls)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // With controls false only surrogates need work; with true, so do C0 controls other than
        // tab, LF and CR, and code units from 0xFFFE up.
        if (QChar::isSurrogate(u) || (controls && ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u >= 0xFFFE)))
            return true;
    }
    return false;
}

void append(QString& out, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(char16_t(code));
    }
}

} // namespace

QString ToXmlChars(QStringView text)
{
    if (!needsWork(text, true))
        return text.toString();
    QString out;
    out.reserve(text.size());
    forEachCodePoint(text, [&out](char32_t code) {
        // Tested before the drop rule below, which would otherwise remove 0x0B and 0x0C with the
        // other control characters.
        if (code == 0x0B || code == 0x0C)
            out += u'\n';
        else if ((code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D) || code == 0xFFFE || code == 0xFFFF)
            return;
        else
            append(out, code);
    });
    return out;
}

QString ReplaceLoneSurrogates(QStringView text)
{
    if (!needsWork(text, false))
        return text.toString();
    QString out;
    out.reserve(text.size());
    forEachCodePoint(text, [&out](char32_t code) { append(out, code); });
    return out;
}

} // namespace LibXml
