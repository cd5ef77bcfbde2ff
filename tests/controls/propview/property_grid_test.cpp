// ctest-label: propsheet
#include "controls/propview/property_grid.h"
#include "platform/classlib/control_class.h"

#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Exercises CPropertyGridCtrl, a widget that draws rows from its m_items list, with header rows
// that fold the items after them. The fixture fills m_items directly and then calls
// UpdateScrollBar and FitNameColumn, the same calls the tests repeat after adding rows or renaming
// one. RecordingGrid logs the clicked and changed callbacks as text. Keys, clicks and drags go
// through QTest, and rows are hit by visible row number times GetRowHeight.
class RecordingGrid : public CPropertyGridCtrl
{
public:
    QStringList events;
    void OnItemChanged(CGridItemBase* item) override { events << u"changed "_s + item->m_strName; }
    void OnItemClicked(CGridItemBase* item) override { events << u"clicked "_s + item->m_strName; }
};

// Rows: a, b, [H1 folded] c, d, [H2 open] e.
class PropertyGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // H1 starts folded and hides c and d, while H2 has kExpanded so e shows. The visible rows
        // are a, b, H1, H2, e.
        for (const auto& [name, flags] : std::initializer_list<std::pair<const char*, uint32_t>>{
                 {"a", 0}, {"b", 0}, {"H1", CGridItemBase::kHeader}, {"c", 0}, {"d", 0},
                 {"H2", CGridItemBase::kHeader | CGridItemBase::kExpanded}, {"e", 0}})
            grid.m_items.push_back(new CGridItem(&grid, QString::fromLatin1(name), u"v"_s + QLatin1String(name), flags));
        grid.resize(300, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.UpdateScrollBar();
        grid.FitNameColumn();
    }
    CGridItemBase* Item(const char* name)
    {
        for (CGridItemBase* item : grid.m_items)
            if (item->m_strName == QLatin1String(name))
                return item;
        return nullptr;
    }
    // The middle of a visible row at x, counting rows from the top edge of the grid.
    QPoint RowPoint(int row, int x) const { return QPoint(x, row * grid.GetRowHeight() + grid.GetRowHeight() / 2); }
    RecordingGrid grid;
};

} // namespace

TEST_F(PropertyGridTest, KeysMoveThroughVisibleRowsAndOpenHeaders)
{
    EXPECT_EQ(grid.GetVisibleRowCount(), 5) << "the folded group's items are hidden";
    // Visible row 3 is H2, which is item 5 in m_items.
    EXPECT_EQ(grid.ItemIndexOfRow(3), 5);
    grid.SetCurrentItem(Item("b"));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetCurrentItem(), Item("c")) << "down onto a folded header opens it";
    EXPECT_TRUE(Item("H1")->IsExpanded());
    EXPECT_EQ(grid.GetVisibleRowCount(), 7);

    grid.SetCurrentItem(Item("e"));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetCurrentItem(), Item("e")) << "nothing below the last row";
    // Setting the flag alone folds H1 again, hiding c and d while e stays current.
    Item("H1")->m_dwFlags &= ~CGridItemBase::kExpanded;
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.GetCurrentItem(), Item("d")) << "up onto a header: the item before it";
    EXPECT_TRUE(Item("H1")->IsExpanded()) << "and its group opens";
    EXPECT_FALSE(Item("e")->IsSelected());
    EXPECT_TRUE(Item("d")->IsSelected());
    QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_EQ(grid.GetCurrentItem(), Item("a")) << "a page up clamps at the first item";
}

