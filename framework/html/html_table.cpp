/*
 * Reads and edits HTML tables through the page document: it finds rows and cells, counts column
 * positions in colspans, inserts and deletes cells, columns and rows, and splits and merges cells.
 * A cell's position is the sum of the colSpan of the TD and TH elements before it in its row; only
 * HtmlTableDeleteColumn also counts rowspans from the rows above. Row deletion and cell merging
 * end with HtmlTableCollapseCoveredColumns. That call builds the span grid and removes every
 * column in which no cell begins. Removals take a row left without cells with them, and then a
 * table with no cells.
 */
#include "framework/html/html_table.h"

#include "framework/html/html_helpers.h"

#include <QSet>

#include <algorithm>

namespace {

// The span grid pictures at most this many positions.
constexpr int64_t kMaxGridCells = 4 * 1024 * 1024;

// True when no row of the table has a cell left.
bool tableHasNoCells(const HtmlElement& table)
{
    // A table without rows also counts as having no cells.
    for (const HtmlElement& row : table.tableRows()) {
        if (!row.rowCells().isEmpty())
            return false;
    }
    return true;
}

// The position of the ">" that ends the start tag whose name ends at `from`,
// read as the HTML tokenizer reads attributes: a ">" inside a quoted value
// ("<div title='a>b'>") is text. -1 when the tag does not end.
qsizetype startTagEnd(const QString& markup, qsizetype from)
{
    // For example, on "<div title='a>b'>" read from after "<div": the blank gives BeforeName, "t"
    // gives Name, "=" gives BeforeValue and the quote gives SingleQuoted. The inner ">" is
    // skipped, the closing quote gives BeforeName, and the last ">" is returned.
    enum class State { BeforeName, Name, AfterName, BeforeValue, DoubleQuoted, SingleQuoted, Unquoted };
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; };
    State state = State::BeforeName;
    for (qsizetype i = from; i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        switch (state) {
        // Inside a quoted value only the matching quote counts; after it the scan expects another
        // attribute.
        case State::DoubleQuoted:
            if (c == u'"')
                state = State::BeforeName;
            continue;
        case State::SingleQuoted:
            if (c == u'\'')
                state = State::BeforeName;
            continue;
        default:
            break;
        }
        // Outside a quoted value a ">" ends the tag in every state, an unquoted value included.
        if (c == u'>')
            return i;
        switch (state) {
        case State::BeforeName:
            // A "/" in this state, such as the slash of a self-closing tag, starts no name.
            if (!blank(c) && c != u'/')
                state = State::Name;
            break;
        case State::Name:
        case State::AfterName:
            // After a name, "=" starts its value; a blank leads to AfterName, where any other
            // letter starts the next name.
            if (c == u'=')
                state = State::BeforeValue;
            else if (blank(c))
                state = State::AfterName;
            else if (c == u'/')
                state = State::BeforeName;
            else
                state = State::Name;
            break;
        case State::BeforeValue:
            if (c == u'"')
                state = State::DoubleQuoted;
            else if (c == u'\'')
                state = State::SingleQuoted;
            else if (!blank(c))
                state = State::Unquoted;
            break;
        case State::Unquoted:
            // An unquoted value ends at white space; its ">" was handled above.
            if (blank(c))
                state = State::BeforeName;
            break;
        default:
            break;
        }
    }
    return -1;
}

} // namespace

HtmlElementList HtmlTableGetRows(const HtmlElement& table)
{
    // The status is Ok only for a TABLE and NoInterface otherwise; the rows are returned either
    // way.
    g_hrLastHtmlResult = table.tagName() == u"TABLE" ? HtmlHr::Ok : HtmlHr::NoInterface;
    return table.tableRows();
}

int32_t HtmlTableGetRowCount(const HtmlElement& table)
{
    return static_cast<int32_t>(table.tableRows().size());
}

