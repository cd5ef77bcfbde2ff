/*
 * Reads the table, row and cell dialog records from table elements and writes them back. Each
 * record's text fields are listed once as name and member-pointer pairs, which one generic reader
 * and writer walk, deriving each attribute name from the field name; cols, the spans and nowrap
 * are handled beside them. Column-wide writes first lay the table out as a grid of covering cells,
 * so cells are found by column position rather than by their index within a row.
 */
#include "editor/design/table_attributes.h"

#include "framework/html/html_helpers.h"

#include <QSet>

#include <vector>

namespace {

// The text fields of one record, in the order they are written.
template <typename Record>
struct TextField
{
    // The record field name; its lower-case form is the attribute name, e.g. "borderColorDark"
    // reads the attribute "bordercolordark".
    const char* name;
    QString Record::*member;
};

template <typename Record, size_t N>
void ReadTextFields(Record& record, const TextField<Record> (&fields)[N], const HtmlElement& element)
{
    for (const TextField<Record>& field : fields)
        record.*field.member = element.attributeText(TableFieldAttributeName(field.name));
}

template <typename Record, size_t N>
void WriteTextFields(const Record& record, const TextField<Record> (&fields)[N], HtmlElement element)
{
    // Each field goes through HtmlSetOrRemoveAttribute, so an empty text removes the attribute
    // rather than writing it empty.
    for (const TextField<Record>& field : fields)
        HtmlSetOrRemoveAttribute(element, TableFieldAttributeName(field.name), record.*field.member);
}

// cols is not listed because it is an integer; Read and Apply handle it separately.
const TextField<CTableAttributes> kTableFields[] = {
    {"align", &CTableAttributes::align},
    {"background", &CTableAttributes::background},
    {"frame", &CTableAttributes::frame},
    {"rules", &CTableAttributes::rules},
    {"borderColor", &CTableAttributes::borderColor},
    {"borderColorDark", &CTableAttributes::borderColorDark},
    {"borderColorLight", &CTableAttributes::borderColorLight},
    {"bgColor", &CTableAttributes::bgColor},
    {"height", &CTableAttributes::height},
    {"width", &CTableAttributes::width},
    {"border", &CTableAttributes::border},
    {"cellpadding", &CTableAttributes::cellpadding},
    {"cellspacing", &CTableAttributes::cellspacing},
};

const TextField<CRowAttributes> kRowFields[] = {
    {"align", &CRowAttributes::align},
    {"vAlign", &CRowAttributes::vAlign},
    {"borderColor", &CRowAttributes::borderColor},
    {"borderColorDark", &CRowAttributes::borderColorDark},
    {"borderColorLight", &CRowAttributes::borderColorLight},
    {"bgColor", &CRowAttributes::bgColor},
    {"height", &CRowAttributes::height},
};

const TextField<CCellAttributes> kCellFields[] = {
    {"align", &CCellAttributes::align},
    {"vAlign", &CCellAttributes::vAlign},
    {"background", &CCellAttributes::background},
    {"borderColor", &CCellAttributes::borderColor},
    {"borderColorDark", &CCellAttributes::borderColorDark},
    {"borderColorLight", &CCellAttributes::borderColorLight},
    {"bgColor", &CCellAttributes::bgColor},
    {"height", &CCellAttributes::height},
    {"width", &CCellAttributes::width},
};

// The cells of the table's rows, nested tables' cells excluded.
HtmlElementList TableOwnCells(const HtmlElement& table)
{
    HtmlElementList cells;
    for (const HtmlElement& row : table.tableRows())
        cells += row.rowCells();
    return cells;
}

// For every row, the cell covering each column: the table laid out with its
// column and row spans (a row span is cut at the last row).
std::vector<std::vector<HtmlElement>> TableCoverGrid(const HtmlElementList& rows)
{
    const size_t rowCount = static_cast<size_t>(rows.size());
    // One grid row per table row; each grows only as wide as the cells reaching it, so grid rows
    // can differ in length.
    std::vector<std::vector<HtmlElement>> grid(rowCount);
    for (size_t r = 0; r < rowCount; ++r) {
        size_t column = 0;
        for (const HtmlElement& cell : rows[static_cast<qsizetype>(r)].rowCells()) {
            // Skips columns already filled by a row span from above, e.g. a rowspan=2 cell at
            // column 0 of row 0 makes row 1's first cell start at column 1.
            while (column < grid[r].size() && !grid[r][column].isNull())
                ++column;
            // Clamped to the row count, so a rowspan larger than the remaining rows stops at the
            // last row.
            const size_t lastRow = std::min(rowCount, r + static_cast<size_t>(cell.rowSpan()));
            const size_t end = column + static_cast<size_t>(cell.colSpan());
            for (size_t covered = r; covered < lastRow; ++covered) {
                if (grid[covered].size() < end)
                    grid[covered].resize(end);
                for (size_t c = column; c < end; ++c)
                    grid[covered][c] = cell;
            }
            column = end;
        }
    }
    return grid;
}

} // namespace

