// ctest-label: gridview
// The grid's rules without a window: cells and formats, number cells,
// paste and copy, sorting, radio groups, focus and keys, geometry, pages
// and the HTML form.
#include "grid_test_support.h"

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_host.h"
#include "controls/grid/grid_model.h"
#include "controls/grid/number_format.h"
#include "framework/core/interface_locale.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

class GridModelTest : public ::testing::Test
{
protected:
    // Numbers are read and written through the interface locale. Each test therefore starts from
    // C, with a point as the decimal sign, and TearDown resets it. The static font flag is put
    // back as well.
    void SetUp() override
    {
        CCellFormat::UseSystemFont = false;
        CInterfaceLocale::SetNumbers(QLocale::c());
    }
    void TearDown() override
    {
        CCellFormat::UseSystemFont = true;
        CInterfaceLocale::Reset();
    }
};

// The caller owns the returned object; paste() frees it through a unique_ptr.
QMimeData* textData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

bool paste(CGridModel& grid, int row, int col, const QString& text)
{
    std::unique_ptr<QMimeData> data(textData(text));
    return grid.PasteText(row, col, *data);
}

// Editors answer from a script; everything else does nothing.
class ScriptedHost : public IGridHost
{
public:
    // Each EditText call is recorded and takes the next scripted answer. Once the script is empty,
    // the answer is unchanged: the request's own text and key 0.
    std::deque<CellEditResult> answers;
    std::vector<CellEditRequest> requests;
    QString clipboard;

    CellEditResult EditText(const CellEditRequest& request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return {false, request.text, 0};
        CellEditResult result = answers.front();
        answers.pop_front();
        return result;
    }
    // File-name and list editors go through the same script, so one queue drives every editor.
    CellEditResult EditFileName(const CellEditRequest& request, int) override { return EditText(request); }
    CellEditResult EditList(const CellEditRequest& request, const QStringList&) override { return EditText(request); }
    QString AskOpenFileName(const QString&) override { return {}; }
    std::vector<std::pair<uint32_t, QStringList>> messages;
    void ShowMessage(uint32_t id, const QStringList& insertions) override { messages.emplace_back(id, insertions); }
    void ShowErrorText(const QString&) override {}
    void DrawButton(QPainter&, const QRect&, bool, bool) override {}
    bool SetClipboardText(const QString& text) override
    {
        clipboard = text;
        return true;
    }
    // Returns data owned by the host and refreshed from clipboard on each call, so the pointer
    // lives as long as the host.
    const QMimeData* ClipboardData() override
    {
        m_data.setText(clipboard);
        return &m_data;
    }
    void InvalidateRect(const QRect&) override {}

private:
    QMimeData m_data;
};

class HostedGrid : public CGridModel
{
public:
    using CGridModel::CGridModel;
    ScriptedHost host;
    // The grid reaches its editors, messages and clipboard through this host.
    IGridHost* GetHost() override { return &host; }
};

class GrowingGrid : public CGridModel
{
public:
    using CGridModel::CGridModel;
    int asked = 0;
    // Adds up the rows the grid asks for and grants them by raising the row count. A plain
    // CGridModel does not grow during a paste, as the paste tests show.
    bool ExpandRows(int count) override
    {
        asked += count;
        return SetRowCount(GetRowCount() + count);
    }
};

class RecordingNotifier : public IGridNotifier
{
public:
    bool allowLeave = true;
    bool allowClear = true;
    std::vector<CCellID> focusChanges;
    int contentChanged = 0;
    int pasted = 0;
    // Each answer is read at the moment of the call, so tests flip allowLeave and allowClear
    // between steps.
    bool CanLeaveCell(int, int) override { return allowLeave; }
    void OnFocusCellChanged(int row, int col) override { focusChanges.emplace_back(row, col); }
    bool CanClearCell(int, int) override { return allowClear; }
    void OnContentChanged() override { ++contentChanged; }
    void OnPasted() override { ++pasted; }
};

// Each inner list is one row starting at column 0. Rows start at firstRow, which defaults to 1,
// just below a fixed header row.
void fill(CGridModel& grid, std::initializer_list<std::initializer_list<const char*>> rows, int firstRow = 1)
{
    int r = firstRow;
    for (const auto& row : rows) {
        int c = 0;
        for (const char* text : row)
            grid.SetItemText(r, c++, QString::fromUtf8(text));
        ++r;
    }
}

} // namespace

// --- cells and formats ----------------------------------------------------

TEST_F(GridModelTest, MetafileCellRefusesAFileThatIsNoPlaceableMetafileWithItsOwnMessage)
{
    // The file begins with an enhanced-metafile record rather than a placeable-metafile header, so
    // loading fails. With the third argument true, the host shows message 1077 with the file name.
    // With false, the load fails silently, leaving a single message.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"chart.emf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x01\x00\x00\x00\x6c\x00\x00\x00 an enhanced metafile", 28));
    file.close();
    HostedGrid grid(2, 2);
    CGridCellMetaFile cell;
    EXPECT_FALSE(cell.LoadFromFile(grid, path, true));
    // 1076 is the chart's "Cannot create metafile." in Gridwright, whose
    // strings win over the framework's.
    ASSERT_EQ(grid.host.messages.size(), 1u);
    EXPECT_EQ(grid.host.messages[0].first, 1077u);
    EXPECT_EQ(grid.host.messages[0].second, QStringList{u"chart.emf"_s});
    EXPECT_FALSE(cell.LoadFromFile(grid, path, false));
    EXPECT_EQ(grid.host.messages.size(), 1u);
}

