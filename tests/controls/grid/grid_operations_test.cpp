// ctest-label: gridview;duzedorivu
// The row and column operations of the editing forms: inserting and moving
// rows, fitting widths, DPI scaling, emptying, formats and the shared
// refresh guard.
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_view.h"
#include "framework/core/display_metrics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Test double for the grid's notifier: it records every size notification and answers whether the
// focus may leave a cell from a flag the test can switch.
class Recorder : public IGridNotifier
{
public:
    // The grid asks this before moving focus; FocusTheNotifierKeepsFollowsItsCell sets mayLeave to
    // false, and insertions must still carry the focus along with its cell.
    bool CanLeaveCell(int, int) override { return mayLeave; }
    // Notifications are kept in call order as (row, col) pairs; column width changes arrive with
    // row -1, as the width tests check.
    void OnCellSizeChanged(int row, int col) override { sizes.emplace_back(row, col); }
    bool mayLeave = true;
    std::vector<std::pair<int, int>> sizes;
};

// A grid whose redraws are counted; rows of text "r<row>c<col>".
class Grid : public CGridModel
{
public:
    // The texts are written after the base constructor has made the cells, fixed cells included.
    // Because each text names its starting row and column, a test can tell where any cell ended up
    // after a move or an insertion.
    Grid(int rows, int cols, int fixedRows = 1, int fixedCols = 1) : CGridModel(rows, cols, fixedRows, fixedCols)
    {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                SetItemText(r, c, u"r%1c%2"_s.arg(r).arg(c));
    }
    // Collects one row's texts from left to right over every column, so whole rows can be compared
    // in a single expectation.
    QStringList Row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < GetColumnCount(); ++c)
            texts << GetItemText(r, c);
        return texts;
    }
    // Counts the redraws; tests use it to prove that refused operations draw nothing and that
    // ClearCells draws exactly once.
    int redraws = 0;

protected:
    // Counts the call and does not pass it on to the base class.
    void InvalidateAll() override { ++redraws; }
};

class GridOperationsTest : public ::testing::Test
{
protected:
    // The font flag is static and shared by every grid, so each test turns it off. TearDown sets
    // it back to true whatever it was before.
    void SetUp() override { CCellFormat::UseSystemFont = false; }
    void TearDown() override { CCellFormat::UseSystemFont = true; }
};

} // namespace

// Row count is 3, so index 3 and -1 both append, 4 is refused with -1, and 1 inserts in the
// middle. The new row copies the height of the row above it, so an appended row gets the 31 set on
// row 2.
TEST_F(GridOperationsTest, InsertRowPlacesAndSizesTheRow)
{
    struct Case
    {
        int index;
        QString heading;
        int expected;
    } cases[] = {
        {3, QString(), 3},   // the row count itself appends
        {-1, u"Last"_s, 3},
        {4, QString(), -1},  // past the end
        {1, QString(), 1},
    };
    for (const Case& c : cases) {
        Grid grid(3, 2);
        grid.SetRowHeight(2, 31);
        const int row = grid.InsertRow(c.heading, c.index);
        ASSERT_EQ(row, c.expected) << c.index;
        if (row < 0) {
            EXPECT_EQ(grid.GetRowCount(), 3);
            continue;
        }
        EXPECT_EQ(grid.GetRowCount(), 4);
        EXPECT_EQ(grid.GetItemText(row, 0), c.heading);
        EXPECT_EQ(grid.GetItemText(row, 1), QString());
        // Worked case: an append lands at 3 and is compared with row 2's height of 31; an insert
        // at 1 is compared with row 0.
        EXPECT_EQ(grid.GetRowHeight(row), grid.GetRowHeight(row - 1)) << c.index;
        // The rows after it moved down whole.
        if (row < 3)
            EXPECT_EQ(grid.Row(row + 1), QStringList({u"r1c0"_s, u"r1c1"_s}));
    }

    // A first row: 10 pixels without a heading, the heading's height with one.
    Grid empty(0, 0, 0, 0);
    // A grid with no columns gains one when its first row is inserted.
    EXPECT_EQ(empty.InsertRow(QString(), 0), 0);
    EXPECT_EQ(empty.GetColumnCount(), 1);
    EXPECT_EQ(empty.GetRowHeight(0), 10);
    EXPECT_EQ(empty.InsertRow(u"Heading"_s, 0), 0);
    // With a heading, the row is as tall as the heading's text extent, which here is more than the
    // 10 pixels used without one.
    EXPECT_EQ(empty.GetRowHeight(0), empty.GetTextExtent(u"Heading"_s).height());
    EXPECT_GT(empty.GetRowHeight(0), 10);
}