QString TableFieldAttributeName(const char* field)
{
    return QString::fromLatin1(field).toLower();
}

void CTableAttributes::Read(const HtmlElement& table)
{
    ReadTextFields(*this, kTableFields, table);
    // 0 is the fallback passed to attributeInt, and Apply turns 0 back into removing the
    // attribute.
    cols = table.attributeInt(QStringLiteral("cols"), 0);
}

void CTableAttributes::Apply(HtmlElement table) const
{
    WriteTextFields(*this, kTableFields, table);
    HtmlSetOrRemoveAttribute(table, QStringLiteral("cols"), cols != 0 ? QString::number(cols) : QString());
}

void CRowAttributes::Read(const HtmlElement& row)
{
    ReadTextFields(*this, kRowFields, row);
}

void CRowAttributes::Apply(HtmlElement row) const
{
    WriteTextFields(*this, kRowFields, row);
}

void CRowAttributes::ApplyToTable(const HtmlElement& table) const
{
    for (const HtmlElement& row : table.tableRows())
        Apply(row);
}

void CCellAttributes::Read(const HtmlElement& cell)
{
    ReadTextFields(*this, kCellFields, cell);
    colSpan = cell.colSpan();
    rowSpan = cell.rowSpan();
    // Only the presence of nowrap counts, not its value.
    noWrap = cell.hasAttribute(QStringLiteral("nowrap"));
}

void CCellAttributes::Apply(HtmlElement cell, bool withSpans) const
{
    WriteTextFields(*this, kCellFields, cell);
    if (withSpans) {
        if (colSpan != cell.colSpan())
            cell.setColSpan(colSpan);
        if (rowSpan != cell.rowSpan())
            cell.setRowSpan(rowSpan);
    }
    // An existing nowrap keeps whatever value it has; only a missing one is added, as
    // nowrap="nowrap".
    if (noWrap && !cell.hasAttribute(QStringLiteral("nowrap")))
        cell.setAttribute(QStringLiteral("nowrap"), QStringLiteral("nowrap"));
    else if (!noWrap)
        cell.removeAttribute(QStringLiteral("nowrap"));
}

void CCellAttributes::ApplyToRow(const HtmlElement& row) const
{
    for (const HtmlElement& cell : row.rowCells())
        Apply(cell, false);
}

void CCellAttributes::ApplyToColumn(const HtmlElement& table, const HtmlElement& cell) const
{
    const HtmlElementList rows = table.tableRows();
    const std::vector<std::vector<HtmlElement>> grid = TableCoverGrid(rows);
    // The cell's row among the table's own rows; a cell whose parent is not one of them, such as a
    // nested table's cell, writes nothing.
    const qsizetype ownRow = rows.indexOf(cell.parentElement());
    if (ownRow < 0)
        return;
    const std::vector<HtmlElement>& own = grid[static_cast<size_t>(ownRow)];
    // The leftmost grid slot the cell covers in its own row is its first column, e.g. 2 for a cell
    // after a colspan=2 cell.
    const auto found = std::find(own.begin(), own.end(), cell);
    if (found == own.end())
        return;
    const size_t column = static_cast<size_t>(found - own.begin());
    // Keys of cells already written, so a cell spanning several rows at this column is written
    // once.
    QSet<quintptr> written;
    for (const std::vector<HtmlElement>& row : grid) {
        if (column >= row.size() || row[column].isNull() || written.contains(row[column].nodeKey()))
            continue;
        written.insert(row[column].nodeKey());
        Apply(row[column], false);
    }
}

void CCellAttributes::ApplyToTable(const HtmlElement& table) const
{
    for (const HtmlElement& cell : TableOwnCells(table))
        Apply(cell, false);
}
