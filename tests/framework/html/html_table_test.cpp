// ctest-label: html
#include "framework/html/html_table.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// Wraps a table with id t in a page, followed by a paragraph with id after, so tests can check
// that removing the table leaves the rest of the body in place.
struct TablePage
{
    HtmlDocument doc;
    HtmlElement table;

    explicit TablePage(const char* rows)
        : doc(HtmlDocument::fromText(QStringLiteral("<body><table id=t>") + QString::fromUtf8(rows)
                                     + QStringLiteral("</table><p id=after>after</p></body>")))
        , table(doc.elementById(QStringLiteral("t")))
    {
    }

    // index counts cells in the row, not columns, so once spans are present the two differ.
    HtmlElement cell(int row, int index) const { return HtmlRowGetCell(HtmlTableGetRow(table, row), index); }

    // Each row as its cells' text with the colSpan where it is not 1:
    // "A|B:2" for a row of A and B (colSpan 2).
    QStringList shape() const
    {
        QStringList rows;
        for (const HtmlElement& row : HtmlTableGetRows(table)) {
            QStringList cells;
            for (const HtmlElement& cell : row.rowCells()) {
                QString text = cell.innerText();
                if (cell.colSpan() != 1)
                    text += u':' + QString::number(cell.colSpan());
                cells.append(text);
            }
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
};

// Converts UTF-8 literals into the QStringList that shape() returns, so expected rows can hold
// non-ASCII text.
QStringList rows(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* row : list)
        result.append(QString::fromUtf8(row));
    return result;
}

} // namespace

TEST(HtmlTable, ColumnPositionsFollowColumnSpans)
{
    // The whitespace text between cells is not a cell, so the first row counts three cells.
    TablePage page("<tr>\n <td>a</td>\n <td colspan=2>b</td>\n <td>c</td>\n</tr><tr><td>d</td></tr>");
    const HtmlElement row = HtmlTableGetRow(page.table, 0);
    EXPECT_EQ(HtmlRowGetCellCount(row), 3);
    EXPECT_EQ(HtmlCellGetColumnIndex(page.cell(0, 0)), 0);
    EXPECT_EQ(HtmlCellGetColumnIndex(page.cell(0, 1)), 1);
    // b spans columns 1 and 2, so c starts at 1 + 2 = 3, and the table is four columns wide.
    EXPECT_EQ(HtmlCellGetColumnIndex(page.cell(0, 2)), 3);
    EXPECT_EQ(HtmlTableGetColumnCount(page.table), 4);
    EXPECT_EQ(HtmlCellGetNextCell(page.cell(0, 0)), page.cell(0, 1));
    EXPECT_TRUE(HtmlCellGetNextCell(page.cell(0, 2)).isNull());

    // Column 2 is covered by b but is not where b starts. Without the flag no cell is found; with
    // it the covering cell is returned.
    EXPECT_TRUE(HtmlRowGetCellAtColumn(row, 2, false).isNull());
    EXPECT_EQ(HtmlRowGetCellAtColumn(row, 2, true), page.cell(0, 1));
    EXPECT_EQ(HtmlRowGetCellAtColumn(row, 3, false), page.cell(0, 2));
    // Row 1 only has column 0, so asking for column 3 with the flag gives d.
    EXPECT_EQ(HtmlTableGetCellAtColumn(page.table, 1, 3, true), page.cell(1, 0)) << "a shorter row gives its last cell";
    // Row 2 does not exist, so even with the flag there is no cell.
    EXPECT_TRUE(HtmlTableGetCellAtColumn(page.table, 2, 0, true).isNull());
    // Row 0 is four columns wide and row 1 only one.
    EXPECT_FALSE(HtmlTableBuildSpanGrid(page.table).has_value()) << "rows of different widths";
    EXPECT_EQ(HtmlTableGetColumnCount(HtmlElement()), 0);
}

TEST(HtmlTable, SpanGridPicturesStartsAndRefusesRowSpans)
{
    TablePage page("<tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td><td colspan=2>d</td></tr>");
    const auto grid = HtmlTableBuildSpanGrid(page.table);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->rows, 2);
    EXPECT_EQ(grid->columns, 3);
    // The grid is stored row by row, each slot holding the colspan of the cell starting there and
    // 0 where the slot is covered. Row 0 is a(2), covered, b(1); row 1 is c(1), d(2), covered.
    EXPECT_EQ(grid->spans, (std::vector<int32_t>{2, 0, 1, 1, 2, 0}));

    const HtmlDocument spans = HtmlDocument::load(TestSupport::dataPath(QStringLiteral("html/spans.htm")));
    // A table with row spans from the data file and a table with no rows both give no grid.
    EXPECT_FALSE(HtmlTableBuildSpanGrid(spans.elementById(QStringLiteral("t"))).has_value());
    TablePage empty("");
    EXPECT_FALSE(HtmlTableBuildSpanGrid(empty.table).has_value());
}

