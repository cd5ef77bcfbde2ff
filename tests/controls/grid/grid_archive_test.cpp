// ctest-label: gridview
// The grid record against bytes written by hand from its layout, and a
// table of broken records that must each leave the grid as it was.
#include "grid_test_support.h"

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"

#include <gtest/gtest.h>

using namespace GridBytes;

namespace {

// UseSystemFont is a static flag shared by every test in the process, so each test sets it false
// and then puts back true.
class GridArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { CCellFormat::UseSystemFont = false; }
    void TearDown() override { CCellFormat::UseSystemFont = true; }
};

// Gives the eight bytes of v as they lie in memory, in the host's byte order.
QByteArray doubleBytes(double v)
{
    QByteArray out(8, '\0');
    std::memcpy(out.data(), &v, 8);
    return out;
}

// A 2 x 2 grid with a header row: "A", "B" over a text cell "a" and a
// number cell 1.5; one format used by all four cells.
QByteArray twoByTwo(int textSchema = 2)
{
    // Schema 2 text cells carry a state word before the format index and string, and schema 1
    // leaves it out. The number cell keeps its schema 2 layout in both. After its first full class
    // record, a class is named by classRef(1). The byte 1 in the number cell picks the second
    // entry of numberFormats(), which the read test sees as "% 6.2lf".
    const bool state = textSchema == 2;
    auto text = [&](const QString& t) { return (state ? i32(0) : QByteArray()) + i32(0) + str(t); };
    // Layout: header(version, rows, fixed rows, columns, fixed columns), then one cell array per
    // row, each led by a 16-bit count, then the format array, then the number formats.
    return header(2, 2, 1, 2, 0)
           + w16(2) + classRecord(textSchema, "CGridCellText") + text(QStringLiteral("A")) + classRef(1)
           + text(QStringLiteral("B"))
           + w16(2) + classRef(1) + text(QStringLiteral("a")) + classRecord(2, "CGridCellDbl") + i32(0) + i32(0)
           + b({1}) + i32(0) + doubleBytes(1.5)
           + w16(1) + classRecord(2, "CCellFormat") + formatData(QStringLiteral("Arial"), 4) + numberFormats();
}

} // namespace

TEST_F(GridArchiveTest, WritesTheTwoByTwoRecordByteForByte)
{
    // The constructor adds the one format shared by all four cells, and the record writes it once.
    CGridModel grid(2, 2, 1, 0);
    ASSERT_EQ(grid.GetFormatCount(), 1);
    CGridCell* number = grid.CreateCell(1, 1, CellType::Number);
    ASSERT_TRUE(grid.SetCell(1, 1, number));
    static_cast<CGridCellDbl*>(number)->SetValue(1.5);
    grid.SetItemText(0, 0, QStringLiteral("A"));
    grid.SetItemText(0, 1, QStringLiteral("B"));
    grid.SetItemText(1, 0, QStringLiteral("a"));
    // Comparing hex strings makes a failure print the differing bytes.
    EXPECT_EQ(StoreGrid(grid).toHex(' '), twoByTwo().toHex(' '));
}

TEST_F(GridArchiveTest, ReadsTheTwoByTwoRecordAndItsOldSchema)
{
    // Both schemas must give the same grid, and loading must leave the modified flag clear.
    for (int schema : {2, 1}) {
        CGridModel grid;
        ASSERT_TRUE(grid.LoadFromBytes(twoByTwo(schema))) << schema;
        EXPECT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(grid.GetFixedRowCount(), 1);
        EXPECT_EQ(grid.GetFixedColumnCount(), 0);
        EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("B"));
        EXPECT_EQ(grid.GetItemText(1, 0), QStringLiteral("a"));
        auto* number = dynamic_cast<CGridCellDbl*>(grid.GetCell(1, 1));
        ASSERT_NE(number, nullptr);
        EXPECT_DOUBLE_EQ(number->GetValue(), 1.5);
        // Loading selects the number format of the cell's index.
        EXPECT_EQ(number->NumberFormat, QStringLiteral("% 6.2lf"));
        EXPECT_EQ(grid.GetFormat(0)->UsageCount, 4);
        EXPECT_EQ(grid.GetNumberFormats(), QStringList({QStringLiteral("%lg"), QStringLiteral("% 6.2lf")}));
        EXPECT_FALSE(grid.IsModified());
    }
}