HtmlElement HtmlTableGetRow(const HtmlElement& table, int32_t index)
{
    const HtmlElementList rows = table.tableRows();
    // A negative or too large index gives a null element.
    return index >= 0 && index < rows.size() ? rows.at(index) : HtmlElement();
}

HtmlElement HtmlRowGetCell(const HtmlElement& row, int32_t index)
{
    const HtmlElementList cells = row.rowCells();
    return index >= 0 && index < cells.size() ? cells.at(index) : HtmlElement();
}

int32_t HtmlRowGetCellCount(const HtmlElement& row)
{
    return static_cast<int32_t>(row.rowCells().size());
}

HtmlElement HtmlRowInsertCell(HtmlElement row, int32_t index)
{
    return row.insertCell(index);
}

HtmlElement HtmlCellGetNextCell(const HtmlElement& cell)
{
    // The next element sibling, so text between cells is skipped; when that sibling is no TD or
    // TH, the result is a null element.
    const HtmlElement next = cell.nextElementSibling();
    const QString tag = next.tagName();
    return tag == u"TD" || tag == u"TH" ? next : HtmlElement();
}

int32_t HtmlCellGetColumnIndex(const HtmlElement& cell)
{
    // Blank text between cells is no cell; the walk sums the cells before.
    int32_t position = 0;
    // For example, cells with colspans 2 and 1 before the cell give position 3. Cells reaching
    // down from rows above are not counted.
    for (HtmlElement previous = cell.previousElementSibling(); previous; previous = previous.previousElementSibling()) {
        const QString tag = previous.tagName();
        if (tag == u"TD" || tag == u"TH")
            position += previous.colSpan();
    }
    return position;
}

int32_t HtmlTableGetColumnCount(const HtmlElement& table)
{
    int32_t columns = 0;
    // The width is taken from the first row's colspans alone.
    for (const HtmlElement& cell : HtmlTableGetRow(table, 0).rowCells())
        columns += cell.colSpan();
    return columns;
}

HtmlElement HtmlRowGetCellAtColumn(const HtmlElement& row, int32_t position, bool orPrevious)
{
    HtmlElement before;
    int64_t start = 0;
    // With colspans 2, 1 and 3 the cells start at 0, 2 and 3, so position 3 gives the third cell.
    // Position 1 falls inside the first: the result is null, or the first cell with orPrevious. A
    // position past the row gives its last cell with orPrevious.
    for (const HtmlElement& cell : row.rowCells()) {
        if (start == position)
            return cell;
        if (start > position)
            break;
        before = cell;
        start += cell.colSpan();
    }
    return orPrevious ? before : HtmlElement();
}

HtmlElement HtmlTableGetCellAtColumn(const HtmlElement& table, int32_t rowIndex, int32_t position, bool orPrevious)
{
    const HtmlElement row = HtmlTableGetRow(table, rowIndex);
    // A missing row gives a null element.
    return row ? HtmlRowGetCellAtColumn(row, position, orPrevious) : HtmlElement();
}

std::optional<HtmlSpanGrid> HtmlTableBuildSpanGrid(const HtmlElement& table)
{
    const HtmlElementList rows = table.tableRows();
    HtmlSpanGrid grid;
    grid.rows = static_cast<int32_t>(rows.size());
    grid.columns = HtmlTableGetColumnCount(table);
    // No grid for a table without rows or width, or for more than kMaxGridCells positions.
    if (grid.rows == 0 || grid.columns == 0 || int64_t(grid.rows) * grid.columns > kMaxGridCells)
        return std::nullopt;
    // spans[r × columns + c] holds the colspan of the cell starting at row r, column c, and 0
    // where no cell starts.
    grid.spans.assign(static_cast<size_t>(grid.rows) * grid.columns, 0);
    for (int32_t r = 0; r < grid.rows; ++r) {
        int32_t position = 0;
        for (const HtmlElement& cell : rows.at(r).rowCells()) {
            // A rowspan makes this grid give up. So does a row whose width differs from the first
            // row's: colspans 2 and 1 set 3 columns, and a later row of 1 and 1 ends at 2 and
            // gives no grid.
            if (cell.rowSpan() > 1)
                return std::nullopt;
            const int32_t span = cell.colSpan();
            if (position + span > grid.columns)
                return std::nullopt;
            grid.spans[static_cast<size_t>(r) * grid.columns + position] = span;
            position += span;
        }
        if (position != grid.columns)
            return std::nullopt;
    }
    return grid;
}

