// ctest-label: gridview
// The grid in a window under the offscreen platform: painting, mouse and
// keys, drops, the edit commands and printing to PDF.
#include "grid_test_support.h"
#include "grid_typing.h"

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_view.h"
#include "platform/classlib/message_box_recorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QComboBox>

#include "platform/classlib/control_class.h"
#include <functional>

#include <gtest/gtest.h>

namespace {

class GridViewTest : public ::testing::Test
{
protected:
    // UseSystemFont is a static flag shared by every CCellFormat. TearDown puts it back, otherwise
    // later tests would run with it off.
    void SetUp() override { CCellFormat::UseSystemFont = false; }
    void TearDown() override { CCellFormat::UseSystemFont = true; }
};

QImage render(CGridView& view)
{
    // The image starts black, so any pixel the view leaves unpainted can never read as the red
    // being looked for.
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    view.render(&image);
    return image;
}

// Records the footers it prints and prints with a fixed room per page.
class PagedGrid : public CGridView
{
public:
    using CGridView::CGridView;
    // When positive, this replaces the room per page that the base class derives from the printer,
    // so the page split does not depend on the paper size.
    int fixedRowsHeight = 0;
    QStringList footers;
    void OnBeginPrinting(QPainter& painter, CPrintInfo& info) override
    {
        // The base call must come first: it computes RowsHeight, which is then overwritten.
        // PageCount and the printer's last page are rederived from the same height so that all
        // three agree.
        CGridView::OnBeginPrinting(painter, info);
        if (fixedRowsHeight > 0) {
            RowsHeight = fixedRowsHeight;
            PageCount = int(PageStarts(RowsHeight).size());
            info.SetMaxPage(PageCount);
        }
    }
    void PrintFooter(QPainter& painter, CPrintInfo& info) override
    {
        // The footer text is recorded before the base class prints it.
        footers << FooterPageText(info);
        CGridView::PrintFooter(painter, info);
    }
};

// Records the print commands that reach it instead of printing.
class CommandGrid : public CGridView
{
public:
    using CGridView::CGridView;
    QStringList ran;
    void OnFilePrint() override { ran << QStringLiteral("print"); }
    void OnFilePrintPreview() override { ran << QStringLiteral("preview"); }
};

void mouseAt(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A move carries no button of its own; a press or release carries the left button. The buttons
    // argument is the set held afterwards, so a release passes NoButton.
    QMouseEvent event(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
    QApplication::sendEvent(w, &event);
}

} // namespace

TEST_F(GridViewTest, PrintsPagesOfTheRowsThatFitWithFootersAndAPdf)
{
    PagedGrid grid(26, 3, 1, 1);
    grid.resize(300, 200);
    for (int r = 1; r < 26; ++r) {
        // Rows 1 to 25 are 19 high, and 200 pixels hold 10 of them (190). Pages therefore start at
        // rows 1, 11 and 21, which gives three pages and the footers "1/3" to "3/3".
        grid.SetRowHeight(r, 19);
        grid.SetItemText(r, 1, QStringLiteral("row %1").arg(r));
    }
    grid.fixedRowsHeight = 200;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(PrintViewPages(grid, printer, false));
    EXPECT_EQ(grid.footers, QStringList({QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
    EXPECT_EQ(grid.PageStarts(200), (std::vector<int>{1, 11, 21}));

    // An external tool checks that the PDF really holds three pages. Without the tool the test
    // stops rather than passing unchecked.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    ASSERT_FALSE(pdfinfo.isEmpty()) << "pdfinfo (poppler-utils) is needed";
    QProcess process;
    process.start(pdfinfo, {pdf});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))));
}

TEST_F(GridViewTest, PrintsOn57608AndPreviewsOn57610)
{
    CommandGrid grid(3, 3, 1, 1);
    const struct
    {
        CommandId id;
        QStringList ran;
    } cases[] = {
        {57608, {QStringLiteral("print")}},
        {57610, {QStringLiteral("preview")}},
        {57607, {}}, // Print Setup is the application's
        {57609, {}},
    };
    for (const auto& c : cases) {
        grid.ran.clear();
        // OnCmdMsg returns true only for the two ids the overrides handle; the other two reach
        // neither override and return false.
        EXPECT_EQ(grid.OnCmdMsg(c.id, CCmdTarget::Route::Execute, nullptr), !c.ran.isEmpty()) << c.id;
        EXPECT_EQ(grid.ran, c.ran) << c.id;
    }
}