TEST(HtmlTable, MergeJoinsContentsAndCollapses)
{
    TablePage single("<tr><td>A</td><td>B</td></tr>");
    // Merging joins a cell with the next one in its row, wrapping the two contents in one DIV
    // joined by &nbsp;.
    ASSERT_TRUE(HtmlTableMergeCells(single.cell(0, 0)));
    EXPECT_EQ(HtmlRowGetCellCount(HtmlTableGetRow(single.table, 0)), 1);
    EXPECT_EQ(single.cell(0, 0).innerHtml(), u"<div>A&nbsp;B</div>");
    EXPECT_EQ(single.cell(0, 0).colSpan(), 1) << "the covered column of a one-row table collapses";

    TablePage square("<tr><td>A&nbsp;</td><td><div class=x>B</div></td><td>C</td></tr>"
                     "<tr><td>d</td><td>e</td><td>f</td></tr>");
    ASSERT_TRUE(HtmlTableMergeCells(square.cell(0, 0)));
    // A and B become one cell of colspan 2, so the row keeps its three columns and the second row
    // is untouched.
    EXPECT_EQ(square.shape(), rows({"A\u00a0B:2|C", "d|e|f"}));
    EXPECT_EQ(square.cell(0, 0).innerHtml(), u"<div>A&nbsp;B</div>")
        << "one trailing space taken off the first, the wrapping DIV off the second";
    ASSERT_TRUE(HtmlTableMergeCells(square.cell(0, 0)));
    EXPECT_EQ(square.shape(), rows({"A\u00a0B\u00a0C:3", "d|e|f"}));
    // The merged cell now ends its row, and so does f. With no next cell, both merges report
    // false.
    EXPECT_FALSE(HtmlTableMergeCells(square.cell(0, 0)));
    EXPECT_FALSE(HtmlTableMergeCells(square.cell(1, 2)));
}

TEST(HtmlTable, MergeTwiceGivesOneDiv)
{
    TablePage page("<tr><td>A</td><td>B</td><td>C</td></tr><tr><td>1</td><td>2</td><td>3</td></tr>");
    ASSERT_TRUE(HtmlTableMergeCells(page.cell(0, 0)));
    ASSERT_TRUE(HtmlTableMergeCells(page.cell(0, 0)));
    // The DIV from the first merge is stripped before the new one wraps the joined text, so
    // merging twice gives one DIV, not nested ones.
    EXPECT_EQ(page.cell(0, 0).innerHtml(), u"<div>A&nbsp;B&nbsp;C</div>");
    EXPECT_EQ(page.cell(0, 0).colSpan(), 3);
}

TEST(HtmlTable, SplitWidensOtherRowsOrHalvesTheSpan)
{
    TablePage square("<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>");
    // Splitting a cell of colspan 1 adds an empty cell after it and widens the cell covering the
    // same column in each other row, so c goes to colspan 2.
    HtmlTableSplitCell(square.cell(0, 0));
    EXPECT_EQ(square.shape(), rows({"a||b", "c:2|d"}));

    TablePage wide("<tr><td colspan=3>a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td><td>f</td></tr>");
    // A colspan above 1 is divided instead, and no other row changes: 3 splits into 1 for a and 2
    // for the new cell.
    HtmlTableSplitCell(wide.cell(0, 0));
    EXPECT_EQ(wide.shape(), rows({"a|:2|b", "c|d|e|f"}));

    TablePage last("<tr><td>a</td><td>b</td></tr><tr><td colspan=2>c</td></tr>");
    HtmlTableSplitCell(last.cell(0, 1));
    // Splitting the last cell appends the empty cell at the row's end, and the spanning c widens
    // from 2 to 3.
    EXPECT_EQ(last.shape(), rows({"a|b|", "c:3"}));
}

TEST(HtmlTable, InsertColumnWidensCoveringCellsOrAppends)
{
    TablePage page("<tr><td>a</td><td colspan=2>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr>");
    // Column 2 lies inside b (columns 1 and 2), so b widens to 3. In row 1 a new empty cell goes
    // before e, which started at column 2.
    EXPECT_TRUE(HtmlTableInsertColumn(page.table, 2));
    EXPECT_EQ(page.shape(), rows({"a|b:3", "c|d||e"}));
    // Column 4 is the table's width after the first insert, so each row gets an empty cell at its
    // end.
    EXPECT_TRUE(HtmlTableInsertColumnCells(page.table, 4));
    EXPECT_EQ(page.shape(), rows({"a|b:3|", "c|d||e|"}));
    // Column 0 puts an empty cell at the start of each row.
    EXPECT_TRUE(HtmlTableInsertColumn(page.table, 0));
    EXPECT_EQ(page.shape(), rows({"|a|b:3|", "|c|d||e|"}));
    HtmlElement emptyRow = page.table.insertRow(-1);
    // Asked for column 3, a row with no cells gets a cell, and that cell is the row's first.
    const HtmlElement added = HtmlRowInsertColumn(emptyRow, 3);
    EXPECT_EQ(added, emptyRow.rowCells().value(0));
    EXPECT_FALSE(added.isNull());
}

