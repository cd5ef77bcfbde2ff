/*
 * Parses the first line of a text into this list's fields, in a backslash-escaped form (Parse,
 * reversed by Join) or a spreadsheet quoted form (ParseQuoted), and reads fields back by index or
 * content. Both parsers clear the list first, walk the text with one index and stop at the first
 * CR or LF, so a text that begins with a line break yields no fields and false.
 */
#include "framework/core/line_parser.h"

#include "platform/resources/resource_lookup.h"
#include "platform/winapi/crt_number.h"

#include <stdexcept>

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

CLineParser::CLineParser(const QString& text, QChar delimiter)
{
    Parse(text, delimiter);
}

CLineParser CLineParser::FromResource(uint stringId, QChar delimiter)
{
    return CLineParser(Resources::ResourceLookup::current().text(stringId), delimiter);
}

bool CLineParser::Parse(const QString& text, QChar delimiter)
{
    clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Each pass takes one field and starts only when the index is not at a line end, so "a, b,\n"
    // with ',' gives "a", "b" and, through the trailing-delimiter rule, "", three fields.
    while (i < n && !isLineEnd(text[i])) {
        QString field;
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        while (i < n && !isLineEnd(text[i]) && text[i] != delimiter) {
            // A backslash followed by anything but the delimiter, or standing last, falls to the
            // else branch and is copied as it is.
            if (text[i] == u'\\' && i + 1 < n && text[i + 1] == delimiter) {
                field += delimiter;
                i += 2;
            } else {
                field += text[i++];
            }
        }
        append(field);
        if (i < n && text[i] == delimiter) {
            ++i;
            // Without this empty field a trailing delimiter would vanish, because the outer loop
            // ends at the line end and starts no further pass.
            if (i >= n || isLineEnd(text[i]))
                append(QString());
        }
    }
    return !isEmpty();
}

bool CLineParser::ParseQuoted(const QString& text, QChar delimiter)
{
    clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto atLineEnd = [&](qsizetype at) { return at >= n || isLineEnd(text[at]); };
    while (!atLineEnd(i)) {
        QString field;
        if (text[i] == u'"') {
            ++i;
            // Stays false when the line ends inside the quotes; the field then keeps what was read
            // and is appended as usual.
            bool closed = false;
            while (!atLineEnd(i)) {
                if (text[i] != u'"') {
                    field += text[i++];
                } else if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    i += 2;
                } else {
                    ++i;
                    closed = true;
                    break;
                }
            }
            // After the closing quote only the delimiter or the line's end
            // may follow; a quote left open runs to the line's end.
            if (closed && !atLineEnd(i) && text[i] != delimiter) {
                clear();
                return false;
            }
        } else {
            while (!atLineEnd(i) && text[i] != delimiter)
                field += text[i++];
        }
        append(field);
        if (!atLineEnd(i) && text[i] == delimiter) {
            ++i;
            if (atLineEnd(i))
                append(QString());
        }
    }
    return !isEmpty();
}

QString CLineParser::Join(QChar delimiter) const
{
    QString line;
    const QString escaped = QStringLiteral("\\") + delimiter;
    for (qsizetype i = 0; i < size(); ++i) {
        if (i > 0)
            line += delimiter;
        QString field = at(i);
        // replace works on the copy, so the stored field is unchanged; a,b with ',' is written as
        // a\,b, which Parse reads back as a,b.
        line += field.replace(delimiter, escaped);
    }
    return line;
}

QString CLineParser::GetString(qsizetype index, const QString& defaultValue) const
{
    if (index < 0)
        throw std::invalid_argument("CLineParser: negative field index");
    if (index >= size() || at(index).isEmpty())
        return defaultValue;
    return at(index);
}

int CLineParser::GetInt(qsizetype index, int defaultValue) const
{
    if (index < 0)
        throw std::invalid_argument("CLineParser: negative field index");
    if (index >= size() || at(index).isEmpty())
        return defaultValue;
    return WinApi::wcstol(at(index), nullptr, 10);
}

qsizetype CLineParser::FindField(const QString& text, bool ignoreCase) const
{
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (qsizetype i = 0; i < size(); ++i) {
        if (at(i).compare(text, cs) == 0)
            return i;
    }
    return -1;
}