TEST_F(GridOperationsTest, InsertRowMakesTheCellTypesAsked)
{
    Grid grid(2, 3);
    // The type list is read column by column: column 0 gets Text, column 1 gets Check, and column
    // 2 gets the unknown value 999.
    const int row = grid.InsertRow(u"New"_s, -1, {CellType::Text, CellType::Check, 999});
    EXPECT_NE(dynamic_cast<CGridCellCheck*>(grid.GetCell(row, 1)), nullptr);
    // An unknown type still gives the row a cell.
    EXPECT_NE(grid.GetCell(row, 2), nullptr);
}

// Unlike InsertRow, an index equal to the column count (2) is refused; only -1 appends.
TEST_F(GridOperationsTest, InsertColumnAppendsOnlyWithMinusOne)
{
    Grid grid(3, 2);
    EXPECT_EQ(grid.InsertColumn(u"X"_s, 2), -1);
    EXPECT_EQ(grid.GetColumnCount(), 2);

    EXPECT_EQ(grid.InsertColumn(u"Points"_s, -1), 2);
    EXPECT_EQ(grid.GetItemText(0, 2), u"Points"_s);
    // The appended column's heading goes into row 0, and its width is the width of that heading's
    // text.
    EXPECT_EQ(grid.GetColumnWidth(2), grid.GetTextExtent(u"Points"_s).width());

    EXPECT_EQ(grid.InsertColumn(QString(), 0), 0);
    // Inserting at 0 pushes the old columns right, so row 1 reads: empty, r1c0, r1c1, then the
    // empty column that was appended before.
    EXPECT_EQ(grid.Row(1), QStringList({QString(), u"r1c0"_s, u"r1c1"_s, QString()}));
}

// With the focus on (2,1) and leaving it forbidden, inserting row 2 must move the focus to (3,1)
// along with its text and Focused state. Inserting column 1 then moves it on to (3,2).
TEST_F(GridOperationsTest, FocusTheNotifierKeepsFollowsItsCell)
{
    Grid grid(4, 3);
    Recorder notifier;
    grid.SetNotifier(&notifier);
    grid.SetFocusCell(2, 1);
    notifier.mayLeave = false;

    EXPECT_EQ(grid.InsertRow(QString(), 2), 2);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1));
    EXPECT_EQ(grid.GetItemText(3, 1), u"r2c1"_s);
    EXPECT_TRUE(grid.GetItemState(3, 1) & CellState::Focused);

    EXPECT_EQ(grid.InsertColumn(QString(), 1), 1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 2));
    EXPECT_EQ(grid.GetItemText(3, 2), u"r2c1"_s);
}

