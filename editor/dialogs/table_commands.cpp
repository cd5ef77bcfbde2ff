/*
 * Carries out the design view's table commands on the cell the selection is in: finding that cell,
 * inserting and deleting rows, columns and cells, merging, splitting, and turning a table into
 * plain markup. RunTableStructureCommand opens an undo unit, finds the table or cell from its
 * selection and runs the edit inside the unit. It reports a message id when nothing could be done.
 * TableToTextHtml picks the simplest markup that fits the table's shape and otherwise falls back
 * to quoted cells separated by semicolons. The property helpers give cell or row attributes to the
 * cell, row, column or table that an index chooses.
 */
#include "editor/dialogs/table_commands.h"

#include "editor/design/selection_markup.h"
#include "editor/design/undo_unit_scope.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "framework/html/html_helpers.h"
#include "framework/html/html_table.h"

namespace {

// A copy of the node with everything below it, not yet in the tree.
HtmlElement cloneTableNode(HtmlDocument document, const HtmlElement& node)
{
    if (node.isText())
        return document.createTextNode(node.textContent());
    if (node.isComment())
        return document.createComment(node.textContent());
    // Tag names are written in lower case. Attributes are copied by name and text, children are
    // copied recursively, and a null child copy is dropped.
    HtmlElement copy = document.createElement(node.tagName().toLower());
    for (const QString& name : node.attributeNames())
        copy.setAttribute(name, node.attributeText(name));
    for (const HtmlElement& child : node.childNodes()) {
        const HtmlElement childCopy = cloneTableNode(document, child);
        if (childCopy)
            copy.appendChild(childCopy);
    }
    return copy;
}

// The one element below the cell (at any depth) when there is exactly one.
HtmlElement onlyElementBelow(const HtmlElement& cell)
{
    // Descendants at every depth count, so a cell with an IMG inside a link holds two elements and
    // gives none.
    const HtmlElementList all = cell.allElements();
    return all.size() == 1 ? all.first() : HtmlElement();
}

bool isOnlyImage(const HtmlElement& cell)
{
    const HtmlElement only = onlyElementBelow(cell);
    return only && only.tagName() == u"IMG";
}

} // namespace

TableCellLookup FindCurrentTableCell(const HtmlElement& selected)
{
    const QString tag = selected.tagName();
    // A selected whole row, body or table stands for several cells, and this is reported rather
    // than one cell being picked.
    if (tag == u"TR" || tag == u"TBODY" || tag == u"TABLE")
        return {HtmlElement(), IDS_MULTIPLE_CELLS};
    // TD is searched for before TH, so a TD above a nearer TH, as in a nested table, wins.
    HtmlElement cell = HtmlFindAncestorByTag(selected, QStringLiteral("TD"));
    if (!cell)
        cell = HtmlFindAncestorByTag(selected, QStringLiteral("TH"));
    if (!cell)
        return {HtmlElement(), IDS_NOT_IN_CELL};
    return {cell, 0};
}

TableCellLookup FindCurrentTableCell(const DesignSelection& selection)
{
    return FindCurrentTableCell(SelectedElementOf(selection, true));
}

bool TableInsertRow(const HtmlElement& cell, bool below)
{
    HtmlElement row = HtmlGetParentRow(cell);
    HtmlElement parent = row.parentNode();
    if (!row || !parent)
        return false;
    HtmlElement copy = cloneTableNode(row.document(), row);
    // Only direct TD children are emptied to a non-breaking space; TH cells keep their copied
    // content.
    for (HtmlElement child : copy.children()) {
        if (child.tagName() == u"TD")
            child.setInnerHtml(QStringLiteral("&nbsp;"));
    }
    return bool(parent.insertBefore(copy, below ? row.nextSibling() : row));
}

bool TableInsertColumn(const HtmlElement& cell, bool right)
{
    HtmlElement table = HtmlGetParentTable(cell);
    if (!table)
        return false;
    // To the right of a cell that starts at column 3 and spans two columns, the new column goes at
    // 3 + 2 = 5, past the whole span.
    const int32_t position = HtmlCellGetColumnIndex(cell) + (right ? cell.colSpan() : 0);
    return HtmlTableInsertColumn(table, position);
}

HtmlElement TableInsertCell(const HtmlElement& cell, bool right)
{
    HtmlElement row = HtmlGetParentRow(cell);
    if (!row)
        return {};
    // The index among the row's cells: after a wider cell the column position
    // would name another place, or none.
    HtmlElement added = HtmlRowInsertCell(row, cell.cellIndex() + (right ? 1 : 0));
    if (added) {
        // The new cell takes the class of the cell it was inserted beside, when that cell has one.
        if (const auto className = cell.attribute(QStringLiteral("class")))
            added.setAttribute(QStringLiteral("class"), *className);
    }
    return added;
}

