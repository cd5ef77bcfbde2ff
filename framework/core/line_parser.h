#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Splits one line of text into fields at a delimiter and joins fields back.
// It is a string list with a parser on top: callers read the fields with the
// list's own operations too.
//
// Parsing rules: only the first line is read (CR or LF ends it); blanks and
// tabs before a field are skipped, blanks after it stay; a backslash directly
// before the delimiter puts the delimiter into the field, any other backslash
// is an ordinary character; a delimiter right before the end gives one more,
// empty field.
class CLineParser : public QStringList
{
public:
    CLineParser() = default;
    CLineParser(const QString& text, QChar delimiter);

    // The string resource of the id (language resource manager), parsed.
    static CLineParser FromResource(uint stringId, QChar delimiter);

    // Replaces all fields by those of the text's first line; true when at
    // least one field results.
    bool Parse(const QString& text, QChar delimiter);

    // Replaces all fields by the quoted fields of the text's first line, as
    // spreadsheets write them: a field that begins with a double quote runs
    // to the next single quote (two quotes inside stand for one) and must be
    // followed by the delimiter or the end of the line, else the whole line
    // fails (no fields, false). Nothing is skipped and no backslash escapes;
    // a delimiter right before the end gives one more, empty field. True
    // when at least one field results.
    bool ParseQuoted(const QString& text, QChar delimiter);

    // The fields with the delimiter between them; a delimiter inside a field
    // is written as backslash + delimiter.
    QString Join(QChar delimiter) const;

    // The field at the index, or the default when the index is past the end
    // or the field is empty. A negative index throws std::invalid_argument.
    QString GetString(qsizetype index, const QString& defaultValue = {}) const;

    // The field read as a signed decimal number the way the C run time does
    // it (leading white space and a sign allowed, stops at the first other
    // character; out of range saturates); the default when the index is past
    // the end or the field is empty. A negative index throws std::invalid_argument.
    int GetInt(qsizetype index, int defaultValue = 0) const;

    // Index of the first field equal to the text; -1 when there is none.
    qsizetype FindField(const QString& text, bool ignoreCase) const;
};