void HtmlTableCollapseCoveredColumns(HtmlElement table)
{
    const std::optional<HtmlSpanGrid> grid = HtmlTableBuildSpanGrid(table);
    if (!grid)
        return;
    const HtmlElementList rows = table.tableRows();
    // Right to left, so that deleting one column does not shift the ones still to be checked.
    for (int32_t c = grid->columns - 1; c >= 0; --c) {
        bool covered = true;
        for (int32_t r = 0; r < grid->rows && covered; ++r)
            covered = grid->at(r, c) == 0;
        if (!covered)
            continue;
        for (const HtmlElement& row : rows)
            HtmlRowDeleteColumn(row, c);
    }
}

bool HtmlRowDeleteColumn(HtmlElement row, int32_t position)
{
    int64_t start = 0;
    for (HtmlElement cell : row.rowCells()) {
        const int32_t span = cell.colSpan();
        // A one-column cell starting at the position is removed; a wider cell covering it narrows
        // by one instead.
        if (span == 1 && start == position) {
            // The table is looked up before the cell goes, because the row may be removed with it.
            const HtmlElement table = row.parentElement().closest(QStringLiteral("TABLE"));
            const bool removed = HtmlTableRemove(cell);
            // A row left empty goes; the table only once no row has cells.
            if (removed && row.rowCells().isEmpty()) {
                HtmlTableRemove(row);
                if (table && tableHasNoCells(table))
                    HtmlTableRemove(table);
            }
            return removed;
        }
        if (span > 1 && start <= position && position < start + span) {
            return cell.setColSpan(span - 1);
        }
        start += span;
    }
    // False when the position lies at or past the end of the row.
    return false;
}

bool HtmlTableDeleteColumn(HtmlElement table, int32_t position)
{
    // Where every cell stands in the span grid: a cell spanning rows takes
    // its column in the rows below, so their own cells stand further right.
    const HtmlElementList rows = table.tableRows();
    struct Placed
    {
        HtmlElement cell;
        int32_t row;
        int64_t column;
        int32_t rowSpan;
    };
    QList<Placed> placed;
    QList<QSet<int64_t>> taken(rows.size()); // columns covered from rows above, per row
    QList<bool> rowHasColumn(rows.size(), false);
    int64_t pictured = 0;
    for (int32_t r = 0; r < int32_t(rows.size()); ++r) {
        int64_t column = 0;
        for (const HtmlElement& cell : rows.at(r).rowCells()) {
            while (taken[r].contains(column))
                ++column;
            // A rowspan reaching past the last row covers only the rows that are left.
            const int32_t colSpan = std::max(1, cell.colSpan());
            const int32_t rowSpan = std::clamp(cell.rowSpan(), 1, int32_t(rows.size()) - r);
            // The covered positions are counted as cells are placed, so an oversized table returns
            // false before anything changes.
            pictured += int64_t(colSpan) * rowSpan;
            if (pictured > kMaxGridCells)
                return false;
            for (int32_t below = r + 1; below < r + rowSpan; ++below) {
                for (int64_t c = column; c < column + colSpan; ++c)
                    taken[below].insert(c);
            }
            // The result is true only when some cell covers the position in every row, counting
            // rows reached by a rowspan.
            if (column <= position && position < column + colSpan) {
                for (int32_t covered = r; covered < r + rowSpan; ++covered)
                    rowHasColumn[covered] = true;
            }
            placed.append({cell, r, column, rowSpan});
            column += colSpan;
        }
    }

    QList<bool> emptied(rows.size(), false);
    // Cells covering the position narrow by one when wider than a column and are removed
    // otherwise; a row whose cells are all gone is marked.
    for (const Placed& p : std::as_const(placed)) {
        const int32_t span = p.cell.colSpan();
        if (p.column > position || position >= p.column + std::max(1, span))
            continue;
        HtmlElement cell = p.cell;
        if (span > 1) {
            cell.setColSpan(span - 1);
            continue;
        }
        HtmlTableRemove(cell);
        if (rows.at(p.row).rowCells().isEmpty())
            emptied[p.row] = true;
    }
    // A row left without cells goes; cells that spanned it span one row less.
    for (int32_t r = int32_t(rows.size()) - 1; r >= 0; --r) {
        if (!emptied[r])
            continue;
        for (const Placed& p : std::as_const(placed)) {
            // Each cell placed above an emptied row whose rowspan reached it spans one row less;
            // cells already removed are left alone.
            if (p.row < r && r < p.row + p.rowSpan && p.cell.isAttached()) {
                HtmlElement cell = p.cell;
                cell.setRowSpan(std::max(1, cell.rowSpan() - 1));
            }
        }
        HtmlTableRemove(rows.at(r));
    }
    // The table itself goes once no row has a cell.
    if (tableHasNoCells(table))
        HtmlTableRemove(table);
    return !rowHasColumn.contains(false);
}

