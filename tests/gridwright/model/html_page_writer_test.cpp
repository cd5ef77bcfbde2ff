// ctest-label: gridwright
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "framework/core/file_exception.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/html_page_writer.h"
#include "tests/gridwright/svg/svg_test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The placeholders of the three templates, in a small page.
const QString kTemplate = u"<head><script>\r\n/* tableinfoarray */\r\nvar oDivorIved;</script></head>"
                          "<body onload=\"divorIvedInit('%%TABLEID%%')\"><div style=\"width:%%SIZELEFT%%;\">"
                          "<!-- Table --></div><div style=\"left:%%SIZERIGHT%%; width:calc(100% - %%SIZERIGHT%% - 2px);\">"
                          "<!-- Chart --></div></body>"_s;

// 3 x 3 with a heading row and column: a number, a protected text, a check box.
void MakeTable(CGridModel& grid)
{
    // A static of CCellFormat, turned off so cells do not take the system font. Nothing here sets
    // it back, so it stays off for the tests that run after.
    CCellFormat::UseSystemFont = false;
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    // One fixed row and one fixed column, so the data cells are rows 1 and 2 by columns 1 and 2.
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetCell(1, 1, grid.CreateCell(1, 1, CellType::Number));
    grid.SetItemText(1, 1, u"1.5"_s);
    // The text holds two of the template's placeholders, so the page test can show that cell text
    // is not replaced a second time.
    grid.SetItemText(2, 1, u"/* tableinfoarray */ <!-- Chart -->"_s);
    grid.SetItemState(2, 1, CellState::ReadOnly);
    grid.SetCell(1, 2, grid.CreateCell(1, 2, CellType::Check));
    // The last format holds a quote, a backslash and </b>, so the script has to escape each of
    // them.
    grid.SetNumberFormats({u"%lg"_s, u"% 6.2lf"_s, u"%lg \"\\</b>"_s});
}

CHtmlSettings Settings(int layout)
{
    CHtmlSettings settings;
    // An id with a non-ASCII letter and a space, both of which IsValidIdentifier accepts.
    settings.tableId = u"\u00dcbung 1"_s;
    settings.layout = layout;
    return settings;
}

} // namespace

TEST(HtmlPage, ChartSizesOfTheLayouts)
{
    EXPECT_EQ(CHtmlPageWriter::ChartSize(Settings(0)), QSize(525, 390));
    EXPECT_EQ(CHtmlPageWriter::ChartSize(Settings(1)), QSize(340, 390));
    // Layout 2 has no chart, so it has no chart size.
    EXPECT_EQ(CHtmlPageWriter::ChartSize(Settings(2)), std::nullopt);
    EXPECT_EQ(CHtmlPageWriter::MinimumPageSize(Settings(0)), QSize(85, 20));
    EXPECT_EQ(CHtmlPageWriter::MinimumPageSize(Settings(1)), QSize(270, 20));
}

TEST(HtmlPage, CellInfoScript)
{
    CGridModel grid;
    MakeTable(grid);
    EXPECT_EQ(CHtmlPageWriter::CellInfoScript(grid).toStdString(),
              "var aCellInfo =\r\n  [\r\n"
              "  { id:\"R1C1\", T:2, F:1, V: \"\" },\r\n"
              "  { id:\"R1C2\", T:6, F:-1, V: \"\" },\r\n"
              "  { id:\"R2C2\", T:1, F:-1, V: \"\" },\r\n"
              "  ]\r\n\r\n"
              "var aCellFormat =\r\n  [\r\n"
              "  \"%lg\",\r\n"
              "  \"% 6.2lf\",\r\n"
              "  \"%lg \\\"\\\\<\\/b>\",\r\n"
              "  ]\r\n");
}