TEST(HtmlTable, DeleteColumnNarrowsOrRemovesCells)
{
    TablePage page("<tr><td>a</td><td colspan=2>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr>");
    // b covered columns 1 and 2 and narrows to colspan 1. d, alone in column 1 of row 1, is
    // removed.
    EXPECT_TRUE(HtmlTableDeleteColumn(page.table, 1));
    EXPECT_EQ(page.shape(), rows({"a|b", "c|e"}));
    // Column 5 lies beyond both rows, so nothing changes and the call returns false.
    EXPECT_FALSE(HtmlTableDeleteColumn(page.table, 5)) << "no row changes";

    TablePage one("<tr><td>a</td></tr><tr><td>b</td></tr>");
    // Deleting the one column empties each row, and the table itself is removed.
    EXPECT_TRUE(HtmlTableDeleteColumn(one.table, 0));
    EXPECT_FALSE(one.table.isAttached()) << "the only column goes with its table";
    EXPECT_TRUE(one.doc.elementById(QStringLiteral("after")).isAttached());
}

TEST(HtmlTable, DeleteColumnWithRowSpansKeepsOtherRows)
{
    // In the span grid A covers column 0 of rows 0 and 1, so C stands in
    // column 1, below B: deleting column 0 takes A and D and keeps C.
    TablePage page("<tr><td rowspan=2>A</td><td>B</td></tr><tr><td>C</td></tr><tr><td>D</td><td>E</td></tr>");
    EXPECT_TRUE(HtmlTableDeleteColumn(page.table, 0));
    ASSERT_TRUE(page.table.isAttached());
    EXPECT_EQ(page.shape(), rows({"B", "C", "E"}));

    // Column 1 holds B, C and E only: the row of C is left empty and goes,
    // and A, which spanned it, spans one row less.
    TablePage second("<tr><td rowspan=2>A</td><td>B</td></tr><tr><td>C</td></tr><tr><td>D</td><td>E</td></tr>");
    EXPECT_TRUE(HtmlTableDeleteColumn(second.table, 1));
    EXPECT_EQ(second.shape(), rows({"A", "D"}));
    EXPECT_EQ(HtmlTableGetRow(second.table, 0).rowCells().first().rowSpan(), 1);
}

TEST(HtmlTable, DeleteRowRemovesTableOrCollapses)
{
    TablePage page("<tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr>");
    // Removing row 1 leaves a, whose colspan 2 covered a column no remaining cell starts. So a
    // collapses to colspan 1 and shape shows plain "a".
    EXPECT_TRUE(HtmlTableDeleteRow(page.table, 1));
    EXPECT_EQ(page.shape(), rows({"a"})) << "the column only the wide cell covered collapses";
    // Row 4 does not exist, so the call returns false and the table stays.
    EXPECT_FALSE(HtmlTableDeleteRow(page.table, 4));
    EXPECT_TRUE(page.table.isAttached());
    EXPECT_TRUE(HtmlTableDeleteRow(page.table, 0));
    EXPECT_FALSE(page.table.isAttached()) << "the last row takes the table";
}

TEST(HtmlTable, StripOuterTag)
{
    // Each case holds markup and the expected result of stripping an outer div from it.
    const struct {
        const char* markup;
        const char* expected;
    } cases[] = {
        {"\r\n <div class=\"a\" style='x'>inner <b>x</b></div>\t\n", "inner <b>x</b>"},
        {"<DIV>x</DIV>", "x"},
        {"<div>a<div>b</div></div>", "a<div>b</div>"},
        {" <div>x</div>tail ", "<div>x</div>tail"},
        {"<div>a</div><div>b</div>", "<div>a</div><div>b</div>"},
        {"<divx>a</div>", "<divx>a</div>"},
        {"<div>a</div><!-- c --><div>b</div>", "<div>a</div><!-- c --><div>b</div>"},
        {"plain", "plain"},
        {"", ""},
        // A ">" inside a quoted attribute value belongs to the value.
        {"<div title=\"a>b\">X</div>", "X"},
        {"<div data-x='1>2' class=c>Y</div>", "Y"},
        {"<div title=a>b>Z</div>", "b>Z"},
    };
    // A DIV is stripped, without regard to case, only when one such element wraps all of the
    // trimmed markup. Siblings, a comment between elements, trailing text or another tag name such
    // as divx leave the markup trimmed but whole. In an unquoted attribute the first ">" ends the
    // start tag.
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlStripOuterTag(QString::fromUtf8(c.markup), QStringLiteral("div")), QString::fromUtf8(c.expected))
            << c.markup;
    }
    // true takes the affix off the end and false off the start, each once and without regard to
    // case. "a&nbsp;" has no leading &nbsp; and stays whole.
    EXPECT_EQ(StripAffixNoCase(QStringLiteral("a&NBSP;"), QStringLiteral("&nbsp;"), true), u"a");
    EXPECT_EQ(StripAffixNoCase(QStringLiteral("&nbsp;&nbsp;b"), QStringLiteral("&nbsp;"), false), u"&nbsp;b");
    EXPECT_EQ(StripAffixNoCase(QStringLiteral("a&nbsp;"), QStringLiteral("&nbsp;"), false), u"a&nbsp;");
}
