// ctest-label: gridwright
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "framework/core/display_metrics.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/layout_file.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model/model_info.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "tests/gridwright/model/archive_bytes.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Bytes = ArchiveBytes;

// The face name as the 32-byte field of version 1 files.
QByteArray FixedFace(const char* face)
{
    QByteArray field(face);
    field.resize(32, '\0');
    return field;
}

QByteArray StringFace(const QString& face)
{
    Bytes b;
    b.str(face);
    return b.b;
}

// A new chart's own blocks; they hold no back-reference, so they read the
// same at any place in an archive.
QByteArray DefaultChartBytes()
{
    QByteArray out;
    CArchive ar(&out);
    CChartView chart;
    chart.Serialize(ar);
    return out;
}

// Table section of the 2 x 2 fixture: a header row "A" "B", then the text
// "x" and the number 3.5; one format in "Arial", the two number formats.
// faceField writes the format's face name (a string, or the version-1 field).
QByteArray FixtureTableSection(int32_t tableVersion, const QByteArray& faceField)
{
    Bytes t;
    t.i32(tableVersion);
    t.i32(int32_t(0xDED7D0)).i32(3).i32(1).i32(1).i32(0).i32(0).i32(1).i32(1).i32(0).i32(1).i32(1).i32(1).i32(5)
        .i32(1).i32(1).i32(0).i32(-1);
    t.i32(2).i32(1).i32(2).i32(0);
    t.i32(25).i32(30).i32(80).i32(90);
    // Class CGridCellText is map index 1; its objects 2, 3 and 4.
    t.u16(2).newClass("CGridCellText", 2).i32(0).i32(0).str(u"A"_s);
    t.u16(0x8001).i32(0).i32(0).str(u"B"_s);
    t.u16(2).u16(0x8001).i32(0).i32(0).str(u"x"_s);
    // CGridCellDbl is index 5: flags, format, number format 1, has a value, 3.5.
    t.newClass("CGridCellDbl", 2).i32(0).i32(0).u8(1).i32(0).f64(3.5);
    // The format list: style 4, white, black, the font, used by four cells.
    t.u16(1).newClass("CCellFormat", 2).i32(4).i32(0xFFFFFF).i32(0);
    t.i32(-12).i32(0).i32(0).i32(0).i32(400).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).add(faceField);
    t.i32(4);
    t.u16(2).str(u"%lg"_s).str(u"% 6.2lf"_s);
    return t.b;
}

QByteArray HtmlBlock(const QString& id, int32_t layout, int32_t width, int32_t height, int32_t tableWidth, bool fixed)
{
    Bytes h;
    h.str(id).i32(layout).i32(width).i32(height).i32(tableWidth).u8(fixed ? 1 : 0);
    return h.b;
}

QByteArray GoldenFile()
{
    Bytes f;
    f.i32(3).add(FixtureTableSection(2, StringFace(u"Arial"_s))).add(DefaultChartBytes());
    f.add(HtmlBlock(u"Tabelle 1"_s, 1, 525, 390, 250, true));
    return f.b;
}

// The window's side of a layout: the table, the chart and the settings.
struct Window
{
    Window()
    {
        CCellFormat::UseSystemFont = false;
        CLayoutFile::InitNewTable(table);
    }
    CGridModel table;
    std::unique_ptr<CChartView> chart = std::make_unique<CChartView>();
    CHtmlSettings html;
    CLayoutFile file{table, chart, html};

    QByteArray Store()
    {
        QByteArray out;
        CArchive ar(&out);
        file.Store(ar);
        return out;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (int r = 0; r < table.GetRowCount(); ++r)
            for (int c = 0; c < table.GetColumnCount(); ++c)
                texts << table.GetItemText(r, c);
        return texts;
    }
};

void MakeFixture(Window& w)
{
    CGridModel& t = w.table;
    t.SetRowCount(2);
    t.SetColumnCount(2);
    t.SetFixedRowCount(1);
    CCellFormat& format = *t.GetFormat(0);
    format.BackColor = 0xFFFFFF;
    format.TextColor = 0;
    format.Font.lfWeight = 400;
    t.SetRowHeight(0, 25);
    t.SetRowHeight(1, 30);
    t.SetColumnWidth(0, 80);
    t.SetColumnWidth(1, 90);
    t.SetItemText(0, 0, u"A"_s);
    t.SetItemText(0, 1, u"B"_s);
    t.SetItemText(1, 0, u"x"_s);
    t.SetCell(1, 1, t.CreateCell(1, 1, CellType::Number));
    t.SetItemText(1, 1, u"3.5"_s);
    w.html = {u"Tabelle 1"_s, 1, 525, 390, 250, true};
}

} // namespace

