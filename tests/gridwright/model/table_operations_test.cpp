// ctest-label: gridwright
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "gridwright/model/table_operations.h"
#include "gridwright/model/text_import.h"
#include "platform/winapi/code_page.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A 3 x 3 table of text cells, all in format 0, nothing selected.
struct Table
{
    Table()
    {
        CCellFormat::UseSystemFont = false;
        grid.SetRowCount(3);
        grid.SetColumnCount(3);
    }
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
    for (const Case& c : {Case{u"3.5"_s, false, 3.5}, Case{u"abc"_s, true, 0}, Case{u" -2 "_s, false, -2}}) {
        SCOPED_TRACE(c.text.toStdString());
        Table t;
        t.grid.SetItemText(1, 1, c.text);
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
        EXPECT_EQ(t.UseCount(0), 9);
    }
    // A cell in a format of its own keeps it, and the format stays.
    Table t;
    t.Select({{0, 2}});
    CTableOperations::ApplyFormat(t.grid, BoldFont(), CTableOperations::Font);
    ASSERT_EQ(t.FormatOf(0, 2), 1);
    ASSERT_TRUE(CTableOperations::ChangeCellType(t.grid, CellType::MetaFile));
    EXPECT_EQ(t.grid.GetCell(0, 2)->GetCellType(), CellType::MetaFile);
    EXPECT_EQ(t.FormatOf(0, 2), 1);
    EXPECT_EQ(t.grid.GetFormatCount(), 2);
    EXPECT_EQ(t.UseCount(1), 1);
    EXPECT_FALSE(CTableOperations::ChangeCellType(t.grid, 5));
}

TEST(TableCells, ProtectionAndRadioGroups)
{
    Table t;
    t.grid.SetCell(0, 1, t.grid.CreateCell(0, 1, CellType::Radio));
    t.Select({{0, 0}, {0, 1}});
    CTableOperations::SetProtected(t.grid, true);
    EXPECT_TRUE(t.grid.GetCell(0, 0)->IsReadOnly());
    EXPECT_TRUE(t.grid.GetCell(0, 1)->IsReadOnly());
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
    EXPECT_FALSE(t.grid.DeleteColumn(3));
    ASSERT_TRUE(t.grid.DeleteColumn(0));
    EXPECT_EQ(t.grid.GetColumnCount(), 2);
    EXPECT_EQ(t.grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(t.grid.GetItemText(1, 0), u"1"_s);
    EXPECT_EQ(t.grid.GetItemText(1, 1), u"2"_s);
    EXPECT_FALSE(t.grid.GetFocusCell().IsValid());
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
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(t.grid.GetItemText(i / 3, i % 3), expected[i]) << i;

    EXPECT_EQ(CTextImport::SplitLine(u"x\t1;2"_s), QStringList({u"x"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(CTextImport::SplitLine(u";"_s), QStringList({QString(), QString()}));
}

TEST(TextImport, MarkedTextAndLongLines)
{
    // UTF-8 with a mark: the mark decides, and is not part of the heading.
    Table t;
    CTextImport::Import(t.grid, CTextImport::Decode("\xEF\xBB\xBF\xC3\xBC;b\n", 1252));
    ASSERT_EQ(t.grid.GetColumnCount(), 2);
    EXPECT_EQ(t.grid.GetItemText(0, 0), u"\xFC"_s);

    // 5 MB on one line: read whole, one heading; a line of 20,000 fields
    // heads no more columns than a table may have.
    Table big;
    CTextImport::Import(big.grid, QString(5 * 1024 * 1024, u'w'));
    ASSERT_EQ(big.grid.GetColumnCount(), 1);
    EXPECT_EQ(big.grid.GetItemText(0, 0).size(), 5 * 1024 * 1024);
    Table wide;
    CTextImport::Import(wide.grid, QString(20000, u';'));
    EXPECT_EQ(wide.grid.GetColumnCount(), CTextImport::kMaxColumns);
}
