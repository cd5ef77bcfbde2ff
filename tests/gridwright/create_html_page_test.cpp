// ctest-label: gridwright;webengine
// A Create HTML page as a course holds it: the page in a folder beside "css"
// and "script" with the shipped style sheet and script, opened in the web
// view, shows the table's cells and the chart's drawing.
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/html_page_writer.h"
#include "tests/gridwright/svg/svg_test_support.h"
#include "platform/webview/page_roots.h"
#include "tests/platform/webview/engine_test_support.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

bool CopyTemplateFile(const char* relative, const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    return QFile::copy(SvgTest::SourcePath(relative), target);
}

} // namespace

using CreateHtmlPageInView = EngineViewTest<CHtmlView>;

TEST_F(CreateHtmlPageInView, TabsPageShowsCellsAndChartSvg)
{
    SvgTest::SourceResources resources{SvgTest::SourcePath("resources/gridwright/ENU.xml")};
    CCellFormat::UseSystemFont = false;
    CGridModel grid;
    grid.SetRowCount(3);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 0, u"x"_s);
    grid.SetItemText(0, 1, u"y"_s);
    for (int r = 1; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            grid.SetCell(r, c, grid.CreateCell(r, c, CellType::Number));
            grid.SetItemText(r, c, QString::number(r * 10 + c));
        }
    }
    CChartView chart;
    chart.SetTable(&grid);
    CHtmlSettings settings;
    settings.tableId = u"\u00dcbung 1"_s;
    settings.layout = 0;

    const std::optional<QString> text = CHtmlPageWriter::LoadTemplate(0, QString(), nullptr);
    ASSERT_TRUE(text.has_value());
    const QString page = path(u"course/pages/table.html"_s);
    ASSERT_TRUE(QDir().mkpath(path(u"course/pages"_s)));
    const QString html = CHtmlPageWriter::BuildPage(*text, grid, &chart, settings);
    ASSERT_TRUE(CHtmlPageWriter::WritePage(page, html, nullptr));
    ASSERT_TRUE(CHtmlPageWriter::WriteButtonImages(page, html, nullptr));
    ASSERT_TRUE(CopyTemplateFile("templates/css/Views.css", path(u"course/css/Views.css"_s)));
    ASSERT_TRUE(CopyTemplateFile("templates/script/DivorIved.js", path(u"course/script/DivorIved.js"_s)));

    // The course's folder is served, so "../css" and "../script" reach it.
    PageRoots::instance().addFolder(path(u"course"_s));
    ASSERT_TRUE(load(QUrl::fromLocalFile(page).toString()));
    // The script is there, and the table under its identifier holds the
    // cells in their number format.
    ASSERT_TRUE(waitUntil([&] { return runScript(view, u"typeof divorIvedInit"_s).toString() == u"function"_s; }));
    EXPECT_EQ(runScript(view, u"document.getElementById('\u00dcbung 1') !== null"_s).toBool(), true);
    const QString cells = runScript(view, u"Array.from(document.getElementById('\u00dcbung 1')"
                                           ".querySelectorAll('td')).map(function (c) {"
                                           " var i = c.querySelector('input');"
                                           " return (i ? i.value : c.textContent).trim(); }).join('|')"_s)
                              .toString();
    for (const QString& cell : {u"x"_s, u"y"_s, u"10.00"_s, u"21.00"_s})
        EXPECT_TRUE(cells.split(u'|').contains(cell)) << cells.toStdString();
    EXPECT_GT(runScript(view, u"document.querySelectorAll('#chart1 svg').length"_s).toInt(), 0);
    EXPECT_GT(runScript(view, u"document.querySelectorAll('#chart1 svg path, #chart1 svg polyline,"
                               " #chart1 svg line').length"_s)
                  .toInt(),
              0);

    // Both sidebar buttons show their pictures.
    const QString loaded = u"Array.from(document.querySelectorAll('input.SidebarButton'))"
                           ".map(function (b) { var i = new Image(); i.src = b.src; return i; })"_s;
    EXPECT_EQ(runScript(view, u"document.querySelectorAll('input.SidebarButton').length"_s).toInt(), 2);
    ASSERT_TRUE(waitUntil([&] {
        return runScript(view, u"window.buttonPictures = window.buttonPictures || %1;"
                               " window.buttonPictures.every(function (i) { return i.complete && i.naturalWidth > 0; })"_s
                                   .arg(loaded))
            .toBool();
    }));

    // The style sheet applies and the page's buttons switch between the
    // table and the chart. Both files are read as UTF-8 under a UTF-16 page.
    const QString chartDisplay = u"getComputedStyle(document.getElementById('chart1')).display"_s;
    EXPECT_EQ(runScript(view, chartDisplay).toString(), u"none"_s);
    runScript(view, u"showChart()"_s);
    EXPECT_EQ(runScript(view, u"document.getElementById('chart1').className"_s).toString(), u"tvChartActive"_s);
    EXPECT_NE(runScript(view, chartDisplay).toString(), u"none"_s);
    runScript(view, u"showTable()"_s);
    EXPECT_EQ(runScript(view, u"document.getElementById('tab1').className"_s).toString(), u"tvTableActive"_s);
}