TEST(LayoutFile, NewLayoutHasTheProgramsDefaults)
{
    Window w;
    EXPECT_EQ(w.table.GetRowCount(), 20);
    EXPECT_EQ(w.table.GetColumnCount(), 8);
    EXPECT_EQ(w.table.GetFixedRowCount(), 0);
    EXPECT_EQ(w.table.GetFixedColumnCount(), 0);
    EXPECT_EQ(w.table.GetNumberFormats(), QStringList({u"%lg"_s, u"% 6.2lf"_s}));
    EXPECT_EQ(w.html, CHtmlSettings({QString(), 0, 600, 400, 250, false}));
    EXPECT_TRUE(w.Store().startsWith(QByteArray::fromHex("03000000" "02000000" "D0D7DE00")));
}

TEST(LayoutFile, GoldenBytesAndByteEqualRoundTrip)
{
    Window w;
    MakeFixture(w);
    const QByteArray golden = GoldenFile();
    EXPECT_EQ(w.Store().toHex(' '), golden.toHex(' '));

    Window other;
    other.file.Load(golden);
    EXPECT_EQ(other.Texts(), QStringList({u"A"_s, u"B"_s, u"x"_s, u"  3.50"_s}));
    EXPECT_EQ(other.html, w.html);
    EXPECT_EQ(other.file.LoadedVersion(), 3);
    EXPECT_EQ(other.Store().toHex(' '), golden.toHex(' '));
}

