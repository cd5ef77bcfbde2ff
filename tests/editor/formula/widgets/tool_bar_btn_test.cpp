// ctest-label: formulaedit
#include "editor/formula/widgets/tool_bar_btn.h"

#include "editor/formula/widgets/palette_rules.h"
#include "editor/formula/widgets/tool_bar_btn_ctrl.h"
#include "editor/formula/widgets/tool_bar_dlg.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds count solid pictures of 21 by 20 pixels, each filled with its own hue so that
// neighbouring cells differ; the hue is i * 13 mod 360, so picture 28 would get 364 % 360 = 4.
QList<QPixmap> pictures(int count)
{
    QList<QPixmap> list;
    for (int i = 0; i < count; ++i) {
        QPixmap picture(21, 20);
        picture.fill(QColor::fromHsv(i * 13 % 360, 200, 200));
        list.append(picture);
    }
    return list;
}

// A button with the 26 pictures of a Greek palette in four columns, in a
// shown window.
class PaletteButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The button is a child of the window, which deletes it. The number in the object name is
        // what paletteItem reports as its second argument, as the choice test checks with 33100.
        button = new CToolBarBtn(&window);
        button->setObjectName(QStringLiteral("id33100"));
        // 26 pictures in 4 columns make 7 rows (26 / 4 rounded up), so the last row holds two
        // pictures and two empty cells, indices 26 and 27.
        button->SetPalette(4, pictures(26));
        button->setGeometry(10, 10, 40, 24);
        window.resize(200, 200);
        window.show();
        // Mouse and key events need a shown window, so the test stops here if the window never
        // appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Clicks the button and returns the popup it opened, or null when there is none; waiting for
    // the popup to be exposed lets later events reach its grid.
    CToolBarDlg* open()
    {
        QTest::mouseClick(button, Qt::LeftButton);
        CToolBarDlg* popup = button->GetPopup();
        if (popup) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
        }
        return popup;
    }
    // The keys go to the grid rather than to the popup itself.
    void press(CToolBarDlg* popup, int key) { QTest::keyClick(popup->Grid(), Qt::Key(key)); }
    QPoint cellCentre(CToolBarDlg* popup, int index)
    {
        // Turns a picture index into row index / 4 and column index % 4, so 6 is row 1, column 2.
        return popup->Grid()->CellRect(index / 4, index % 4).center();
    }

    QWidget window;
    CToolBarBtn* button = nullptr;
};

TEST_F(PaletteButtonTest, PopupHangsBelowTheButtonAndFitsItsPictures)
{
    CToolBarDlg* popup = open();
    ASSERT_NE(popup, nullptr);
    // The button stays disabled while its popup is open.
    EXPECT_FALSE(button->isEnabled());
    // The popup's top-left corner sits on the button's bottom-left corner, in global coordinates.
    EXPECT_EQ(popup->pos(), button->mapToGlobal(QPoint(0, button->height())));
    // 4 columns and 7 rows of 22 by 21 pixels, with a frame of 1.
    EXPECT_EQ(popup->Grid()->GetRows(), 7);
    // Each cell is one pixel larger than its 21 by 20 picture, so the size is 22 * 4 + 2 = 90 by
    // 21 * 7 + 2 = 149.
    EXPECT_EQ(popup->size(), QSize(22 * 4 + 2, 21 * 7 + 2));
    EXPECT_EQ(popup->Grid()->GetSelection(), 0);
}

TEST_F(PaletteButtonTest, ChoiceByMouseIsReportedAndSelectedNextTime)
{
    QSignalSpy items(button, &CToolBarBtn::paletteItem);
    CToolBarDlg* popup = open();
    ASSERT_NE(popup, nullptr);
    // Passing over cell 1 first shows that the hot cell follows the mouse.
    QTest::mouseMove(popup->Grid(), cellCentre(popup, 1));
    QTest::mouseMove(popup->Grid(), cellCentre(popup, 6));
    // HotCell is (column, row): cell 6 is column 2 of row 1.
    EXPECT_EQ(popup->Grid()->HotCell(), QPoint(2, 1));
    QTest::mouseClick(popup->Grid(), Qt::LeftButton, {}, cellCentre(popup, 6));
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.at(0).at(0).toInt(), 6);
    EXPECT_EQ(items.at(0).at(1).toInt(), 33100);
    EXPECT_EQ(button->GetPopup(), nullptr);
    EXPECT_TRUE(button->isEnabled());

    // Opening again selects it; Enter at once chooses it again.
    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Grid()->GetSelection(), 6);
    // Return takes the preselected cell without any move.
    press(popup, Qt::Key_Return);
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.at(1).at(0).toInt(), 6);
}

