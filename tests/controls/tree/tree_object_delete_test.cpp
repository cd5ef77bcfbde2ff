// ctest-label: dlgtree;qmframe
// Deleting a tree item by its object: the items below it first, deepest
// first, each object destroyed after its item left the tree.
#include "controls/tree/tree_view.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::vector<QString> g_destroyed;
bool g_deleting = false;

class Node : public CTreeItem
{
public:
    explicit Node(const QString& label) { text = label; }
    void Destroy() override
    {
        // The item is out of the tree when its object goes.
        if (g_deleting)
            EXPECT_EQ(hItem, nullptr) << text.toStdString();
        g_destroyed.push_back(text);
        CTreeItem::Destroy();
    }
};

} // namespace

TEST(TreeObjectDelete, ThreeLevelsGoDeepestFirstAndTheRestStays)
{
    CPXTreeView tree;
    auto* root = new Node(u"root"_s);
    auto* keep = new Node(QStringLiteral("keep"));
    ASSERT_TRUE(tree.InsertRootItem(root));
    ASSERT_TRUE(tree.InsertRootItem(keep));
    auto* a = new Node(u"a"_s);
    auto* b = new Node(u"b"_s);
    ASSERT_TRUE(tree.InsertChildItem(a, root));
    ASSERT_TRUE(tree.InsertChildItem(b, root));
    auto* a1 = new Node(u"a1"_s);
    ASSERT_TRUE(tree.InsertChildItem(a1, a));
    ASSERT_TRUE(tree.InsertChildItem(new Node(u"a1x"_s), a1));
    tree.setCurrentItem(a1->hItem);
    tree.SetModified(false);

    g_destroyed.clear();
    g_deleting = true;
    tree.DeleteItemObjectTree(root);
    g_deleting = false;
    EXPECT_EQ(g_destroyed, (std::vector<QString>{u"a1x"_s, u"a1"_s, u"a"_s, u"b"_s, u"root"_s}));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("keep"));
    EXPECT_TRUE(tree.GetSelectedItem() == nullptr || tree.GetSelectedItem() == tree.topLevelItem(0));
    EXPECT_TRUE(tree.IsModified());
}