TEST_F(GridModelTest, EmptyGridHasNoFixedCountsAndNoFormats)
{
    // A grid built without sizes gets no format, unlike one built with sizes, which gets one.
    CGridModel grid;
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.GetFormatCount(), 0);
}

TEST_F(GridModelTest, NewRowsCloneTheRowAboveFromTheSecondDataRowOn)
{
    // Row 1 is the first data row. Its number cell with format bold is the model for rows 2 and 3,
    // which get empty number cells with that format, while column 0 stays text.
    CGridModel grid(2, 2, 1, 0);
    const int bold = grid.AddFormat(std::make_unique<CCellFormat>());
    CGridCell* number = grid.CreateCell(1, 1, CellType::Number);
    number->SetFormatIndex(bold);
    grid.SetCell(1, 1, number);
    static_cast<CGridCellDbl*>(number)->SetValue(4);
    grid.SetRowCount(4);
    for (int r : {2, 3}) {
        auto* clone = dynamic_cast<CGridCellDbl*>(grid.GetCell(r, 1));
        ASSERT_NE(clone, nullptr) << r;
        EXPECT_EQ(clone->GetFormatIndex(), bold);
        EXPECT_TRUE(clone->IsEmpty());
        EXPECT_EQ(grid.GetCell(r, 0)->GetCellType(), CellType::Text);
    }
    // The first data row of a fresh grid holds text cells, whatever is above.
    CGridModel fresh(1, 1, 1, 0);
    // Row 0 is the fixed row here, so rows 1 and 2 count as first data rows and get text cells
    // despite the check cell above them.
    fresh.SetCell(0, 0, fresh.CreateCell(0, 0, CellType::Check));
    fresh.SetRowCount(3);
    EXPECT_EQ(fresh.GetCell(1, 0)->GetCellType(), CellType::Text);
    EXPECT_EQ(fresh.GetCell(2, 0)->GetCellType(), CellType::Text);
    // A bitmap column continues with image cells.
    CGridModel pictures(2, 1, 1, 0);
    // A CGridCellBitmap in the model row yields new cells that are stored as CGridCellImage.
    pictures.SetCell(1, 0, new CGridCellBitmap);
    pictures.SetRowCount(3);
    EXPECT_EQ(std::string(pictures.GetCell(2, 0)->GetArchiveClass().name), "CGridCellImage");
}

TEST_F(GridModelTest, DeletingTheLastCellOfAFormatRenumbersTheOthers)
{
    // The constructor's format is index 0, so one is 1 and two is 2, making three formats in all.
    CGridModel grid(1, 3, 0, 0);
    const int one = grid.AddFormat(std::make_unique<CCellFormat>());
    const int two = grid.AddFormat(std::make_unique<CCellFormat>());
    grid.GetFormat(two)->TextColor = 0x0000FF;
    CGridCell* a = grid.CreateCell(0, 0, CellType::Text);
    a->SetFormatIndex(one);
    grid.SetCell(0, 0, a);
    CGridCell* b = grid.CreateCell(0, 1, CellType::Text);
    b->SetFormatIndex(two);
    grid.SetCell(0, 1, b);
    StoreGrid(grid); // storing counts the formats' cells again
    ASSERT_EQ(grid.GetFormat(one)->UsageCount, 1);
    ASSERT_EQ(grid.GetFormatCount(), 3);
    // Replacing cell a leaves format 1 with no cells, so it is removed and format 2 moves down to
    // index 1. Cell b's index follows, and it still reaches the same TextColor.
    grid.SetCell(0, 0, grid.CreateCell(0, 0, CellType::Text)); // format one falls out of use
    EXPECT_EQ(grid.GetFormatCount(), 2);
    EXPECT_EQ(grid.GetCell(0, 1)->GetFormatIndex(), 1);
    EXPECT_EQ(grid.GetCellFormat(grid.GetCell(0, 1))->TextColor, 0x0000FFu);
    // Shrinking releases formats of removed cells once each.
    grid.SetColumnCount(1);
    EXPECT_EQ(grid.GetFormatCount(), 1);
    EXPECT_EQ(grid.GetFormat(0)->UsageCount, 1);
}

TEST_F(GridModelTest, NumberCellsReadAndWriteInTheInterfaceLocale)
{
    CGridCellDbl cell;
    // A printf-style format with width 6 and 2 decimals, so 3.5 shows as "  3.50". Spaces around
    // the number are accepted, but other text, or no number at all, leaves the cell empty.
    cell.NumberFormat = QStringLiteral("% 6.2lf");
    struct Case { const char* in; const char* shown; } cases[] = {
        {"3.50", "  3.50"}, {" 3.5 ", "  3.50"}, {"-1e2", "-100.00"}, {"abc", ""}, {"", ""}, {"3.5 kg", ""},
    };
    for (const Case& c : cases) {
        cell.SetText(QString::fromLatin1(c.in));
        EXPECT_EQ(cell.GetText(), QString::fromLatin1(c.shown)) << c.in;
    }
    // Under German numbers, the comma is the decimal sign for both reading and writing.
    CInterfaceLocale::SetNumbers(QLocale(QLocale::German, QLocale::Germany));
    cell.SetText(QStringLiteral("2,25"));
    EXPECT_DOUBLE_EQ(cell.GetValue(), 2.25);
    EXPECT_EQ(cell.GetText(), QStringLiteral("  2,25"));
    // An index past the list falls back to the first entry.
    CGridCellDbl plain;
    // Index 9 lies past the number format list. The cell falls back to index 0, "%lg", and stores
    // that index.
    plain.NumberFormatIndex = 9;
    plain.SetValue(0.5);
    EXPECT_EQ(plain.GetText(), QStringLiteral("0,5"));
    EXPECT_EQ(plain.NumberFormatIndex, 0);
}

