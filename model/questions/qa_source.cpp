/*
 * Escapes author text for "@"-tagged formatter source. Text splits the text into lines, drops each
 * line's trailing CR and escapes every "|". It prefixes each line that starts a source line with
 * "|" and puts a backslash before an "@" that would begin its text. GapListEntry first pairs each
 * "<" with a ">" by a depth scan, then escapes one drop-down gap entry in a second pass. Neither
 * function keeps state.
 */
#include "model/questions/qa_source.h"

#include <vector>

namespace QaSource {

QString Text(const QString& text, Place place)
{
    QString body = text;
    // The "|" escaping runs before any prefix is added, so the "|" prefixes added below stay
    // unescaped.
    body.replace(u'|', QLatin1String("\\|"));
    QStringList lines = body.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        qsizetype first = 0;
        while (first < line.size() && (line[first] == u' ' || line[first] == u'\t'))
            ++first;
        // At AfterTag the first line continues the tag's line. If its first non-blank character is
        // ":", a CR LF is put before it so that it starts a continuation line instead.
        bool startsSourceLine = i > 0 || place == Place::LineStart;
        if (i > 0) {
            out += QLatin1String("\r\n");
        } else if (place == Place::AfterTag && first < line.size() && line[first] == u':') {
            out += QLatin1String("\r\n");
            startsSourceLine = true;
        }
        if (startsSourceLine) {
            // Leading blanks are kept and the backslash goes after them, e.g. "  @x" becomes "|
            // \@x".
            if (first < line.size() && line[first] == u'@')
                line.insert(first, u'\\');
            out += u'|';
        }
        out += line;
    }
    if (out.endsWith(u'\\'))
        out += u' ';
    return out;
}

QString GapListEntry(const QString& entry)
{
    // Which "<" have a partner: a simple depth scan as the list reader does.
    std::vector<qsizetype> open;
    std::vector<bool> unmatchedOpen(size_t(entry.size()), false);
    std::vector<bool> loneClose(size_t(entry.size()), false);
    // Example "a>b<c<d>": the ">" at index 1 finds no open "<" and is lone. The final ">" pops the
    // "<" at 5, leaving the "<" at 3 unmatched. The output is "a\>b&lt;c<d>".
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (entry[i] == u'<') {
            open.push_back(i);
        } else if (entry[i] == u'>') {
            if (open.empty())
                loneClose[size_t(i)] = true;
            else
                open.pop_back();
        }
    }
    for (qsizetype i : open)
        unmatchedOpen[size_t(i)] = true;

    QString out;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        const QChar c = entry[i];
        if (c == u':')
            out += QLatin1String("\\:");
        else if (c == u'>' && loneClose[size_t(i)])
            out += QLatin1String("\\>");
        else if (c == u'<' && unmatchedOpen[size_t(i)])
            out += QLatin1String("&lt;");
        else
            out += c;
    }
    // Counts the backslashes at the end of the escaped output. An odd run, e.g. "x\" with one,
    // gets one more.
    qsizetype trailing = 0;
    while (trailing < out.size() && out[out.size() - 1 - trailing] == u'\\')
        ++trailing;
    if (trailing % 2 == 1)
        out += u'\\';
    return out;
}

} // namespace QaSource
