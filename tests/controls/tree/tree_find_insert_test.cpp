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