TEST_F(GridModelTest, NumberFormatsAreCheckedBeforeUse)
{
    // Accepted: exactly one floating-point conversion, with flags, width and precision, plus %%
    // for a literal percent. Refused: strings and %n, integers, two conversions, width 999,
    // precision 500, no conversion at all, and a lone or trailing %. A refused format is replaced
    // by "%lg".
    struct Case { const char* format; bool valid; } cases[] = {
        {"%lg", true}, {"% 6.2lf", true}, {"%% %6.2lf %%", true}, {"%+08.3E units", true}, {"%G", true},
        {"%s%n", false}, {"%d", false}, {"%lf%lf", false}, {"%999f", false}, {"%.500f", false}, {"no number", false},
        {"%", false}, {"%f %", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidNumberFormat(QString::fromLatin1(c.format)), c.valid) << c.format;
        EXPECT_EQ(CheckedNumberFormat(QString::fromLatin1(c.format)),
                  c.valid ? QString::fromLatin1(c.format) : QStringLiteral("%lg")) << c.format;
    }
    // %6.2lf turns 1.5 into "  1.50", and each %% prints one %, giving "%" + " " + "  1.50" + " "
    // + "%".
    EXPECT_EQ(FormatNumber(QStringLiteral("%% %6.2lf %%"), 1.5, QLocale::c()), QStringLiteral("%   1.50 %"));
}

TEST_F(GridModelTest, ButtonCellsTextAndEditing)
{
    CGridModel grid;
    CCellFormat format;
    CGridCellCheck check;
    // Any text other than "0" sets the check and reads back as "1". An empty text clears it, yet
    // the cell still does not count as empty.
    for (const char* text : {"no", "1", "x"}) {
        check.SetText(QString::fromLatin1(text));
        EXPECT_EQ(check.GetText(), QStringLiteral("1")) << text;
        check.SetText(QStringLiteral("0"));
        EXPECT_EQ(check.GetText(), QStringLiteral("0"));
    }
    check.SetText(QStringLiteral("1"));
    check.SetText(QString());
    EXPECT_FALSE(check.IsChecked());
    EXPECT_FALSE(check.IsEmpty());
    // Space toggles the box and is consumed, with the key set to 0. A letter is not handled and
    // returns false, but is zeroed as well.
    int key = GridKey::Space;
    EXPECT_TRUE(check.Edit(grid, QRect(), 0, 0, key, format));
    EXPECT_TRUE(check.IsChecked());
    EXPECT_EQ(key, 0);
    key = 'a';
    EXPECT_FALSE(check.Edit(grid, QRect(), 0, 0, key, format));
    EXPECT_EQ(key, 0);

    CGridCellRadio radio;
    // A mouse click checks an unchecked radio and consumes the key.
    key = GridKey::Mouse;
    EXPECT_TRUE(radio.Edit(grid, QRect(), 0, 0, key, format));
    EXPECT_EQ(key, 0);
    // Already checked: ignored, and the key goes back to the grid.
    key = GridKey::Mouse;
    EXPECT_FALSE(radio.Edit(grid, QRect(), 0, 0, key, format));
    EXPECT_EQ(key, GridKey::Mouse);
}

TEST_F(GridModelTest, ProgressBarsFillTheirShareFromMin)
{
    CGridCellProgress progress;
    // The inner width is 100, and the bar starts one pixel in, at x 11. Its width is 100 × (value
    // − min) / (max − min), clamped to 0..100. So 50 of 0..100 and 100 of 50..150 both give 50,
    // and an empty or reversed range gives 0.
    const QRect cell(10, 0, 102, 20); // inner width 100
    struct Case { int min, max, value, width; } cases[] = {
        {0, 100, 50, 50}, {50, 150, 100, 50}, {0, 100, 250, 100}, {0, 100, -5, 0}, {100, 100, 50, 0}, {10, 0, 5, 0},
    };
    for (const Case& c : cases) {
        progress.Min = c.min;
        progress.Max = c.max;
        progress.Value = c.value;
        EXPECT_EQ(progress.BarRect(cell).width(), c.width) << c.min << " " << c.max << " " << c.value;
        if (c.width)
            EXPECT_EQ(progress.BarRect(cell).left(), 11);
    }
    // IsEmpty stays true even after Min, Max and Value have been set.
    EXPECT_TRUE(progress.IsEmpty());
}

