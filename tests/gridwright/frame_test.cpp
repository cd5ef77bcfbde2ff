// ctest-label: gridwright
#include "controls/grid/grid_cells.h"
#include "framework/widgets/browse_edit.h"
#include "controls/grid/cell_format.h"
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/grid_property_color.h"
#include "controls/propgrid/xml_property_grid.h"
#include "framework/widgets/vs_list_box.h"
#include "gridwright/cell_format_dlg.h"
#include "gridwright/chart_view_wnd.h"
#include "gridwright/export_dialog.h"
#include "gridwright/model/export.h"
#include "gridwright/model/export_format.h"
#include "gridwright/grid_view_ex.h"
#include "gridwright/gridwright_ids.h"
#include "gridwright/main_frame.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/layout_file.h"
#include "gridwright/model/model_info.h"
#include "gridwright/my_tab_view.h"
#include "gridwright/the_app.h"
#include "platform/archive/archive.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/tool_bar.h"
#include "platform/classlib/view_printing.h"
#include "tests/controls/grid/grid_typing.h"
#include "tests/framework/app/program_checks.h"

#include <QDir>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A layout whose table holds "fixture" in its first cell, a number 2.5 and
// two Y axes in its chart, written by the layout file itself.
QByteArray FixtureLayout()
{
    // A new table from the layout file's own initialisation, with cell (1,1) made a number cell
    // before its text is set so that 2.5 is held as a number.
    CGridModel table;
    CLayoutFile::InitNewTable(table);
    table.SetItemText(0, 0, u"fixture"_s);
    table.SetCell(1, 1, table.CreateCell(1, 1, CellType::Number));
    table.SetItemText(1, 1, u"2.5"_s);
    auto chart = std::make_unique<CChartView>();
    // A new chart has one Y axis, as the failed-open test shows, so this call gives the two the
    // fixture promises.
    chart->AddYAxis(2, 1, 5);
    CHtmlSettings html;
    html.tableId = u"from file"_s;
    CLayoutFile file(table, chart, html);
    QByteArray bytes;
    CArchive ar(&bytes);
    // The bytes are the layout file's own stored form, so opening them tests the real reader.
    file.Store(ar);
    return bytes;
}

// Each test gets its own seeded registry, temporary folder and application; Start must run before
// frame, tabs or Chart are used.
class GridwrightFrame : public ::testing::Test
{
protected:
    // The language is seeded before the application starts, so InitInstance finds the interface
    // language already chosen.
    void SetUp() override { ProgramChecks::SeedLanguage(u"Gridwright"_s, 1033); }

    // Arguments follow the program name, as on a command line; a layout path given here is opened
    // at start.
    void Start(const QStringList& arguments = {})
    {
        app.SetArguments(QStringList{u"Gridwright"_s} + arguments);
        // A fatal assertion inside Start returns only from Start, leaving frame or tabs null for
        // the test body.
        ASSERT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        tabs = frame->GetTabView();
        ASSERT_NE(tabs, nullptr);
    }
    // The file is closed when it goes out of scope at return, so its bytes are on disk before the
    // path is used.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Top-level menu texts, ampersands included, as compared with "&Edit" and the list of six.
    QStringList MenuTitles() const
    {
        QStringList titles;
        for (QAction* action : frame->menuBar()->actions())
            titles << action->text();
        return titles;
    }
    // Separators become -1 and other actions their command id from the action data, the form of
    // kTableToolBar and kChartToolBar.
    QList<int> ToolBarCommands() const
    {
        QList<int> commands;
        for (QAction* action : frame->GetToolBar()->actions())
            commands << (action->isSeparator() ? -1 : int(action->data().toUInt()));
        return commands;
    }
    // Searches every drop-down of the menu bar, so a command counts wherever it sits in the active
    // tab's menus.
    bool MenuHas(CommandId id) const
    {
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu() && ProgramChecks::FindCommand(top->menu(), id))
                return true;
        return false;
    }
    // The chart model of the chart tab, which the tests read and change directly.
    CChartView& Chart() const { return tabs->GetChartView()->GetChart(); }

    // Members are built in declaration order, so the seeded registry and folder exist before the
    // application and are destroyed after it.
    ProgramChecks::SeededRegistry registry;
    QTemporaryDir dir;
    CTheApp app;
    CMainFrame* frame = nullptr;
    CMyTabView* tabs = nullptr;
};

// The first three commands and a separator are the same on both tabs; the rest belongs to the
// table tab or to the chart tab.
const QList<int> kTableToolBar{57600, 57601, 57603, -1, 57651, 57650, 57653, -1, 2768};
const QList<int> kChartToolBar{57600, 57601, 57603, -1, 57608, -1, 24840, 24841, 24846, 25036};

} // namespace

TEST_F(GridwrightFrame, OpensTheLayoutOfTheCommandLineOnTheTableTab)
{
    Start({WriteFile(u"fixture.tvly"_s, FixtureLayout())});
    EXPECT_EQ(tabs->GetGridView()->GetItemText(0, 0), u"fixture"_s);
    // The number cell shows 2.5 in six characters with two decimals, "  2.50".
    EXPECT_EQ(tabs->GetGridView()->GetItemText(1, 1), u"  2.50"_s);
    EXPECT_EQ(Chart().m_yAxes.size(), 2u);
    // The loaded chart is wired to the grid view as its table and to the chart view as its host.
    EXPECT_EQ(Chart().GetTable(), tabs->GetGridView());
    EXPECT_EQ(Chart().GetHost(), tabs->GetChartView());
    EXPECT_EQ(frame->GetHtmlSettings().tableId, u"from file"_s);
    EXPECT_EQ(tabs->GetTabControl().GetActiveTab(), 0);
    EXPECT_TRUE(frame->windowTitle().startsWith(u"fixture.tvly"_s)) << frame->windowTitle().toStdString();
    EXPECT_EQ(MenuTitles().at(1), u"&Edit"_s);
    EXPECT_EQ(ToolBarCommands(), kTableToolBar);
}

