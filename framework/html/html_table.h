#pragma once

// Table editing on a page: column positions from column spans, inserting and
// removing columns in rows with spanning cells, merging and splitting cells,
// and tidying a table afterwards. Row spans are not modelled: the steps that
// need a full picture of the table (the span grid) leave tables that use
// them alone.

#include "platform/html/html_dom.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Row by column: the colSpan of the cell that starts at (row, column), 0
// where a wider cell to the left covers the position.
struct HtmlSpanGrid
{
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<int32_t> spans;

    int32_t at(int32_t row, int32_t column) const { return spans[static_cast<size_t>(row) * columns + column]; }
};

// --- Table model ---
HtmlElementList HtmlTableGetRows(const HtmlElement& table);
int32_t HtmlTableGetRowCount(const HtmlElement& table);
HtmlElement HtmlTableGetRow(const HtmlElement& table, int32_t index);
HtmlElement HtmlRowGetCell(const HtmlElement& row, int32_t index);
int32_t HtmlRowGetCellCount(const HtmlElement& row);
HtmlElement HtmlRowInsertCell(HtmlElement row, int32_t index);
HtmlElement HtmlCellGetNextCell(const HtmlElement& cell);
// The sum of the colSpans of the cells before the cell in its row.
int32_t HtmlCellGetColumnIndex(const HtmlElement& cell);
// The sum of the colSpans of the first row; 0 without rows.
int32_t HtmlTableGetColumnCount(const HtmlElement& table);
// The cell of the row that starts at the position; with orPrevious, when none
// starts there, the last cell that starts before it.
HtmlElement HtmlRowGetCellAtColumn(const HtmlElement& row, int32_t position, bool orPrevious);
HtmlElement HtmlTableGetCellAtColumn(const HtmlElement& table, int32_t rowIndex, int32_t position, bool orPrevious);
// Fails for a table without rows or columns, with row spans, or whose rows do
// not all add up to the column count (or that is too large to picture).
std::optional<HtmlSpanGrid> HtmlTableBuildSpanGrid(const HtmlElement& table);

// --- Editing ---
// Joins the cell with the next cell of its row; false without a next cell.
bool HtmlTableMergeCells(HtmlElement cell);
void HtmlTableSplitCell(HtmlElement cell);
// A new cell at the position in every row (a covering cell is widened);
// false when some row gave no cell.
bool HtmlTableInsertColumn(HtmlElement table, int32_t position);
inline bool HtmlTableInsertColumnCells(HtmlElement table, int32_t position)
{
    return HtmlTableInsertColumn(std::move(table), position);
}
// The new cell, or the widened cell that covers the position; none when the
// row took nothing.
HtmlElement HtmlRowInsertColumn(HtmlElement row, int32_t position);
// Removes the column at the position from every row; true only when every row
// changed. A row left without cells is removed, and the table once no row has
// cells left.
bool HtmlTableDeleteColumn(HtmlElement table, int32_t position);
bool HtmlRowDeleteColumn(HtmlElement row, int32_t position);
// Deletes the row; the table goes with its last row, otherwise its covered
// columns are collapsed. True when the row was deleted.
bool HtmlTableDeleteRow(HtmlElement table, int32_t rowIndex);
// Removes the columns in which no cell starts.
void HtmlTableCollapseCoveredColumns(HtmlElement table);

// --- Text operations of the merge ---
// The markup without surrounding blanks and, when it is exactly one element
// of the tag (case ignored), without that element's own tags.
QString HtmlStripOuterTag(const QString& markup, const QString& tag);
// The text without one occurrence of the affix at its end (atEnd) or start,
// case ignored; the text itself when the affix is not there.
QString StripAffixNoCase(const QString& text, const QString& affix, bool atEnd);
