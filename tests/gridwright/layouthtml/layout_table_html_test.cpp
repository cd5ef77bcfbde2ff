// ctest-label: gridwright
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "framework/html/page_cleanup.h"
#include "gridwright/layouthtml/layout_table_html.h"
#include "gridwright/layouthtml/layout_table_source.h"
#include "platform/archive/archive.h"
#include "platform/html/html_dom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A format as a new Gridwright table makes it, in fixed colours.
void PlainFormat(CGridModel& grid)
{
    // A static member, so it stays off for later tests in the process too. The expected style
    // block depends on the font set below being used.
    CCellFormat::UseSystemFont = false;
    // Format 0 is the one every cell uses unless given another index; in the markup every cell
    // carries class c0.
    CCellFormat& format = *grid.GetFormat(0);
    format.BackColor = 0xFFFFFF;
    format.TextColor = 0x000000;
    format.TextFlags = 4;
    format.Font = WinApi::LOGFONT();
    // Comes out in the style block as font-size:12px.
    format.Font.lfHeight = -12;
    WinApi::setFaceName(format.Font, u"Arial"_s);
}

// 3 x 4 with a heading row: a text with markup characters, a protected
// number, two radio cells in column 3 (one on), a right-aligned number.
void MakeTable(CGridModel& grid)
{
    grid.SetRowCount(3);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    // Written into the CSS as #D0D7DE, because the stored colour has red in its low byte: D0 D7 DE
    // read from low byte to high.
    grid.GridLineColor = 0xDED7D0;
    PlainFormat(grid);
    // Row heights 20, 21 and 22 become the rows' height styles. Column widths 60 to 63 become the
    // col widths and the widths of the text inputs.
    for (int r = 0; r < 3; ++r)
        grid.SetRowHeight(r, 20 + r);
    for (int c = 0; c < 4; ++c)
        grid.SetColumnWidth(c, 60 + c);
    grid.SetItemText(0, 0, u"Name"_s);
    // Markup characters that must come out escaped in the input's value attribute, as &lt; and
    // &quot;.
    grid.SetItemText(1, 0, u"a<b \"c\""_s);
    grid.SetCell(1, 1, grid.CreateCell(1, 1, CellType::Number));
    // Stored as the text "2.5". The number cell shows it as "  2.50" in the page.
    grid.SetItemText(1, 1, u"2.5"_s);
    // A read-only cell is written as plain text in its td; the text cells of the other rows become
    // inputs.
    grid.SetItemState(1, 1, CellState::ReadOnly);
    // Both radio cells come out with name R3. Only (2, 3) is set to Checked and carries
    // checked="checked".
    grid.SetCell(1, 3, grid.CreateCell(1, 3, CellType::Radio));
    grid.SetCell(2, 3, grid.CreateCell(2, 3, CellType::Radio));
    static_cast<CGridCellButton*>(grid.GetCell(2, 3))->ButtonState = CGridCellButton::Checked;
    // A check cell becomes a checkbox input with data-type 6.
    grid.SetCell(2, 1, grid.CreateCell(2, 1, CellType::Check));
}

// Builds layout-file bytes in the order the page source reads them: an int32 of 3, then the grid's
// own serialization.
QByteArray LayoutBytes(CGridModel& grid)
{
    QByteArray bytes;
    CArchive ar(&bytes);
    ar.WriteInt32(3);
    grid.Serialize(ar);
    // The chart that follows is not read for a page.
    ar.WriteInt32(0x7F7F7F7F);
    return bytes;
}

// Collects reported texts, so the page test can require that loading reported nothing, even for
// the missing and broken files.
class MessageRecorder final : public IErrorReporter
{
public:
    void Report(const QString& text) override { messages.append(text); }
    QStringList messages;
};

} // namespace

