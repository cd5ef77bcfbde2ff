// ctest-label: gridwright
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "gridwright/model/number_format_fields.h"
#include "gridwright/model/table_operations.h"
#include "gridwright/model/table_properties.h"
#include "gridwright/model/text_import.h"
#include "platform/winapi/code_page.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A 3 x 3 table of text cells, all in format 0, nothing selected.
struct Table
{
    // Nine text cells, all counted in the one format 0, so UseCount(0) starts at 9.
    Table()
    {
        // A static setting of CCellFormat, assigned before the grid is sized, so it stays in force
        // for every table the tests build.
        CCellFormat::UseSystemFont = false;
        grid.SetRowCount(3);
        grid.SetColumnCount(3);
    }
    // Clears the old selection first, then ORs Selected into each cell's state so bits such as
    // read-only stay.
    void Select(std::initializer_list<CCellID> cells)
    {
        grid.ResetSelection();
        for (const CCellID& id : cells)
            grid.SetItemState(id.row, id.col, grid.GetItemState(id.row, id.col) | CellState::Selected);
    }
    int FormatOf(int row, int col) const { return grid.GetCell(row, col)->GetFormatIndex(); }
    int UseCount(int index) const { return grid.GetFormat(index)->UsageCount; }
    CGridModel grid;
};

// Only the font parts are set; ApplyFormat with the Font part takes these and leaves each cell's
// other parts as they were.
CCellFormat BoldFont()
{
    CCellFormat parts;
    parts.Font.lfWeight = 700;
    WinApi::setFaceName(parts.Font, u"Arial"_s);
    parts.Font.lfHeight = -12;
    return parts;
}

} // namespace

TEST(TableFormats, EqualFormatsAreSharedAndFreedSlotsReused)
{
    Table t;
    ASSERT_EQ(t.grid.GetFormatCount(), 1);
    ASSERT_EQ(t.UseCount(0), 9);

    // Two cells, one after the other, given the same font share one entry.
    t.Select({{0, 0}});
    // Counts: cell (0,0) leaves format 0 for a new entry 1, giving 8 and 1; cell (1,1) then finds
    // the equal entry and joins it, giving 7 and 2.
    EXPECT_TRUE(CTableOperations::ApplyFormat(t.grid, BoldFont(), CTableOperations::Font));
    t.Select({{1, 1}});
    EXPECT_TRUE(CTableOperations::ApplyFormat(t.grid, BoldFont(), CTableOperations::Font));
    EXPECT_EQ(t.grid.GetFormatCount(), 2);
    EXPECT_EQ(t.FormatOf(0, 0), 1);
    EXPECT_EQ(t.FormatOf(1, 1), 1);
    EXPECT_EQ(t.UseCount(0), 7);
    EXPECT_EQ(t.UseCount(1), 2);

    // A cell that has the parts already stays.
    EXPECT_FALSE(CTableOperations::ApplyFormat(t.grid, BoldFont(), CTableOperations::Font));

    // Both leave format 1 for a red background: they share a new entry, and
    // format 1 falls out of use.
    CCellFormat red;
    red.BackColor = 0x0000FF;
    t.Select({{0, 0}, {1, 1}});
    // The new entry is the cells' current format 1 with only the background replaced, which is why
    // format 2 keeps weight 700; format 1 stays in the list with a count of 0.
    EXPECT_TRUE(CTableOperations::ApplyFormat(t.grid, red, CTableOperations::Background));
    EXPECT_EQ(t.grid.GetFormatCount(), 3);
    EXPECT_EQ(t.FormatOf(0, 0), 2);
    EXPECT_EQ(t.FormatOf(1, 1), 2);
    EXPECT_EQ(t.grid.GetFormat(2)->BackColor, 0x0000FFu);
    EXPECT_EQ(t.grid.GetFormat(2)->Font.lfWeight, 700);
    EXPECT_EQ(t.UseCount(1), 0);

    // The next new format takes the free slot instead of a fourth entry.
    CCellFormat right;
    right.TextFlags = 0x8826;
    t.Select({{2, 2}});
    // The Style part goes onto the cell's format 0, so entry 1 gets format 0's background plus the
    // new flags; counts become 6 for format 0 and 1 for format 1, with format 2 still at 2.
    EXPECT_TRUE(CTableOperations::ApplyFormat(t.grid, right, CTableOperations::Style));
    EXPECT_EQ(t.grid.GetFormatCount(), 3);
    EXPECT_EQ(t.FormatOf(2, 2), 1);
    EXPECT_EQ(t.grid.GetFormat(1)->TextFlags, 0x8826u);
    EXPECT_EQ(t.grid.GetFormat(1)->BackColor, t.grid.GetFormat(0)->BackColor);
    EXPECT_EQ(t.UseCount(0), 6);
    EXPECT_EQ(t.UseCount(1), 1);
}