HtmlElement HtmlRowInsertColumn(HtmlElement row, int32_t position)
{
    // With colspans 2 and 1: position 0 inserts before the first cell and position 2 before the
    // second. Position 1 widens the first cell to 3 and returns it, and position 3 appends.
    int64_t start = 0;
    int32_t index = 0;
    const HtmlElementList cells = row.rowCells();
    for (HtmlElement cell : cells) {
        const int32_t span = cell.colSpan();
        if (start == position)
            return row.insertCell(index);
        if (start < position && position < start + span) {
            cell.setColSpan(span + 1);
            return cell;
        }
        start += span;
        ++index;
    }
    return row.insertCell(static_cast<int32_t>(cells.size()));
}

bool HtmlTableInsertColumn(HtmlElement table, int32_t position)
{
    // Every row is tried; false when any row returned a null element.
    bool all = true;
    for (const HtmlElement& row : table.tableRows()) {
        if (!HtmlRowInsertColumn(row, position))
            all = false;
    }
    return all;
}

bool HtmlTableDeleteRow(HtmlElement table, int32_t rowIndex)
{
    // Afterwards an empty table is removed; otherwise the columns in which no cell begins are
    // collapsed, when the grid can be built.
    const bool deleted = table.deleteRow(rowIndex);
    if (table.tableRows().isEmpty())
        HtmlTableRemove(table);
    else
        HtmlTableCollapseCoveredColumns(table);
    return deleted;
}

void HtmlTableSplitCell(HtmlElement cell)
{
    HtmlElement row = cell.parentElement().closest(QStringLiteral("TR"));
    const HtmlElement table = row.parentElement().closest(QStringLiteral("TABLE"));
    if (!row || !table)
        return;
    const int32_t ownRow = row.rowIndex();
    const int32_t position = HtmlCellGetColumnIndex(cell);
    const int32_t span = cell.colSpan();
    // The new column goes right after the cell's last column, which is always a cell boundary, so
    // a cell is inserted there.
    HtmlElement added = HtmlRowInsertColumn(row, position + span);
    // For a one-column cell at position 1, its row gains a cell at 2, and in each other row the
    // cell at position 1, or the one before it, widens by one.
    if (span == 1) {
        // The table gains a column: the other rows widen the cell there.
        const int32_t rowCount = HtmlTableGetRowCount(table);
        for (int32_t r = 0; r < rowCount; ++r) {
            if (r == ownRow)
                continue;
            HtmlElement other = HtmlTableGetCellAtColumn(table, r, position, true);
            if (other)
                other.setColSpan(other.colSpan() + 1);
        }
    } else if (added && added != cell) {
        cell.setColSpan(span / 2);
        added.setColSpan(span - span / 2);
    }
}