TEST_F(GridwrightFrame, EachTabBringsItsMenuAndToolbarAndF6Cycles)
{
    Start();
    // A new layout: 20 x 8 cells, the chart on the table.
    EXPECT_EQ(tabs->GetGridView()->GetRowCount(), 20);
    EXPECT_EQ(tabs->GetGridView()->GetColumnCount(), 8);

    // Switching to tab 1 replaces both the menu bar and the toolbar; Import is present only on the
    // table tab and Export only on the chart tab.
    tabs->GetTabControl().SetActiveTab(1);
    EXPECT_EQ(MenuTitles(), QStringList({u"&File"_s, u"&View"_s, u"&Chart"_s, u"&Tools"_s, u"&Lessons"_s, u"&Help"_s}));
    for (CommandId id : {ID_FILE_PRINT, ID_FILE_PAGE_SETUP, ID_CHART_EXPORT})
        EXPECT_TRUE(MenuHas(id)) << id;
    EXPECT_FALSE(MenuHas(ID_FILE_IMPORT));
    EXPECT_EQ(ToolBarCommands(), kChartToolBar);
    EXPECT_EQ(tabs->GetActiveTabView(), tabs->GetChartView());

    // F6 on the chart tab comes back to the table.
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEXT_TAB));
    EXPECT_EQ(tabs->GetTabControl().GetActiveTab(), 0);
    EXPECT_TRUE(MenuHas(ID_FILE_IMPORT));
    EXPECT_FALSE(MenuHas(ID_CHART_EXPORT));
    EXPECT_EQ(ToolBarCommands(), kTableToolBar);
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEXT_TAB));
    EXPECT_EQ(tabs->GetTabControl().GetActiveTab(), 1);
}

// A menu item's keys stand once, in the menu's key column: the label before
// the tab holds none of them.
TEST_F(GridwrightFrame, MenuItemsShowTheirKeysOnlyInTheKeyColumn)
{
    Start();
    // Recurses into submenus; only the text before the tab, the label, must be free of "Ctrl+".
    std::function<void(QMenu*)> check = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                check(action->menu());
                continue;
            }
            const QString label = action->text().section(u'\t', 0, 0);
            EXPECT_FALSE(label.contains(u"Ctrl+"_s)) << label.toStdString();
        }
    };
    // Both tabs are checked because each one brings its own menu bar.
    for (int tab : {0, 1}) {
        tabs->GetTabControl().SetActiveTab(tab);
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                check(top->menu());
    }
    // Takes the first Save found in any menu; its label must read "&Save" with the keys kept after
    // the tab.
    QAction* save = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() && !save)
            save = ProgramChecks::FindCommand(top->menu(), ID_FILE_SAVE);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text().section(u'\t', 0, 0), u"&Save"_s);
}

TEST_F(GridwrightFrame, ChartZoomAndMeasuringFromTheMenuWithTheProgramsPointers)
{
    Start();
    tabs->GetTabControl().SetActiveTab(1);
    for (CommandId id : {CommandId(CChart::IdZoomIn), CommandId(CChart::IdZoomOut), CommandId(CChart::IdMeasure),
                         CommandId(CChartViewWnd::kModelsCommand)})
        EXPECT_TRUE(MenuHas(id)) << id;
    // Measure turns on the chart's cursors and Zoom In turns on zoom selection; Escape is sent
    // afterwards through the chart's key handler.
    ASSERT_TRUE(frame->ExecuteCommand(CChart::IdMeasure));
    EXPECT_TRUE(Chart().m_bCursors);
    ASSERT_TRUE(frame->ExecuteCommand(CChart::IdZoomIn));
    EXPECT_TRUE(Chart().m_bZoomSelect);
    Chart().OnKeyDown(Qt::Key_Escape, false);

    // Copy as SVG: the engine's SVG text as UTF-16 with its terminator.
    EXPECT_TRUE(MenuHas(CChartViewWnd::kCopySvgCommand));
    ASSERT_TRUE(frame->ExecuteCommand(CChartViewWnd::kCopySvgCommand));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QByteArray svg = copied->data(u"application/x-kvsvg"_s);
    // More than four bytes means at least one character beside the two-byte terminator.
    ASSERT_GT(svg.size(), 4);
    EXPECT_EQ(svg.right(2), QByteArray(2, '\0'));
    // Length in UTF-16 units, leaving out the terminator.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(svg.constData()), svg.size() / 2 - 1)
                    .contains(u"<svg"_s));

    // Every chart pointer is a 32 x 32 bitmap cursor with its hot spot at the centre;
    // Qt::ArrowCursor is the second argument to ChartCursor.
    for (auto shape : {IChartHost::ZoomSelect, IChartHost::CursorCrossing, IChartHost::CursorVertical,
                       IChartHost::CursorHorizontal}) {
        const QCursor cursor = CChartViewWnd::ChartCursor(shape, Qt::ArrowCursor);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << int(shape);
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << int(shape);
        EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16)) << int(shape);
    }
}