TEST_F(GridViewTest, PageMetricsFollowThePrinter)
{
    CGridView grid(41, 4, 1, 1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QTemporaryDir dir;
    printer.setOutputFileName(dir.filePath(QStringLiteral("m.pdf")));
    QPainter painter(&printer);
    CPrintInfo info;
    info.printer = &printer;
    grid.OnBeginPrinting(painter, info);
    EXPECT_GT(grid.CharWidth, 0);
    // The page width is the grid's full width plus 8 character widths. The room for rows is the
    // page height minus 6 character heights and the fixed rows, and the page count equals the
    // number of page starts for that room.
    EXPECT_EQ(grid.PageWidth, grid.GetVirtualWidth() + 8 * grid.CharWidth);
    EXPECT_EQ(grid.RowsHeight, grid.PageHeight - 6 * grid.CharHeight - grid.GetFixedRowHeight());
    EXPECT_EQ(info.maxPage, int(grid.PageStarts(grid.RowsHeight).size()));
    // Each OnBeginPrinting is paired with OnEndPrinting.
    grid.OnEndPrinting(painter, info);
}

TEST_F(GridViewTest, PaintsOnlyVisibleRowsAndSkipsHiddenOnes)
{
    CGridView grid(6, 2, 1, 1);
    grid.resize(200, 200);
    grid.show();
    auto red = std::make_unique<CCellFormat>();
    red->BackColor = 0x0000FF;
    const int redIndex = grid.AddFormat(std::move(red));
    for (int c = 0; c < 2; ++c)
        grid.GetCell(2, c)->SetFormatIndex(redIndex);
    QImage image = render(grid);
    // Assuming rows 0 and 1 are 25 high, y = 60 is 10 pixels into row 2, and x = 100 lies in
    // column 1.
    EXPECT_EQ(image.pixelColor(100, 25 + 25 + 10), QColor(Qt::red));
    grid.SetRowHeight(2, 0);
    grid.update();
    image = render(grid);
    // With its height at 0, row 2 must paint nothing anywhere in that column.
    for (int y = 0; y < 200; ++y)
        ASSERT_NE(image.pixelColor(100, y), QColor(Qt::red)) << y;
}

TEST_F(GridViewTest, ScrollBarsFollowTheGridAndTheWheel)
{
    CGridView grid(201, 3, 1, 1);
    grid.resize(300, 300);
    grid.show();
    ASSERT_TRUE(grid.VerticalScrollBar()->isVisible());
    EXPECT_FALSE(grid.HorizontalScrollBar()->isVisible());
    QApplication::setWheelScrollLines(3);
    // One notch down (-120) at 3 lines per notch scrolls three 25-pixel rows, which is 75. The
    // first non-fixed row shown is then 1 + 3 = 4.
    QWheelEvent down(QPointF(50, 50), grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(grid.GetScrollPos(true), 75);
    EXPECT_EQ(grid.VerticalScrollBar()->value(), 75);
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 4);
    // Scrolling to the end must bring the last row, 200, fully into view.
    grid.VerticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(grid.IsCellVisible(200, 1));
}

// A stretch column fills what the vertical scroll bar leaves, so no
// horizontal scroll bar is needed, however the window grows or shrinks.
TEST_F(GridViewTest, StretchColumnLeavesNoHorizontalScrollBar)
{
    CGridView grid(40, 3, 1, 1);
    for (int c = 0; c < 3; ++c)
        grid.SetColumnWidth(c, 60);
    // Column 1 absorbs the spare width.
    grid.StretchColumn = 1;
    grid.resize(500, 200); // sized before it is shown, as a form lays out its grids
    grid.show();
    ASSERT_TRUE(grid.VerticalScrollBar()->isVisible());
    EXPECT_FALSE(grid.HorizontalScrollBar()->isVisible());
    // The columns must add up to exactly the client width: one pixel more would bring in the
    // horizontal bar, one less would leave a gap.
    EXPECT_EQ(grid.GetVirtualWidth(), grid.ClientRect().width());
    // The window widens, narrows and shrinks in both directions, and each size must keep the same
    // fit.
    for (QSize size : {QSize(600, 300), QSize(300, 300), QSize(450, 250)}) {
        grid.resize(size);
        ASSERT_TRUE(grid.VerticalScrollBar()->isVisible());
        EXPECT_FALSE(grid.HorizontalScrollBar()->isVisible()) << size.width();
        EXPECT_EQ(grid.GetVirtualWidth(), grid.ClientRect().width()) << size.width();
    }
}

TEST_F(GridViewTest, ClickingASelectedCellWithoutDraggingClearsTheSelection)
{
    CGridView grid(5, 4, 1, 1);
    grid.resize(400, 300);
    grid.show();
    grid.setFocus();
    QApplication::processEvents();
    grid.SetFocusCell(1, 1);
    grid.SetSelectedRange(1, 1, 2, 2);
    // x = 130 is 10 pixels into column 2 and y = 60 is 10 pixels into row 2, a cell inside the
    // selection.
    const QPoint onCell(60 + 60 + 10, 25 + 25 + 10); // (2, 2)
    mouseAt(&grid, QEvent::MouseButtonPress, onCell);
    // A press on a selected cell only prepares a drag. The release without movement then clears
    // both the selection and the focus.
    EXPECT_EQ(grid.MouseMode, CGridModel::MousePrepareDrag);
    mouseAt(&grid, QEvent::MouseButtonRelease, onCell, Qt::NoButton);
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    // A drag over cells selects the block.
    mouseAt(&grid, QEvent::MouseButtonPress, QPoint(70, 30));
    mouseAt(&grid, QEvent::MouseMove, QPoint(190, 80), Qt::LeftButton);
    mouseAt(&grid, QEvent::MouseButtonRelease, QPoint(190, 80), Qt::NoButton);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 3, 3));
}

