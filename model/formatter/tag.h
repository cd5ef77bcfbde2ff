#pragma once

#include <QString>
#include <QStringList>

// One tag of a topic: its name, the line where it stood and its field texts
// (field 1 first). The rest flag comes from the tag's paragraph entry and
// selects how its last field is written (0 normal, 1 rest text, 2 raw text,
// 3 rest text with blanks as "nbsp").
class CTag
{
public:
    CTag(QString name, int line, int restFlag = 0)
        : m_name(std::move(name)), m_line(line), m_restFlag(restFlag)
    {
    }

    const QString& Name() const { return m_name; }
    int Line() const { return m_line; }
    int RestFlag() const { return m_restFlag; }
    void SetRestFlag(int flag) { m_restFlag = flag; }

    qsizetype FieldCount() const { return m_fields.size(); }
    // Field by index from 0; an empty text past the last one.
    QString GetFieldText(qsizetype index) const;
    const QStringList& Fields() const { return m_fields; }
    void AddField(const QString& text) { m_fields.append(text); }
    // Sets the field, growing the tag with empty fields as needed.
    void SetField(qsizetype index, const QString& text);

    bool IsWritten() const { return m_written; }
    void SetWritten(bool written) { m_written = written; }
    bool MissingFields() const { return m_missingFields; }
    void SetMissingFields(bool missing) { m_missingFields = missing; }

    // Appends the text as a new field, each line's leading blanks and tabs
    // replaced by (blanks + tab width per tab - baseIndent) blanks; the run of
    // CR and LF at its very end is removed.
    void AddExampleLine(const QString& text, int baseIndent, int tabSize);
    // The text without trailing blanks, with a backslash put before every
    // "<", ">" and backslash, becomes the field at the index.
    void AddEscapedField(qsizetype index, QStringView text);
    void InsertEmptyFields(qsizetype index, qsizetype count);

private:
    QString m_name;
    int m_line;
    int m_restFlag;
    QStringList m_fields;
    bool m_written = false;
    bool m_missingFields = false;
};