bool TableDeleteRow(const HtmlElement& cell)
{
    HtmlElement table = HtmlGetParentTable(cell);
    HtmlElement row = HtmlGetParentRow(cell);
    if (!table || !row)
        return false;
    // The row is handed to the table helper by its index, not as an element.
    return HtmlTableDeleteRow(table, row.rowIndex());
}

bool TableDeleteColumn(const HtmlElement& cell)
{
    HtmlElement table = HtmlGetParentTable(cell);
    if (!table)
        return false;
    return HtmlTableDeleteColumn(table, HtmlCellGetColumnIndex(cell));
}

bool TableDeleteCell(const HtmlElement& cell)
{
    return HtmlRemoveElement(cell);
}

bool TableMergeCells(const HtmlElement& cell)
{
    return HtmlTableMergeCells(cell);
}

bool TableSplitCell(const HtmlElement& cell)
{
    // A cell that is no longer in the document is refused. Otherwise success is reported, since
    // the split itself returns nothing.
    if (!cell.isAttached())
        return false;
    HtmlTableSplitCell(cell);
    return true;
}

QString TableToTextHtml(const HtmlElement& table)
{
    const HtmlElementList rows = HtmlTableGetRows(table);
    const int32_t columns = HtmlTableGetColumnCount(table);

    // A list: every row's first cell holds one bullet image.
    if (columns == 2) {
        bool list = true;
        QString image;
        QString items;
        for (const HtmlElement& row : rows) {
            const HtmlElementList cells = row.rowCells();
            // Rows without cells are skipped and do not end the list test, so a table made only of
            // such rows gives an empty list with an empty image URL.
            if (cells.isEmpty())
                continue;
            if (!isOnlyImage(cells.first())) {
                list = false;
                break;
            }
            image = onlyElementBelow(cells.first()).attributeText(QStringLiteral("src"));
            if (cells.size() > 1)
                items += QStringLiteral("<li>") + cells.at(1).innerHtml() + QStringLiteral("</li>");
        }
        if (list)
            return QStringLiteral("<ul style=\"list-style-image: url(%1);\">").arg(image.toHtmlEscaped()) + items +
                   QStringLiteral("</ul>");
    }

    if (rows.size() == 1) {
        const HtmlElementList cells = rows.first().rowCells();
        if (columns == 2 && cells.size() >= 2) {
            // A picture beside its text.
            if (isOnlyImage(cells.at(1))) {
                const QString src = onlyElementBelow(cells.at(1)).attributeText(QStringLiteral("src"));
                return QStringLiteral("<p><img border=\"0\" hspace=\"8\" align=\"right\" src=\"%1\" /> ")
                           .arg(src.toHtmlEscaped()) +
                       cells.at(0).innerHtml() + QStringLiteral("</p>");
            }
            // A label and its text: the label goes.
            if (cells.at(0).allElements().isEmpty())
                return QStringLiteral("<p>") + cells.at(1).innerHtml() + QStringLiteral("</p>");
        }
        if (columns == 1 && !cells.isEmpty()) {
            const HtmlElement& only = cells.first();
            // A lone cell that contains a div is returned without the paragraph wrapper; any other
            // lone cell has its content wrapped in one.
            if (HtmlContainsTag(only, QStringLiteral("div")))
                return only.innerHtml();
            return QStringLiteral("<p>") + only.innerHtml() + QStringLiteral("</p>");
        }
    }

    // Any other shape becomes one paragraph with a line per row, each cell trimmed, quoted and
    // separated by semicolons: cells a and b give "a";"b"<br>.
    QString text = QStringLiteral("<p>");
    for (const HtmlElement& row : rows) {
        const HtmlElementList cells = row.rowCells();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += u';';
            text += u'"' + cells.at(i).innerHtml().trimmed() + u'"';
        }
        text += QStringLiteral("<br>");
    }
    return text + QStringLiteral("</p>");
}