// MoveRow swaps the focused row with its neighbour. It refuses when there is no focus, when the
// first row would move up or when the last row would move down; moving into the fixed heading row
// is allowed.
TEST_F(GridOperationsTest, MoveRow)
{
    struct Case
    {
        const char* name;
        int focusRow; // -1: no focus
        bool up;
        int target;   // -1: nothing moves
    } cases[] = {
        {"no focus", -1, true, -1},
        {"first up", 0, true, -1},
        {"last down", 3, false, -1},
        {"up", 2, true, 1},
        {"down", 1, false, 2},
        {"into the heading row", 1, true, 0},
    };
    for (const Case& c : cases) {
        Grid grid(4, 3);
        // A read-only cell stays where it is.
        grid.SetItemState(1, 2, CellState::ReadOnly);
        if (c.focusRow >= 0) {
            grid.SetFocusCell(c.focusRow, 1);
            grid.SetSelectedRange(c.focusRow, 0, c.focusRow, 2);
        }
        // Even a refused move drops the focus and the selection, as the expectations below show
        // for the cases that set them.
        grid.MoveRow(c.up);
        if (c.target < 0) {
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(grid.Row(r), QStringList({u"r%1c0"_s.arg(r), u"r%1c1"_s.arg(r), u"r%1c2"_s.arg(r)}))
                    << c.name;
            EXPECT_FALSE(grid.GetFocusCell().IsValid()) << c.name;
            EXPECT_EQ(grid.GetSelectedCount(), 0) << c.name;
            EXPECT_EQ(grid.redraws, 0) << c.name;
            continue;
        }
        const int from = c.focusRow;
        const int to = c.target;
        EXPECT_EQ(grid.GetItemText(to, 0), u"r%1c0"_s.arg(from)) << c.name;
        // The source row now holds the target's texts, so this is a swap, not a shift.
        EXPECT_EQ(grid.GetItemText(from, 1), u"r%1c1"_s.arg(to)) << c.name;
        const bool readOnlyInvolved = from == 1 || to == 1;
        // Column 2 is left alone whenever row 1 takes part. For example, moving row 2 up to row 1
        // leaves r1c2 in row 1.
        EXPECT_EQ(grid.GetItemText(to, 2), u"r%1c2"_s.arg(readOnlyInvolved ? to : from)) << c.name;
        EXPECT_EQ(grid.GetFocusCell(), CCellID(to, 1)) << c.name;
        // The three-cell selection shrinks to the one focused cell at the new row.
        EXPECT_EQ(grid.GetSelectedCount(), 1) << c.name;
        EXPECT_TRUE(grid.IsCellSelected(to, 1)) << c.name;
        EXPECT_GT(grid.redraws, 0) << c.name;
    }
}

// The gap between the client width and the total width is split evenly and any remainder goes to
// the first column. For 190: 10 over 3 columns gives 3 each plus 1, so 64, 63, 63. For 170: -3
// each and -1 extra, so 56, 57, 57.
TEST_F(GridOperationsTest, FitColumnsToWidthSharesTheRemainderFromTheLeft)
{
    struct Case
    {
        std::vector<int> widths;
        int client;
        std::vector<int> expected;
    } cases[] = {
        {{60, 60, 60}, 190, {64, 63, 63}},
        {{60, 60, 60}, 170, {56, 57, 57}},
        {{60, 60, 60}, 180, {60, 60, 60}},
        // A column that would become negative is left alone.
        {{2, 100, 100}, 150, {1, 83, 83}},
    };
    for (const Case& c : cases) {
        // No fixed columns, so every column takes part in the split.
        Grid grid(2, int(c.widths.size()), 1, 0);
        for (size_t i = 0; i < c.widths.size(); ++i)
            grid.SetColumnWidth(int(i), c.widths[i]);
        Recorder notifier;
        grid.SetNotifier(&notifier);
        grid.SetClientSize(QSize(c.client, 100));
        grid.FitColumnsToWidth();
        std::vector<int> widths;
        for (int i = 0; i < grid.GetColumnCount(); ++i)
            widths.push_back(grid.GetColumnWidth(i));
        EXPECT_EQ(widths, c.expected) << c.client;
        EXPECT_FALSE(notifier.sizes.empty());
        for (const auto& [row, col] : notifier.sizes)
            EXPECT_EQ(row, -1);
    }
    Grid none(0, 0, 0, 0);
    none.FitColumnsToWidth();
    // With no columns there is nothing to fit and nothing is redrawn.
    EXPECT_EQ(none.redraws, 0);
}

TEST_F(GridOperationsTest, SetColumnWidthRefusesWhatIsNotAWidth)
{
    Grid grid(2, 2);
    Recorder notifier;
    grid.SetNotifier(&notifier);
    // A negative width and column index 2, past the two columns, are both refused without any
    // notification. A width of 0 is accepted and reported as (-1, 1).
    EXPECT_FALSE(grid.SetColumnWidth(1, -1));
    EXPECT_FALSE(grid.SetColumnWidth(2, 10));
    EXPECT_TRUE(notifier.sizes.empty());
    EXPECT_TRUE(grid.SetColumnWidth(1, 0));
    EXPECT_EQ(notifier.sizes, (std::vector<std::pair<int, int>>{{-1, 1}}));
}