TEST(LayoutTableHtml, StyleBlockAndMarkupOfASmallTable)
{
    CGridModel grid;
    MakeTable(grid);
    // Only format 0 is in use, so td.c0 is the only per-format rule. Its colours, face and size
    // come from PlainFormat.
    EXPECT_EQ(CLayoutTableHtml::StyleBlock(grid).toStdString(),
              u"<style scoped>\r\n"
              "table.DivorIved { border-collapse: collapse; }\r\n"
              "td { padding-left: 5px; padding-right: 5px; border: 1px solid #D0D7DE; }\r\n"
              "table.DivorIved td.fixed { border: 1px solid black; }\r\n"
              "td.c0 { background-color:#FFFFFF;color:#000000;font-family:'Arial';font-size:12px; }\r\n"
              "</style>\r\n"_s.toStdString());
    // Text cells outside row 0 become text inputs with ids R<row>C<col> and their column's width:
    // R1C0 is 60px and R1C2 is 62px. The table id is the second argument.
    EXPECT_EQ(CLayoutTableHtml::TableMarkup(grid, u"T1"_s).toStdString(),
              u"<table class=\"DivorIved\" id=\"T1\">\r\n"
              "<colgroup><col width=\"60\"><col width=\"61\"><col width=\"62\"><col width=\"63\"></colgroup>\r\n"
              "<tr class=\"DivorIved\" style=\"height:20px\">\r\n"
              "<td class=\"c0\">Name</td>\r\n"
              "<td class=\"c0\"></td>\r\n"
              "<td class=\"c0\"></td>\r\n"
              "<td class=\"c0\"></td>\r\n"
              "</tr>\r\n"
              "<tr class=\"DivorIved\" style=\"height:21px\">\r\n"
              "<td class=\"c0\" data-type=\"1\"><input id=\"R1C0\" type=\"text\" value=\"a&lt;b &quot;c&quot;\" "
              "style=\"width:60px\"/></td>\r\n"
              "<td class=\"c0\">  2.50</td>\r\n"
              "<td class=\"c0\" data-type=\"1\"><input id=\"R1C2\" type=\"text\" value=\"\" style=\"width:62px\"/></td>\r\n"
              "<td class=\"c0\" data-type=\"7\"><input type=\"radio\" name=\"R3\"/></td>\r\n"
              "</tr>\r\n"
              "<tr class=\"DivorIved\" style=\"height:22px\">\r\n"
              "<td class=\"c0\" data-type=\"1\"><input id=\"R2C0\" type=\"text\" value=\"\" style=\"width:60px\"/></td>\r\n"
              "<td class=\"c0\" data-type=\"6\"><input type=\"checkbox\" /></td>\r\n"
              "<td class=\"c0\" data-type=\"1\"><input id=\"R2C2\" type=\"text\" value=\"\" style=\"width:62px\"/></td>\r\n"
              "<td class=\"c0\" data-type=\"7\"><input type=\"radio\" checked=\"checked\" name=\"R3\"/></td>\r\n"
              "</tr>\r\n"
              "</table>\r\n"_s.toStdString());
}

TEST(LayoutTableHtml, FormatsInUseGetTheirDifferencesOnly)
{
    CGridModel grid(2, 2, 1, 0);
    PlainFormat(grid);
    // A copy of format 0 with only the weight and the alignment changed.
    auto bold = std::make_unique<CCellFormat>(*grid.GetFormat(0));
    bold->Font.lfWeight = 700;
    bold->TextFlags = 4 | CellText::Right;
    // AddFormat returns the new format's index, 1 here, which the style block names c1.
    const int boldIndex = grid.AddFormat(std::move(bold));
    // A third format, differing only in background, that no cell uses. It must get no rule, so
    // td.c2 is absent.
    auto unused = std::make_unique<CCellFormat>(*grid.GetFormat(0));
    unused->BackColor = 0x0000FF;
    grid.AddFormat(std::move(unused));
    grid.GetCell(0, 1)->SetFormatIndex(boldIndex);
    grid.GetCell(1, 1)->SetFormatIndex(boldIndex);
    const QString style = CLayoutTableHtml::StyleBlock(grid);
    // The rule of a non-base format holds only what differs from format 0, and cells using it
    // carry both classes, "c0 c1".
    EXPECT_TRUE(style.contains(u"td.c1 { text-align:right;font-weight:700; }\r\n"_s)) << style.toStdString();
    EXPECT_FALSE(style.contains(u"td.c2"_s));
    const QString markup = CLayoutTableHtml::TableMarkup(grid, u"x"_s);
    // Cell (0, 1) is a heading cell and gets the fixed class as well.
    EXPECT_TRUE(markup.contains(u"<td class=\"c0 c1 fixed\"></td>"_s)) << markup.toStdString();
    EXPECT_TRUE(markup.contains(
        u"<td class=\"c0 c1\" data-type=\"1\"><input id=\"R1C1\" type=\"text\" value=\"\" style=\"width:"_s));
    // A text input in a right-aligned format repeats the alignment in its own style, after the
    // width.
    EXPECT_TRUE(markup.contains(u"px;text-align:right;\"/></td>"_s));
}