TEST(TableCellTypes, ChangedCellsKeepTextFormatAndState)
{
    struct Case
    {
        QString text;
        bool empty;
        double value;
    };
    // "abc" gives an empty number cell, and the spaces around " -2 " do not stop it reading as -2.
    for (const Case& c : {Case{u"3.5"_s, false, 3.5}, Case{u"abc"_s, true, 0}, Case{u" -2 "_s, false, -2}}) {
        SCOPED_TRACE(c.text.toStdString());
        Table t;
        t.grid.SetItemText(1, 1, c.text);
        // The cell's format 0, its read-only state and its selection are each checked to survive
        // the new cell.
        t.grid.GetCell(1, 1)->SetFormatIndex(0);
        t.grid.SetItemState(1, 1, CellState::ReadOnly);
        t.Select({{1, 1}});
        ASSERT_TRUE(CTableOperations::ChangeCellType(t.grid, CellType::Number));
        const auto* number = dynamic_cast<const CGridCellDbl*>(t.grid.GetCell(1, 1));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->IsEmpty(), c.empty);
        if (!c.empty)
            EXPECT_EQ(number->GetValue(), c.value);
        EXPECT_TRUE(number->IsReadOnly());
        EXPECT_TRUE(t.grid.IsCellSelected(1, 1));
        // The new cell takes over the old cell's place in format 0's count, so it stays at 9,
        // neither dropped nor counted twice.
        EXPECT_EQ(t.UseCount(0), 9);
    }
    // A cell in a format of its own keeps it, and the format stays.
    Table t;
    t.Select({{0, 2}});
    CTableOperations::ApplyFormat(t.grid, BoldFont(), CTableOperations::Font);
    ASSERT_EQ(t.FormatOf(0, 2), 1);
    // Changing the type does not reset the cell to format 0: it stays in its bold entry 1 with a
    // count of 1, and no format is added.
    ASSERT_TRUE(CTableOperations::ChangeCellType(t.grid, CellType::MetaFile));
    EXPECT_EQ(t.grid.GetCell(0, 2)->GetCellType(), CellType::MetaFile);
    EXPECT_EQ(t.FormatOf(0, 2), 1);
    EXPECT_EQ(t.grid.GetFormatCount(), 2);
    EXPECT_EQ(t.UseCount(1), 1);
    // A type value of 5 is refused with false.
    EXPECT_FALSE(CTableOperations::ChangeCellType(t.grid, 5));
}

TEST(TableCells, ProtectionAndRadioGroups)
{
    Table t;
    t.grid.SetCell(0, 1, t.grid.CreateCell(0, 1, CellType::Radio));
    t.Select({{0, 0}, {0, 1}});
    // Protection applies to every selected cell, the radio cell included.
    CTableOperations::SetProtected(t.grid, true);
    EXPECT_TRUE(t.grid.GetCell(0, 0)->IsReadOnly());
    EXPECT_TRUE(t.grid.GetCell(0, 1)->IsReadOnly());
    // The mask keeps the two top bits of the 32-bit state; grouping sets them only on the radio
    // cell and leaves the text cell (0,0) at zero.
    CTableOperations::SetRadioGrouping(t.grid, true);
    EXPECT_EQ(t.grid.GetItemState(0, 1) & 0xC0000000u, CellState::RadioNotInColumn);
    EXPECT_EQ(t.grid.GetItemState(0, 0) & 0xC0000000u, 0u);
    CTableOperations::SetRadioGrouping(t.grid, false);
    EXPECT_EQ(t.grid.GetItemState(0, 1) & 0xC0000000u, CellState::RadioNotInRow);
    CTableOperations::SetProtected(t.grid, false);
    EXPECT_FALSE(t.grid.GetCell(0, 1)->IsReadOnly());
}

