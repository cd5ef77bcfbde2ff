// ctest-label: tabledlg
// The table commands on the page mirror: which cell a command works on, every
// structure command on a table with spans as one titled step, and a table
// turned into text.
#include "editor/dialogs/table_commands.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "tests/editor/dialogs/fake_design_scope.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The table's rows as the cells' texts: "#" before a TH, "*n" a column span,
// "^n" a row span, "~" a cell holding a non-breaking blank, "_" an empty one.
QString shape(const HtmlElement& table)
{
    QStringList rows;
    for (const HtmlElement& row : table.tableRows()) {
        QStringList cells;
        for (const HtmlElement& cell : row.rowCells()) {
            // The blank is swapped for "~" before trimming, since QString::trimmed() treats U+00A0
            // as white space and would otherwise shrink a blank-holding cell to "_".
            QString text = cell.textContent();
            text.replace(QChar(0xA0), u'~');
            text = text.trimmed();
            // A TH whose text is "h" becomes "#h"; a TD with no text at all becomes "_".
            QString token = (cell.tagName() == u"TH" ? u"#"_s : QString()) + (text.isEmpty() ? u"_"_s : text);
            // Spans of one row or one column are left out of the token, so only wider cells carry
            // a count, e.g. "b*2".
            if (cell.colSpan() > 1)
                token += u'*' + QString::number(cell.colSpan());
            if (cell.rowSpan() > 1)
                token += u'^' + QString::number(cell.rowSpan());
            cells << token;
        }
        rows << cells.join(u' ');
    }
    // Rows are joined with " / ", so kSpans reads "a b*2 c / d e f g / #h i j*2".
    return rows.join(u" / "_s);
}

// a (class k) | b over two columns | c; d e f g; a head cell h | i | j over two.
const char kSpans[] = "<html><body><p id=\"out\">x</p><table id=\"t\"><tbody>"
                      "<tr><td id=\"a\" class=\"k\">a</td><td id=\"b\" colspan=\"2\">b</td><td id=\"c\">c</td></tr>"
                      "<tr><td id=\"d\">d</td><td id=\"e\"><b id=\"eb\">e</b></td><td id=\"f\">f</td><td id=\"g\">g</td></tr>"
                      "<tr><th id=\"h\">h</th><td id=\"i\">i</td><td id=\"j\" colspan=\"2\">j</td></tr>"
                      "</tbody></table></body></html>";
// A row whose first cell spans two rows.
const char kRowSpan[] = "<html><body><table id=\"t\"><tr><td id=\"a\" rowspan=\"2\">a</td><td id=\"b\">b</td></tr>"
                        "<tr><td id=\"c\">c</td></tr></table></body></html>";

// A head row of TH cells in a THEAD above the body.
const char kHead[] = "<html><body><table id=\"t\"><thead><tr><th id=\"h1\">h1</th><th id=\"h2\">h2</th></tr></thead>"
                     "<tbody><tr><td id=\"a\">a</td><td id=\"b\">b</td></tr></tbody></table></body></html>";

// A selection inside a cell climbs to the nearest TD or TH around it. A row, body or table
// selected has no cell and gives 515. Anything outside a table gives 516.
TEST(TableCurrentCell, FindsTheCellOrSaysWhyNot)
{
    // Cell "c" holds a whole table, so "inner" resolving to itself shows that the nearest cell
    // wins over the outer one.
    const HtmlDocument page = HtmlDocument::fromText(
        u"<html><body><p id=\"p\">x</p><table id=\"t\"><tbody id=\"tb\"><tr id=\"r\"><td id=\"c\"><span id=\"s\">"
        "x</span><table><tr><td id=\"inner\">y</td></tr></table></td><th id=\"h\"><i id=\"hi\">z</i></th></tr>"
        "</tbody></table></body></html>"_s);
    const struct
    {
        const char* selected;
        const char* cell;
        uint32_t message;
    } cases[] = {
        {"s", "c", 0},   {"c", "c", 0},       {"hi", "h", 0},  {"inner", "inner", 0},
        {"r", "", 515},  {"tb", "", 515},     {"t", "", 515},  {"p", "", 516},
    };
    for (const auto& test : cases) {
        const TableCellLookup lookup = FindCurrentTableCell(page.elementById(QLatin1String(test.selected)));
        EXPECT_EQ(lookup.message, test.message) << test.selected;
        EXPECT_EQ(lookup.cell.id(), QLatin1String(test.cell)) << test.selected;
    }
    // A null element gives the same message as a paragraph outside any table.
    EXPECT_EQ(FindCurrentTableCell(HtmlElement()).message, 516u);
}