TEST_F(GridModelTest, CssStyleOfAFormatAgainstItsBase)
{
    CCellFormat plain;
    QString css;
    // Without a base, every property is written; against an equal base, nothing is.
    plain.GetCssStyle(css, nullptr);
    EXPECT_EQ(css, QStringLiteral("background-color:#FFFFFF;color:#000000;font-family:'Arial';font-size:12px;"));
    plain.GetCssStyle(css, &plain);
    EXPECT_EQ(css, QString());

    CCellFormat base;
    // The base centres its text and uses bold italic. Against it, the plain format must spell out
    // left and normal, and the base against plain adds weight 700 and italic.
    base.TextFlags = CellText::Center | CellText::VCenter;
    base.Font.lfItalic = 1;
    base.Font.lfWeight = 700;
    // Under a base that differs, the plain values are said out loud.
    plain.GetCssStyle(css, &base);
    EXPECT_EQ(css, QStringLiteral("text-align:left;font-style:normal;"));
    base.GetCssStyle(css, &plain);
    EXPECT_EQ(css, QStringLiteral("text-align:center;font-weight:700;font-style:italic;"));

    CCellFormat odd;
    WinApi::setFaceName(odd.Font, QStringLiteral("It's"));
    // Colours keep red in the low byte, so 0x00CCBBAA becomes #AABBCC. The quote in the face name
    // is escaped with a backslash inside the CSS string.
    odd.BackColor = 0x00CCBBAA;
    odd.TextFlags = CellText::Right;
    odd.GetCssStyle(css, nullptr);
    EXPECT_EQ(css, QStringLiteral("background-color:#AABBCC;color:#000000;text-align:right;font-family:'It\\'s';font-size:12px;"));
}

TEST_F(GridModelTest, HtmlCellsEscapeTextAndStyle)
{
    CCellFormat format;
    CGridCellText text;
    text.SetText(QStringLiteral("a<b & c"));
    QString html;
    // Text is HTML-escaped, and data-type is 1 for a text cell. It is 6 for a check cell, whose
    // unchecked text is "0".
    text.ExportHtml(html, format);
    EXPECT_EQ(html, QStringLiteral("<td style=\"background-color:#FFFFFF;color:#000000;font-family:'Arial';"
                                   "font-size:12px;\" data-type=\"1\">a&lt;b &amp; c</td>"));
    // The face name passes through CSS quoting and then through HTML escaping of the attribute, so
    // the double quote, < and > become entities.
    WinApi::setFaceName(format.Font, QStringLiteral("A\"<b>"));
    CGridCellCheck check;
    check.ExportHtml(html, format);
    EXPECT_TRUE(html.contains(QStringLiteral("font-family:'A&quot;&lt;b&gt;';"))) << qPrintable(html);
    EXPECT_TRUE(html.endsWith(QStringLiteral("data-type=\"6\">0</td>")));
}

TEST_F(GridModelTest, ModifiedFlagsOfCellsFollowTheGrid)
{
    CGridModel grid(3, 3, 1, 1);
    // Marking a single cell modified also marks the grid.
    grid.SetModified(true, 1, 1);
    EXPECT_TRUE(grid.IsModified());
    EXPECT_TRUE(grid.GetItemState(1, 1) & CellState::Modified);
    grid.ContentChanged = true;
    grid.SetModified(false, 2, 2); // a cell clear leaves the grid's flag
    EXPECT_TRUE(grid.IsModified());
    // With no cell given, false clears every cell's flag as well as ContentChanged.
    grid.SetModified(false);
    EXPECT_FALSE(grid.GetItemState(1, 1) & CellState::Modified);
    EXPECT_FALSE(grid.ContentChanged);
}

// --- paste and copy ---------------------------------------------------------

TEST_F(GridModelTest, PastedFieldsKeepTheirColumns)
{
    // row1 and row2 hold the texts of columns 1 to 3 of rows 1 and 2 after pasting at (1, 1). The
    // starting texts are a b c over f g h.
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<const char*> row1; // columns 1 to 3 of row 1 afterwards
        std::vector<const char*> row2;
    } cases[] = {
        {"two tabs", "x\t\ty", {"x", "", "y"}, {"f", "g", "h"}},
        {"empty fields empty cells", "\tq\t", {"", "q", ""}, {"f", "g", "h"}},
        {"a space empties", " \t\"quoted\"\t\"half", {"", "quoted", "\"half"}, {"f", "g", "h"}},
        {"lines", "1\t2\r\n3\t4", {"1", "2", "c"}, {"3", "4", "h"}},
        {"empty line empties the first cell", "\nz", {"", "b", "c"}, {"z", "g", "h"}},
        {"only quotes", "\"\"\"a\"\"\"\t\"", {"a", "", "c"}, {"f", "g", "h"}},
    };
    // Each case gets a fresh grid and notifier. Empty fields and a lone space clear their cells.
    // Quotes around a whole field are removed, while an unmatched opening quote is kept. An empty
    // first line clears only the first cell of row 1.
    for (const Case& c : cases) {
        CGridModel grid(3, 4, 1, 1);
        fill(grid, {{"", "a", "b", "c"}, {"", "f", "g", "h"}});
        RecordingNotifier notifier;
        grid.SetNotifier(&notifier);
        EXPECT_TRUE(paste(grid, 1, 1, QString::fromUtf8(c.text))) << c.name;
        for (int col = 1; col <= 3; ++col) {
            EXPECT_EQ(grid.GetItemText(1, col), QString::fromUtf8(c.row1[size_t(col - 1)])) << c.name << " col " << col;
            EXPECT_EQ(grid.GetItemText(2, col), QString::fromUtf8(c.row2[size_t(col - 1)])) << c.name << " col " << col;
        }
        // One paste is reported exactly once, and it sets both the modified flag and
        // ContentChanged.
        EXPECT_EQ(notifier.pasted, 1) << c.name;
        EXPECT_TRUE(grid.IsModified());
        EXPECT_TRUE(grid.ContentChanged);
    }
}