// Pages name layouts in objects; the print transform puts the layout's table
// before each, for files inside the page's folder that read whole.
TEST(LayoutTableSource, PagesGetTheTablesOfTheirLayouts)
{
    QTemporaryDir dir;
    // The course folder contains pages, with tables and images below it. The page itself lives in
    // pages.
    const QString course = dir.filePath(u"course"_s);
    QDir().mkpath(course + u"/pages/tables"_s);
    QDir().mkpath(course + u"/pages/images"_s);
    CGridModel grid;
    MakeTable(grid);
    const QByteArray layout = LayoutBytes(grid);
    // The same layout is written twice inside the pages folder and once directly under the course
    // folder, outside pages.
    for (const QString& name : {u"pages/tables/t.tvly"_s, u"pages/images/TruthTable.tvly"_s, u"outside.tvly"_s}) {
        QFile file(course + u"/"_s + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(layout);
    }
    QFile broken(course + u"/pages/tables/broken.tvly"_s);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Only the first 60 bytes of the layout, so the file cannot be read whole and must yield no
    // table.
    broken.write(layout.left(60));
    broken.close();

    // An object that names its layout through a LayoutFile param, with the path taken relative to
    // the page's folder.
    const auto object = [](const QString& file) {
        return u"<object classid=\"CLSID:1D036673-51F3-4649-BD0E-3B0A9D81E0FD\"><param name=\"LayoutFile\" value=\""_s
               + file + u"\"></object>"_s;
    };
    // Divs a and b point at readable files inside pages, using the two object forms. Div c climbs
    // out of the folder, d names a file that does not exist, and e names the truncated one.
    const QString page = u"<html><body><div id=\"a\">"_s + object(u"tables/t.tvly"_s)
                         + u"</div><div id=\"b\"><object class=\"QAtableview\" type=\"application/x-tessaly-layout\" "
                           "data=\"images/TruthTable.tvly\"></object></div>"_s
                         + u"<div id=\"c\">"_s + object(u"../outside.tvly"_s) + u"</div><div id=\"d\">"_s
                         + object(u"tables/missing.tvly"_s) + u"</div><div id=\"e\">"_s
                         + object(u"tables/broken.tvly"_s) + u"</div></body></html>"_s;
    const QString pagePath = course + u"/pages/page.html"_s;
    QFile pageFile(pagePath);
    ASSERT_TRUE(pageFile.open(QIODevice::WriteOnly));
    pageFile.write(page.toUtf8());
    pageFile.close();

    MessageRecorder recorder;
    // The reporter and the table source are both set only around the load and cleared before the
    // checks, so later tests run without them.
    SetUserMessageReporter(&recorder);
    RegisterLayoutTableSource();
    HtmlDocument doc = HtmlDocument::load(pagePath);
    ASSERT_FALSE(doc.isNull());
    HtmlFreezeFormFields(doc);
    SetLayoutTableSource(nullptr);
    SetUserMessageReporter(nullptr);

    for (const char* id : {"a", "b"}) {
        SCOPED_TRACE(id);
        const HtmlElement div = doc.elementById(QString::fromLatin1(id));
        const HtmlElementList tables = div.elementsByTag(u"table"_s);
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(tables.first().attributeText(u"class"_s), u"DivorIved"_s);
        EXPECT_EQ(div.elementsByTag(u"style"_s).size(), 1);
        // The table goes in before the object; the object itself stays in the page.
        EXPECT_TRUE(div.innerHtml().indexOf(u"<table"_s) < div.innerHtml().indexOf(u"<object"_s));
        EXPECT_TRUE(div.innerText().contains(u"Name"_s));
    }
    for (const char* id : {"c", "d", "e"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(doc.elementById(QString::fromLatin1(id)).elementsByTag(u"table"_s).isEmpty());
    }
    // The outside, missing and truncated layouts give neither a table nor a message.
    EXPECT_TRUE(recorder.messages.isEmpty());
}