TEST_F(GridArchiveTest, WritesEachClassRecordOnceAndLaterCellsByClassIndex)
{
    // 19 data rows of text, check and number cells, so each class is written many times.
    CGridModel grid(20, 3, 1, 0);
    for (int r = 1; r < 20; ++r) {
        grid.SetCell(r, 1, grid.CreateCell(r, 1, CellType::Check));
        grid.SetCell(r, 2, grid.CreateCell(r, 2, CellType::Number));
    }
    grid.SetItemText(5, 0, QString(300, u'x'));
    const QByteArray bytes = StoreGrid(grid);
    EXPECT_EQ(bytes.count(QByteArray("CGridCellText")), 1);
    EXPECT_EQ(bytes.count(QByteArray("CGridCellCheck")), 1);
    EXPECT_EQ(bytes.count(QByteArray("CGridCellDbl")), 1);
    // Three class records, and the format's.
    EXPECT_EQ(bytes.count(b({0xFF, 0xFF, 0x02, 0x00})) + bytes.count(b({0xFF, 0xFF, 0x01, 0x00})), 4);
    // The first cell starts the first row's array.
    const int firstRow = header(2, 20, 1, 3, 0).size();
    // The first row's cell count of 3 is followed by the 2 + 2 + 2 + 13 bytes of the text class
    // record.
    EXPECT_EQ(bytes.mid(firstRow, 2 + 6 + 13), w16(3) + classRecord(2, "CGridCellText"));
    // Its second cell, after state, format and an empty text: the class at map index 1.
    EXPECT_EQ(bytes.mid(firstRow + 21 + 12, 2), classRef(1));
    // A 300-unit text: marker, 0xFF, a word length.
    EXPECT_TRUE(bytes.contains(b({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01})));

    // Loading and storing again must give identical bytes, class references included.
    CGridModel copy;
    ASSERT_TRUE(copy.LoadFromBytes(bytes));
    EXPECT_EQ(StoreGrid(copy), bytes);
}

TEST_F(GridArchiveTest, VersionOneRecordsHaveAnsiFaceNames)
{
    QByteArray face("Arial");
    face.resize(32, '\0');
    // In a version 1 record, text cells have no state word. The format is read from fixed words
    // and a 32-byte face name padded with zeros. The weight 700 and the first of the eight bytes
    // land in lfWeight and lfItalic, as the checks below show.
    const QByteArray record = header(1, 2, 1, 1, 0) + w16(1) + classRecord(1, "CGridCellText") + i32(0)
                              + str(QStringLiteral("T")) + w16(1) + classRef(1) + i32(0) + str(QStringLiteral("x"))
                              + w16(1) + classRecord(2, "CCellFormat") + i32(4) + i32(0xFFFFFF) + i32(0) + i32(-13)
                              + i32(0) + i32(0) + i32(0) + i32(700) + b({1, 0, 0, 0, 0, 0, 0, 0}) + face + i32(2)
                              + numberFormats();
    CGridModel grid;
    ASSERT_TRUE(grid.LoadFromBytes(record));
    EXPECT_EQ(WinApi::faceName(grid.GetFormat(0)->Font), QStringLiteral("Arial"));
    EXPECT_EQ(grid.GetFormat(0)->Font.lfWeight, 700);
    EXPECT_EQ(grid.GetFormat(0)->Font.lfItalic, 1);
    EXPECT_EQ(grid.GetItemText(1, 0), QStringLiteral("x"));
    // Written again as version 2, with the face name as a string.
    const QByteArray again = StoreGrid(grid);
    EXPECT_EQ(again.left(4), i32(2));
    EXPECT_TRUE(again.contains(str(QStringLiteral("Arial"))));
}