TEST_F(GridModelTest, CopyWritesTheSelectionAndItsHoles)
{
    CGridModel grid(3, 3, 1, 1);
    fill(grid, {{"", "a", ""}, {"", "c", "d"}});
    grid.SetSelectedRange(1, 1, 2, 2);
    // The empty cell (1, 2) inside the selection is written as a single space, which pastes back
    // as an emptied cell.
    EXPECT_EQ(grid.CopyTextFromGrid(), QStringLiteral("a\t \r\nc\td"));

    // A selection with a hole: the hole pastes as an emptied cell.
    CGridModel wide(2, 4, 1, 1);
    fill(wide, {{"", "a", "b", "c"}});
    wide.SetItemState(1, 1, CellState::Selected);
    wide.SetItemState(1, 3, CellState::Selected);
    const QString copied = wide.CopyTextFromGrid();
    // The unselected (1, 2) between two selected cells leaves an empty field, so the copy keeps
    // its columns.
    EXPECT_EQ(copied, QStringLiteral("a\t\tc"));
    CGridModel target(2, 4, 1, 1);
    fill(target, {{"", "x", "y", "z"}});
    EXPECT_TRUE(paste(target, 1, 1, copied));
    EXPECT_EQ(target.GetItemText(1, 1), QStringLiteral("a"));
    EXPECT_EQ(target.GetItemText(1, 2), QString());
    EXPECT_EQ(target.GetItemText(1, 3), QStringLiteral("c"));

    CGridModel none(2, 2, 1, 1);
    // An empty selection gives a null string, not just an empty one.
    EXPECT_TRUE(none.CopyTextFromGrid().isNull());
}

TEST_F(GridModelTest, PasteGrowsRowsOnlyThroughExpandRows)
{
    // Two lines ending in CRLF: the second line and the empty one after the last break each need a
    // row.
    const QString text = QStringLiteral("one\r\ntwo\r\n");
    CGridModel plain(2, 2, 1, 1);
    // The grid makes no rows it lacks. The first line still lands in row 1, and paste returns
    // false.
    EXPECT_FALSE(paste(plain, 1, 1, text));
    EXPECT_EQ(plain.GetItemText(1, 1), QStringLiteral("one"));
    EXPECT_EQ(plain.GetRowCount(), 2);

    GrowingGrid growing(2, 2, 1, 1);
    EXPECT_TRUE(paste(growing, 1, 1, text));
    EXPECT_EQ(growing.asked, 2); // the second line and the empty last one
    EXPECT_EQ(growing.GetRowCount(), 4);
    EXPECT_EQ(growing.GetItemText(2, 1), QStringLiteral("two"));

    // A megabyte of lines into a grid that cannot grow stops at its last row.
    QString big;
    while (big.size() < 1024 * 1024)
        big += QStringLiteral("cell\tcell\tcell\r\n");
    CGridModel small(4, 3, 1, 0);
    // A megabyte of lines fills rows 1 to 3 of the 4-row grid, stops there and returns false.
    EXPECT_FALSE(paste(small, 1, 0, big));
    EXPECT_EQ(small.GetRowCount(), 4);
    EXPECT_EQ(small.GetItemText(3, 2), QStringLiteral("cell"));
}

TEST_F(GridModelTest, PasteRefusesReadOnlyStartsAndSkipsReadOnlyCells)
{
    CGridModel grid(2, 3, 1, 0);
    fill(grid, {{"a", "b", "c"}});
    grid.SetItemState(1, 1, CellState::ReadOnly);
    // A read-only cell cannot be the paste start. Inside a pasted row it is skipped but still
    // takes its field, so y is dropped and z lands in column 2.
    EXPECT_FALSE(paste(grid, 1, 1, QStringLiteral("x")));
    EXPECT_TRUE(paste(grid, 1, 0, QStringLiteral("x\ty\tz")));
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.GetItemText(1, 2), QStringLiteral("z"));
    // With Editable set to 0, no paste is taken at all.
    grid.Editable = 0;
    EXPECT_FALSE(paste(grid, 1, 0, QStringLiteral("q")));
}

TEST_F(GridModelTest, CutAsksTheNotifierAndEraseDoesNot)
{
    CGridModel grid(3, 2, 1, 1);
    fill(grid, {{"", "a"}, {"", "b"}});
    RecordingNotifier notifier;
    grid.SetNotifier(&notifier);
    grid.SetSelectedRange(1, 1, 2, 1);
    // The refusing notifier blocks the cut, so "a" stays.
    notifier.allowClear = false;
    grid.CutSelectedText();
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("a"));
    notifier.allowClear = true;
    grid.CutSelectedText();
    EXPECT_EQ(grid.GetItemText(2, 1), QString());
    EXPECT_EQ(notifier.contentChanged, 2);
    EXPECT_EQ(grid.GetSelectedCount(), 0); // cleared cells leave the selection
    EXPECT_TRUE(grid.GetItemState(1, 1) & CellState::Modified);

    fill(grid, {{"", "a"}, {"", "b"}});
    grid.SetModified(false);
    grid.SetSelectedRange(1, 1, 2, 1);
    // Erase clears the texts without asking the notifier. It keeps the selection and the modified
    // flags, and sets only ContentChanged.
    grid.EraseSelection();
    EXPECT_EQ(grid.GetItemText(1, 1), QString());
    EXPECT_EQ(grid.GetSelectedCount(), 2);
    EXPECT_FALSE(grid.IsModified());
    EXPECT_TRUE(grid.ContentChanged);
}