TEST(HtmlPage, PlaceholdersOfEachLayout)
{
    // The resources file from the source tree, set up before any chart or built-in template is
    // used.
    SvgTest::SourceResources resources{SvgTest::SourcePath("resources/gridwright/ENU.xml")};
    CGridModel grid;
    MakeTable(grid);
    CChartView chart;
    chart.SetTable(&grid);

    const QString sideBySide = CHtmlPageWriter::BuildPage(kTemplate, grid, &chart, Settings(1));
    // The template holds %%SIZELEFT%% once and %%SIZERIGHT%% twice, so the three 250px come from
    // three replaced placeholders.
    EXPECT_EQ(sideBySide.count(u"250px"_s), 3);
    // %%TABLEID%% is replaced by the id as it stands, Ü and space included.
    EXPECT_TRUE(sideBySide.contains(u"divorIvedInit('\u00dcbung 1')"_s));
    EXPECT_TRUE(sideBySide.contains(u"<table class=\"DivorIved\" id=\"\u00dcbung 1\">"_s));
    EXPECT_TRUE(sideBySide.contains(u"<svg "_s));
    // The chart goes in as an inline svg element, with no XML declaration in the middle of the
    // HTML.
    EXPECT_FALSE(sideBySide.contains(u"<?xml"_s));
    EXPECT_TRUE(sideBySide.contains(u"var aAxesInfo"_s));
    EXPECT_TRUE(sideBySide.contains(u"var aModelInfo"_s));
    // A cell's text is not searched for placeholders again.
    EXPECT_TRUE(sideBySide.contains(u"<td class=\"c0\">/* tableinfoarray */ &lt;!-- Chart --&gt;</td>"_s));
    // Even though cell (2,1) holds the same placeholder text, the cell script is written only
    // once.
    EXPECT_EQ(sideBySide.count(u"var aCellInfo"_s), 1);

    // Layout 2 leaves out the chart and its axis and curve script but keeps the cell script.
    const QString tableOnly = CHtmlPageWriter::BuildPage(kTemplate, grid, &chart, Settings(2));
    EXPECT_FALSE(tableOnly.contains(u"<svg"_s));
    EXPECT_FALSE(tableOnly.contains(u"aAxesInfo"_s));
    EXPECT_FALSE(tableOnly.contains(u"aModelInfo"_s));
    EXPECT_TRUE(tableOnly.contains(u"var aCellInfo"_s));

    // The built-in templates: the chart only where the layout has one.
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        // An empty folder and no error pointer make LoadTemplate use the built-in templates.
        const std::optional<QString> text = CHtmlPageWriter::LoadTemplate(layout, QString(), nullptr);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->contains(u"<!-- Chart -->"_s), layout != 2);
        const QString page = CHtmlPageWriter::BuildPage(*text, grid, &chart, Settings(layout));
        EXPECT_EQ(page.contains(u"<svg"_s), layout != 2);
        // No %% is left behind, so every placeholder of each built-in template was replaced.
        EXPECT_FALSE(page.contains(u"%%"_s));
        EXPECT_TRUE(page.contains(u"../script/DivorIved.js"_s));
    }
}

TEST(HtmlPage, Identifiers)
{
    // Letters beyond ASCII, hyphen, underscore and space are all accepted.
    for (const QString& id : {u"\u00dcbung 1"_s, u"T-1_x"_s, u"a b"_s})
        EXPECT_TRUE(CHtmlPageWriter::IsValidIdentifier(id)) << id.toStdString();
    // Quotes, angle brackets, the ampersand, the backslash, tab and newline are rejected; each of
    // these is special in HTML attributes or JavaScript strings.
    for (const QString& id : {u"a\"b"_s, u"x<y"_s, u"x>y"_s, u"x'y"_s, u"a&b"_s, u"a\\b"_s, u"a\tb"_s, u"a\nb"_s})
        EXPECT_FALSE(CHtmlPageWriter::IsValidIdentifier(id)) << id.toStdString();
    EXPECT_EQ(CHtmlPageWriter::ProposeIdentifier(u"x'y"_s), u"x_y"_s);
    // Each rejected character becomes one underscore, so the 7 characters of <a&"b"> give the 7
    // characters _a__b__.
    EXPECT_EQ(CHtmlPageWriter::ProposeIdentifier(u"<a&\"b\">"_s), u"_a__b__"_s);
}

TEST(HtmlPage, TemplatesBesideTheProgramWin)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"Template0.html"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A byte order mark FF FE, then "mine" in UTF-16, low byte first; 10 bytes in all.
    file.write("\xFF\xFE" "m\0i\0n\0e\0", 10);
    file.close();
    CFileException error;
    // A Template0.html in the given folder is used instead of the built-in template, with the mark
    // removed.
    EXPECT_EQ(CHtmlPageWriter::LoadTemplate(0, dir.path(), &error), std::optional<QString>(u"mine"_s));

    // A template that cannot be read (a folder of that name) is an error.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"Template1.html"_s));
    EXPECT_EQ(CHtmlPageWriter::LoadTemplate(1, dir.path(), &error), std::nullopt);
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_FALSE(error.GetErrorMessage().isEmpty());
}

