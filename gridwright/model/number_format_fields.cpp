/*
 * Converts a printf-style number format text to its fields and back. Parse walks the text with one
 * index, and each missing part falls back to its default. Text writes only the canonical form.
 */
#include "gridwright/model/number_format_fields.h"

namespace {

// A run of digits after blanks and tabs; the fallback when there is none.
int readNumber(const QString& text, qsizetype& at, int fallback)
{
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    const qsizetype start = at;
    // At most 9 digits are read, so toInt cannot overflow. With "% 1234567890.2lf", the width is
    // 123456789; the next character '0' is neither '.' nor 'l', so decimals stay 2 and the format
    // is fixed point.
    while (at < text.size() && text[at].isDigit() && at - start < 9)
        ++at;
    // With no digits the fallback is used: "%.3f" gives width 6 and decimals 3.
    return at > start ? text.mid(start, at - start).toInt() : fallback;
}

} // namespace

CNumberFormatFields CNumberFormatFields::Parse(const QString& text)
{
    CNumberFormatFields fields;
    if (!text.startsWith(u'%'))
        return fields;
    qsizetype at = 1;
    if (at < text.size() && text[at] == u' ')
        ++at;
    fields.width = readNumber(text, at, 6);
    if (at < text.size() && text[at] == u'.') {
        ++at;
        fields.decimals = readNumber(text, at, 2);
    }
    if (at < text.size() && text[at] == u'l')
        ++at;
    // At the end of the text the letter is a null QChar, which gives fixed point.
    const QChar letter = at < text.size() ? text[at] : QChar();
    fields.exponential = letter == u'E' || letter == u'e';
    fields.automatic = letter == u'G' || letter == u'g';
    return fields;
}

QString CNumberFormatFields::Text() const
{
    // An automatic format drops width and decimals, so they are lost on a round trip through Text.
    if (automatic)
        return QStringLiteral("% lg");
    return QStringLiteral("% %1.%2l%3").arg(width).arg(decimals).arg(exponential ? QStringLiteral("E") : QStringLiteral("f"));
}
