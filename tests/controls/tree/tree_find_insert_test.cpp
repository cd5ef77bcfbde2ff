// ctest-label: duzedorivu
// Finding the item that shows an object, and inserting behind an item.
#include "controls/tree/tree_view.h"
#include "tests/controls/tree/tree_text.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class Node : public CTreeItem
{
public:
    explicit Node(const QString& label) { text = label; }
};

// Matches an item by the label of its object, as a question tree matches by ident.
class LabelTree : public CPXTreeView
{
public:
    bool ItemMatches(QTreeWidgetItem* item, const void* key) const override
    {
        const CTreeItem* object = GetTreeItem(item);
        return object && object->text == *static_cast<const QString*>(key);
    }
    Node* add(const QString& label, Node* parent = nullptr)
    {
        auto* node = new Node(label);
        EXPECT_TRUE(InsertChildItem(node, parent, true));
        return node;
    }
    QString dump() const { return TreeText(invisibleRootItem()); }
};

} // namespace

TEST(TreeFind, DepthFirstInDisplayOrder)
{
    LabelTree tree;
    const QString b1 = u"B1"_s;
    EXPECT_EQ(tree.FindItemByObject(&b1), nullptr); // an empty tree

    Node* a = tree.add(u"A"_s);
    Node* b = tree.add(u"B"_s);
    Node* inner = tree.add(u"B1"_s, b);
    Node* deep = tree.add(u"X"_s, inner);
    tree.add(u"B1"_s); // a later top-level item of the same label
    Node* c = tree.add(u"C"_s);
    Node* twin = tree.add(u"X"_s, c);

    EXPECT_EQ(tree.FindItemByObject(&b1), inner->hItem);
    const QString x = u"X"_s;
    EXPECT_EQ(tree.FindItemByObject(&x), deep->hItem);
    // From a start item: it and its following siblings with their subtrees only.
    EXPECT_EQ(tree.FindItemByObject(&x, c->hItem), twin->hItem);
    const QString a_ = u"A"_s;
    EXPECT_EQ(tree.FindItemByObject(&a_, b->hItem), nullptr);
    EXPECT_EQ(tree.FindItemByObject(&a_), a->hItem);
    const QString none = u"none"_s;
    EXPECT_EQ(tree.FindItemByObject(&none), nullptr);

    // The base tree matches the object itself.
    CPXTreeView plain;
    auto* object = new Node(u"o"_s);
    ASSERT_TRUE(plain.InsertRootItem(new Node(u"p"_s)));
    ASSERT_TRUE(plain.InsertRootItem(object));
    EXPECT_EQ(plain.FindItemByObject(object), object->hItem);
}

TEST(TreeInsertAfter, BehindTheItemUnderItsParent)
{
    LabelTree tree;
    Node* a = tree.add(u"A"_s);
    Node* b = tree.add(u"B"_s);
    Node* b1 = tree.add(u"B1"_s, b);
    tree.add(u"B2"_s, b);

    auto* inner = new Node(u"object text"_s);
    ASSERT_TRUE(tree.InsertItemAfter(u"B1a"_s, inner, b1));
    EXPECT_EQ(inner->hItem->parent(), b->hItem);
    EXPECT_EQ(tree.GetTreeItem(inner->hItem), inner);
    EXPECT_TRUE(inner->mask & TVIF_TEXT);

    // An empty text keeps the object's own label; top-level items work too.
    auto* top = new Node(u"A2"_s);
    ASSERT_TRUE(tree.InsertItemAfter(QString(), top, a));
    EXPECT_EQ(tree.dump(), u"A,A2,B[B1,B1a,B2]"_s);

    auto* orphan = new Node(u"orphan"_s);
    Node notInTree(u"elsewhere"_s);
    EXPECT_FALSE(tree.InsertItemAfter(u"x"_s, orphan, &notInTree));
    EXPECT_FALSE(tree.InsertItemAfter(u"x"_s, orphan, nullptr));
    EXPECT_FALSE(tree.InsertItemAfter(u"x"_s, nullptr, a));
    delete orphan;
    EXPECT_EQ(tree.dump(), u"A,A2,B[B1,B1a,B2]"_s);
}

namespace {

class CountedNode : public Node
{
public:
    CountedNode(const QString& label, int& destroyed) : Node(label), m_destroyed(destroyed) {}
    ~CountedNode() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

} // namespace

TEST(TreeBatchInsert, ItemsJoinInOneInsertionInTheOrderOfTheCalls)
{
    LabelTree tree;
    Node* existing = tree.add(u"E"_s);
    int insertions = 0;
    QObject::connect(tree.model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });

    tree.BeginBatchInsert();
    Node* a = tree.add(u"A"_s);
    Node* b = tree.add(u"B"_s);
    tree.add(u"B1"_s, b);
    ASSERT_TRUE(tree.InsertItemAfter(u"A2"_s, new Node(QString()), a));
    EXPECT_EQ(insertions, 0);
    EXPECT_EQ(tree.dump(), u"E"_s); // the waiting items are not in the tree yet
    EXPECT_EQ(tree.GetTreeItem(b->hItem), b);

    // An item put first makes the waiting ones join before it goes in.
    ASSERT_TRUE(tree.InsertChildItem(new Node(u"Z"_s), nullptr, false));
    EXPECT_EQ(tree.dump(), u"Z,E,A,A2,B[B1]"_s);
    const int afterFirst = insertions;
    Node* c = tree.add(u"C"_s);
    tree.add(u"D"_s);
    tree.EndBatchInsert();
    EXPECT_EQ(insertions, afterFirst + 1);
    EXPECT_EQ(tree.dump(), u"Z,E,A,A2,B[B1],C,D"_s);
    EXPECT_EQ(c->hItem->treeWidget(), &tree);
    EXPECT_EQ(tree.GetTreeItem(b->hItem->child(0))->text, u"B1"_s);
    const QString d = u"D"_s;
    EXPECT_NE(tree.FindItemByObject(&d), nullptr);
    EXPECT_EQ(tree.GetTreeItem(existing->hItem), existing);

    // Closed: insertions go straight in again.
    tree.add(u"F"_s);
    EXPECT_EQ(insertions, afterFirst + 2);
    EXPECT_FALSE(tree.IsBatchInsertOpen());
}

TEST(TreeBatchInsert, WaitingItemsGoWithTheTreeOrWhenItIsCleared)
{
    int destroyed = 0;
    {
        LabelTree tree;
        tree.BeginBatchInsert();
        auto* parent = new CountedNode(u"P"_s, destroyed);
        ASSERT_TRUE(tree.InsertRootItem(parent));
        ASSERT_TRUE(tree.InsertChildItem(new CountedNode(u"P1"_s, destroyed), parent));
        tree.DeleteAllItems();
        EXPECT_EQ(destroyed, 2);
        // Still open after the clearing.
        ASSERT_TRUE(tree.InsertRootItem(new CountedNode(u"Q"_s, destroyed)));
        EXPECT_EQ(tree.topLevelItemCount(), 0);
        ASSERT_TRUE(tree.InsertRootItem(new CountedNode(u"R"_s, destroyed)));
    } // the tree goes with its batch open
    EXPECT_EQ(destroyed, 4);
}
