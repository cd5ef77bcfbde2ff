/*
 * Holds line-level helpers of the source reader and the state of the tag being read.
 * SkipCommentPrefix and TrimCommentLine handle comment decoration at the start and end of a line.
 * BeginTag records the pending tag's name, line, column and flags and starts its text with the
 * rest of the first line, AppendTagLine adds each later line, and EndTopic clears that state
 * together with the topic's item lists.
 */
#include "model/formatter/src_input.h"

#include "model/formatter/text_scan.h"

using namespace TextScan;

void CSrcInput::SetKind(int kind)
{
    m_kind = kind;
}

// Returns how many leading characters belong to decoration, or 0 to keep the whole line.
qsizetype CSrcInput::SkipCommentPrefix(QStringView line)
{
    // Lines that start with a quote or ";" keep everything, and a leading "|" counts as one
    // character of prefix.
    if (line.isEmpty() || line[0] == u'\'' || line[0] == u';')
        return 0;
    if (line[0] == u'|')
        return 1;
    const qsizetype first = SkipBlanks(line, 0);
    static constexpr QStringView kDecoration = u"*+-;=";
    if (first >= line.size() || !kDecoration.contains(line[first]))
        return 0;
    qsizetype end = first;
    while (end < line.size() && kDecoration.contains(line[end]))
        ++end;
    // A line made only of decoration keeps everything.
    if (end >= line.size())
        return 0;
    const QChar after = line[end];
    if (after == u' ' || after == u'\t' || after == u'\r')
        return end;
    if (after == u'/' && line[end - 1] == u'*')
        return end - 1;
    return 0;
}

QString CSrcInput::TrimCommentLine(QStringView text)
{
    qsizetype start = SkipBlanks(text, 0);
    qsizetype end = text.size();
    while (end > start) {
        const QChar c = text[end - 1];
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == u' ' || c == u'*')
            --end;
        else
            break;
    }
    // Blanks, tabs, line ends and "*" are removed from the end only, and the result is
    // upper-cased.
    return text.mid(start, end - start).toString().toUpper();
}

void CSrcInput::AppendTagLine(QStringView line)
{
    // Trailing blanks are dropped, and each stored line ends with a single "\n".
    tagText += line.first(SkipBlanksBack(line, line.size(), 0));
    tagText += u'\n';
}

void CSrcInput::BeginTag(const QString& name, int column, const QString& second, QStringView rest, bool topicTag,
                         bool implied)
{
    tagPending = true;
    collecting = true;
    pendingIsTopicTag = topicTag;
    pendingImplied = implied;
    pendingName = name;
    pendingLine = LineNumber();
    pendingColumn = column;
    secondName = second;
    tagText.clear();
    AppendTagLine(rest);
}

void CSrcInput::EndTopic()
{
    topicBegun = false;
    tagPending = false;
    collecting = false;
    skipping = false;
    pendingImplied = false;
    pendingIsTopicTag = false;
    tagText.clear();
    pendingName.clear();
    secondName.clear();
    mainItems.clear();
    impliedItems.clear();
}