TEST_F(GridViewTest, DraggingABoundaryResizesAndSkipsNegativeSteps)
{
    CGridView grid(3, 3, 1, 1);
    grid.resize(400, 200);
    grid.show();
    const QPoint edge(120, 10); // right edge of column 1 in the header row
    mouseAt(&grid, QEvent::MouseMove, edge, Qt::NoButton);
    ASSERT_EQ(grid.MouseMode, CGridModel::MouseOverColDivide);
    mouseAt(&grid, QEvent::MouseButtonPress, edge);
    // Each move applies the change since the previous move: +30 makes column 1 90 wide. The step
    // from x 150 to x -80 would go negative and is skipped, but the position is still taken. The
    // step from -80 to -70 adds 10, giving 100.
    mouseAt(&grid, QEvent::MouseMove, edge + QPoint(30, 0), Qt::LeftButton);
    EXPECT_EQ(grid.GetColumnWidth(1), 90);
    mouseAt(&grid, QEvent::MouseMove, edge + QPoint(-200, 0), Qt::LeftButton);
    EXPECT_EQ(grid.GetColumnWidth(1), 90);
    mouseAt(&grid, QEvent::MouseMove, edge + QPoint(-190, 0), Qt::LeftButton);
    EXPECT_EQ(grid.GetColumnWidth(1), 100);
    mouseAt(&grid, QEvent::MouseButtonRelease, edge, Qt::NoButton);
    EXPECT_EQ(grid.MouseMode, CGridModel::MouseNone);
    // Esc ends a drag and keeps the width reached.
    const QPoint edge2(160, 10);
    mouseAt(&grid, QEvent::MouseMove, edge2, Qt::NoButton);
    mouseAt(&grid, QEvent::MouseButtonPress, edge2);
    mouseAt(&grid, QEvent::MouseMove, edge2 + QPoint(20, 0), Qt::LeftButton);
    QTest::keyClick(&grid, Qt::Key_Escape);
    // After Esc the move has no effect: 100 + 20 = 120 stays.
    mouseAt(&grid, QEvent::MouseMove, edge2 + QPoint(60, 0), Qt::LeftButton);
    EXPECT_EQ(grid.GetColumnWidth(1), 120);
}

