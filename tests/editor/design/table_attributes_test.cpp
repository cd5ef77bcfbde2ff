// ctest-label: designedit
#include "editor/design/table_attributes.h"

#include <gtest/gtest.h>

namespace {

// Looks up an element by a Latin-1 id.
HtmlElement ById(const HtmlDocument& doc, const char* id)
{
    return doc.elementById(QString::fromLatin1(id));
}

// Each field name maps to its attribute name lowercased; for example, "borderColorDark" gives
// "bordercolordark".
TEST(TableAttributesTest, FieldsMapToTheirLowerCaseAttributes)
{
    EXPECT_EQ(TableFieldAttributeName("bgColor"), QStringLiteral("bgcolor"));
    EXPECT_EQ(TableFieldAttributeName("borderColorDark"), QStringLiteral("bordercolordark"));
    EXPECT_EQ(TableFieldAttributeName("noWrap"), QStringLiteral("nowrap"));
    EXPECT_EQ(TableFieldAttributeName("vAlign"), QStringLiteral("valign"));
    EXPECT_EQ(TableFieldAttributeName("colSpan"), QStringLiteral("colspan"));
}

// Read matches attributes whatever their case, BORDER and bgColor included, and parses cols as the
// number 3. Absent attributes read as empty text.
TEST(TableAttributesTest, TableRecordReadsWrittenValuesAndRemovesEmptyOnes)
{
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral(
        "<html><body><table id=\"t\" BORDER=\"2\" bgColor=\"#ff0000\" cols=\"3\" cellpadding=\"4\" "
        "width=\"50%\"><tr><td>a</td></tr></table></body></html>"));
    HtmlElement table = ById(doc, "t");
    CTableAttributes record;
    record.Read(table);
    EXPECT_EQ(record.border, QStringLiteral("2"));
    EXPECT_EQ(record.bgColor, QStringLiteral("#ff0000"));
    EXPECT_EQ(record.cols, 3);
    EXPECT_EQ(record.cellpadding, QStringLiteral("4"));
    EXPECT_EQ(record.width, QStringLiteral("50%"));
    EXPECT_TRUE(record.align.isEmpty());
    EXPECT_TRUE(record.cellspacing.isEmpty());

    // Written back unchanged, nothing is added.
    const QString before = table.outerHtml();
    record.Apply(table);
    EXPECT_FALSE(table.hasAttribute(QStringLiteral("align")));
    EXPECT_FALSE(table.hasAttribute(QStringLiteral("cellspacing")));
    // id, border, bgcolor, cols, cellpadding and width make six, so applying the unchanged record
    // added no attribute for its empty fields.
    EXPECT_EQ(table.attributeNames().size(), 6) << before.toStdString() << " -> " << table.outerHtml().toStdString();

    // An empty text removes its attribute and cols 0 removes cols, but the text "0" is written.
    // For a text field, only emptiness removes the attribute, not a zero value.
    record.border.clear();
    record.cellpadding = QStringLiteral("0");
    record.cols = 0;
    record.align = QStringLiteral("center");
    record.borderColorLight = QStringLiteral("silver");
    record.Apply(table);
    EXPECT_FALSE(table.hasAttribute(QStringLiteral("border")));
    EXPECT_FALSE(table.hasAttribute(QStringLiteral("cols")));
    EXPECT_EQ(table.attributeText(QStringLiteral("cellpadding")), QStringLiteral("0"));
    EXPECT_EQ(table.attributeText(QStringLiteral("align")), QStringLiteral("center"));
    EXPECT_EQ(table.attributeText(QStringLiteral("bordercolorlight")), QStringLiteral("silver"));

    record.border = QStringLiteral("0");
    record.Apply(table);
    EXPECT_EQ(table.attributeText(QStringLiteral("border")), QStringLiteral("0"));
}