// --- sorting ------------------------------------------------------------------

TEST_F(GridModelTest, SortingComparesTextsAndKeepsRowHeaders)
{
    CGridModel grid(6, 2, 1, 1);
    fill(grid, {{"r1", "9"}, {"r2", "10"}, {"r3", "100"}, {"r4", "B"}, {"r5", ""}});
    // Row 2, holding "10", gets height 40 so the sort can show heights moving with their rows.
    grid.SetRowHeight(2, 40);
    // Texts compare as strings, so "10" < "100" < "9" < "B", and the empty row goes last.
    grid.SortItems(1, true);
    std::vector<QString> order;
    for (int r = 1; r < 6; ++r)
        order.push_back(grid.GetItemText(r, 1));
    EXPECT_EQ(order, (std::vector<QString>{u"10"_s, u"100"_s, u"9"_s, u"B"_s, QString()}));
    EXPECT_EQ(grid.GetItemText(1, 0), QStringLiteral("r1")); // headers stay
    EXPECT_EQ(grid.GetRowHeight(1), 40);                     // heights move with their rows

    // A second click on the same header reverses the order.
    grid.SortOnHeaderClick = 1;
    // With SortOnHeaderClick set, the first click on a column sorts ascending and the second
    // descending. The empty row stays last in both.
    grid.OnFixedRowClick(CCellID(0, 1));
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("10"));
    grid.OnFixedRowClick(CCellID(0, 1));
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("B"));
    EXPECT_EQ(grid.GetItemText(5, 1), QString()); // trailing empty rows stay last
}

TEST_F(GridModelTest, SortingManyRowsGivesTheOrderOfAStableReference)
{
    CGridModel grid(1, 2, 1, 1);
    grid.SetRowCount(2001);
    std::vector<QString> values;
    for (int r = 1; r <= 2000; ++r) {
        // (r × 7919) mod 613 spreads 2000 rows over at most 613 values, giving many ties. Tied
        // rows hold equal texts, so their order cannot show in the comparison.
        const QString v = QString::number((r * 7919) % 613);
        values.push_back(v);
        grid.SetItemText(r, 1, v);
    }
    grid.SortItems(1, false);
    // The reference sorts descending by case-insensitive comparison, which is what SortItems(1,
    // false) must match.
    std::sort(values.begin(), values.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) > 0; });
    for (int r = 1; r <= 2000; ++r)
        ASSERT_EQ(grid.GetItemText(r, 1), values[size_t(r - 1)]) << r;
}

TEST_F(GridModelTest, RadioGroupsRunAlongRowsAndColumns)
{
    // Radios fill the grid except for the text cell at (0, 2), and every cell starts checked.
    CGridModel grid(3, 3, 0, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetCell(r, c, grid.CreateCell(r, c, CellType::Radio));
    grid.SetCell(0, 2, grid.CreateCell(0, 2, CellType::Text));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetItemText(r, c, QStringLiteral("1"));
    // RadioNotInRow limits (1, 1) to its column. Updating it clears (0, 1) and (2, 1) and keeps
    // (1, 0).
    grid.SetItemState(1, 1, CellState::RadioNotInRow);
    grid.UpdateRadioGroup(1, 1);
    EXPECT_EQ(grid.GetItemText(1, 0), QStringLiteral("1")); // row kept
    EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.GetItemText(2, 1), QStringLiteral("0"));
    // (0, 0) heads both a row group and a column group. (0, 1) and (1, 0) are cleared, and the
    // text cell at (0, 2) is left alone.
    grid.UpdateRadioGroup(0, 0);
    EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.GetItemText(0, 2), QStringLiteral("1")); // a text cell ends the run
    EXPECT_EQ(grid.GetItemText(1, 0), QStringLiteral("0"));
}

// --- focus, keys and editing -----------------------------------------------

TEST_F(GridModelTest, ARefusingNotifierKeepsTheFocus)
{
    CGridModel grid(4, 3, 1, 1);
    RecordingNotifier notifier;
    grid.SetNotifier(&notifier);
    grid.SetFocusCell(1, 1);
    EXPECT_TRUE(grid.GetItemState(1, 1) & CellState::Focused);
    notifier.allowLeave = false;
    // SetFocusCell returns the focus that holds, and the refusal keeps it at (1, 1).
    EXPECT_EQ(grid.SetFocusCell(2, 2), CCellID(1, 1));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    // Either the key goes unhandled or the focus stays where it is; both outcomes are accepted.
    EXPECT_FALSE(grid.OnKeyDown(GridKey::Right, false, false, false) && grid.GetFocusCell() != CCellID(1, 1));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    notifier.allowLeave = true;
    // (-1, -1) removes the focus, clears the cell's flag, and is reported to the notifier.
    grid.SetFocusCell(-1, -1);
    EXPECT_FALSE(grid.GetItemState(1, 1) & CellState::Focused);
    EXPECT_EQ(notifier.focusChanges.back(), CCellID(-1, -1));
}