// The chart toolbar's buttons carry their own images, and the readout-axis
// drop-down lists the visible Y axes as they are when it opens.
TEST_F(GridwrightFrame, ChartToolBarReadoutAxisDropDownListsTheCurrentAxes)
{
    Start({WriteFile(u"fixture.tvly"_s, FixtureLayout())});
    tabs->GetTabControl().SetActiveTab(1);
    CToolBar& toolBar = *frame->GetToolBar();
    // Each button its own picture: a wrong index or a short strip shows here.
    QList<QImage> images;
    // The five command buttons of the chart toolbar after the shared ones; no two may show the
    // same 16 x 15 image.
    for (int id : {57608, 24840, 24841, 24846, 25036}) {
        auto* button = qobject_cast<QToolButton*>(toolBar.ButtonOf(id));
        ASSERT_NE(button, nullptr) << id;
        ASSERT_FALSE(button->icon().isNull()) << id;
        const QImage image = button->icon().pixmap(16, 15).toImage();
        EXPECT_FALSE(images.contains(image)) << id;
        images << image;
    }
    auto* dropDown = qobject_cast<QToolButton*>(toolBar.ButtonOf(CChart::IdReadoutAxisFirst));
    ASSERT_NE(dropDown, nullptr);
    QMenu* menu = dropDown->menu();
    ASSERT_NE(menu, nullptr);
    // InstantPopup: a click opens the menu directly rather than running a command.
    EXPECT_EQ(dropDown->popupMode(), QToolButton::InstantPopup);
    // The button stands for the list and never looks pressed.
    frame->UpdateCommandUI();
    // After a command UI update the drop-down button still shows unchecked.
    EXPECT_FALSE(dropDown->isChecked());

    // Emitting aboutToShow makes the menu rebuild itself as on a real opening; a checked entry is
    // listed with a leading "*".
    const auto listed = [&] {
        emit menu->aboutToShow();
        QStringList names;
        for (QAction* action : menu->actions())
            names << (action->isChecked() ? u"*"_s : QString()) + action->text();
        return names;
    };
    ASSERT_EQ(Chart().m_yAxes.size(), 2u);
    Chart().m_yAxes[0]->m_strName = u"Voltage"_s;
    Chart().m_yAxes[1]->m_strName = u"Current"_s;
    // Both axes are visible and axis 0 is the readout axis, so only Voltage carries the mark.
    EXPECT_EQ(listed(), QStringList({u"*Voltage"_s, u"Current"_s}));

    // Choosing the second entry makes that axis the readout axis and shows the cursors.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(Chart().m_nReadoutAxis, 1);
    EXPECT_TRUE(Chart().m_bCursors);

    // A third axis, the first hidden: the list follows at the next opening,
    // and each entry still chooses the axis by its place in the list.
    Chart().AddYAxis(2, 1, 5)->m_strName = u"Power"_s;
    Chart().m_yAxes[0]->m_bVisible = 0;
    EXPECT_EQ(listed(), QStringList({u"*Current"_s, u"Power"_s}));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(Chart().m_nReadoutAxis, 2);
    EXPECT_EQ(listed(), QStringList({u"Current"_s, u"*Power"_s}));
    frame->UpdateCommandUI();
    EXPECT_FALSE(dropDown->isChecked());
}

TEST_F(GridwrightFrame, RightClickMenuFollowsTheClassOfTheSelectedCells)
{
    Start();
    CGridViewEx& grid = *tabs->GetGridView();
    // Column 1 holds a check cell, column 2 a number cell and column 3 a radio cell; (0,0) keeps
    // the new table's text cell.
    grid.SetCell(2, 1, grid.CreateCell(2, 1, CellType::Check));
    grid.SetCell(2, 2, grid.CreateCell(2, 2, CellType::Number));
    grid.SetCell(2, 3, grid.CreateCell(2, 3, CellType::Radio));
    struct Case
    {
        CCellID cell;
        uint32_t menu;
    };
    // A check cell gives menu 0, no menu; the others give the menu of their class. Each click also
    // selects the cell and moves the focus there.
    for (const Case& c : {Case{{2, 1}, 0}, Case{{2, 2}, IDR_NUMBER_CELL_MENU}, Case{{2, 3}, IDR_RADIO_CELL_MENU},
                          Case{{0, 0}, IDR_TEXT_CELL_MENU}}) {
        SCOPED_TRACE(c.cell.col);
        grid.ResetSelection();
        EXPECT_EQ(grid.PrepareContextMenu(c.cell), c.menu);
        EXPECT_TRUE(grid.IsCellSelected(c.cell.row, c.cell.col));
        EXPECT_EQ(grid.GetFocusCell(), c.cell);
    }
    // A text and a number cell together: no menu; the selection stays.
    grid.SetSelectedRange(2, 0, 2, 2);
    EXPECT_EQ(grid.PrepareContextMenu({2, 2}), 0u);
    EXPECT_EQ(grid.GetSelectedCount(), 3);
}

// An open that fails in the chart section leaves an untitled layout with the
// table and settings the window had and a reset chart; the file is not
// touched, and Save asks for a name.
TEST_F(GridwrightFrame, FailedOpenLeavesAnUntitledLayoutAndTheFileAlone)
{
    Start();
    CGridViewEx& grid = *tabs->GetGridView();
    grid.SetItemText(4, 4, u"mine"_s);
    frame->GetHtmlSettings().tableId = u"kept"_s;
    Chart().AddYAxis(2, 1, 5);
    // Cleared so that the state before the open is an unmodified layout.
    app.GetDocTemplate()->GetDocument()->SetModifiedFlag(false);

    const QByteArray good = FixtureLayout();
    // The last 30 bytes are cut off, so reading fails partway into the chart section.
    const QByteArray broken = good.left(good.size() - 30);
    const QString path = WriteFile(u"broken.tvly"_s, broken);
    MessageBoxRecorder recorder;
    // Answers the failure message, IDS_FAILED_TO_OPEN_DOC.
    recorder.QueueAnswer(IDOK);
    EXPECT_EQ(app.OpenDocumentFile(path), nullptr);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_FAILED_TO_OPEN_DOC);

    CDocument* doc = app.GetDocTemplate()->GetDocument();
    // The document is untitled now: the table keeps "mine", none of the fixture's text, the
    // settings keep "kept", and the chart is back to one axis.
    EXPECT_TRUE(doc->GetPathName().isEmpty());
    EXPECT_EQ(grid.GetItemText(4, 4), u"mine"_s);
    EXPECT_EQ(grid.GetItemText(0, 0), QString());
    EXPECT_EQ(frame->GetHtmlSettings().tableId, u"kept"_s);
    EXPECT_EQ(Chart().m_yAxes.size(), 1u);

    const QString saved = dir.filePath(u"saved.tvly"_s);
    recorder.QueueFileName(saved);
    // The untitled document asks for a name, answered with saved.tvly; the broken file still holds
    // exactly its broken bytes.
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(recorder.fileRequests().size(), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), broken);
    // What was saved opens with the window's table.
    EXPECT_NE(app.OpenDocumentFile(saved), nullptr);
    EXPECT_EQ(grid.GetItemText(4, 4), u"mine"_s);
}