bool HtmlTableMergeCells(HtmlElement cell)
{
    HtmlElement next = HtmlCellGetNextCell(cell);
    // With no cell to the right, nothing changes.
    if (!next)
        return false;
    // One DIV wrapping each cell's content comes off. The first text's trailing "&nbsp;" and the
    // second's leading one are dropped, so a single "&nbsp;" joins them: "<div>a&nbsp;</div>" and
    // "&nbsp;b" give "<DIV>a&nbsp;b</DIV>".
    QString first = HtmlStripOuterTag(HtmlGetInnerHtml(cell), QStringLiteral("DIV"));
    QString second = HtmlStripOuterTag(HtmlGetInnerHtml(next), QStringLiteral("DIV"));
    first = StripAffixNoCase(first, QStringLiteral("&nbsp;"), true);
    second = StripAffixNoCase(second, QStringLiteral("&nbsp;"), false);
    g_hrLastHtmlResult = cell.setInnerHtml(QStringLiteral("<DIV>") + first + QStringLiteral("&nbsp;") + second
                                           + QStringLiteral("</DIV>"))
        ? HtmlHr::Ok
        : HtmlHr::Fail;
    // The cell takes both widths before the right cell goes; then columns in which no cell begins
    // are collapsed.
    cell.setColSpan(cell.colSpan() + next.colSpan());
    HtmlTableRemove(next);
    HtmlTableCollapseCoveredColumns(cell.closest(QStringLiteral("TABLE")));
    return true;
}

QString HtmlStripOuterTag(const QString& markup, const QString& tag)
{
    qsizetype begin = 0;
    qsizetype end = markup.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    // Only space, tab, CR and LF are trimmed.
    while (begin < end && blank(markup.at(begin)))
        ++begin;
    while (end > begin && blank(markup.at(end - 1)))
        --end;
    const QString trimmed = markup.mid(begin, end - begin);
    const QString opening = u'<' + tag.toUpper();
    const QString closing = QStringLiteral("</") + tag.toUpper() + u'>';
    // A quick test: the text must begin with "<TAG" and end with "</TAG>", case ignored.
    if (!trimmed.startsWith(opening, Qt::CaseInsensitive) || !trimmed.endsWith(closing, Qt::CaseInsensitive))
        return trimmed;
    // Only markup that is exactly one element of the tag loses its tags:
    // "<div>a</div><div>b</div>" and "<divx>" stay as they are.
    const HtmlDocument scratch = HtmlDocument::fromText(QStringLiteral("<html><body>") + trimmed);
    const HtmlElementList top = scratch.body().childNodes();
    int elements = 0;
    for (const HtmlElement& node : top) {
        if (node.isElement()) {
            if (node.tagName() != tag.toUpper())
                return trimmed;
            ++elements;
        } else if (!node.isText() || !node.textContent().trimmed().isEmpty()) {
            return trimmed;
        }
    }
    if (elements != 1)
        return trimmed;
    // The start tag's ">" is found past any quoted ">", so "<div class='x'>a</div>" gives "a". A
    // ">" not before the closing tag leaves the text unchanged.
    const qsizetype close = startTagEnd(trimmed, opening.size());
    if (close < 0 || close + 1 > trimmed.size() - closing.size())
        return trimmed;
    return trimmed.mid(close + 1, trimmed.size() - closing.size() - close - 1);
}

QString StripAffixNoCase(const QString& text, const QString& affix, bool atEnd)
{
    // An empty affix leaves the text unchanged.
    if (affix.isEmpty())
        return text;
    // At most one copy is removed: "a&NBSP;" with "&nbsp;" at the end gives "a".
    if (atEnd)
        return text.endsWith(affix, Qt::CaseInsensitive) ? text.left(text.size() - affix.size()) : text;
    return text.startsWith(affix, Qt::CaseInsensitive) ? text.mid(affix.size()) : text;
}