TEST(TableColumns, DeletingAColumn)
{
    Table t;
    t.grid.SetFixedColumnCount(1);
    for (int c = 0; c < 3; ++c)
        t.grid.SetItemText(1, c, QString::number(c));
    t.grid.SetFocusCell(1, 2);
    // Columns run 0 to 2, so 3 is refused.
    EXPECT_FALSE(t.grid.DeleteColumn(3));
    // Column 0 was the only fixed column, so the fixed count drops to 0, and the texts "1" and "2"
    // move left one place.
    ASSERT_TRUE(t.grid.DeleteColumn(0));
    EXPECT_EQ(t.grid.GetColumnCount(), 2);
    EXPECT_EQ(t.grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(t.grid.GetItemText(1, 0), u"1"_s);
    EXPECT_EQ(t.grid.GetItemText(1, 1), u"2"_s);
    // Focus was on (1,2), in a column that moved; after the delete no cell has the focus.
    EXPECT_FALSE(t.grid.GetFocusCell().IsValid());
    // Three of the nine cells went with the column, so format 0 counts 6.
    EXPECT_EQ(t.UseCount(0), 6);
}

TEST(TextImport, FieldsRowsAndColumns)
{
    // Code page 1252 with umlauts; an empty field keeps its cell; a line
    // longer than the heading line loses its extra fields.
    const QByteArray bytes = WinApi::wideToMultiByte(1252, u"a;;b\r\nx\t1;2\r\n\xFC;\xE4;\xF6;5;6\r\n"_s);
    Table t;
    CTextImport::Import(t.grid, CTextImport::Decode(bytes, 1252));
    ASSERT_EQ(t.grid.GetColumnCount(), 3);
    ASSERT_EQ(t.grid.GetRowCount(), 3);
    const QStringList expected{u"a"_s, u""_s, u"b"_s, u"x"_s, u"1"_s, u"2"_s, u"\xFC"_s, u"\xE4"_s, u"\xF6"_s};
    // Cell i is row i / 3, column i % 3, e.g. i = 5 is (1,2) holding "2".
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(t.grid.GetItemText(i / 3, i % 3), expected[i]) << i;

    EXPECT_EQ(CTextImport::SplitLine(u"x\t1;2"_s), QStringList({u"x"_s, u"1"_s, u"2"_s}));
    // Two fields around one separator, both null strings rather than empty ones.
    EXPECT_EQ(CTextImport::SplitLine(u";"_s), QStringList({QString(), QString()}));
}

TEST(TextImport, MarkedTextAndLongLines)
{
    // UTF-8 with a mark: the mark decides, and is not part of the heading.
    Table t;
    // The byte-order mark makes Decode read UTF-8 in spite of code page 1252, and the two bytes
    // after it become one character.
    CTextImport::Import(t.grid, CTextImport::Decode("\xEF\xBB\xBF\xC3\xBC;b\n", 1252));
    ASSERT_EQ(t.grid.GetColumnCount(), 2);
    EXPECT_EQ(t.grid.GetItemText(0, 0), u"\xFC"_s);

    // 5 MB on one line: read whole, one heading; a line of 20,000 fields
    // heads no more columns than a table may have.
    Table big;
    // No separator and no line break: one cell holding all 5,242,880 characters.
    CTextImport::Import(big.grid, QString(5 * 1024 * 1024, u'w'));
    ASSERT_EQ(big.grid.GetColumnCount(), 1);
    EXPECT_EQ(big.grid.GetItemText(0, 0).size(), 5 * 1024 * 1024);
    Table wide;
    // 20,000 separators make 20,001 empty fields, and the column count stops at kMaxColumns.
    CTextImport::Import(wide.grid, QString(20000, u';'));
    EXPECT_EQ(wide.grid.GetColumnCount(), CTextImport::kMaxColumns);
}

TEST(NumberFormats, TextsOfTheDialogsFields)
{
    struct Case
    {
        QString text;
        bool automatic;
        int width;
        int decimals;
        bool exponential;
    };
    // Absent parts fall back to width 6 and 2 decimals: "%.4lf" keeps width 6, "% 8lf" keeps 2
    // decimals, and "abc" or no text gives the defaults without automatic.
    for (const Case& c : {Case{u"% 6.2lf"_s, false, 6, 2, false}, Case{u"% 10.3lE"_s, false, 10, 3, true},
                          Case{u"%lg"_s, true, 6, 2, false}, Case{u"%.4lf"_s, false, 6, 4, false},
                          Case{u"% 8lf"_s, false, 8, 2, false}, Case{u"abc"_s, false, 6, 2, false},
                          Case{QString(), false, 6, 2, false}}) {
        SCOPED_TRACE(c.text.toStdString());
        const CNumberFormatFields fields = CNumberFormatFields::Parse(c.text);
        EXPECT_EQ(fields.automatic, c.automatic);
        EXPECT_EQ(fields.width, c.width);
        EXPECT_EQ(fields.decimals, c.decimals);
        EXPECT_EQ(fields.exponential, c.exponential);
    }
    // Text writes the fields back in the form Parse reads.
    EXPECT_EQ((CNumberFormatFields{false, 10, 3, true}).Text(), u"% 10.3lE"_s);
    EXPECT_EQ((CNumberFormatFields{false, 6, 2, false}).Text(), u"% 6.2lf"_s);
    // An automatic format writes "% lg" whatever its width and decimals, with a space even though
    // "%lg" without one also parses as automatic.
    EXPECT_EQ((CNumberFormatFields{true, 6, 2, false}).Text(), u"% lg"_s);
}

TEST(NumberFormats, SelectedNumberCellsShareEntriesUpTo256)
{
    Table t;
    t.grid.SetCell(1, 1, t.grid.CreateCell(1, 1, CellType::Number));
    t.grid.SetCell(2, 2, t.grid.CreateCell(2, 2, CellType::Number));
    t.grid.SetItemText(1, 1, u"2"_s);
    t.Select({{1, 1}, {0, 0}});
    // Only number cells take a number format; (0,0) holds text. The result is the entry index,
    // here a new entry 2 appended to a list of two.
    EXPECT_EQ(CTableOperations::ApplyNumberFormat(t.grid, u"% lg"_s), 2);
    t.Select({{2, 2}});
    // The same text reuses entry 2 instead of adding one, and "% 6.2lf" is found at the existing
    // entry 1, so the list ends with three.
    EXPECT_EQ(CTableOperations::ApplyNumberFormat(t.grid, u"% lg"_s), 2);
    EXPECT_EQ(CTableOperations::ApplyNumberFormat(t.grid, u"% 6.2lf"_s), 1);
    EXPECT_EQ(t.grid.GetNumberFormats().size(), 3);
    EXPECT_EQ(static_cast<CGridCellDbl*>(t.grid.GetCell(1, 1))->NumberFormatIndex, 2);
    EXPECT_EQ(static_cast<CGridCellDbl*>(t.grid.GetCell(2, 2))->NumberFormatIndex, 1);
    // Cell (1,1) now shows its value 2 through "% lg".
    EXPECT_EQ(t.grid.GetItemText(1, 1), u" 2"_s);

    QStringList full = t.grid.GetNumberFormats();
    // Fills the list up to kMaxNumberFormats with distinct texts: at size 3 it adds "% 4.0lf", at
    // size 60 "% 1.1lf".
    while (full.size() < CTableOperations::kMaxNumberFormats)
        full << u"% %1.%2lf"_s.arg(full.size() % 60 + 1).arg(full.size() / 60);
    t.grid.SetNumberFormats(full);
    // A full list refuses a new text with -1 and grows no further, while a text it already has is
    // still found.
    EXPECT_EQ(CTableOperations::ApplyNumberFormat(t.grid, u"% 9.9lE"_s), -1);
    EXPECT_EQ(t.grid.GetNumberFormats().size(), 256);
    EXPECT_EQ(CTableOperations::ApplyNumberFormat(t.grid, u"% 6.2lf"_s), 1);
}

TEST(TableProperties, RangesAreCheckedBeforeTheyApply)
{
    Table t;
    // Each case starts from this copy and is checked against it, so every count set in the case
    // counts as changed.
    const CTableProperties before = CTableProperties::Of(t.grid);
    using R = CTableProperties::Refusal;
    struct Case
    {
        int rows, columns, fixedRows, fixedColumns, height;
        std::optional<R> refusal;
    };
    // Bounds offered: 16385 columns gives 16384, 1000001 rows gives 1000000, fixed counts above 3
    // give 3, height 32768 gives 32767; 1000000 rows by 10 columns and an empty table pass.
    const Case cases[] = {
        {100000, 16384, 0, 0, 20, R{151, 1014, 610}},
        {3, 16385, 0, 0, 20, R{152, 1014, 16384}},
        {1000001, 1, 0, 0, 20, R{151, 1014, 1000000}},
        {-1, 3, 0, 0, 20, R{151, 1016, 0}},
        {3, 3, 4, 0, 20, R{153, 1014, 3}},
        {3, 3, 0, 4, 20, R{154, 1014, 3}},
        {3, 3, 0, 0, 32768, R{155, 1014, 32767}},
        {1000000, 10, 0, 0, 0, std::nullopt},
        {0, 0, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        CTableProperties p = before;
        p.rows = c.rows;
        p.columns = c.columns;
        p.fixedRows = c.fixedRows;
        p.fixedColumns = c.fixedColumns;
        p.firstRowHeight = c.height;
        EXPECT_EQ(p.Check(before), c.refusal);
    }
    // The product is refused on the count that changed.
    CTableProperties wide = before;
    wide.rows = 1000;
    CTableProperties wider = wide;
    wider.columns = 16384;
    EXPECT_EQ(wider.Check(wide), std::optional<R>(R{152, 1014, 10000}));

    CTableProperties p = before;
    p.rows = 4;
    p.columns = 2;
    p.fixedRows = 1;
    p.fixedColumns = 1;
    p.firstRowHeight = 40;
    p.gridLineColour = 0x123456;
    // ApplyTo sets the counts, fixed counts, first row height and grid line colour in one call.
    p.ApplyTo(t.grid);
    EXPECT_EQ(CTableProperties::Of(t.grid).rows, 4);
    EXPECT_EQ(t.grid.GetColumnCount(), 2);
    EXPECT_EQ(t.grid.GetFixedRowCount(), 1);
    EXPECT_EQ(t.grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(t.grid.GetRowHeight(0), 40);
    EXPECT_EQ(t.grid.GridLineColor, 0x123456u);
    // Fixed rows go to 0 with the rows, since fixed rows above the row count are refused.
    p.rows = 0;
    p.fixedRows = 0;
    ASSERT_EQ(p.Check(before), std::nullopt);
    p.ApplyTo(t.grid);
    EXPECT_EQ(t.grid.GetRowCount(), 0);
}

TEST(TableFormats, DeletingAFormatMovesTheCellsAboveIt)
{
    // Four formats; cells in formats 0, 2 and 3. Deleting format 2 moves
    // them to 0, 1 and 2.
    Table t;
    // Three copies of format 0 with distinct backgrounds become formats 1 to 3, each with a count
    // of 0.
    for (uint32_t colour : {0x1u, 0x2u, 0x3u}) {
        auto format = std::make_unique<CCellFormat>(*t.grid.GetFormat(0));
        format->BackColor = colour;
        format->UsageCount = 0;
        t.grid.AddFormat(std::move(format));
    }
    t.grid.GetCell(0, 1)->SetFormatIndex(2);
    t.grid.GetCell(0, 2)->SetFormatIndex(3);
    // Cell (0,1) in the deleted format ends in format 1, and cell (0,2) follows its entry down
    // from 3 to 2.
    ASSERT_TRUE(CTableOperations::DeleteCellFormat(t.grid, 2));
    EXPECT_EQ(t.grid.GetFormatCount(), 3);
    EXPECT_EQ(t.FormatOf(0, 0), 0);
    EXPECT_EQ(t.FormatOf(0, 1), 1);
    EXPECT_EQ(t.FormatOf(0, 2), 2);
    EXPECT_EQ(t.grid.GetFormat(2)->BackColor, 0x3u);
    EXPECT_EQ(t.grid.GetFormat(1)->BackColor, 0x1u);
    // After the delete the highest index is 2, so 3 is refused.
    EXPECT_FALSE(CTableOperations::DeleteCellFormat(t.grid, 3));

    // The only format stays.
    Table single;
    // A table's only format cannot be deleted.
    EXPECT_FALSE(CTableOperations::DeleteCellFormat(single.grid, 0));
    EXPECT_EQ(single.grid.GetFormatCount(), 1);
}