TEST_F(GridwrightFrame, FileNewKeepsTheTableAndTheSettingsAndResetsTheChart)
{
    Start({WriteFile(u"fixture.tvly"_s, FixtureLayout())});
    // An empty path opens a new layout: the table and settings from the fixture stay, the chart
    // resets to one axis, and the path is cleared.
    EXPECT_NE(app.OpenDocumentFile(QString()), nullptr);
    EXPECT_EQ(tabs->GetGridView()->GetItemText(0, 0), u"fixture"_s);
    EXPECT_EQ(frame->GetHtmlSettings().tableId, u"from file"_s);
    EXPECT_EQ(Chart().m_yAxes.size(), 1u);
    EXPECT_TRUE(app.GetDocTemplate()->GetDocument()->GetPathName().isEmpty());
}

TEST_F(GridwrightFrame, EditsMarkTheLayoutModified)
{
    Start();
    CDocument* doc = app.GetDocTemplate()->GetDocument();
    ASSERT_FALSE(doc->IsModified());
    tabs->GetGridView()->SetDocumentModified();
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(GridwrightFrame, TableCommandsRunFromTheMenu)
{
    Start();
    CGridViewEx& grid = *tabs->GetGridView();
    CDocument* doc = app.GetDocTemplate()->GetDocument();
    MessageBoxRecorder recorder;

    // Import through the file prompt, in the interface language's code page.
    const QString text = WriteFile(u"data.txt"_s, "t;U\r\n1;2,5\r\n\xE4;3\r\n");
    recorder.QueueFileName(text);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_IMPORT));
    // The heading line and two data lines give 3 rows of 2 columns, and the import marks the
    // layout modified.
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetItemText(2, 0), u"\xE4"_s);
    EXPECT_TRUE(doc->IsModified());

    // Background Color without a focus cell: the invalid-argument message.
    grid.SetFocusCell(-1, -1);
    recorder.QueueAnswer(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CELL_BACKGROUND));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, 61477u);

    // Column 1 becomes numbers, right-aligned and protected; a column goes in
    // before it and out again.
    grid.SetSelectedRange(1, 1, 2, 1);
    grid.SetFocusCell(1, 1);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CELL_TYPE_FIRST + 1));
    EXPECT_EQ(grid.GetCell(2, 1)->GetCellType(), CellType::Number);
    grid.SetSelectedRange(1, 1, 2, 1);
    ASSERT_TRUE(frame->ExecuteCommand(ID_ALIGN_RIGHT));
    // Right alignment gives column 1 this exact flags value, while column 0 keeps format 0's
    // flags.
    EXPECT_EQ(grid.GetCellFormat(grid.GetCell(1, 1))->TextFlags, 0x8826u);
    EXPECT_EQ(grid.GetCellFormat(grid.GetCell(1, 0))->TextFlags, grid.GetFormat(0)->TextFlags);
    // The colour prompt answers pure red, which is stored as 0x0000FF, with red in the lowest
    // byte. The new background leaves the alignment flags as they were.
    recorder.QueueColor(QColor(255, 0, 0));
    grid.SetSelectedRange(1, 1, 2, 1);
    grid.SetFocusCell(1, 1);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CELL_BACKGROUND));
    EXPECT_EQ(grid.GetCellFormat(grid.GetCell(2, 1))->BackColor, 0x0000FFu);
    EXPECT_EQ(grid.GetCellFormat(grid.GetCell(2, 1))->TextFlags, 0x8826u);
    // The selection is set again before each command, so every command acts on the same two cells.
    grid.SetSelectedRange(1, 1, 2, 1);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CELL_PROTECT));
    EXPECT_TRUE(grid.GetCell(2, 1)->IsReadOnly());

    // Inserting before column 1 moves the heading "U" to column 2; deleting at column 1 brings it
    // back.
    grid.SetFocusCell(1, 1);
    ASSERT_TRUE(frame->ExecuteCommand(ID_INSERT_COLUMN));
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetItemText(0, 2), u"U"_s);
    grid.SetFocusCell(1, 1);
    ASSERT_TRUE(frame->ExecuteCommand(ID_DELETE_COLUMN));
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetItemText(0, 1), u"U"_s);
    // Deleting the line of focus row 2 leaves 2 rows, and every queued answer has been used.
    grid.SetFocusCell(2, 0);
    ASSERT_TRUE(frame->ExecuteCommand(ID_DELETE_LINE));
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(GridwrightFrame, CreateHtmlWritesThePageAndKeepsTheSettings)
{
    // A file name holding an apostrophe tests how the proposed identifier and page name treat that
    // character.
    Start({WriteFile(u"x'y.tvly"_s, FixtureLayout())});
    frame->GetHtmlSettings().tableId.clear();
    CDocument* doc = app.GetDocTemplate()->GetDocument();
    // A templates folder that does not exist; two 603 messages follow, each answered by one of the
    // queued IDOKs.
    frame->SetTemplateFolder(dir.filePath(u"no templates here"_s));
    MessageBoxRecorder recorder;

    // The dialog proposes the file title with "'" replaced, enables the table
    // width only for layout 1, and refuses identifiers with quotes or angle
    // brackets; side by side with the defaults then writes the page.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        // The identifier is the file title with the apostrophe replaced by an underscore, while
        // the page name keeps the apostrophe.
        EXPECT_EQ(dialog.Item<QLineEdit>(153)->text(), u"x_y"_s);
        EXPECT_EQ(dialog.Item<QLineEdit>(152)->text(), u"x'y.html"_s);
        // The table-width field 156 is enabled only while radio 352 is chosen; 352 is chosen last.
        EXPECT_FALSE(dialog.Item<QLineEdit>(156)->isEnabled());
        dialog.Item<QRadioButton>(352)->click();
        EXPECT_TRUE(dialog.Item<QLineEdit>(156)->isEnabled());
        dialog.Item<QRadioButton>(353)->click();
        EXPECT_FALSE(dialog.Item<QLineEdit>(156)->isEnabled());
        dialog.Item<QRadioButton>(352)->click();
        // An identifier with a double quote or an angle bracket is refused by UpdateData.
        for (const QString& bad : {u"a\"b"_s, u"x<y"_s}) {
            dialog.Item<QLineEdit>(153)->setText(bad);
            EXPECT_FALSE(dialog.UpdateData(true)) << bad.toStdString();
        }
        // A non-ASCII identifier is accepted and ends up in the page and in the settings.
        dialog.Item<QLineEdit>(153)->setText(u"\u00dcbung 1"_s);
    });
    recorder.QueueAnswer(IDOK);
    recorder.QueueAnswer(IDOK);
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CREATE_HTML));
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages()[0].stringId, 603u);
    EXPECT_EQ(recorder.messages()[1].stringId, 603u);
    QFile page(dir.filePath(u"x'y.html"_s));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    // The page is UTF-16 with a little-endian byte order mark.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two-byte mark; the length is in UTF-16 units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains(u"divorIvedInitSBS('\u00dcbung 1')"_s));
    // 250px occurs exactly three times in the page written with the side-by-side layout.
    EXPECT_EQ(text.count(u"250px"_s), 3);
    EXPECT_TRUE(text.contains(u"<svg "_s));
    // The fixture's first cell shows either as element text or as an input value.
    EXPECT_TRUE(text.contains(u">fixture<"_s) || text.contains(u"value=\"fixture\""_s));
    EXPECT_EQ(frame->GetHtmlSettings().tableId, u"\u00dcbung 1"_s);
    EXPECT_EQ(frame->GetHtmlSettings().layout, 1);
    // A written page stores the dialog's identifier and layout in the settings and marks the
    // layout modified.
    EXPECT_TRUE(doc->IsModified());

    // Into a folder whose parent is a file: the file error, and neither the
    // settings nor the modified flag change.
    doc->SetModifiedFlag(false);
    // A plain file used as a folder, so writing into blocker/sub must fail.
    const QString blocker = WriteFile(u"blocker"_s, "x");
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        dialog.Item<QLineEdit>(151)->setText(blocker + u"/sub"_s);
        dialog.Item<QLineEdit>(153)->setText(u"other"_s);
    });
    recorder.QueueAnswer(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CREATE_HTML));
    // One more message, the file error, and the identifier "other" is not stored.
    EXPECT_EQ(recorder.messages().size(), 3);
    EXPECT_EQ(frame->GetHtmlSettings().tableId, u"\u00dcbung 1"_s);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(GridwrightFrame, CreateHtmlRefusesPagesTooSmallForTheChart)
{
    Start();
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) {
        // An untitled layout: no folder, ".html", no identifier.
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), QString());
        EXPECT_EQ(dialog.Item<QLineEdit>(152)->text(), u".html"_s);
        EXPECT_FALSE(dialog.UpdateData(true));
        dialog.Item<QLineEdit>(151)->setText(u"/tmp"_s);
        dialog.Item<QLineEdit>(153)->setText(u"T"_s);
        // A width of 84 is refused and 85 accepted; then a height of 19 is refused and 20
        // accepted. Both refusals are 1016, and the first names 85.
        dialog.Item<QLineEdit>(154)->setText(u"84"_s);
        EXPECT_FALSE(dialog.UpdateData(true));
        dialog.Item<QLineEdit>(154)->setText(u"85"_s);
        dialog.Item<QLineEdit>(155)->setText(u"19"_s);
        EXPECT_FALSE(dialog.UpdateData(true));
        dialog.Item<QLineEdit>(155)->setText(u"20"_s);
        EXPECT_TRUE(dialog.UpdateData(true));
    });
    for (int i = 0; i < 3; ++i)
        recorder.QueueAnswer(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CREATE_HTML));
    ASSERT_EQ(recorder.messages().size(), 3);
    EXPECT_EQ(recorder.messages()[0].stringId, 600u);
    EXPECT_EQ(recorder.messages()[1].stringId, 1016u);
    EXPECT_EQ(recorder.messages()[1].text.contains(u"85"_s), true);
    EXPECT_EQ(recorder.messages()[2].stringId, 1016u);
    // The dialog is cancelled, so the accepted values are dropped and the settings' width stays
    // 600.
    EXPECT_EQ(frame->GetHtmlSettings().width, 600);
}

