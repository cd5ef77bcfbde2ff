#pragma once

// The design view's table commands without a window: the cell a command
// works on, the structural changes (rows, columns and cells inserted,
// deleted, merged and split), a table turned into text, and the property
// records written back, each on the page mirror. A command runs as one
// titled undo step of the editing scope.

#include "editor/design/editing_scope.h"
#include "editor/design/table_attributes.h"
#include "platform/html/html_dom.h"

#include <QString>

#include <cstdint>

// The cell a table command works on, or the message that says why there is
// none: the selected element (with a caret, the element that holds it) or
// its nearest TD ancestor, else its nearest TH; a selection of a whole row,
// row group or table is refused (515); no cell at all gives 516.
struct TableCellLookup
{
    HtmlElement cell;
    uint32_t message = 0;
};
TableCellLookup FindCurrentTableCell(const HtmlElement& selected);
TableCellLookup FindCurrentTableCell(const DesignSelection& selection);

// --- Structure, on the cell's own document ---
// A copy of the cell's row above (below) it, its TD cells emptied to one
// non-breaking blank; attributes, spans and TH cells stay as they are.
bool TableInsertRow(const HtmlElement& cell, bool below);
// A new column before the cell's column (after the columns it spans).
bool TableInsertColumn(const HtmlElement& cell, bool right);
// A new empty cell before (after) the cell in its row, with the cell's class.
HtmlElement TableInsertCell(const HtmlElement& cell, bool right);
// The cell's row (the table goes with its last row).
bool TableDeleteRow(const HtmlElement& cell);
// The cell's column in every row (a wider cell loses one span).
bool TableDeleteColumn(const HtmlElement& cell);
bool TableDeleteCell(const HtmlElement& cell);
bool TableMergeCells(const HtmlElement& cell);
bool TableSplitCell(const HtmlElement& cell);

// The text a table becomes: a list of its rows when each starts with one
// bullet image, a paragraph with its picture beside the text, the text of a
// label-and-text row, the content of a single cell, or else every row as
// quoted cell texts separated by ";".
QString TableToTextHtml(const HtmlElement& table);

// The undo title (string number) of a structure command (32555 to 32566);
// 0 for any other number.
uint32_t TableStructureTitleId(uint32_t command);

// What a command did: the message to show (0: none) and the outcome of its
// unit (NoScope when it made none).
struct TableCommandResult
{
    uint32_t message = 0;
    UnitOutcome outcome = UnitOutcome::NoScope;
};

// Runs a structure command (32555 to 32566) on the scope's selection as one
// unit titled with the title given. Table to Text that the page did not take
// leaves the page as it was and says so (527).
TableCommandResult RunTableStructureCommand(IEditingScope& scope, uint32_t command, const QString& title);

// The cell dialog's record written back: to the cell with its spans (0),
// without spans to the cells of the cell's row (1), of its column (2) or of
// the whole table (3).
void ApplyCellProperties(const CCellAttributes& attributes, const HtmlElement& cell, int applyTo);
// The row dialog's record: to the row (0) or to every row of its table (1).
void ApplyRowProperties(const CRowAttributes& attributes, const HtmlElement& row, int applyTo);