TEST_F(GridOperationsTest, ScaleForDpi)
{
    // The metrics are process-wide, so the old values are saved here and put back after the loop
    // for the tests that follow.
    CDisplayMetrics& metrics = CDisplayMetrics::Get();
    const int oldX = metrics.GetHorizontalDpi();
    const int oldY = metrics.GetVerticalDpi();
    const bool oldAware = metrics.IsDpiAware();
    struct Case
    {
        int dpiX, dpiY;
        bool aware;
        int width, height, fontHeight;
    } cases[] = {
        {96, 96, true, 60, 20, -12},
        {144, 144, false, 60, 20, -12},
        {144, 120, true, 90, 25, -15},
    };
    for (const Case& c : cases) {
        metrics.SetDpi(c.dpiX, c.dpiY);
        metrics.SetDpiAware(c.aware);
        Grid grid(2, 2);
        grid.SetColumnWidth(1, 60);
        grid.SetRowHeight(1, 20);
        grid.GetFormat(0)->Font.lfHeight = -12;
        grid.ScaleForDpi();
        EXPECT_EQ(grid.GetColumnWidth(1), c.width) << c.dpiX;
        EXPECT_EQ(grid.GetRowHeight(1), c.height) << c.dpiX;
        EXPECT_EQ(grid.GetFormat(0)->Font.lfHeight, c.fontHeight) << c.dpiX;
    }
    metrics.SetDpi(oldX, oldY);
    metrics.SetDpiAware(oldAware);
}

// Each case: an editable grid empties data cells but not read-only ones; a grid that is neither
// editable nor in design mode nor forced empties nothing; design mode or force empties read-only
// cells too.
TEST_F(GridOperationsTest, ClearCellsEmptiesWhatMayBeEdited)
{
    struct Case
    {
        bool editable, design, force;
        bool dataCleared, readOnlyCleared;
    } cases[] = {
        {true, false, false, true, false},
        {false, false, false, false, false},
        {false, true, false, true, true},
        {false, false, true, true, true},
    };
    for (const Case& c : cases) {
        Grid grid(3, 3, 2, 1);
        grid.Editable = c.editable;
        grid.DesignMode = c.design;
        grid.SetItemState(2, 2, CellState::ReadOnly);
        grid.SetFocusCell(2, 1);
        grid.SetSelectedRange(2, 1, 2, 2);
        grid.ClearCells(c.force);
        const QString where = u"editable %1 design %2 force %3"_s.arg(c.editable).arg(c.design).arg(c.force);
        // Row 1 is data here although the grid has two fixed rows; row 0
        // and the fixed column keep their texts.
        EXPECT_EQ(grid.GetItemText(1, 1).isEmpty(), c.dataCleared) << qPrintable(where);
        EXPECT_EQ(grid.GetItemText(2, 2).isEmpty(), c.readOnlyCleared) << qPrintable(where);
        EXPECT_EQ(grid.GetItemText(0, 1), u"r0c1"_s);
        EXPECT_EQ(grid.GetItemText(2, 0), u"r2c0"_s);
        // In every case the focus and selection are dropped, the grid is redrawn exactly once, and
        // it is left unmodified.
        EXPECT_FALSE(grid.GetFocusCell().IsValid());
        EXPECT_EQ(grid.GetSelectedCount(), 0);
        EXPECT_EQ(grid.redraws, 1);
        EXPECT_FALSE(grid.IsModified());
    }
}

TEST_F(GridOperationsTest, IsModifiedAsksTheCellOrTheGrid)
{
    Grid grid(3, 3);
    // A cell query reads that cell's Modified state, while (-1, -1) asks the grid.
    grid.SetItemState(1, 1, CellState::Modified);
    EXPECT_TRUE(grid.IsModified(1, 1));
    EXPECT_FALSE(grid.IsModified(2, 2));
    EXPECT_FALSE(grid.IsModified(-1, -1));
    EXPECT_FALSE(grid.IsModified(0, 1));
    grid.SetModified(true);
    EXPECT_TRUE(grid.IsModified(-1, -1));
    // After SetModified(true), cell (1,0) also reports modified, although its state was never set.
    EXPECT_TRUE(grid.IsModified(1, 0));
}

