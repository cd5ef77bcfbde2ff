#pragma once

// The pretty printer's output stream: lazy indentation, line breaks that
// never make an empty line, and word wrapping of text runs.

#include <QString>
#include <QStringView>

class CHtmlWriter
{
public:
    CHtmlWriter(int indentWidth, int lineWidth);

    // Writes the characters, first the indentation when at line start.
    void Write(QStringView text);
    void Write(QChar c) { Write(QStringView(&c, 1)); }
    // Ends the current line; nothing when nothing was written since the last
    // line break. A word separator the text output left at the end of the
    // line goes, so no line ends in a blank the source did not have there.
    void NewLine();
    // Writes a text run reflowed: white space collapsed, wrapped once a line
    // has passed the line width; keep keeps one leading blank.
    void WriteText(QStringView text, bool keep);

    int Level() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    int Column() const { return m_column; }
    bool AtLineStart() const { return m_atLineStart; }

    const QString& Output() const { return m_output; }
    QString TakeOutput() { return std::move(m_output); }

    static bool IsWhiteSpace(QChar c);
    static bool IsAllWhiteSpace(QStringView text);

private:
    void WriteSeparator();
    void BreakLine();

    QString m_output;
    QString m_unit;
    int m_level = 0;
    int m_column = 0;
    int m_lineWidth;
    bool m_atLineStart = true;
    bool m_freshLine = true;
    bool m_trailingSeparator = false;
};
