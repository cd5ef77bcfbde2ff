#pragma once

// The table from a text file: the first line's fields head the columns, each
// further line makes a row headed by its first field with its other fields
// in the columns after it. Fields end at each tab or semicolon; an empty
// field stays an empty cell, so later values keep their columns.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class CGridModel;

class CTextImport
{
public:
    // The table's limits, as the table properties allow them.
    static constexpr int kMaxColumns = 16384;
    static constexpr qint64 kMaxCells = 10'000'000;

    // A line's fields: each tab or semicolon ends one.
    static QStringList SplitLine(const QString& line);
    // The file's bytes as text: a byte-order mark decides, else the code page.
    static QString Decode(const QByteArray& bytes, uint32_t codePage);
    // Empties the table (cells, rows, formats, selection) and fills it from
    // the lines of the text; lines are read whole, CR LF counts as one line
    // end, and empty lines are skipped. Columns beyond the first line's and
    // cells beyond the table's limits are dropped.
    static void Import(CGridModel& grid, const QString& text);
};