TEST_F(GridOperationsTest, RowFormatsKeepTheirUsageCounts)
{
    Grid grid(3, 3);
    auto bold = std::make_unique<CCellFormat>();
    // AddFormat hands back the new format's index for SetRowFormat.
    const int index = grid.AddFormat(std::move(bold));
    const int before = grid.GetFormat(0)->UsageCount;
    // Returns the number of cells changed. Their three uses move from format 0 to the new format,
    // so format 0 loses exactly 3.
    EXPECT_EQ(grid.SetRowFormat(0, index), 3);
    EXPECT_EQ(grid.GetFormat(index)->UsageCount, 3);
    EXPECT_EQ(grid.GetFormat(0)->UsageCount, before - 3);
    EXPECT_EQ(grid.GetCell(0, 2)->GetFormatIndex(), index);
    // Again: nothing counted twice.
    grid.SetRowFormat(0, index);
    EXPECT_EQ(grid.GetFormat(index)->UsageCount, 3);

    // Format indexes outside 0 to count - 1 throw, and so does writing to row 3 of a three-row
    // grid.
    EXPECT_THROW(grid.SetRowFormat(1, -1), std::invalid_argument);
    EXPECT_THROW(grid.SetRowFormat(1, grid.GetFormatCount()), std::invalid_argument);
    EXPECT_THROW(grid.SetCellText(3, 0, u"x"_s), std::invalid_argument);
    grid.SetCellText(2, 2, u"x"_s);
    grid.SetItemInt(2, 1, -42);
    EXPECT_EQ(grid.Row(2), QStringList({u"r2c0"_s, u"-42"_s, u"x"_s}));
    Grid noFormats(0, 0, 0, 0);
    // Text cannot be measured without a format, so a grid with none throws.
    EXPECT_THROW(noFormats.GetTextExtent(u"x"_s), std::invalid_argument);
}

TEST_F(GridOperationsTest, GridFontSizesEveryColumnToItsWidestCell)
{
    Grid grid(3, 2);
    grid.SetItemText(2, 1, u"a much longer text than the others"_s);
    Recorder notifier;
    grid.SetNotifier(&notifier);
    WinApi::LOGFONT font = grid.GetFormat(0)->Font;
    font.lfHeight = -24;
    // The font goes to every format. Each column is then sized to its widest cell, and the rows to
    // their cells' heights.
    grid.SetGridFont(font);
    for (int i = 0; i < grid.GetFormatCount(); ++i)
        EXPECT_EQ(grid.GetFormat(i)->Font.lfHeight, -24);
    for (int c = 0; c < 2; ++c) {
        int widest = 0;
        for (int r = 0; r < 3; ++r)
            widest = std::max(widest, grid.GetCellExtent(r, c).width());
        EXPECT_EQ(grid.GetColumnWidth(c), widest);
    }
    EXPECT_EQ(grid.GetRowHeight(1), grid.GetCellExtent(1, 1).height());
    ASSERT_FALSE(notifier.sizes.empty());
    // The last notification is (-1, -1), after the per-column ones.
    EXPECT_EQ(notifier.sizes.back(), std::make_pair(-1, -1));
}

TEST_F(GridOperationsTest, RefreshCausedByAnotherRefreshDoesNothing)
{
    CGridView first(3, 2, 1, 0);
    CGridView second(3, 2, 1, 0);
    for (CGridView* grid : {&first, &second}) {
        grid->StretchColumn = 1;
        grid->resize(300, 200);
        grid->show();
    }
    // The first grid's stretch column tells its owner, who refreshes the second.
    class Chain : public IGridNotifier
    {
    public:
        explicit Chain(CGridView& next) : m_next(next) {}
        // Relaying the first view's size change into the second view's refresh means that refresh
        // starts while the first one is still running.
        void OnCellSizeChanged(int, int) override { m_next.UpdateLayout(); }

    private:
        CGridView& m_next;
    } chain(second);
    first.SetNotifier(&chain);
    first.SetColumnWidth(0, 50);
    // The second view's widths are set after the first view's own width calls have already
    // triggered refreshes through the notifier, so the second view starts the check with column 1
    // at 10.
    second.SetColumnWidth(0, 50);
    first.SetColumnWidth(1, 10);
    second.SetColumnWidth(1, 10);

    first.UpdateLayout();
    EXPECT_EQ(first.GetVirtualWidth(), first.ClientRect().width());
    // During the first view's refresh, the nested refresh of the second view did nothing, so its
    // stretch column kept 10.
    EXPECT_EQ(second.GetColumnWidth(1), 10);
    second.UpdateLayout();
    // Run on its own, the second view's refresh stretches column 1 to fill its client width.
    EXPECT_EQ(second.GetVirtualWidth(), second.ClientRect().width());
}