TEST_F(GridwrightFrame, TablePropertiesAndNumberFormatDialogs)
{
    Start();
    CGridViewEx& grid = *tabs->GetGridView();
    MessageBoxRecorder recorder;

    // 100,000 rows of 16,384 columns are refused with 1014 on the rows;
    // 40 x 5 with a heading row applies.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), u"20"_s);
        dialog.Item<QLineEdit>(151)->setText(u"100000"_s);
        dialog.Item<QLineEdit>(152)->setText(u"16384"_s);
        EXPECT_FALSE(dialog.UpdateData(true));
        dialog.Item<QLineEdit>(151)->setText(u"40"_s);
        dialog.Item<QLineEdit>(152)->setText(u"5"_s);
        dialog.Item<QLineEdit>(153)->setText(u"1"_s);
    });
    recorder.QueueAnswer(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(ID_TABLE_PROPERTIES));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, 1014u);
    EXPECT_EQ(grid.GetRowCount(), 40);
    EXPECT_EQ(grid.GetColumnCount(), 5);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);

    // A number cell in "% 6.2lf" reopens as Custom 6/2; Automatic adds
    // "% lg" once.
    grid.SetCell(2, 2, grid.CreateCell(2, 2, CellType::Number));
    grid.SetSelectedRange(2, 2, 2, 2);
    grid.SetFocusCell(2, 2);
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        EXPECT_TRUE(dialog.Item<QRadioButton>(351)->isChecked());
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), u"6"_s);
        EXPECT_EQ(dialog.Item<QLineEdit>(152)->text(), u"2"_s);
        EXPECT_FALSE(dialog.Item<QCheckBox>(301)->isChecked());
        EXPECT_TRUE(dialog.Item<QLineEdit>(151)->isEnabled());
        dialog.Item<QRadioButton>(352)->click();
        EXPECT_FALSE(dialog.Item<QLineEdit>(151)->isEnabled());
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_NUMBER_FORMAT));
    // Automatic appends "% lg" to the format list and points the cell at it, index 2.
    EXPECT_EQ(grid.GetNumberFormats(), QStringList({u"%lg"_s, u"% 6.2lf"_s, u"% lg"_s}));
    EXPECT_EQ(static_cast<CGridCellDbl*>(grid.GetCell(2, 2))->NumberFormatIndex, 2);
    EXPECT_EQ(recorder.unanswered(), 0);
}