TEST_F(PaletteButtonTest, ArrowKeysWrapAndEmptyCellsChooseNothing)
{
    // Each case sets a selection, presses one key and reads the new selection, then closes with
    // Escape so that the next case opens a fresh popup.
    struct Case
    {
        int from;
        int key;
        int to;
    };
    // Left from 4 (row 1, column 0) wraps to 7 at that row's end; Up from 1 (row 0) wraps to row
    // 6, column 1, which is index 25.
    const Case cases[] = {
        {25, Qt::Key_Down, 1},   // row 6 column 1 wraps to row 0
        {3, Qt::Key_Right, 0},   // the last column wraps to the first of the row
        {4, Qt::Key_Left, 7},
        {1, Qt::Key_Up, 25},
        {25, Qt::Key_Right, 26}, // a cell without a picture can be reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        CToolBarDlg* popup = open();
        ASSERT_NE(popup, nullptr);
        popup->Grid()->SetSelection(c.from);
        press(popup, c.key);
        EXPECT_EQ(popup->Grid()->GetSelection(), c.to);
        press(popup, Qt::Key_Escape);
        EXPECT_EQ(button->GetPopup(), nullptr);
    }
    // The spy starts after the loop, so the Escapes above are not counted.
    QSignalSpy items(button, &CToolBarBtn::paletteItem);
    CToolBarDlg* popup = open();
    // 27 is the last empty cell; Return there reports -1, just as a cancel does.
    popup->Grid()->SetSelection(27);
    press(popup, Qt::Key_Return);
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.at(0).at(0).toInt(), -1);
}

TEST_F(PaletteButtonTest, EscAndClickOutsideCancel)
{
    QSignalSpy items(button, &CToolBarBtn::paletteItem);
    CToolBarDlg* popup = open();
    ASSERT_NE(popup, nullptr);
    press(popup, Qt::Key_Escape);
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.at(0).at(0).toInt(), -1);
    EXPECT_TRUE(button->isEnabled());

    popup = open();
    ASSERT_NE(popup, nullptr);
    // (-20, -20) in popup coordinates lies outside the popup. processEvents lets the close finish
    // before the counts are read.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    QCoreApplication::processEvents();
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.at(1).at(0).toInt(), -1);
    EXPECT_EQ(button->GetPopup(), nullptr);
    // A cancel leaves the current item at 0.
    EXPECT_EQ(button->GetCurrentItem(), 0);
}

TEST_F(PaletteButtonTest, ReleaseOutsideTheGridChoosesTheSelection)
{
    QSignalSpy items(button, &CToolBarBtn::paletteItem);
    CToolBarDlg* popup = open();
    ASSERT_NE(popup, nullptr);
    // Right moves the selection from 0 to 1, and Down moves it from 1 to 5.
    press(popup, Qt::Key_Right);
    press(popup, Qt::Key_Down);
    // The press lands on cell 10 and the release falls outside the grid. The report is 5, the
    // keyboard selection, not the pressed cell.
    QTest::mousePress(popup->Grid(), Qt::LeftButton, {}, cellCentre(popup, 10));
    QTest::mouseRelease(popup->Grid(), Qt::LeftButton, {}, QPoint(-5, 300));
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.at(0).at(0).toInt(), 5);
}

TEST(PalettePictures, EditorResourcesHoldAPictureForEveryItem)
{
    using namespace FormulaPaletteId;
    // Each palette gives its button id, the resource bitmap id its pictures are cut from, and the
    // cell width: 32 for two palettes, 21 for the others.
    const struct
    {
        int button;
        uint32_t bitmap;
        int width;
    } palettes[] = {
        {Relations, 140, 21}, {Brackets, 141, 21},  {UpperGreek, 142, 21}, {LowerGreek, 143, 21},
        {Sums, 144, 21},      {Products, 145, 21},  {Integrals, 146, 21},  {Derivatives, 147, 21},
        {Matrices, 148, 21},  {Operators, 149, 21}, {Functions, 150, 32},  {CoreData, 151, 32},
        {Vectors, 152, 21},   {Arrows, 153, 21},
    };
    for (const auto& palette : palettes) {
        SCOPED_TRACE(palette.bitmap);
        CToolBarBtn button;
        // The pictures are loaded in 3 columns, with white (0x00FFFFFF) as the transparent colour.
        ASSERT_TRUE(button.SetPalette(3, palette.bitmap, palette.width, 0x00FFFFFF));
        // The number of pictures cut from the bitmap must equal the palette's item count.
        ASSERT_EQ(button.Images().size(), FormulaPaletteItemCount(palette.button));
        const QImage first = button.Images().first().toImage();
        EXPECT_EQ(first.size(), QSize(palette.width, 20));
        // White is transparent; the item itself is drawn.
        EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0);
        // Scans rows, then columns, and stops at the first pixel that is not fully transparent.
        bool drawn = false;
        for (int y = 0; y < first.height() && !drawn; ++y)
            for (int x = 0; x < first.width() && !drawn; ++x)
                drawn = first.pixelColor(x, y).alpha() != 0;
        EXPECT_TRUE(drawn);
    }
}

} // namespace