TEST_F(GridModelTest, KeysMoveOverVisibleRowsAndWrapWithTab)
{
    CGridModel grid(6, 3, 1, 1);
    grid.SetClientSize(QSize(400, 400));
    // Heights of 0 and -4 hide rows 2 and 3, which key moves skip over.
    grid.SetRowHeight(2, 0);
    grid.SetRowHeight(3, -4);
    grid.SetFocusCell(1, 1);
    // Down from (1, 1) jumps to row 4, and Up stops at data row 1. Tab past column 2 wraps to
    // column 1 of the next row, and Shift+Tab goes back. End and Home reach the last and first
    // data rows in the same column. Left stops at column 1.
    struct Step { int key; bool shift; CCellID expected; } steps[] = {
        {GridKey::Down, false, {4, 1}}, {GridKey::Up, false, {1, 1}}, {GridKey::Up, false, {1, 1}},
        {GridKey::Tab, true, {1, 1}},   // first data cell: Shift+Tab stays
        {GridKey::Tab, false, {1, 2}},  {GridKey::Tab, false, {2, 1}}, {GridKey::Tab, true, {1, 2}},
        {GridKey::End, false, {5, 2}},  {GridKey::Home, false, {1, 2}}, {GridKey::Left, false, {1, 1}},
        {GridKey::Left, false, {1, 1}},
    };
    for (const Step& s : steps) {
        grid.OnKeyDown(s.key, false, s.shift, false);
        EXPECT_EQ(grid.GetFocusCell(), s.expected) << s.key << (s.shift ? " shift" : "");
    }
    // Moving selects the target; Shift extends from the anchor.
    grid.OnKeyDown(GridKey::Right, false, true, false);
    grid.OnKeyDown(GridKey::Down, false, true, false);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 4, 2));
}

TEST_F(GridModelTest, TabInAnEditorMovesOnlyWhenTheCellTookTheText)
{
    HostedGrid grid(3, 3, 1, 1);
    grid.SetClientSize(QSize(500, 300));
    grid.SetCell(1, 2, grid.CreateCell(1, 2, CellType::Number));
    grid.SetFocusCell(1, 1);
    // Unchanged text cell: Tab ends editing where it is.
    grid.host.answers = {{false, QString(), GridKey::Tab}};
    grid.OnChar('x', false);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    ASSERT_EQ(grid.host.requests.size(), 1u);
    // The editor opens with the key that was typed.
    EXPECT_EQ(grid.host.requests[0].key, 'x');
    // Changed: the text is taken, and the next cell's editor opens with key 0.
    grid.host.answers = {{true, QStringLiteral("x"), GridKey::Tab}, {false, QString(), GridKey::Tab}};
    // The requests then run: (1, 1) unchanged, (1, 1) changed, (1, 2) opened with key 0 and
    // answering Tab, and (2, 1) receiving the empty script's unchanged answer.
    grid.OnChar('x', false);
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("x"));
    // The number cell at (1, 2) passes Tab on unchanged, so (2, 1) opens too.
    ASSERT_EQ(grid.host.requests.size(), 4u);
    EXPECT_EQ(grid.host.requests[2].key, 0);
    EXPECT_TRUE(grid.ContentChanged);
    // A number cell passes the key back even unchanged.
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
    RecordingNotifier notifier;
    grid.SetNotifier(&notifier);
    grid.SetFocusCell(1, 2);
    // The number cell's editor answers Tab, which moves to (2, 1). That editor answers Escape, so
    // the focus stays there.
    grid.host.answers = {{false, QString(), GridKey::Tab}, {false, QString(), GridKey::Escape}};
    grid.OnEditCell(1, 2, GridKey::Mouse);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
}

TEST_F(GridModelTest, CopyAndPasteThroughTheHostClipboard)
{
    HostedGrid grid(3, 3, 1, 1);
    fill(grid, {{"", "a", "b"}});
    grid.SetSelectedRange(1, 1, 1, 2);
    // Copy puts the selection's text on the host clipboard.
    grid.OnEditCopy();
    EXPECT_EQ(grid.host.clipboard, QStringLiteral("a\tb"));
    grid.SetFocusCell(2, 1);
    EXPECT_TRUE(grid.CanPaste());
    // Pasting at the focus (2, 1) puts "a" there and "b" at (2, 2).
    grid.OnEditPaste();
    EXPECT_EQ(grid.GetItemText(2, 2), QStringLiteral("b"));
    // Cut clears the still-selected row 1 and writes the same text to the clipboard again.
    grid.OnEditCut();
    EXPECT_EQ(grid.GetItemText(1, 1), QString());
    EXPECT_EQ(grid.host.clipboard, QStringLiteral("a\tb"));
}

// --- geometry and pages --------------------------------------------------------