namespace {

// Ticks a check row or sets a colour row of the cell format dialog as a
// person does: the value, then the grid's change report.
void ChangeFormatRow(CCellFormatDlg& dialog, uint32_t id, uint32_t color = 0)
{
    // Sets the row's value and then reports the change, as the property grid does after a user
    // edit; the dialog learns of the edit only through that report.
    CXmlPropertyGrid* grid = dialog.GetPropertyGrid();
    CGridProperty* row = grid->FindItemByData(id);
    ASSERT_NE(row, nullptr) << id;
    if (auto* colorRow = dynamic_cast<CGridPropertyColor*>(row)) {
        colorRow->SetColor(color);
    } else {
        CPropVariant value = row->GetValue();
        // Check rows are only ever ticked here, never cleared.
        value.boolVal = 1;
        row->SetValue(value);
    }
    grid->OnPropertyChanged(row);
}

} // namespace

TEST_F(GridwrightFrame, CellFormatsDialogEditsAddsAndDeletesFormatsOnOkOnly)
{
    Start();
    CGridViewEx& grid = *tabs->GetGridView();
    MessageBoxRecorder recorder;
    ASSERT_EQ(grid.GetFormatCount(), 1);
    const uint32_t flagsBefore = grid.GetFormat(0)->TextFlags;

    // Cancel: the only format cannot be deleted (no question), and a ticked
    // style bit and an added format stay out of the table.
    recorder.QueueDialog(IDCANCEL, [](CDialog& base) {
        auto& dialog = static_cast<CCellFormatDlg&>(base);
        CVSListCtrl* list = dialog.GetFormatList()->GetListCtrl();
        ASSERT_EQ(list->GetItemCount(), 1);
        // All 20 x 8 cells of the new table use format 0, hence 160.
        EXPECT_EQ(list->GetItem(0)->GetText(), u"Format 1 (160 times used)"_s);
        // Deleting the only format is ignored without a question.
        list->DeleteItem();
        EXPECT_EQ(list->GetItemCount(), 1);
        // Row 2001 is ticked, which the OK pass shows to be right alignment.
        ChangeFormatRow(dialog, 2001);
        list->NewItem();
        EXPECT_EQ(list->GetItemCount(), 2);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_CELL_FORMATS));
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_EQ(grid.GetFormatCount(), 1);
    EXPECT_EQ(grid.GetFormat(0)->TextFlags, flagsBefore);
    EXPECT_FALSE(app.GetDocTemplate()->GetDocument()->IsModified());

    // OK: cells of formats 0, 2 and 3 of four; format 3 gets "right" and a
    // red text, then format 2 (used, so asked about) is deleted.
    for (int i = 0; i < 3; ++i)
        grid.AddFormat(std::make_unique<CCellFormat>());
    const int kFormats[] = {0, 2, 3};
    for (int c = 0; c < 3; ++c)
        grid.GetCell(0, c)->SetFormatIndex(kFormats[c]);
    // IDYES answers the question shown when the used format 2 is deleted.
    recorder.QueueAnswer(IDYES);
    recorder.QueueDialog(IDOK, [](CDialog& base) {
        auto& dialog = static_cast<CCellFormatDlg&>(base);
        CVSListCtrl* list = dialog.GetFormatList()->GetListCtrl();
        ASSERT_EQ(list->GetItemCount(), 4);
        EXPECT_EQ(list->GetItem(3)->GetText(), u"Format 4 (1 times used)"_s);
        list->SelectItem(3);
        ChangeFormatRow(dialog, 2001);
        ChangeFormatRow(dialog, CCellFormatDlg::kTextColorRow, 0x0000FF);
        // Deletes the format at index 2, "Format 3".
        list->SelectItem(2);
        list->DeleteItem();
        ASSERT_EQ(list->GetItemCount(), 3);
        // After the deletion the cell of "Format 3" moves to the format before it, so "Format 2"
        // is now used once.
        EXPECT_EQ(list->GetItem(1)->GetText(), u"Format 2 (1 times used)"_s);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_CELL_FORMATS));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, CCellFormatDlg::kFormatInUse);
    ASSERT_EQ(grid.GetFormatCount(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid.GetCell(0, c)->GetFormatIndex(), c) << c;
    EXPECT_EQ(grid.GetFormat(2)->TextFlags, flagsBefore | CellText::Right);
    EXPECT_EQ(grid.GetFormat(2)->TextColor, 0x0000FFu);
    // Format 2 is the former "Format 4" and keeps its name with right alignment and red text;
    // format 1 keeps the old flags.
    EXPECT_EQ(grid.GetFormat(2)->Name, u"Format 4"_s);
    EXPECT_EQ(grid.GetFormat(1)->TextFlags, flagsBefore);
    EXPECT_TRUE(app.GetDocTemplate()->GetDocument()->IsModified());
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(GridwrightFrame, ChartPageLayoutAndPrintToPdf)
{
    Start({WriteFile(u"fixture.tvly"_s, FixtureLayout())});
    tabs->GetTabControl().SetActiveTab(1);
    MessageBoxRecorder recorder;

    // Margins of 25.4 mm come back as 2.54 cm; the dialog started from the
    // chart's centimetres.
    QMarginsF shown;
    recorder.QueuePageSetupDialog(true, [&](QPrinter& printer) {
        // The margins the dialog opened with, in millimetres; the chart's left and top margins
        // arrive as 20 and 30 mm.
        shown = printer.pageLayout().margins(QPageLayout::Millimeter);
        printer.setPageMargins(QMarginsF(25.4, 25.4, 25.4, 25.4), QPageLayout::Millimeter);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_PAGE_SETUP));
    EXPECT_NEAR(shown.left(), 20.0, 0.01);
    EXPECT_NEAR(shown.top(), 30.0, 0.01);
    // Margins set to 25.4 mm are stored on the chart as 2.54 cm.
    EXPECT_DOUBLE_EQ(Chart().m_dMarginLeft, 2.54);
    EXPECT_DOUBLE_EQ(Chart().m_dMarginBottom, 2.54);

    // Print (24833 as 57608) into a PDF: one page.
    const QString pdf = dir.filePath(u"chart.pdf"_s);
    recorder.QueuePrintDialog(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    // Prints straight into a PDF; pdfinfo must report one page within 30 seconds, and printing
    // leaves m_bLayoutDirty at 1.
    ASSERT_TRUE(frame->ExecuteCommand(ID_CHART_PRINT_DIRECT));
    EXPECT_EQ(recorder.printDialogs(), 1);
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:           1")) << pdf.toStdString();
    EXPECT_EQ(Chart().m_bLayoutDirty, 1);
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(GridwrightFrame, PrintSetupFromEitherTabMakesThePrinterTheProgramsOwn)
{
    Start();
    // The program-wide printer setup is reset first so that nothing from earlier tests decides
    // IsSet.
    CPrintSetup::Program().Reset();
    MessageBoxRecorder recorder;
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        tabs->GetTabControl().SetActiveTab(tab);
        const auto orientation = tab == 0 ? QPageLayout::Landscape : QPageLayout::Portrait;
        // A different orientation per tab shows that the second setup replaces the first.
        recorder.QueuePageSetupDialog(true, [&](QPrinter& printer) { printer.setPageOrientation(orientation); });
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_PRINT_SETUP));
        EXPECT_TRUE(CPrintSetup::Program().IsSet());
        EXPECT_EQ(CPrintSetup::Program().PageLayout().orientation(), orientation);
    }
    // Cancel keeps the choice.
    recorder.QueuePageSetupDialog(false, [](QPrinter& printer) { printer.setPageOrientation(QPageLayout::Landscape); });
    // On Cancel the landscape orientation set in the callback is not taken.
    frame->ExecuteCommand(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(CPrintSetup::Program().PageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(recorder.unanswered(), 0);
}

// The README's line that starts Gridwright: the program it names starts on a
// bare registry with the line's arguments, says it is ready and ends on Exit.
TEST(GridwrightReadme, TheStartLineStartsTheProgram)
{
    QFile readme(QStringLiteral(TESSALY_TEST_DATA_DIR "/../../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    QStringList words;
    for (const QByteArray& line : readme.readAll().split('\n')) {
        if (line.startsWith("bash scripts/run.sh Gridwright")) {
            // Text after '#' is dropped and the line is split on spaces: word 0 is bash, word 1
            // the script, word 2 the program, and the rest are its arguments.
            words = QString::fromUtf8(line.left(line.indexOf('#'))).split(u' ', Qt::SkipEmptyParts);
            break;
        }
    }
    ASSERT_GE(words.size(), 3) << "no line starts Gridwright";
    const QString program = words[2];
    const QStringList arguments = words.mid(3);

    // The child process is pointed at this empty registry through TESSALY_REGISTRY_DIR, with only
    // the language seeded into it.
    TestSupport::ScopedRegistry registry;
    // A user who answered the first start's language question; nothing else
    // is recorded, no templates folder and no layout.
    ProgramChecks::SeedLanguage(program, 1033);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TESSALY_REGISTRY_DIR"_s, registry.path());
    // With this variable the test expects the child to print a line beginning "ready\t" and to
    // read command numbers, one per line, on its input.
    env.insert(u"TESSALY_COMMAND_INPUT"_s, u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TESSALY_BINARY_DIR "/bin/") + program, arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
    QByteArray output;
    // Reads until the first newline, or until 30 seconds pass with no output.
    while (!output.contains('\n') && process.waitForReadyRead(30000))
        output += process.readAllStandardOutput();
    if (!output.startsWith("ready\t")) {
        // The child is killed before failing, so no process outlives the test.
        process.kill();
        process.waitForFinished();
        FAIL() << output.constData();
    }
    // ID_APP_EXIT sent as a decimal line must end the program with exit code 0.
    process.write(QByteArray::number(ID_APP_EXIT) + '\n');
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
}

// A user's session: the layout from the command line, numbers typed into the
// table, the chart tab showing their curve, Create HTML; both tabs and the
// page are kept in the build's artefact folder.
TEST_F(GridwrightFrame, TypedNumbersShowAsACurveAndGoIntoThePage)
{
    // Ten rows of two number cells and one model of kind 1 named "y", so the typed columns give
    // one curve.
    CGridModel table;
    CLayoutFile::InitNewTable(table);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 2; ++c)
            table.SetCell(r, c, table.CreateCell(r, c, CellType::Number));
    auto chart = std::make_unique<CChartView>();
    chart->m_models.push_back(std::make_shared<CModelInfo>(1, u"y"_s));
    CHtmlSettings html;
    CLayoutFile file(table, chart, html);
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        file.Store(ar);
    }
    Start({WriteFile(u"curve.tvly"_s, bytes)});
    frame->resize(900, 600);
    frame->show();
    CGridViewEx& grid = *tabs->GetGridView();
    frame->activateWindow();
    grid.setFocus();
    // Column 0 gets r and column 1 gets (r-4)^2, so row 9 shows 25 as " 25.00".
    for (int r = 0; r < 10; ++r) {
        GridTyping::TypeIntoCell(grid, r, 0, QString::number(r));
        GridTyping::TypeIntoCell(grid, r, 1, QString::number((r - 4) * (r - 4)));
    }
    EXPECT_EQ(grid.GetItemText(9, 1), u" 25.00"_s);
    const QString artefacts = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts/gridwright");
    QDir().mkpath(artefacts);
    // Events are processed so the window paints before it is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(artefacts + u"/table_tab.png"_s));
    // The typed layout, kept as a layout with a curve to open by hand.
    QFile typed(artefacts + u"/curve_typed.tvly"_s);
    ASSERT_TRUE(typed.open(QIODevice::WriteOnly));
    ASSERT_TRUE(frame->SerializeLayout(typed, true, nullptr));
    typed.close();

    tabs->GetTabControl().SetActiveTab(1);
    // Refreshing reads the typed values into the model: 10 points.
    Chart().RefreshModels();
    ASSERT_EQ(Chart().m_models.size(), 1u);
    EXPECT_EQ(Chart().m_models[0]->m_nPoints, 10);
    QCoreApplication::processEvents();
    const QImage chartTab = frame->grab().toImage();
    EXPECT_TRUE(chartTab.save(artefacts + u"/chart_tab.png"_s));

    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        dialog.Item<QLineEdit>(151)->setText(artefacts);
        dialog.Item<QLineEdit>(152)->setText(u"curve.html"_s);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_CREATE_HTML));
    EXPECT_TRUE(QFileInfo::exists(artefacts + u"/curve.html"_s));
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(GridwrightFrame, ChartCopyAndExport)
{
    Start({WriteFile(u"fixture.tvly"_s, FixtureLayout())});
    tabs->GetTabControl().SetActiveTab(1);
    MessageBoxRecorder recorder;

    // Copy: the metafile with its alias and a PNG of the same drawing.
    ASSERT_TRUE(frame->ExecuteCommand(ID_CHART_COPY));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFormat(u"image/emf"_s));
    EXPECT_TRUE(copied->hasFormat(u"image/x-emf"_s));
    EXPECT_TRUE(copied->hasImage());
    // m_bMetafile reads 0 once the copy has finished.
    EXPECT_EQ(Chart().m_bMetafile, 0);

    // A 400 x 350 bitmap into a file.
    const QString bmp = dir.filePath(u"chart.bmp"_s);
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        auto& exportDialog = static_cast<CExportDialog&>(dialog);
        exportDialog.OnFormatChosen(1);
        exportDialog.OnDestination(1);
        dialog.Item<QLineEdit>(151)->setText(bmp);
    });
    // Format 1 is the bitmap: 400 pixels at 3 bytes each make 1200-byte rows, already a multiple
    // of 4, and with a 54-byte header the file is 54 + 1200 x 350 bytes.
    Chart().m_export.GetFormat(1).m_nWidth = 400;
    Chart().m_export.GetFormat(1).m_nHeight = 350;
    ASSERT_TRUE(frame->ExecuteCommand(ID_CHART_EXPORT));
    QFile bitmap(bmp);
    ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
    const QByteArray bytes = bitmap.readAll();
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(bytes.size(), 54 + 1200 * 350);
    EXPECT_EQ(QImage::fromData(bytes, "BMP").size(), QSize(400, 350));
    // Export leaves m_bLayoutDirty at 1.
    EXPECT_EQ(Chart().m_bLayoutDirty, 1);

    // The picture as a metafile file, which printemf lists.
    const QString emf = dir.filePath(u"chart.emf"_s);
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        auto& exportDialog = static_cast<CExportDialog&>(dialog);
        exportDialog.OnFormatChosen(0);
        exportDialog.OnDestination(1);
        dialog.Item<QLineEdit>(151)->setText(emf);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_CHART_EXPORT));
    QProcess list;
    // printemf must end without error and list the closing *EOF* record.
    list.start(u"printemf"_s, {emf});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(list.exitCode(), 0);
    EXPECT_FALSE(list.readAllStandardError().contains("error"));
    EXPECT_TRUE(list.readAllStandardOutput().contains("*EOF*"));
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(GridwrightFrame, FileCellBrowseOptions)
{
    Start();
    CGridViewEx& grid = *tabs->GetGridView();
    for (int c = 0; c < 2; ++c)
        grid.SetCell(1, c, grid.CreateCell(1, c, CellType::File));
    // Cell (1,0) starts from 0x2A and cell (1,1) from its default; the selection also spans text
    // cell (1,2).
    static_cast<CGridCellFile*>(grid.GetCell(1, 0))->BrowseMode = 0x28 | 0x2;
    grid.SetSelectedRange(1, 0, 1, 2);
    grid.SetFocusCell(1, 0);
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        EXPECT_FALSE(dialog.Item<QCheckBox>(318)->isChecked());
        EXPECT_TRUE(dialog.Item<QCheckBox>(310)->isChecked());
        EXPECT_TRUE(dialog.Item<QCheckBox>(311)->isChecked());
        // After 313 is clicked, the preview's browse style has 0x10 set and its button sits in the
        // left half.
        dialog.Item<QCheckBox>(313)->click();
        auto* preview = dialog.Item<CBrowseEdit>(151);
        EXPECT_EQ(preview->GetBrowseStyle() & 0x10u, 0x10u);
        EXPECT_LT(preview->GetButtonRect().left(), preview->width() / 2);
        dialog.Item<QCheckBox>(318)->click();
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_CELL_OPTIONS));
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(static_cast<CGridCellFile*>(grid.GetCell(1, c))->BrowseMode, 0x1 | 0x2 | 0x8 | 0x10 | 0x20) << c;
    EXPECT_EQ(grid.GetCell(1, 2)->GetCellType(), CellType::Text);
    EXPECT_EQ(recorder.unanswered(), 0);
}