// 0 means the command is not a table structure command. RunTableStructureCommand uses this to
// refuse such commands before it opens an undo unit.
uint32_t TableStructureTitleId(uint32_t command)
{
    switch (command) {
    case ID_INSERT_ROW_ABOVE:
    case ID_INSERT_ROW_BELOW:
        return IDS_UNDO_INSERT_ROW;
    case ID_INSERT_COLUMN_LEFT:
    case ID_INSERT_COLUMN_RIGHT:
        return IDS_UNDO_INSERT_COLUMN;
    case ID_INSERT_CELL_LEFT:
    case ID_INSERT_CELL_RIGHT:
        return IDS_UNDO_INSERT_CELL;
    case ID_DELETE_ROW:
        return IDS_UNDO_DELETE_ROW;
    case ID_DELETE_COLUMN:
        return IDS_UNDO_DELETE_COLUMN;
    case ID_DELETE_CELL:
        return IDS_UNDO_DELETE_CELL;
    case ID_MERGE_CELLS:
        return IDS_UNDO_MERGE_CELLS;
    case ID_SPLIT_CELL:
        return IDS_UNDO_SPLIT_CELL;
    case ID_TABLE_TO_TEXT:
        return IDS_UNDO_TABLE_TO_TEXT;
    default:
        return 0;
    }
}

TableCommandResult RunTableStructureCommand(IEditingScope& scope, uint32_t command, const QString& title)
{
    TableCommandResult result;
    if (TableStructureTitleId(command) == 0)
        return result;
    CUndoUnitScope undo(scope, title);
    // When the undo unit cannot be opened nothing changes, and the result keeps its defaults.
    if (!undo.IsOpen())
        return result;

    if (command == ID_TABLE_TO_TEXT) {
        // The table is found and its text built before the unit runs, so only the replacement
        // happens inside the undo unit.
        const HtmlElement table = HtmlFindAncestorByTag(SelectedElementOf(undo.Selection(), true), QStringLiteral("TABLE"));
        if (!table) {
            result.message = IDS_NOT_IN_TABLE;
            return result;
        }
        const QString text = TableToTextHtml(table);
        bool replaced = false;
        // replaced records whether setOuterHtml took the new markup; it is captured by reference
        // so that it can be read after Run.
        result.outcome = undo.Run([&](HtmlDocument&) {
            HtmlElement target = table;
            replaced = target.setOuterHtml(text);
        });
        // Put anywhere else, the text would stand beside the table it was
        // made from: the page is left as it was.
        if (result.outcome != UnitOutcome::Applied || !replaced)
            result.message = IDS_TABLE_NOT_CONVERTED;
        return result;
    }

    // Cell commands report the lookup's message, either several cells or not in a cell, and change
    // nothing.
    const TableCellLookup lookup = FindCurrentTableCell(undo.Selection());
    if (!lookup.cell) {
        result.message = lookup.message;
        return result;
    }
    const HtmlElement cell = lookup.cell;
    // The individual helpers' results are not looked at. Only the undo unit's outcome reaches the
    // caller, so a helper that does nothing still leaves no message.
    result.outcome = undo.Run([&](HtmlDocument&) {
        switch (command) {
        case ID_INSERT_ROW_ABOVE:
        case ID_INSERT_ROW_BELOW:
            TableInsertRow(cell, command == ID_INSERT_ROW_BELOW);
            break;
        case ID_INSERT_COLUMN_LEFT:
        case ID_INSERT_COLUMN_RIGHT:
            TableInsertColumn(cell, command == ID_INSERT_COLUMN_RIGHT);
            break;
        case ID_INSERT_CELL_LEFT:
        case ID_INSERT_CELL_RIGHT:
            TableInsertCell(cell, command == ID_INSERT_CELL_RIGHT);
            break;
        case ID_DELETE_ROW:
            TableDeleteRow(cell);
            break;
        case ID_DELETE_COLUMN:
            TableDeleteColumn(cell);
            break;
        case ID_DELETE_CELL:
            TableDeleteCell(cell);
            break;
        case ID_MERGE_CELLS:
            TableMergeCells(cell);
            break;
        case ID_SPLIT_CELL:
            TableSplitCell(cell);
            break;
        default:
            break;
        }
    });
    return result;
}

void ApplyCellProperties(const CCellAttributes& attributes, const HtmlElement& cell, int applyTo)
{
    // applyTo 0 is the cell alone, 1 its row, 2 its column and 3 the whole table; any other value
    // does nothing.
    switch (applyTo) {
    case 0:
        attributes.Apply(cell, true);
        return;
    case 1:
        attributes.ApplyToRow(HtmlGetParentRow(cell));
        return;
    case 2:
        attributes.ApplyToColumn(HtmlGetParentTable(cell), cell);
        return;
    case 3:
        attributes.ApplyToTable(HtmlGetParentTable(cell));
        return;
    default:
        return;
    }
}

void ApplyRowProperties(const CRowAttributes& attributes, const HtmlElement& row, int applyTo)
{
    // For rows, 1 means the whole table and any other value means the row alone.
    if (applyTo == 1)
        attributes.ApplyToTable(HtmlGetParentTable(row));
    else
        attributes.Apply(row);
}