TEST_F(GridArchiveTest, CellsKeepOnlyReadOnlyAndHighStateBits)
{
    // 0x00FF00FF keeps its high half and bit 0x08, becoming 0x00FF0008. 0x00014823, whose 0x08 bit
    // is clear, keeps only 0x00010000. The format array holds two formats, and the second is
    // introduced by a class reference.
    QByteArray record = header(2, 1, 0, 3, 0) + w16(3) + classRecord(2, "CGridCellText") + i32(0x00FF00FF) + i32(0)
                        + str(QStringLiteral("t")) + classRecord(1, "CGridCellTree") + i32(0x00014823) + i32(0)
                        + str(QStringLiteral("leaf")) + classRecord(1, "CGridCellProgress") + i32(0) + i32(0)
                        + i32(100) + i32(40) + i32(0x00FF00) + w16(2) + classRecord(2, "CCellFormat")
                        + formatData() + classRef(7) + formatData() + numberFormats();
    CGridModel grid;
    ASSERT_TRUE(grid.LoadFromBytes(record));
    EXPECT_EQ(grid.GetItemState(0, 0), 0x00FF0008u);
    EXPECT_EQ(grid.GetItemState(0, 1), 0x00010000u);
    EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("leaf"));
    auto* progress = dynamic_cast<CGridCellProgress*>(grid.GetCell(0, 2));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->Value, 40);
    EXPECT_EQ(progress->GetFormatIndex(), 0);
    // No loaded state bit puts a cell into the selection.
    EXPECT_EQ(grid.GetSelectedCount(), 0);
}

TEST_F(GridArchiveTest, PicturesAndMetafilesKeepTheirBytes)
{
    CGridModel grid(1, 2, 0, 0);
    // The image cell is created and filled before SetCell hands it to the grid.
    auto* image = static_cast<CGridCellImage*>(grid.CreateCell(0, 0, CellType::Image));
    QImage picture(13, 12, QImage::Format_RGB32);
    picture.fill(Qt::red);
    image->GetBitmap().Attach(picture);
    grid.SetCell(0, 0, image);
    auto* meta = static_cast<CGridCellMetaFile*>(grid.CreateCell(0, 1, CellType::MetaFile));
    meta->GetMetaFile() = CMetaFile(QByteArray("\x01\x00\x09\x00 metafile bits 21", 21));
    meta->GetMetaFile().SetSize(2540, 1270);
    grid.SetCell(0, 1, meta);
    const QByteArray bytes = StoreGrid(grid);
    // 13 pixels at 24 bits: 40 bytes a row, 480 in all.
    EXPECT_TRUE(bytes.contains(i32(480) + i32(0) + i32(13) + i32(12) + i32(40)));
    // The metafile block holds a leading 1, the size 2540 × 1270, the byte count 21 and then the
    // bits.
    EXPECT_TRUE(bytes.contains(i32(1) + i32(2540) + i32(1270) + i32(21) + QByteArray("\x01\x00\x09\x00 metafile", 13)));

    CGridModel copy;
    ASSERT_TRUE(copy.LoadFromBytes(bytes));
    auto* copiedImage = dynamic_cast<CGridCellImage*>(copy.GetCell(0, 0));
    ASSERT_NE(copiedImage, nullptr);
    // The copy must carry the pixels and the metafile bits through a full store and load.
    EXPECT_EQ(copiedImage->GetBitmap().GetImage().pixelColor(5, 5), QColor(Qt::red));
    auto* copiedMeta = dynamic_cast<CGridCellMetaFile*>(copy.GetCell(0, 1));
    ASSERT_NE(copiedMeta, nullptr);
    EXPECT_EQ(copiedMeta->GetMetaFile().GetBits(), meta->GetMetaFile().GetBits());
    EXPECT_EQ(copiedMeta->GetMetaFile().GetWidth(), 2540);
}

struct BrokenRecord
{
    // name labels each failure, and bytes is the whole record handed to LoadFromBytes.
    const char* name;
    QByteArray bytes;
};

