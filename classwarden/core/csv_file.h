#pragma once

// Reads comma-separated text, a record at a time, as the users page imports
// it. The encoding is recognised from the file's beginning: UTF-16 (by its
// byte-order mark or the system's text test), UTF-8 with its byte-order
// mark, else the ANSI code page given. The separator is the user's list
// separator when that is one character, else ",".
//
// Record syntax: a record is a line; outside quotes white space at the start
// and the end of a field is dropped; a double quote starts quoted text,
// anywhere in a field, in which separators, white space and line breaks (a
// line feed in the field) are ordinary and two quotes stand for one.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CFileException;

class CCsvFile
{
public:
    enum Status : int {
        Ok = 0,
        BadIndex = 1,          // GetField outside the columns
        QuoteNotClosed = 5,    // the file ended inside quoted text
        TooManyFields = 6,     // a record with more fields than columns
    };

    struct CColumnData
    {
        QString name;
        QString value;
    };

    // `codePage` decodes files without a byte-order mark that are not UTF-16.
    explicit CCsvFile(uint32_t codePage);

    // Reads the file; false with the error in *error when it cannot be read.
    bool Open(const QString& path, CFileException* error = nullptr);
    // The text to read, as an opened file would give it.
    void SetText(const QString& text);
    void Close();

    // The user's list separator when it is one character, else ",".
    static QChar DefaultSeparator();
    void SetSeparator(QChar separator) { m_separator = separator; }
    QChar GetSeparator() const { return m_separator; }
    // Takes as separator the one of comma, semicolon and tab that splits the
    // first line of the text into the most fields (quoted text not counted);
    // between equals the present separator wins, else the earlier in that
    // order. A line none of them splits keeps the present separator.
    void ChooseSeparatorFromHeader();

    // n columns; the first record gives their names. A first record with
    // more fields raises the column count to its number of fields.
    void SetColumnCount(int count);
    int GetColumnCount() const { return int(m_columns.size()); }
    const CColumnData& GetColumn(int index) const { return m_columns.at(size_t(index)); }

    // The next record's fields into the columns' values (missing ones
    // empty). False at the end of the file, for a record with more fields
    // than columns (TooManyFields; the columns grow and take the fields)
    // and when the file ends inside quoted text (QuoteNotClosed).
    bool ReadRecord();
    // The value of a column; an index outside gives "" and false (BadIndex).
    bool GetField(int index, QString& value);

    int GetStatus() const { return m_status; }
    // The line (1-based) on which the record read last starts.
    int GetRecordLine() const { return m_recordLine; }
    bool IsEmptyRecord() const { return m_emptyRecord; }
    const QString& GetText() const { return m_text; }

private:
    // The fields of the next record; false at the end of the text.
    bool parseRecord(QStringList& fields);

    uint32_t m_codePage;
    QChar m_separator;
    QChar m_quote = u'"';
    int m_expected = -1;
    std::vector<CColumnData> m_columns;
    int m_status = Ok;
    bool m_emptyRecord = false;
    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_recordLine = 0;
};