// fixture is the page markup, command the table command id, cell the id selected, expected the
// shape() of table "t" afterwards, and title the id TableStructureTitleId must give.
struct StructureCase
{
    const char* fixture;
    uint32_t command;
    const char* cell;
    const char* expected;
    uint32_t title;
};

class TableStructureCommand : public testing::TestWithParam<StructureCase>
{
};

// Each command, whatever its effect, must open the scope once, record only the title passed in,
// close it once, and report message 0 with Applied.
TEST_P(TableStructureCommand, ChangesTheTableAsOneTitledStep)
{
    const StructureCase& test = GetParam();
    FakeDesignScope scope{QString::fromUtf8(test.fixture)};
    scope.SelectId(QLatin1String(test.cell));
    const TableCommandResult result = RunTableStructureCommand(scope, test.command, u"title"_s);
    EXPECT_EQ(result.message, 0u);
    EXPECT_EQ(result.outcome, UnitOutcome::Applied);
    EXPECT_EQ(scope.titles, QStringList{u"title"_s});
    EXPECT_EQ(scope.begins, 1);
    EXPECT_EQ(scope.ends, 1);
    // The title id is checked on its own, apart from the title string passed to the command.
    EXPECT_EQ(TableStructureTitleId(test.command), test.title);
    EXPECT_EQ(shape(scope.Mirror().elementById(u"t"_s)).toStdString(), std::string(test.expected));
}

// Some worked cases. A new row copies the spans of the row it sits next to: above "a" it is "~ ~*2
// ~". TH cells are copied with their text, "#h", while TD copies hold a blank. Right of "b", which
// covers columns 2 and 3, the new column is the fourth, so "j" there widens to j*3. Deleting
// column 3 ("f") narrows "b" and "j" to one column. Merging "a" with "b" joins their text with a
// blank and sums the spans to 3. Splitting the one-column "a" widens "d" and "h" instead.
INSTANTIATE_TEST_SUITE_P(
    Spans, TableStructureCommand,
    testing::Values(
        StructureCase{kSpans, ID_INSERT_ROW_ABOVE, "eb", "a b*2 c / ~ ~ ~ ~ / d e f g / #h i j*2", 37426},
        StructureCase{kSpans, ID_INSERT_ROW_BELOW, "h", "a b*2 c / d e f g / #h i j*2 / #h ~ ~*2", 37426},
        StructureCase{kSpans, ID_INSERT_ROW_ABOVE, "a", "~ ~*2 ~ / a b*2 c / d e f g / #h i j*2", 37426},
        StructureCase{kRowSpan, ID_INSERT_ROW_ABOVE, "b", "~^2 ~ / a^2 b / c", 37426},
        StructureCase{kSpans, ID_INSERT_COLUMN_LEFT, "b", "a _ b*2 c / d _ e f g / #h _ i j*2", 37425},
        StructureCase{kSpans, ID_INSERT_COLUMN_RIGHT, "b", "a b*2 _ c / d e f _ g / #h i j*3", 37425},
        StructureCase{kSpans, ID_INSERT_CELL_LEFT, "c", "a b*2 _ c / d e f g / #h i j*2", 37424},
        // After a wider cell the new cell still goes right beside it.
        StructureCase{kSpans, ID_INSERT_CELL_RIGHT, "c", "a b*2 c _ / d e f g / #h i j*2", 37424},
        StructureCase{kSpans, ID_DELETE_ROW, "e", "a b*2 c / #h i j*2", 37420},
        StructureCase{kSpans, ID_DELETE_COLUMN, "f", "a b c / d e g / #h i j", 37419},
        StructureCase{kSpans, ID_DELETE_CELL, "b", "a c / d e f g / #h i j*2", 37423},
        StructureCase{kSpans, ID_MERGE_CELLS, "a", "a~b*3 c / d e f g / #h i j*2", 37421},
        StructureCase{kSpans, ID_SPLIT_CELL, "b", "a b _ c / d e f g / #h i j*2", 37422},
        StructureCase{kSpans, ID_SPLIT_CELL, "a", "a _ b*2 c / d*2 e f g / #h*2 i j*2", 37422},
        StructureCase{kHead, ID_INSERT_ROW_BELOW, "h1", "#h1 #h2 / #h1 #h2 / a b", 37426},
        StructureCase{kHead, ID_DELETE_COLUMN, "b", "#h1 / a", 37419},
        StructureCase{kHead, ID_DELETE_ROW, "a", "#h1 #h2", 37420}));