TEST_F(PropertyGridTest, ClicksToggleHeadersSelectAndEdit)
{
    grid.SetCurrentItem(Item("a"));
    // Row 2 is the folded H1. Once it opens, rows 3 and 4 are c and d.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, RowPoint(2, 20));
    EXPECT_TRUE(Item("H1")->IsExpanded());
    EXPECT_EQ(grid.GetCurrentItem(), Item("a")) << "a header toggles without becoming current";
    QTest::mouseClick(&grid, Qt::LeftButton, {}, RowPoint(20, 20));
    EXPECT_EQ(grid.GetCurrentItem(), Item("a")) << "nothing below the last row";
    QTest::mouseClick(&grid, Qt::LeftButton, {}, RowPoint(1, 20));
    EXPECT_EQ(grid.GetCurrentItem(), Item("b"));
    EXPECT_EQ(grid.events, QStringList{u"clicked b"_s});

    // A click on a value that is not current selects it and edits at once.
    QTimer::singleShot(0, &grid, [this] {
        auto* edit = grid.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, u"new"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // The in-place edit opens during this click, and the checks after it expect the edit already
    // finished. The queued typing must therefore run from the event loop while the click is
    // handled. The x just right of the name column lands on the value.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, RowPoint(3, grid.GetNameColumnRight() + 10));
    EXPECT_EQ(grid.GetCurrentItem(), Item("c"));
    EXPECT_EQ(static_cast<CGridItem*>(Item("c"))->m_strValue, u"new"_s);
    EXPECT_TRUE(Item("c")->IsModified());
    EXPECT_EQ(grid.events.last(), u"changed c"_s);
    // Escape takes nothing: a click follows instead.
    QTimer::singleShot(0, &grid, [this] {
        auto* edit = grid.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, u"zzz"_s);
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    QTest::mouseClick(&grid, Qt::LeftButton, {}, RowPoint(4, grid.GetNameColumnRight() + 10));
    EXPECT_EQ(static_cast<CGridItem*>(Item("d"))->m_strValue, u"vd"_s);
    EXPECT_FALSE(Item("d")->IsModified());
    EXPECT_EQ(grid.events.last(), u"clicked d"_s);
}

TEST_F(PropertyGridTest, ColumnBorderDragsAndFits)
{
    EXPECT_EQ(grid.GetNameColumnRight(), 100) << "short names keep the border";
    const int border = grid.GetNameColumnRight();
    // The border is hit 4 pixels to its right but not 7, so the grab zone ends between the two.
    EXPECT_TRUE(grid.HitTestColumnBorder(border + 4, 5));
    EXPECT_FALSE(grid.HitTestColumnBorder(border + 7, 5));
    EXPECT_FALSE(grid.HitTestColumnBorder(border, 5 * grid.GetRowHeight() + 1)) << "below the last row";
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(border, 5));
    QTest::mouseMove(&grid, QPoint(60, 5));
    EXPECT_EQ(grid.GetNameColumnRight(), 60);
    QTest::mouseMove(&grid, QPoint(grid.GetLeftMargin() - 3, 5));
    EXPECT_EQ(grid.GetNameColumnRight(), 60) << "never left of the margin";
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(grid.GetLeftMargin() - 3, 5));

    CGridItemBase* a = Item("a");
    a->m_strName = u"A rather long attribute name for the column"_s;
    grid.FitNameColumn();
    const int widest = QFontMetrics(grid.GetGridFont()).horizontalAdvance(a->m_strName);
    // The fitted border is the margin, plus the widest name's text width, plus 6 pixels.
    EXPECT_EQ(grid.GetNameColumnRight(), grid.GetLeftMargin() + widest + 6);
}

TEST_F(PropertyGridTest, ScrollBarFollowsTheRows)
{
    EXPECT_FALSE(grid.GetScrollBar()->isVisible());
    for (int i = 0; i < 40; ++i)
        grid.m_items.push_back(new CGridItem(&grid, u"n%1"_s.arg(i)));
    grid.UpdateScrollBar();
    ASSERT_TRUE(grid.GetScrollBar()->isVisible());
    // The scroll range is counted in visible rows; its last value puts the last full page at the
    // top.
    EXPECT_EQ(grid.GetScrollBar()->maximum(), grid.GetVisibleRowCount() - grid.GetRowsPerPage());
    grid.SetCurrentItem(grid.m_items.back());
    grid.SetCurrentItem(Item("a"));
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_GT(grid.GetTopRow(), 0) << "the current item stays on the page";
    // QScrollBar clamps 1000 to its maximum, and the top row follows that value.
    grid.GetScrollBar()->setValue(1000);
    EXPECT_EQ(grid.GetTopRow(), grid.GetVisibleRowCount() - grid.GetRowsPerPage());
}

TEST(PropertyGridCtrl, TakesThePlaceOfADialogPlaceholder)
{
    QDialog dialog;
    auto* before = new QLineEdit(&dialog);
    auto* placeholder = new QWidget(&dialog);
    placeholder->setObjectName(u"id901"_s);
    placeholder->setGeometry(10, 20, 200, 120);
    auto* grid = new CPropertyGridCtrl;
    ASSERT_TRUE(grid->CreateFromDlgItem(901, &dialog));
    EXPECT_EQ(grid->parentWidget(), &dialog);
    EXPECT_EQ(grid->objectName(), u"id901"_s);
    EXPECT_EQ(grid->geometry(), QRect(10, 20, 200, 120));
    // The grid also takes the placeholder's place in the focus chain, right after the line edit
    // created before it.
    EXPECT_EQ(before->nextInFocusChain(), grid);
    EXPECT_FALSE(CPropertyGridCtrl().CreateFromDlgItem(902, &dialog)) << "no such placeholder";

    // Register makes the grid creatable by the class name "propertygridctrl", which the generic
    // CreateFromDlgItem uses below.
    ASSERT_TRUE(CPropertyGridCtrl::Register());
    auto* other = new QWidget(&dialog);
    other->setObjectName(u"id902"_s);
    EXPECT_NE(qobject_cast<CPropertyGridCtrl*>(CreateFromDlgItem(&dialog, 902, u"propertygridctrl"_s)), nullptr);
}