// A layout made in the program: number columns, four curves of different
// kinds (points, lines, bars, steps) with their styles, a scaled and titled
// X axis and a filled label. It comes back whole and saves byte for byte.
TEST(LayoutFile, ALayoutMadeInTheProgramComesBackWhole)
{
    CModelFactory::Get().RegisterModelTypes();
    QFile source(QStringLiteral(TESSALY_TEST_DATA_DIR "/gridwright/chart_curves.tvly"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    Window w;
    w.file.Load(bytes);
    EXPECT_EQ(w.table.GetItemText(9, 1), u" 81.00"_s);
    const CChartView& chart = *w.chart;
    const struct
    {
        QString name;
        int kind;
        int32_t y;
    } curves[] = {{u"Squares"_s, 0, 1}, {u"Linear"_s, 1, 2}, {u"Falling"_s, 4, 3}, {u"Stairs"_s, 2, 3}};
    ASSERT_EQ(chart.m_models.size(), std::size(curves));
    for (size_t i = 0; i < std::size(curves); ++i) {
        SCOPED_TRACE(i);
        const CModelInfo& entry = *chart.m_models[i];
        ASSERT_TRUE(entry.m_pModel);
        EXPECT_EQ(entry.m_pModel->m_strName, curves[i].name);
        EXPECT_EQ(CModelFactory::Get().KindOf(*entry.m_pModel), curves[i].kind);
        EXPECT_EQ(entry.m_nY, curves[i].y);
    }
    EXPECT_EQ(chart.m_xAxis.m_dMax, 10.0);
    EXPECT_EQ(chart.m_xAxis.m_strTitle, u"Time"_s);
    ASSERT_EQ(chart.m_labels.size(), 1u);
    EXPECT_EQ(chart.m_labels[0]->m_strText, u"Peak"_s);
    EXPECT_EQ(w.Store().toHex(' '), bytes.toHex(' '));
}

TEST(LayoutFile, NumberCellOfANewTableStoresFormatOneAndNoValue)
{
    Window w;
    w.table.SetCell(0, 0, w.table.CreateCell(0, 0, CellType::Number));
    const QByteArray file = w.Store();
    Bytes record;
    record.newClass("CGridCellDbl", 2).i32(0).i32(0).u8(1).i32(1).f64(0);
    EXPECT_TRUE(file.contains(record.b));
}

TEST(LayoutFile, OlderVersionsLoad)
{
    // Version 1: face names as 32-byte fields, also in the chart; no Create
    // HTML block. It saves back as version 3 with string face names.
    QByteArray chart = DefaultChartBytes();
    chart.replace(StringFace(u"Arial"_s), FixedFace("Arial"));
    Window v1;
    v1.html.tableId = u"kept"_s;
    v1.file.Load(Bytes().i32(1).add(FixtureTableSection(2, FixedFace("Arial"))).add(chart).b);
    EXPECT_EQ(WinApi::faceName(v1.table.GetFormat(0)->Font), u"Arial"_s);
    EXPECT_EQ(WinApi::faceName(v1.chart->m_yAxes.at(0)->m_font), u"Arial"_s);
    EXPECT_EQ(v1.html.tableId, u"kept"_s);
    Window expected;
    MakeFixture(expected);
    expected.html.tableId = u"kept"_s;
    expected.html = v1.html;
    EXPECT_EQ(v1.Store().toHex(' '), expected.Store().toHex(' '));

    // Version 2 keeps the settings the window had; an unknown version such
    // as 7 is read like 3.
    Window v2;
    v2.file.Load(Bytes().i32(2).add(FixtureTableSection(2, StringFace(u"Arial"_s))).add(DefaultChartBytes()).b);
    EXPECT_EQ(v2.html, CHtmlSettings());
    EXPECT_EQ(v2.Texts().at(3), u"  3.50"_s);

    Window v7;
    QByteArray seven = GoldenFile();
    seven[0] = 7;
    v7.file.Load(seven);
    EXPECT_EQ(v7.html.tableId, u"Tabelle 1"_s);
    EXPECT_EQ(v7.file.LoadedVersion(), 7);
}

// A file that breaks anywhere (table, chart or Create HTML block) changes
// neither the table, nor the chart object, nor the settings.
TEST(LayoutFile, BrokenFileTakesNothingOver)
{
    const QByteArray golden = GoldenFile();
    Window w;
    w.table.SetItemText(3, 4, u"mine"_s);
    w.html.tableId = u"before"_s;
    w.chart->AddYAxis(2, 1, 5);
    const CChartView* chartBefore = w.chart.get();
    const QByteArray before = w.Store();
    for (qsizetype cut = 0; cut < golden.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(w.file.Load(golden.left(cut)), CArchiveException);
        ASSERT_EQ(w.chart.get(), chartBefore);
        ASSERT_EQ(w.Store(), before);
    }
    // A text cell of schema 3.
    QByteArray badSchema = golden;
    const qsizetype at = badSchema.indexOf("CGridCellText") - 4;
    badSchema[at] = 3;
    try {
        w.file.Load(badSchema);
        ADD_FAILURE() << "a cell of schema 3 was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
    EXPECT_EQ(w.Store(), before);
}

TEST(LayoutFile, LoadGivesTheNewChartTheHostAndTheTable)
{
    Window w;
    MakeFixture(w);
    const QByteArray golden = GoldenFile();
    Window other;
    IChartHost* host = reinterpret_cast<IChartHost*>(&other);
    other.chart->SetHost(host);
    other.chart->AddYAxis(2, 1, 5);
    other.file.Load(golden);
    EXPECT_EQ(other.chart->GetHost(), host);
    EXPECT_EQ(other.chart->GetTable(), &other.table);
    // The fresh chart started as File New leaves one: Y axis 1, name 4.
    ASSERT_EQ(other.chart->m_yAxes.size(), 1u);
    EXPECT_EQ(other.chart->m_yAxes[0]->m_nNameId, 4);
}

TEST(LayoutFile, SizesAreStoredAt96Dpi)
{
    CDisplayMetrics& metrics = CDisplayMetrics::Get();
    const int oldX = metrics.GetHorizontalDpi();
    const int oldY = metrics.GetVerticalDpi();
    const bool oldAware = metrics.IsDpiAware();
    metrics.SetDpi(144, 144);
    metrics.SetDpiAware(true);
    Window w;
    MakeFixture(w);
    w.table.GetFormat(0)->Font.lfHeight = -18;
    const QByteArray file = w.Store();
    // Shown as before the save, odd sizes too.
    EXPECT_EQ(w.table.GetRowHeight(0), 25);
    EXPECT_EQ(w.table.GetRowHeight(1), 30);
    EXPECT_EQ(w.table.GetColumnWidth(1), 90);
    EXPECT_EQ(w.table.GetFormat(0)->Font.lfHeight, -18);
    // Stored: 25 -> 17, 30 -> 20, 80 -> 53, 90 -> 60, -18 -> -12.
    EXPECT_TRUE(file.contains(Bytes().i32(17).i32(20).i32(53).i32(60).b));
    EXPECT_TRUE(file.contains(Bytes().i32(-12).i32(0).i32(0).i32(0).i32(400).b));
    Window other;
    other.file.Load(file);
    EXPECT_EQ(other.table.GetRowHeight(1), 30);
    EXPECT_EQ(other.table.GetColumnWidth(1), 90);
    EXPECT_EQ(other.table.GetFormat(0)->Font.lfHeight, -18);
    metrics.SetDpi(oldX, oldY);
    metrics.SetDpiAware(oldAware);
}