TEST_F(GridViewTest, DropsPasteAtTheCellUnderTheMouse)
{
    CGridView grid(4, 4, 1, 1);
    grid.resize(400, 300);
    grid.show();
    QMimeData data;
    // Three tab-separated fields, so the empty middle one overwrites "filled" in (2, 2).
    data.setText(QStringLiteral("x\t\ty"));
    grid.SetItemText(2, 2, QStringLiteral("filled"));
    const QPoint onCell(70, 55); // (2, 1)
    // (70, 55) lies in row 2, column 1. With no modifier the grid picks a move; with Ctrl held at
    // the drop it picks a copy.
    QDragEnterEvent enter(onCell, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &enter);
    ASSERT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    EXPECT_TRUE(grid.GetItemState(2, 1) & CellState::DropHighlight);
    QDropEvent drop(onCell, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(&grid, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_FALSE(grid.GetItemState(2, 1) & CellState::DropHighlight);
    EXPECT_EQ(grid.GetItemText(2, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.GetItemText(2, 2), QString());
    EXPECT_EQ(grid.GetItemText(2, 3), QStringLiteral("y"));

    // Data carrying only an image and no text is refused at enter.
    QMimeData picture;
    picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    QDragEnterEvent refused(onCell, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(GridViewTest, EditCommandsFollowTheSelectionAndTheClipboard)
{
    CGridView grid(3, 3, 1, 1);
    grid.resize(300, 200);
    grid.show();
    // Asks for a command's state through the update route and reports whether the grid enabled it.
    auto enabled = [&grid](CommandId id) {
        CCmdUI ui(id);
        grid.OnCmdMsg(id, CCmdTarget::Route::Update, &ui);
        return ui.enabled();
    };
    EXPECT_FALSE(enabled(57650));
    EXPECT_TRUE(enabled(57658));
    grid.SetItemText(1, 1, QStringLiteral("a"));
    grid.SetItemText(1, 2, QStringLiteral("b"));
    grid.SetSelectedRange(1, 1, 1, 2);
    EXPECT_TRUE(enabled(57650));
    EXPECT_TRUE(enabled(57651));
    // 57650 puts the selected cells on the clipboard as tab-separated text.
    grid.OnCmdMsg(57650, CCmdTarget::Route::Execute, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb"));
    grid.SetFocusCell(2, 1);
    EXPECT_TRUE(enabled(57653));
    // 57653 pastes at the focus cell, so "a\tb" fills (2, 1) and (2, 2).
    grid.OnCmdMsg(57653, CCmdTarget::Route::Execute, nullptr);
    EXPECT_EQ(grid.GetItemText(2, 2), QStringLiteral("b"));
    grid.SetSelectedRange(1, 1, 1, 2);
    grid.OnCmdMsg(57648, CCmdTarget::Route::Execute, nullptr);
    EXPECT_EQ(grid.GetItemText(1, 1), QString());
    // Ctrl+A with the keyboard.
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    // With one fixed row and one fixed column in a 3 x 3 grid, Ctrl+A selects every non-fixed
    // cell, (1, 1) to (2, 2).
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 2, 2));
    grid.Editable = 0;
    EXPECT_FALSE(enabled(57651));
    EXPECT_FALSE(enabled(57653));
}

TEST_F(GridViewTest, ArrowKeysMoveTheFocusAndSkipHiddenRows)
{
    CGridView grid(5, 3, 1, 1);
    grid.resize(300, 300);
    grid.show();
    grid.SetRowHeight(2, 0);
    grid.SetFocusCell(1, 1);
    // Row 2 is 0 high, so Down from row 1 lands on row 3 and Up goes back past it.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1));
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 2));
    QTest::keyClick(&grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
}

TEST_F(GridViewTest, TakesThePlaceOfADialogPlaceholder)
{
    QWidget dialog;
    auto* placeholder = new QWidget(&dialog);
    placeholder->setObjectName(QStringLiteral("id1001"));
    placeholder->setGeometry(10, 20, 200, 100);
    auto* grid = new CGridControl(3, 3, 1, 1);
    // The placeholder is found by the name built from the id, and the grid takes its parent,
    // geometry and name. Id 1002 has no such widget, so the other grid fails.
    ASSERT_TRUE(grid->CreateFromDlgItem(1001, &dialog));
    EXPECT_EQ(grid->parentWidget(), &dialog);
    EXPECT_EQ(grid->geometry(), QRect(10, 20, 200, 100));
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("id1001")), grid);
    CGridControl other;
    EXPECT_FALSE(other.CreateFromDlgItem(1002, &dialog));
    // Made by its class name, as forms name it.
    QWidget* made = CreateControl(QStringLiteral("PXGridCtrl"), &dialog);
    EXPECT_NE(qobject_cast<CGridControl*>(made), nullptr);
}

TEST_F(GridViewTest, TypingEditsTheCellAndTabMovesOnOnlyAfterAChange)
{
    CGridView grid(3, 3, 1, 1);
    grid.resize(400, 200);
    grid.show();
    grid.activateWindow();
    grid.setFocus();
    grid.SetCell(1, 2, grid.CreateCell(1, 2, CellType::Number));
    grid.SetFocusCell(1, 1);
    QStringList seen;
    // Typing x: the editor holds only x; Tab takes it and opens the number
    // cell's editor with its whole (empty) text, where Esc ends.
    GridTyping::WhenEditorOpens(grid, [&](QLineEdit* editor) {
        seen << editor->text();
        QTest::keyClick(editor, Qt::Key_Tab);
        GridTyping::WhenEditorOpens(grid, [&](QLineEdit* next) {
            seen << next->text();
            QTest::keyClick(next, Qt::Key_Escape);
        });
    });
    QTest::keyClick(&grid, Qt::Key_X);
    EXPECT_EQ(seen, QStringList({QStringLiteral("x"), QString()}));
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 2));
    EXPECT_TRUE(grid.ContentChanged);

    // Tab without a change stays in a text cell.
    grid.SetFocusCell(2, 1);
    // Return opens the editor unchanged; Tab then keeps the focus on (2, 1).
    GridTyping::WhenEditorOpens(grid, [](QLineEdit* editor) { QTest::keyClick(editor, Qt::Key_Tab); });
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
}