// Read takes r1's values. ApplyToTable then writes the whole record to every row of t, including
// the row inside tbody, so r2's align="left" is removed because the record's align is empty.
TEST(TableAttributesTest, RowRecordGoesToEveryRowOfItsOwnTable)
{
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral(
        "<html><body><table id=\"t\"><tr id=\"r1\" valign=\"top\" height=\"20\"><td>"
        "<table><tr id=\"inner\"><td>x</td></tr></table></td></tr>"
        "<tbody><tr id=\"r2\" align=\"left\"><td>b</td></tr></tbody></table></body></html>"));
    CRowAttributes record;
    record.Read(ById(doc, "r1"));
    EXPECT_EQ(record.vAlign, QStringLiteral("top"));
    EXPECT_EQ(record.height, QStringLiteral("20"));
    EXPECT_TRUE(record.align.isEmpty());

    record.bgColor = QStringLiteral("yellow");
    record.ApplyToTable(ById(doc, "t"));
    for (const char* id : {"r1", "r2"}) {
        const HtmlElement row = ById(doc, id);
        EXPECT_EQ(row.attributeText(QStringLiteral("bgcolor")), QStringLiteral("yellow")) << id;
        EXPECT_EQ(row.attributeText(QStringLiteral("valign")), QStringLiteral("top")) << id;
        EXPECT_FALSE(row.hasAttribute(QStringLiteral("align"))) << id;
    }
    EXPECT_FALSE(ById(doc, "inner").hasAttribute(QStringLiteral("bgcolor"))) << "a nested table's row is left alone";
}

// Read gives colSpan 2 from cell a and the default 1 for its absent rowspan; the bare nowrap
// attribute reads as true.
TEST(TableAttributesTest, CellRecordWritesSpansOnlyOnASingleCell)
{
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral(
        "<html><body><table id=\"t\"><tr><td id=\"a\" colspan=\"2\" nowrap>a</td><td id=\"b\">b</td></tr>"
        "<tr><td id=\"c\" rowspan=\"1\">c</td><td id=\"d\">d</td><td id=\"e\">e</td></tr></table></body></html>"));
    CCellAttributes record;
    record.Read(ById(doc, "a"));
    EXPECT_EQ(record.colSpan, 2);
    EXPECT_EQ(record.rowSpan, 1);
    EXPECT_TRUE(record.noWrap);

    // Applying to the whole table keeps every cell's spans.
    record.bgColor = QStringLiteral("red");
    // Spans are skipped when applying to the whole table: a keeps colspan 2, b gets none, and c's
    // written rowspan "1" stays. bgcolor and nowrap still reach every cell.
    record.ApplyToTable(ById(doc, "t"));
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        const HtmlElement cell = ById(doc, id);
        EXPECT_EQ(cell.attributeText(QStringLiteral("bgcolor")), QStringLiteral("red")) << id;
        EXPECT_TRUE(cell.hasAttribute(QStringLiteral("nowrap"))) << id;
    }
    EXPECT_EQ(ById(doc, "a").colSpan(), 2);
    EXPECT_FALSE(ById(doc, "b").hasAttribute(QStringLiteral("colspan")));
    EXPECT_EQ(ById(doc, "c").attributeText(QStringLiteral("rowspan")), QStringLiteral("1"));

    // On one cell with spans: a changed span is written, an equal one is left as written.
    record.colSpan = 1;
    record.rowSpan = 2;
    record.noWrap = false;
    // b has no colspan, so colSpan 1 equals its span and nothing is written. rowSpan 2 differs and
    // is written, and noWrap false removes nowrap.
    record.Apply(ById(doc, "b"), true);
    EXPECT_FALSE(ById(doc, "b").hasAttribute(QStringLiteral("colspan")));
    EXPECT_EQ(ById(doc, "b").attributeText(QStringLiteral("rowspan")), QStringLiteral("2"));
    EXPECT_FALSE(ById(doc, "b").hasAttribute(QStringLiteral("nowrap")));

    // Applying to c's row writes no spans, so d gets no rowspan, and e loses the nowrap that
    // ApplyToTable gave it.
    record.ApplyToRow(ById(doc, "c").parentElement());
    EXPECT_FALSE(ById(doc, "d").hasAttribute(QStringLiteral("rowspan")));
    EXPECT_FALSE(ById(doc, "e").hasAttribute(QStringLiteral("nowrap")));
}