TEST(HtmlPage, PageIsUtf16WithItsMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_s);
    CFileException error;
    // WritePage starts the file with the mark FF FE and writes the text in UTF-16.
    ASSERT_TRUE(CHtmlPageWriter::WritePage(path, u"<p>\u00e4</p>\r\n<p>b</p>"_s, &error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two mark bytes and halves the rest to get the count of UTF-16 units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The written text gains a closing CRLF that the given text did not have.
    EXPECT_EQ(text, u"<p>\u00e4</p>\r\n<p>b</p>\r\n"_s);

    // A folder whose parent is a file: the write fails and says why.
    QFile blocker(dir.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a regular file cannot be created, so WritePage returns false and fills in the
    // error.
    EXPECT_FALSE(CHtmlPageWriter::WritePage(dir.filePath(u"file/sub/page.html"_s), u"x"_s, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
}

// The tab layout's buttons are pictures beside the page: they are written
// where missing, a file of that name the user has is kept, and layouts whose
// page names no picture get none.
TEST(HtmlPage, ButtonImagesBesideThePage)
{
    SvgTest::SourceResources resources{SvgTest::SourcePath("resources/gridwright/ENU.xml")};
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        const std::optional<QString> text = CHtmlPageWriter::LoadTemplate(layout, QString(), nullptr);
        ASSERT_TRUE(text.has_value());
        QTemporaryDir dir;
        CFileException error;
        // It succeeds even for layouts that need no picture and write nothing.
        ASSERT_TRUE(CHtmlPageWriter::WriteButtonImages(dir.filePath(u"page.html"_s), *text, &error));
        for (const QString& name : {u"Table.png"_s, u"Chart.png"_s}) {
            const QImage image(dir.filePath(name));
            // Only layout 0 writes Table.png and Chart.png, each 24 by 24 pixels.
            EXPECT_EQ(image.isNull(), layout != 0) << name.toStdString();
            if (!image.isNull()) {
                EXPECT_EQ(image.size(), QSize(24, 24));
            }
        }
    }

    const std::optional<QString> tabs = CHtmlPageWriter::LoadTemplate(0, QString(), nullptr);
    ASSERT_TRUE(tabs.has_value());
    QTemporaryDir dir;
    // Not an image at all, yet as the user's own file it must be left untouched.
    QFile mine(dir.filePath(u"Table.png"_s));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my own picture");
    mine.close();
    CFileException error;
    ASSERT_TRUE(CHtmlPageWriter::WriteButtonImages(dir.filePath(u"page.html"_s), *tabs, &error));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("my own picture"));
    // The picture the user did not have is still written.
    EXPECT_FALSE(QImage(dir.filePath(u"Chart.png"_s)).isNull());

    // A page in a folder that does not exist: the picture cannot be written.
    EXPECT_FALSE(CHtmlPageWriter::WriteButtonImages(dir.filePath(u"missing/page.html"_s), *tabs, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
}

// Other readers take the written page: its chart is valid SVG 1.1 that
// renders, and the HTML parser reads the page, knowing no tag but the SVG
// ones it was never taught (it names them in lower case).
TEST(HtmlPage, OtherReadersTakeTheWrittenPages)
{
    SvgTest::SourceResources resources{SvgTest::SourcePath("resources/gridwright/ENU.xml")};
    CGridModel grid;
    MakeTable(grid);
    CChartView chart;
    chart.SetTable(&grid);
    QTemporaryDir dir;
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        const std::optional<QString> text = CHtmlPageWriter::LoadTemplate(layout, QString(), nullptr);
        ASSERT_TRUE(text.has_value());
        const QString path = dir.filePath(u"page%1.html"_s.arg(layout));
        CFileException error;
        ASSERT_TRUE(CHtmlPageWriter::WritePage(path, CHtmlPageWriter::BuildPage(*text, grid, &chart, Settings(layout)), &error));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
        const QString page = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);

        // Only layouts with a chart contain an svg element.
        const qsizetype start = page.indexOf(u"<svg"_s);
        const qsizetype end = page.indexOf(u"</svg>"_s);
        EXPECT_EQ(start >= 0, layout != 2);
        if (start >= 0) {
            ASSERT_GT(end, start);
            // The 6 added to end takes in the length of </svg>, so the slice holds the whole
            // element.
            const QString svg = page.mid(start, end + 6 - start);
            SvgTest::ExpectValidSvg(svg, u"chart of layout %1"_s.arg(layout));
            EXPECT_FALSE(SvgTest::Render(svg).isNull());
        }

        // xmllint reads the file as HTML, prints no tree and makes no network access.
        const SvgTest::Run run = SvgTest::RunPeer(u"xmllint"_s, {u"--html"_s, u"--noout"_s, u"--nonet"_s, path});
        EXPECT_EQ(run.exitCode, 0) << run.output.constData();
        // SVG element names; the parser reports them in lower case, so clipPath comes back as
        // clippath.
        static const QStringList svgTags{u"svg"_s, u"g"_s, u"defs"_s, u"clipPath"_s, u"rect"_s, u"line"_s,
                                         u"polyline"_s, u"polygon"_s, u"path"_s, u"text"_s, u"tspan"_s,
                                         u"style"_s, u"pattern"_s, u"circle"_s, u"ellipse"_s, u"use"_s,
                                         u"title"_s, u"desc"_s, u"image"_s, u"symbol"_s, u"marker"_s};
        // Only parser error lines are checked. Every one of them must be an SVG tag the HTML
        // parser does not know.
        for (const QString& line : QString::fromUtf8(run.output).split(u'\n')) {
            if (!line.contains(u"parser error"_s))
                continue;
            const qsizetype tag = line.indexOf(u"Tag "_s);
            // The tag name is the word after "Tag ", up to the next space; a line with no "Tag "
            // gives an empty name, which fails the check below.
            const QString name = tag < 0 ? QString() : line.mid(tag + 4).section(u' ', 0, 0);
            EXPECT_TRUE(line.endsWith(u" invalid"_s) && svgTags.contains(name, Qt::CaseInsensitive)) << qPrintable(line);
        }
    }
}