// Insert Cell copies the chosen cell's class but not its id or content, so ids on the page stay
// unique.
TEST(TableStructureCommands, NewCellTakesTheClassAndRowCopiesKeepAttributes)
{
    FakeDesignScope scope{QString::fromUtf8(kSpans)};
    scope.SelectId(u"a"_s);
    RunTableStructureCommand(scope, ID_INSERT_CELL_RIGHT, u"Insert Cell"_s);
    // The new cell must be the very next sibling of the one chosen.
    const HtmlElement added = scope.Mirror().elementById(u"a"_s).nextElementSibling();
    EXPECT_EQ(added.className(), u"k"_s);
    EXPECT_TRUE(added.innerHtml().isEmpty());
    EXPECT_FALSE(added.hasAttribute(u"id"_s));

    // The same scope is reused, so this second step runs on the page as the first step left it.
    scope.SelectId(u"c"_s);
    RunTableStructureCommand(scope, ID_INSERT_CELL_RIGHT, u"Insert Cell"_s);
    EXPECT_FALSE(scope.Mirror().elementById(u"c"_s).nextElementSibling().hasAttribute(u"class"_s))
        << "a cell without a class gives none";
}

// With no row left the whole table goes, and only the markup after it stays in the body.
TEST(TableStructureCommands, DeletingTheOnlyRowRemovesTheTable)
{
    FakeDesignScope scope{u"<html><body><table id=\"t\"><tr><td id=\"a\">a</td></tr></table><p>after</p></body></html>"_s};
    scope.SelectId(u"a"_s);
    RunTableStructureCommand(scope, ID_DELETE_ROW, u"Delete Row"_s);
    EXPECT_TRUE(scope.Mirror().elementById(u"t"_s).isNull());
    EXPECT_EQ(scope.Body(), u"<p>after</p>"_s);
}

// With nothing to work on, the message differs by command. Selecting "out" gives 516 for Delete
// Row but 517 for Table to Text. The page stays as it was, no title is recorded, and the scope is
// still closed.
TEST(TableStructureCommands, WithoutACellNothingChangesAndNoStepRemains)
{
    const struct
    {
        const char* selected;
        uint32_t command;
        uint32_t message;
    } cases[] = {
        {"out", ID_DELETE_ROW, 516},
        {"t", ID_MERGE_CELLS, 515},
        {"out", ID_TABLE_TO_TEXT, 517},
    };
    for (const auto& test : cases) {
        // Each case starts from a fresh scope, so one case's step cannot affect the next.
        FakeDesignScope scope{QString::fromUtf8(kSpans)};
        const QString before = scope.Body();
        scope.SelectId(QLatin1String(test.selected), true);
        const TableCommandResult result = RunTableStructureCommand(scope, test.command, u"title"_s);
        EXPECT_EQ(result.message, test.message) << test.command;
        EXPECT_EQ(result.outcome, UnitOutcome::NoScope);
        EXPECT_TRUE(scope.titles.isEmpty());
        EXPECT_EQ(scope.Body(), before);
        EXPECT_EQ(scope.ends, 1) << "the scope is closed again";
    }
}

// Several cells become quoted texts joined by ";" with "<br>" after each row, each text trimmed.
// One cell gives its text in a paragraph, or its block as it is. An image first in every row
// becomes a list with that image as bullet. A row whose first cell holds no image gives the plain
// form. Text beside an image floats the image right. A label beside text keeps only the text.
TEST(TableToText, EachShapeGivesItsText)
{
    const struct
    {
        const char* table;
        const char* text;
    } cases[] = {
        {"<tr><td>a</td><td>b</td></tr><tr><td> c </td><td>d</td></tr>", "<p>\"a\";\"b\"<br>\"c\";\"d\"<br></p>"},
        {"<tr><td>x</td></tr>", "<p>x</p>"},
        {"<tr><td><div>x</div></td></tr>", "<div>x</div>"},
        {"<tr><td><img src=\"b1.gif\"></td><td>one</td></tr><tr><td></td></tr>"
         "<tr><td><span><img src=\"b2.gif\"></span></td><td>two</td></tr>",
         // the second row's first cell holds no image: a plain table
         "<p>\"<img src=\"b1.gif\">\";\"one\"<br>\"\"<br>\"<span><img src=\"b2.gif\"></span>\";\"two\"<br></p>"},
        {"<tr><td><img src=\"b1.gif\"></td><td>one</td></tr><tr><td><img src=\"a&quot;b.gif\"></td><td>two</td></tr>",
         "<ul style=\"list-style-image: url(a&quot;b.gif);\"><li>one</li><li>two</li></ul>"},
        {"<tr><td>text <b>bold</b></td><td><img src=\"pic.png\"></td></tr>",
         "<p><img border=\"0\" hspace=\"8\" align=\"right\" src=\"pic.png\" /> text <b>bold</b></p>"},
        {"<tr><td>Label</td><td>the <i>text</i></td></tr>", "<p>the <i>text</i></p>"},
    };
    for (const auto& test : cases) {
        const HtmlDocument page = HtmlDocument::fromText(u"<html><body><table id=\"t\">"_s +
                                                         QString::fromUtf8(test.table) + u"</table></body></html>"_s);
        EXPECT_EQ(TableToTextHtml(page.elementById(u"t"_s)).toStdString(), std::string(test.text));
    }
}

