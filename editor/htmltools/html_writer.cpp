/*
 * Accumulates pretty-printed HTML in one string. It tracks the column and whether the current line
 * is still empty, so indentation is written only before a line's first character and NewLine never
 * emits an empty line. Word separators are flagged so a line break can remove a trailing one.
 */
#include "editor/htmltools/html_writer.h"

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
}

CHtmlWriter::CHtmlWriter(int indentWidth, int lineWidth) : m_unit(indentWidth, u' '), m_lineWidth(lineWidth)
{
}

bool CHtmlWriter::IsWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool CHtmlWriter::IsAllWhiteSpace(QStringView text)
{
    for (QChar c : text) {
        if (!IsWhiteSpace(c))
            return false;
    }
    return true;
}

void CHtmlWriter::Write(QStringView text)
{
    if (text.isEmpty())
        return;
    if (m_atLineStart) {
        for (int i = 0; i < m_level; ++i)
            m_output += m_unit;
        // Level 2 with indentWidth 4 starts text at column 8; a level of zero or less writes no
        // indentation.
        m_column = m_level > 0 ? m_level * int(m_unit.size()) : 0;
        m_atLineStart = false;
    }
    m_freshLine = false;
    m_trailingSeparator = false;
    m_output += text;
    m_column += int(text.size());
}

void CHtmlWriter::WriteSeparator()
{
    Write(u" ");
    m_trailingSeparator = true;
}

void CHtmlWriter::BreakLine()
{
    // A flagged separator is always the single space Write just appended, so chopping one
    // character removes exactly it.
    if (m_trailingSeparator)
        m_output.chop(1);
    m_output += kLineBreak;
    m_atLineStart = true;
    m_freshLine = true;
    m_trailingSeparator = false;
    m_column = 0;
}

void CHtmlWriter::NewLine()
{
    if (!m_freshLine)
        BreakLine();
}

void CHtmlWriter::WriteText(QStringView text, bool keep)
{
    if (text.isEmpty())
        return;
    bool leadingSpace = false;
    bool trailingSpace = false;
    QStringView core;
    // A run of only blanks vanishes unless keep is set, and then it becomes one separator.
    if (IsAllWhiteSpace(text)) {
        if (!keep)
            return;
        leadingSpace = true;
    } else {
        leadingSpace = keep && IsWhiteSpace(text.front());
        trailingSpace = IsWhiteSpace(text.back());
        qsizetype from = 0;
        qsizetype to = text.size();
        while (IsWhiteSpace(text[from]))
            ++from;
        while (IsWhiteSpace(text[to - 1]))
            --to;
        core = text.sliced(from, to - from);
    }

    if (leadingSpace && !m_atLineStart)
        WriteSeparator();
    qsizetype i = 0;
    bool wroteWord = false;
    while (i < core.size()) {
        while (i < core.size() && IsWhiteSpace(core[i]))
            ++i;
        qsizetype wordEnd = i;
        while (wordEnd < core.size() && !IsWhiteSpace(core[wordEnd]))
            ++wordEnd;
        if (wordEnd == i)
            break;
        // Wrapping is checked only between words, against the column already reached. With level
        // 1, indentWidth 2 and lineWidth 8, "aaaa bbbb cccc" puts bbbb at column 11, so cccc
        // starts a new line; a long word is never split.
        if (wroteWord) {
            if (m_column > m_lineWidth)
                BreakLine();
            else
                WriteSeparator();
        }
        Write(core.sliced(i, wordEnd - i));
        wroteWord = true;
        i = wordEnd;
    }
    if (trailingSpace)
        WriteSeparator();
}