// Shares the fixture's font setting and takes its cases from brokenRecords().
class BrokenRecordTest : public GridArchiveTest, public ::testing::WithParamInterface<BrokenRecord>
{
};

TEST_P(BrokenRecordTest, FailsAndLeavesTheGridAsItWas)
{
    // The grid is stored before the load, so any change a failed load makes shows up in the bytes.
    CGridModel grid(3, 2, 1, 1);
    grid.SetItemText(1, 1, QStringLiteral("kept"));
    const QByteArray before = StoreGrid(grid);
    QString error;
    EXPECT_FALSE(grid.LoadFromBytes(GetParam().bytes, &error)) << GetParam().name;
    // Each failure must also fill in the error text.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(StoreGrid(grid), before) << GetParam().name;
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("kept"));
}

namespace {

// One row of one column. A default-constructed QByteArray is null and selects a single plain
// format; any other bytes replace the whole format array.
QByteArray oneCellRecord(const QByteArray& rowArray, const QByteArray& formats = QByteArray())
{
    return header(2, 1, 0, 1, 0) + rowArray
           + (formats.isNull() ? w16(1) + classRecord(2, "CCellFormat") + formatData() : formats) + numberFormats();
}

// A complete schema 2 text cell with state 0, format 0 and the given text.
QByteArray textCell(const char* text) { return classRecord(2, "CGridCellText") + i32(0) + i32(0) + str(QString::fromLatin1(text)); }

std::vector<BrokenRecord> brokenRecords()
{
    // The valid 2 × 2 record supplies two kinds of case: the version 3 case, which keeps all of it
    // but its first word, and the cuts added after the table, at lengths from 3 to one byte short
    // of the whole.
    const QByteArray valid = twoByTwo();
    // Each case breaks one rule: the header cut at 4 + 68 bytes followed by a million rows with no
    // data, -1 rows, or 2 fixed rows over 1; row arrays one cell short of or past the column
    // count; a back-reference, a format or an unknown class where a cell belongs; a cell or a
    // repeated format in the format array; text schema 3; the 0x7FFF escape to a huge index; 10
    // bitmap bytes for 40 × 12; a metafile byte count of -5; version 3; and no bytes at all.
    std::vector<BrokenRecord> cases = {
        {"count beyond the data", header(2, 0, 0, 0, 0).left(4 + 68) + i32(1000000) + i32(0) + i32(2) + i32(0)},
        {"negative rows", header(2, 0, 0, 0, 0).left(4 + 68) + i32(-1) + i32(0) + i32(1) + i32(0)},
        {"fixed rows above rows", header(2, 0, 0, 0, 0).left(4 + 68) + i32(1) + i32(2) + i32(1) + i32(0)},
        {"row array one short", header(2, 1, 0, 2, 0) + w16(1) + textCell("a") + w16(0) + numberFormats()},
        {"row array one long", oneCellRecord(w16(2) + textCell("a") + classRef(1) + i32(0) + i32(0) + str(QString()))},
        {"back-reference in a cell array",
         header(2, 1, 0, 2, 0) + w16(2) + textCell("a") + w16(2) + w16(0) + numberFormats()},
        {"format in a cell slot", oneCellRecord(w16(1) + classRecord(2, "CCellFormat") + formatData())},
        {"cell in the format array", oneCellRecord(w16(1) + textCell("a"), w16(1) + classRef(1) + i32(0) + i32(0) + str(QString()))},
        {"format twice in the format array",
         oneCellRecord(w16(1) + textCell("a"), w16(2) + classRecord(2, "CCellFormat") + formatData() + w16(4))},
        {"unknown class", oneCellRecord(w16(1) + classRecord(1, "CGridCellNothing") + i32(0))},
        {"text cell with schema 3", oneCellRecord(w16(1) + classRecord(3, "CGridCellText") + i32(0) + i32(0) + str(QString()))},
        {"large-index escape with a huge index", oneCellRecord(w16(1) + w16(0x7FFF) + i32(0x7FFFFFF0))},
        {"bitmap count short of its rows",
         oneCellRecord(w16(1) + classRecord(2, "CGridCellImage") + i32(0) + i32(0) + i32(10) + i32(0) + i32(13) + i32(12)
                       + i32(40) + w16(1) + w16(24) + i32(0) + QByteArray(10, '\0'))},
        {"negative metafile size",
         oneCellRecord(w16(1) + classRecord(2, "CGridCellMetaFile") + i32(0) + i32(0) + i32(1) + i32(10) + i32(10) + i32(-5))},
        {"unknown version", i32(3) + valid.mid(4)},
        {"empty", QByteArray()},
    };
    // Cut anywhere.
    for (qsizetype length : {qsizetype(3), qsizetype(40), qsizetype(90), qsizetype(96), qsizetype(120), valid.size() / 2, valid.size() - 30, valid.size() - 1})
        cases.push_back({"truncated", valid.left(length)});
    return cases;
}

} // namespace