// The grid sits among other widgets, as in a program's window: after an edit
// ends by a key, the keys go on reaching the grid, not the next widget.
TEST_F(GridViewTest, KeysReachTheGridAgainAfterAnEditEnds)
{
    QWidget window;
    auto* grid = new CGridView(4, 4, 1, 1, &window);
    grid->setGeometry(0, 0, 400, 200);
    auto* after = new QLineEdit(&window);
    after->setGeometry(0, 210, 100, 20);
    window.resize(400, 240);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Ending
    {
        const char* name;
        std::vector<Qt::Key> keys; // typed into the editors in turn
    };
    const Ending endings[] = {
        {"Return", {Qt::Key_Return}},
        {"Escape", {Qt::Key_Escape}},
        {"Tab, then Return in the next cell", {Qt::Key_Tab, Qt::Key_Return}},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        grid->setFocus();
        grid->SetFocusCell(1, 1);
        // Both are shared so the step can outlive this loop pass and queue itself for the next
        // editor.
        auto keys = std::make_shared<std::vector<Qt::Key>>(ending.keys);
        auto step = std::make_shared<std::function<void(QLineEdit*)>>();
        *step = [grid, keys, step](QLineEdit* editor) {
            QTest::keyClicks(editor, QStringLiteral("7"));
            const Qt::Key key = keys->front();
            keys->erase(keys->begin());
            if (!keys->empty())
                GridTyping::WhenEditorOpens(*grid, *step);
            QTest::keyClick(editor, key);
        };
        GridTyping::WhenEditorOpens(*grid, *step);
        QTest::keyClick(grid, Qt::Key_5);
        // After each ending the keyboard focus must be back on the grid, not on the line edit
        // placed after it.
        EXPECT_EQ(QApplication::focusWidget(), grid);
        *step = nullptr;
    }
    // And the next key moves the focus cell.
    grid->SetFocusCell(1, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 1));
}

TEST_F(GridViewTest, ListCellsChooseFromTheirChoices)
{
    CGridView grid(2, 2, 1, 1);
    grid.resize(300, 200);
    grid.show();
    const QStringList choices{QStringLiteral("red"), QStringLiteral("green")};
    auto* cell = static_cast<CGridCellList*>(grid.CreateCell(1, 1, CellType::List));
    // The cell keeps only a pointer, so choices must outlive the edit.
    cell->Choices = &choices;
    grid.SetCell(1, 1, cell);
    grid.SetFocusCell(1, 1);
    // Queued before OnEditCell, which returns only when the list's own loop ends. The ASSERT
    // inside returns only from the lambda.
    QTimer::singleShot(0, &grid, [&grid] {
        auto* list = grid.findChild<QComboBox*>(QStringLiteral("id8"));
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(1);
        QTest::keyClick(list, Qt::Key_Return);
    });
    grid.OnEditCell(1, 1, GridKey::Mouse);
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("green"));
    EXPECT_TRUE(grid.ContentChanged);
}