TEST_F(GridModelTest, GeometryFollowsScrollingAndSkipsHiddenRows)
{
    CGridModel grid(101, 5, 1, 1); // rows of 25, columns of 60
    // Below the 25-pixel header, 175 pixels hold exactly rows 1 to 7. Past the 60-pixel fixed
    // column, 190 pixels remain, so column 4, which starts at x 240, is cut off and only columns 1
    // to 3 are unobstructed.
    grid.SetClientSize(QSize(250, 200));
    grid.ResetScrollBars();
    // The vertical range covers the 100 data rows of 25 pixels each.
    EXPECT_EQ(grid.GetScrollMax(true), 100 * 25);
    EXPECT_EQ(grid.GetScrollMax(false), 4 * 60 - 1);
    EXPECT_EQ(grid.GetVisibleNonFixedCellRange(), CCellRange(1, 1, 7, 4));
    EXPECT_EQ(grid.GetUnobstructedNonFixedCellRange(), CCellRange(1, 1, 7, 3));
    EXPECT_EQ(grid.GetCellFromPt(QPoint(70, 30)), CCellID(1, 1));
    // Point (10, 30) lies in the fixed column, and with false the column comes back as -1.
    EXPECT_EQ(grid.GetCellFromPt(QPoint(10, 30), false), CCellID(1, -1));
    grid.OnVScroll(GridScroll::LineDown);
    EXPECT_EQ(grid.GetTopLeftNonFixedCell(), CCellID(2, 1));
    QRect rect;
    // After one line down, row 1 is above the view and has no rectangle. Row 2 is drawn right
    // under the header, at y 25.
    EXPECT_FALSE(grid.GetCellRect(1, 1, rect));
    ASSERT_TRUE(grid.GetCellRect(2, 1, rect));
    EXPECT_EQ(rect, QRect(60, 25, 60, 25));
    // Scrolling to row 80 brings its bottom inside the 200-pixel client.
    grid.EnsureVisible(80, 4);
    EXPECT_TRUE(grid.IsCellVisible(80, 4));
    ASSERT_TRUE(grid.GetCellRect(80, 4, rect));
    EXPECT_LT(rect.bottom(), 200);
    EXPECT_FALSE(grid.IsCellVisible(1, 1));
    grid.EnsureVisible(3, 1);
    EXPECT_EQ(grid.GetTopLeftNonFixedCell(), CCellID(3, 1));
    grid.OnVScroll(GridScroll::Bottom);
    EXPECT_TRUE(grid.IsCellVisible(100, 1));
    grid.SetRowHeight(99, 0);
    grid.OnVScroll(GridScroll::Top);
    grid.SetRowHeight(1, 0);
    grid.SetRowHeight(2, 0);
    // With rows 1 and 2 hidden, row 3 is the first visible data row after scrolling to the top.
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 3);
}

TEST_F(GridModelTest, BoundariesAreGrabbedWithinTheMarginAndNarrowNeighboursOpen)
{
    CGridModel grid(5, 5, 1, 1);
    // Margin 4 is how far from a boundary a point still hits it. Column boundaries lie at x 60,
    // 120 and 180, and column 3 is only 2 pixels wide.
    grid.Margin = 4;
    grid.SetClientSize(QSize(600, 300));
    grid.SetColumnWidth(3, 2);
    // x 121 is 1 pixel past the boundary at 120 between columns 1 and 2, while 130 lies outside
    // the margin.
    EXPECT_EQ(grid.ColumnBoundaryHit(QPoint(121, 10)), 1);
    EXPECT_EQ(grid.ColumnBoundaryHit(QPoint(130, 10)), -1);
    EXPECT_EQ(grid.ColumnBoundaryHit(QPoint(121, 40)), -1); // below the header row
    EXPECT_EQ(grid.ColumnBoundaryHit(QPoint(180, 10)), 3);  // the collapsed neighbour opens
    EXPECT_EQ(grid.ColumnBoundaryHit(QPoint(61, 10)), 0);
    // Rows are 25 high, so y 51 is next to the boundary at 50 below row 1. Row boundaries are hit
    // only within the fixed column.
    EXPECT_EQ(grid.RowBoundaryHit(QPoint(10, 51)), 1);
    EXPECT_EQ(grid.RowBoundaryHit(QPoint(100, 51)), -1);
    // In design mode, column boundaries can be grabbed below the header too. Once StretchColumn is
    // set, that column's boundary can no longer be grabbed.
    grid.DesignMode = true;
    EXPECT_EQ(grid.ColumnBoundaryHit(QPoint(121, 40)), 1);
    grid.StretchColumn = 1;
    EXPECT_EQ(grid.ColumnBoundaryHit(QPoint(121, 10)), -1);
    // With a stretch column set, OnSize makes the virtual width equal the 600-pixel client.
    grid.OnSize();
    EXPECT_EQ(grid.GetVirtualWidth(), 600);
}

TEST_F(GridModelTest, OnlyFixedRowsLeaveTheScrollBarsAlone)
{
    // With no data rows, neither scroll bar gets a range, even though 30 columns of 60 pixels are
    // far wider than 100.
    CGridModel grid(1, 30, 1, 0);
    grid.SetClientSize(QSize(100, 100));
    grid.ResetScrollBars();
    EXPECT_EQ(grid.GetScrollMax(false), 0);
    EXPECT_EQ(grid.GetScrollMax(true), 0);
}

TEST_F(GridModelTest, PagesHoldTheRowsThatFit)
{
    CGridModel grid(26, 19, 1, 0);
    // Ten rows of 19 take 190 of the 200 pixels, and eleven would take 209, so pages start at rows
    // 1, 11 and 21.
    for (int r = 1; r < 26; ++r)
        grid.SetRowHeight(r, 19);
    EXPECT_EQ(grid.PageStarts(200), (std::vector<int>{1, 11, 21}));
    grid.SetRowHeight(1, 500); // a row higher than a page has a page of its own
    // Row 1 fills page 1 alone, and the remaining rows fall into pages of 10 starting from row 2.
    EXPECT_EQ(grid.PageStarts(200), (std::vector<int>{1, 2, 12, 22}));
    CGridModel empty(1, 1, 1, 0);
    // A grid with only the fixed row still has one page, starting at row 1.
    EXPECT_EQ(empty.PageStarts(200), std::vector<int>{1});
}
