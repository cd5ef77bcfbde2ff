// ctest-label: dzimport;wizards
// The tree with check boxes: a new state goes to every item below.
#include "controls/tree/tree_view.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class Node : public CTreeItem
{
public:
    explicit Node(const QString& label) { text = label; }
    bool CanEditLabel() const override { return true; }
    bool SetLabel(const QString&) override { return true; }
};

class CheckTree : public CPXTreeView
{
public:
    QRect CheckBoxRect(QTreeWidgetItem* item)
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualItemRect(item);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    }
};

class TreeChecks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.SetCheckBoxes(true);
        // G1 { a, G2 { b, G3 { c } } }, d
        g1 = add(u"G1"_s, nullptr);
        a = add(u"a"_s, g1);
        g2 = add(u"G2"_s, g1);
        b = add(u"b"_s, g2);
        g3 = add(u"G3"_s, g2);
        c = add(u"c"_s, g3);
        d = add(u"d"_s, nullptr);
        tree.ExpandAll();
        tree.resize(300, 300);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    QTreeWidgetItem* add(const QString& text, QTreeWidgetItem* parent)
    {
        return tree.InsertItemData(new Node(text), parent, InsertAfter::last());
    }
    // The ticked items as "G1 a ...", in display order.
    QString ticked() const
    {
        QStringList names;
        for (QTreeWidgetItem* item : {g1, a, g2, b, g3, c, d}) {
            if (tree.IsItemChecked(item))
                names << item->text(0);
        }
        return names.join(u' ');
    }
    void click(QTreeWidgetItem* item)
    {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.CheckBoxRect(item).center());
    }
    void space(QTreeWidgetItem* item)
    {
        tree.setCurrentItem(item);
        QTest::keyClick(&tree, Qt::Key_Space);
    }

    CheckTree tree;
    QTreeWidgetItem *g1, *a, *g2, *b, *g3, *c, *d;
};

} // namespace

TEST_F(TreeChecks, EveryItemStartsWithAClearBox)
{
    EXPECT_EQ(ticked(), QString());
    for (QTreeWidgetItem* item : {g1, a, c, d})
        EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(TreeChecks, AClickGivesItsStateToEveryItemBelow)
{
    click(g2);
    EXPECT_EQ(ticked(), u"G2 b G3 c"_s);
    click(g1);
    EXPECT_EQ(ticked(), u"G1 a G2 b G3 c"_s);
    // An item below can be cleared on its own; its parent keeps its tick.
    click(b);
    EXPECT_EQ(ticked(), u"G1 a G2 G3 c"_s);
    click(g1);
    EXPECT_EQ(ticked(), QString());
    click(d);
    EXPECT_EQ(ticked(), u"d"_s);
}

TEST_F(TreeChecks, TheSpaceKeyDoesTheSame)
{
    space(g1);
    EXPECT_EQ(ticked(), u"G1 a G2 b G3 c"_s);
    space(g3);
    EXPECT_EQ(ticked(), u"G1 a G2 b"_s);
    space(g1);
    EXPECT_EQ(ticked(), QString());
}

TEST_F(TreeChecks, ARenameOrAMoveDoesNotChangeTheTicks)
{
    tree.SetItemChecked(g2, true);
    tree.SetItemChecked(b, false);
    ASSERT_EQ(ticked(), u"G2 G3 c"_s);
    // A new label is no new check state: the cleared item below stays clear.
    tree.CommitLabel(g2, u"Group two"_s);
    EXPECT_EQ(ticked(), u"Group two G3 c"_s);
    // A moved item keeps its tick.
    QTreeWidgetItem* moved = tree.MoveItemNoRedraw(c, tree.GetRootItem(), InsertAfter::last(), false);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(tree.IsItemChecked(moved));
}

TEST_F(TreeChecks, WithoutPropagationEachItemIsTickedOnItsOwn)
{
    tree.SetCheckStateToChildren(false);
    click(g2);
    EXPECT_EQ(ticked(), u"G2"_s);
    space(g1);
    EXPECT_EQ(ticked(), u"G1 G2"_s);
    tree.SetItemChecked(g3, true);
    EXPECT_EQ(ticked(), u"G1 G2 G3"_s);
    // Turned on again, a click reaches the items below once more.
    tree.SetCheckStateToChildren(true);
    click(g1);
    EXPECT_EQ(ticked(), QString());
}