// The applying scope replaces the table with its text and keeps the paragraph before it. A
// refusing scope leaves the body exactly as it was and reports Refused.
TEST(TableToText, ReplacesTheTableOrLeavesThePageAsItWas)
{
    const QString page = u"<html><body><p>before</p><table id=\"t\"><tr><td id=\"a\">a</td><td>b</td></tr>"
                         "<tr><td>c</td><td>d</td></tr></table></body></html>"_s;
    FakeDesignScope scope{page};
    scope.SelectId(u"a"_s);
    TableCommandResult result = RunTableStructureCommand(scope, ID_TABLE_TO_TEXT, u"Table to Text"_s);
    EXPECT_EQ(result.message, 0u);
    EXPECT_EQ(scope.titles, QStringList{u"Table to Text"_s});
    EXPECT_EQ(scope.Body(), u"<p>before</p><p>\"a\";\"b\"<br>\"c\";\"d\"<br></p>"_s);

    FakeDesignScope refusing{page};
    refusing.refuse = true;
    const QString before = refusing.Body();
    refusing.SelectId(u"a"_s);
    result = RunTableStructureCommand(refusing, ID_TABLE_TO_TEXT, u"Table to Text"_s);
    EXPECT_EQ(result.message, IDS_TABLE_NOT_CONVERTED);
    EXPECT_EQ(result.outcome, UnitOutcome::Refused);
    EXPECT_EQ(refusing.Body(), before) << "the text is not put in a second time";
}

// applyTo 0 is the cell alone, 1 its row, 2 every cell covering its column, 3 the whole table.
// Cell "d" is column 2, covered by "b" (columns 2 to 3), "d" itself and "f" (1 to 3), hence "bdf".
TEST(TableProperties, ApplyToReachesTheCellsNamed)
{
    const QString page = u"<html><body><table id=\"t\">"
                         "<tr><td id=\"a\">a</td><td id=\"b\" colspan=\"2\">b</td></tr>"
                         "<tr><td id=\"c\">c</td><td id=\"d\">d</td><td id=\"e\">e</td></tr>"
                         "<tr><td id=\"f\" colspan=\"3\">f</td></tr></table></body></html>"_s;
    const struct
    {
        int applyTo;
        const char* cell;
        const char* colored;
    } cases[] = {
        {0, "d", "d"},
        {1, "d", "cde"},  // the row
        {2, "d", "bdf"},  // the cells covering d's column
        {3, "d", "abcdef"},
    };
    for (const auto& test : cases) {
        HtmlDocument document = HtmlDocument::fromText(page);
        const HtmlElement cell = document.elementById(QLatin1String(test.cell));
        // Read takes the cell's present attributes first, so only the fields set below change.
        CCellAttributes attributes;
        attributes.Read(cell);
        attributes.bgColor = u"red"_s;
        attributes.colSpan = 2; // written only to the one cell
        ApplyCellProperties(attributes, cell, test.applyTo);
        QString colored;
        // The ids are gathered in document order, which fixes the order of the expected strings.
        for (const HtmlElement& each : document.elementsByTag(u"td"_s)) {
            if (each.attributeText(u"bgcolor"_s) == u"red")
                colored += each.id();
        }
        EXPECT_EQ(colored, QLatin1String(test.colored)) << test.applyTo;
        // The span is written only when the cell alone is chosen; otherwise "d" keeps its span of
        // 1.
        EXPECT_EQ(cell.colSpan(), test.applyTo == 0 ? 2 : 1) << test.applyTo;
    }
}

TEST(TableProperties, RowRecordGoesToTheRowOrEveryRow)
{
    // applyTo 1 writes the align to every row, r1 included; applyTo 0 only to r2.
    for (const int applyTo : {0, 1}) {
        HtmlDocument document = HtmlDocument::fromText(
            u"<html><body><table><tr id=\"r1\"><td>a</td></tr><tr id=\"r2\"><td>b</td></tr></table></body></html>"_s);
        CRowAttributes attributes;
        attributes.align = u"center"_s;
        ApplyRowProperties(attributes, document.elementById(u"r2"_s), applyTo);
        EXPECT_EQ(document.elementById(u"r1"_s).attributeText(u"align"_s), applyTo == 1 ? u"center"_s : QString());
        EXPECT_EQ(document.elementById(u"r2"_s).attributeText(u"align"_s), u"center"_s);
    }
}

} // namespace