// Columns:   0     1     2
// row 0:     a(colspan 2)  b
// row 1:     c(rowspan 2)  d     e
// row 2:     (c)   f
// row 3:     g
struct ColumnCase
{
    // current is the id of the cell whose column is used. changed lists the one-letter ids
    // expected to change, matched by their first character.
    const char* current;
    const char* changed;   // the cells the record reaches
};

class CellApplyToColumnTest : public ::testing::TestWithParam<ColumnCase>
{
};

// Uses the same grid as the chart above. colSpan 5 in the record checks that a column apply never
// writes a span.
TEST_P(CellApplyToColumnTest, ReachesTheCellsCoveringTheCurrentCellsFirstColumn)
{
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral(
        "<html><body><table id=\"t\">"
        "<tr><td id=\"a\" colspan=\"2\">a</td><td id=\"b\">b</td></tr>"
        "<tr><td id=\"c\" rowspan=\"2\">c</td><td id=\"d\">d</td><td id=\"e\">e</td></tr>"
        "<tr><td id=\"f\">f</td></tr>"
        "<tr><td id=\"g\">g</td></tr>"
        "</table></body></html>"));
    CCellAttributes record;
    record.bgColor = QStringLiteral("blue");
    record.colSpan = 5;
    record.ApplyToColumn(ById(doc, "t"), ById(doc, GetParam().current));

    const QString changed = QString::fromLatin1(GetParam().changed);
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g"}) {
        const HtmlElement cell = ById(doc, id);
        EXPECT_EQ(cell.hasAttribute(QStringLiteral("bgcolor")), changed.contains(QLatin1Char(id[0])))
            << "current " << GetParam().current << ", cell " << id;
        EXPECT_NE(cell.colSpan(), 5) << "spans stay: " << id;
    }
}

// Traced for "d": c covers column 0 of rows 1 and 2, so d sits at column 1, and in row 2 f is
// pushed to column 1. a covers columns 0 and 1 of row 0, so the changed cells are a, d and f. For
// "e", rows 2 and 3 end before column 2, so only b and e change.
INSTANTIATE_TEST_SUITE_P(Spans, CellApplyToColumnTest,
                         ::testing::Values(ColumnCase{"g", "acg"},    // first column, row span written once
                                           ColumnCase{"d", "adf"},    // second column: under a col span, beside a row span
                                           ColumnCase{"f", "adf"},    // f's first column is 1, not its index 0
                                           ColumnCase{"e", "be"},     // short rows skipped
                                           ColumnCase{"b", "be"}));

// Without spans a cell's column is its index. x is index 1, so y in the next row changes too,
// while the last row, which has only one cell, is left exactly as it was.
TEST(TableAttributesTest, ApplyToColumnWithoutSpansTakesTheCellIndexAndSkipsShortRows)
{
    HtmlDocument doc = HtmlDocument::fromText(QStringLiteral(
        "<html><body><table id=\"t\"><tr><td>1</td><td id=\"x\">2</td></tr>"
        "<tr><td>3</td><td id=\"y\">4</td></tr><tr><td id=\"z\">5</td></tr></table></body></html>"));
    CCellAttributes record;
    record.align = QStringLiteral("right");
    const QString lastRow = ById(doc, "z").parentElement().outerHtml();
    record.ApplyToColumn(ById(doc, "t"), ById(doc, "x"));
    EXPECT_EQ(ById(doc, "x").attributeText(QStringLiteral("align")), QStringLiteral("right"));
    EXPECT_EQ(ById(doc, "y").attributeText(QStringLiteral("align")), QStringLiteral("right"));
    EXPECT_EQ(ById(doc, "z").parentElement().outerHtml(), lastRow);
}

} // namespace
