/*
 * Loads delimited text into the grid, replacing its contents. Decode turns the file's bytes into
 * text, and Import splits that text into lines and each line into fields. The first non-empty line
 * names the columns, and every later one adds a row, until the cell limit is reached.
 */
#include "gridwright/model/text_import.h"

#include "controls/grid/grid_model.h"
#include "platform/winapi/code_page.h"

QStringList CTextImport::SplitLine(const QString& line)
{
    QStringList fields;
    QString field;
    for (QChar c : line) {
        // Tab and semicolon both separate fields and there is no quoting: "a;;b" gives three
        // fields with an empty middle one.
        if (c == u'\t' || c == u';') {
            fields.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    fields.append(field);
    return fields;
}

QString CTextImport::Decode(const QByteArray& bytes, uint32_t codePage)
{
    return WinApi::decodeWithByteOrderMark(bytes, codePage);
}

void CTextImport::Import(CGridModel& grid, const QString& text)
{
    grid.DeleteAllItems();
    bool headed = false;
    qsizetype start = 0;
    // The <= lets a last line without a newline be read; an empty remainder gives an empty line,
    // which is skipped.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = SplitLine(line);
        if (!headed) {
            for (qsizetype i = 0; i < fields.size() && i < kMaxColumns; ++i)
                grid.InsertColumn(fields[i]);
            headed = true;
            continue;
        }
        // Import stops at the first row that would pass the cell limit, and the rest of the text
        // is dropped.
        if (qint64(grid.GetRowCount() + 1) * grid.GetColumnCount() > kMaxCells)
            break;
        // The first field goes to InsertRow, and the remaining fields fill columns from 1; fields
        // beyond the column count are dropped.
        const int row = grid.InsertRow(fields.first());
        for (qsizetype k = 1; k < fields.size() && k < grid.GetColumnCount(); ++k)
            grid.SetCellText(row, int(k), fields[k]);
    }
    grid.AutoSizeColumns(false);
}
