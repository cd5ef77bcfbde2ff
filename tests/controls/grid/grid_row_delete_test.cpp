// The row operations of the exam list: deleting one row with its cells and
// formats, the focus it leaves, fixed rows, and setting one row's height.
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

#include <utility>
#include <vector>

namespace {

// Test notifier that records what the grid reports. CanLeaveCell answers with mayLeave, so a test
// can forbid the focus from leaving its cell. Each size change is kept as a (row, col) pair, and
// focus changes are only counted.
class Notifier : public IGridNotifier
{
public:
    bool CanLeaveCell(int, int) override { return mayLeave; }
    void OnCellSizeChanged(int row, int col) override { sizes.emplace_back(row, col); }
    void OnFocusCellChanged(int, int) override { ++focusChanges; }
    bool mayLeave = true;
    int focusChanges = 0;
    std::vector<std::pair<int, int>> sizes;
};

// Four rows of two columns, "r<row>c<col>", one fixed row; rows 0 and 2 use
// a second format of their own.
class RowGrid : public ::testing::Test
{
protected:
    // Each row's height is 20 plus its index, so after a deletion a row's height still tells which
    // row it was: "r2c0" must sit in a row 22 high.
    void SetUp() override
    {
        grid.SetRowCount(4);
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        for (int r = 0; r < 4; ++r) {
            grid.SetRowHeight(r, 20 + r);
            for (int c = 0; c < 2; ++c)
                grid.SetItemText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        }
        grid.AddFormat(std::make_unique<CCellFormat>());
        // Gives row 2 format index 1, the format added just above. No other row uses it, so
        // deleting row 2 is the only case that can free it.
        grid.SetRowFormat(2, 1);
        // The notifier is set after the heights, so the SetRowHeight calls above report nothing
        // the first time SetUp runs.
        grid.SetNotifier(&notifier);
    }
    // Reads column 0 top to bottom. Each text names its original row, so the list shows which row
    // went and the order of the rest.
    QStringList firstColumn() const
    {
        QStringList texts;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            texts << grid.GetItemText(r, 0);
        return texts;
    }

    CGridModel grid;
    Notifier notifier;
};

} // namespace

TEST_F(RowGrid, DeleteRowCases)
{
    // One deletion: the focus row set beforehand, whether the focus may leave, the row deleted,
    // and the rows, focus row and fixed-row count expected afterwards.
    struct Case
    {
        const char* name;
        int focusRow;
        bool mayLeave;
        int deleted;
        bool result;
        QStringList rows;
        int focusAfter;
        int fixedAfter;
    };
    const QStringList all{u"r0c0"_s, u"r1c0"_s, u"r2c0"_s, u"r3c0"_s};
    // For example, "kept focus below moves up" has the focus on row 3 with leaving refused.
    // Deleting row 1 shifts r3 up to index 2, so the focus follows to row 2. Index -1 and index 4
    // (the row count) are out of range: DeleteRow returns false and nothing changes.
    const std::vector<Case> cases{
        {"focus dropped", 3, true, 1, true, {u"r0c0"_s, u"r2c0"_s, u"r3c0"_s}, -1, 1},
        {"kept focus below moves up", 3, false, 1, true, {u"r0c0"_s, u"r2c0"_s, u"r3c0"_s}, 2, 1},
        {"kept focus on the row goes", 2, false, 2, true, {u"r0c0"_s, u"r1c0"_s, u"r3c0"_s}, -1, 1},
        {"kept focus above stays", 1, false, 3, true, {u"r0c0"_s, u"r1c0"_s, u"r2c0"_s}, 1, 1},
        {"fixed row", -1, true, 0, true, {u"r1c0"_s, u"r2c0"_s, u"r3c0"_s}, -1, 0},
        {"-1", 2, true, -1, false, all, 2, 1},
        {"row count", 2, true, 4, false, all, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the four rows for each case. SetUp adds a format each time, so the format count
        // is compared against formatsBefore rather than a fixed number.
        grid.DeleteAllItems();
        SetUp();
        // Leaving is allowed while the focus is placed, so a refusal left over from the previous
        // case cannot block SetFocusCell.
        notifier.mayLeave = true;
        grid.SetFocusCell(c.focusRow, 0);
        notifier.mayLeave = c.mayLeave;
        // Only DeleteRow's own reports are checked, and deleting a row must report no size change.
        notifier.sizes.clear();
        const int formatsBefore = grid.GetFormatCount();
        EXPECT_EQ(grid.DeleteRow(c.deleted), c.result);
        EXPECT_EQ(firstColumn(), c.rows);
        EXPECT_EQ(grid.GetFocusCell().row, c.focusAfter);
        EXPECT_EQ(grid.GetFixedRowCount(), c.fixedAfter);
        EXPECT_TRUE(notifier.sizes.empty());
        // Heights go with their rows.
        for (int r = 0; r < grid.GetRowCount(); ++r)
            EXPECT_EQ(grid.GetRowHeight(r), 20 + grid.GetItemText(r, 0).mid(1, 1).toInt());
        // Row 2's own format goes with its last cell; the other stays.
        EXPECT_EQ(grid.GetFormatCount(), c.deleted == 2 ? formatsBefore - 1 : formatsBefore);
        // Only when the row went and the focus was free to leave must no selected cell remain.
        if (c.result && c.mayLeave) {
            EXPECT_EQ(grid.GetSelectedCount(), 0);
        }
    }
}

TEST_F(RowGrid, SetRowHeightTellsTheNotifierOnceOrNotAtAll)
{
    // A valid row returns true and gives exactly one report of (row, -1); a height of 0 is
    // accepted. Rows -1 and 4 are out of range for four rows, so they return false and report
    // nothing.
    EXPECT_TRUE(grid.SetRowHeight(2, 50));
    EXPECT_EQ(grid.GetRowHeight(2), 50);
    EXPECT_TRUE(grid.SetRowHeight(3, 0));
    EXPECT_EQ(notifier.sizes, (std::vector<std::pair<int, int>>{{2, -1}, {3, -1}}));
    notifier.sizes.clear();
    EXPECT_FALSE(grid.SetRowHeight(-1, 10));
    EXPECT_FALSE(grid.SetRowHeight(4, 10));
    EXPECT_TRUE(notifier.sizes.empty());
}