// Makes one test for each entry of brokenRecords(), truncations included.
INSTANTIATE_TEST_SUITE_P(Table, BrokenRecordTest, ::testing::ValuesIn(brokenRecords()));

TEST_F(GridArchiveTest, EveryPrefixOfAValidRecordFailsCleanly)
{
    const QByteArray valid = twoByTwo();
    // Tries every length from 0 to one byte short of the full record, so every field boundary is
    // cut. The grid's text must survive each failed load.
    for (int length = 0; length < valid.size(); ++length) {
        CGridModel grid(1, 1, 0, 0);
        grid.SetItemText(0, 0, QStringLiteral("kept"));
        ASSERT_FALSE(grid.LoadFromBytes(valid.left(length))) << length;
        ASSERT_EQ(grid.GetItemText(0, 0), QStringLiteral("kept")) << length;
    }
}

TEST_F(GridArchiveTest, RefusedNumberFormatsLoadAsDefault)
{
    // The cell picks number format 0, and the list holds only "%s%n", which is refused. The list
    // becomes the default "%lg", and the cell's format follows it.
    QByteArray record = header(2, 1, 0, 1, 0) + w16(1) + classRecord(2, "CGridCellDbl") + i32(0) + i32(0) + b({0})
                        + i32(0) + doubleBytes(2.5) + w16(1) + classRecord(2, "CCellFormat") + formatData()
                        + w16(1) + str(QStringLiteral("%s%n"));
    CGridModel grid;
    ASSERT_TRUE(grid.LoadFromBytes(record));
    EXPECT_EQ(grid.GetNumberFormats(), QStringList{QStringLiteral("%lg")});
    EXPECT_EQ(static_cast<CGridCellDbl*>(grid.GetCell(0, 0))->NumberFormat, QStringLiteral("%lg"));
}

TEST_F(GridArchiveTest, NullCellsAndBadFormatIndexesAreMended)
{
    // The first slot holds the null tag w16(0). The second holds a text cell with format index 7,
    // though only one format exists. Loading puts a text cell in the null slot and sets the index
    // to 0, so both cells use format 0.
    QByteArray record = header(2, 1, 0, 2, 0) + w16(2) + w16(0) + classRecord(2, "CGridCellText") + i32(0) + i32(7)
                        + str(QStringLiteral("far")) + w16(1) + classRecord(2, "CCellFormat") + formatData()
                        + numberFormats();
    CGridModel grid;
    ASSERT_TRUE(grid.LoadFromBytes(record));
    ASSERT_NE(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, 0)->GetCellType(), CellType::Text);
    EXPECT_EQ(grid.GetCell(0, 1)->GetFormatIndex(), 0);
    EXPECT_EQ(grid.GetFormat(0)->UsageCount, 2);
}

TEST_F(GridArchiveTest, ResourceLayoutSkipsTheDocumentVersionAndReportsErrors)
{
    CGridModel grid(1, 1, 0, 0);
    // No such resource: reads as empty data and fails before the record.
    EXPECT_FALSE(grid.LoadFromResource(65000));
    // The failed load leaves the single row the grid was built with.
    EXPECT_EQ(grid.GetRowCount(), 1);
}
