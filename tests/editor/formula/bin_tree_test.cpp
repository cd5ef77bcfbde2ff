// ctest-label: formulamodel
#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "editor/formula/node_kinds.h"
#include "platform/archive/archive.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CNode> variable(const char* text)
{
    // Returns a detached variable owned by the caller until SetLeft, SetRight or another tree call
    // takes it.
    std::unique_ptr<CNode> node = CreateFormulaNode(FormulaKind::Variable);
    node->SetText(QString::fromLatin1(text));
    return node;
}

// "a + b" as the root of the tree; gives the plus node.
CNode* makeSum(CBinTree& tree)
{
    // CreateRoot gives the new root, which then owns both variables through SetLeft and SetRight.
    CNode* plus = tree.CreateRoot(FormulaKind::Plus);
    plus->SetLeft(variable("a"));
    plus->SetRight(variable("b"));
    return plus;
}

// The tree as text: kind(left,right) with variable texts.
std::string shape(const CNode* node)
{
    if (!node)
        return "-";
    // Variables print their text and every other kind its numeric kind, so the plus from makeSum
    // prints as 8; an empty slot prints "-" and a leaf gets no brackets.
    std::string out = node->m_type == FormulaKind::Variable ? node->m_text.toStdString() : std::to_string(node->m_type);
    if (!node->IsLeaf())
        out += "(" + shape(node->GetLeft()) + "," + shape(node->GetRight()) + ")";
    return out;
}

TEST(FormulaTree, FindParentSearchesTheTree)
{
    CBinTree tree;
    // Null, the root and a node outside the tree all give null; only nodes inside the tree that
    // have an owner give their parent.
    EXPECT_EQ(tree.FindParent(nullptr), nullptr);
    CNode* plus = makeSum(tree);
    EXPECT_EQ(tree.FindParent(plus), nullptr);
    EXPECT_EQ(tree.FindParent(plus->GetLeft()), plus);
    EXPECT_EQ(tree.FindParent(plus->GetRight()), plus);
    const std::unique_ptr<CNode> outside = variable("x");
    EXPECT_EQ(tree.FindParent(outside.get()), nullptr);
    EXPECT_EQ(tree.FindParent(nullptr), nullptr);
}

TEST(FormulaTree, RemoveNodeLeavesSlotLiftsChildOrLeavesPlaceholder)
{
    {
        CBinTree tree;
        CNode* plus = makeSum(tree);
        // Removing a leaf operand empties its slot, returns null, and clears the selection that
        // pointed at it.
        tree.Select(plus->GetRight(), 1);
        EXPECT_EQ(tree.RemoveNode(plus->GetRight(), FormulaKind::PlaceHolder), nullptr);
        EXPECT_EQ(shape(tree.GetRoot()), "8(a,-)");
        EXPECT_EQ(tree.GetSelected(), nullptr);
    }
    {
        CBinTree tree;
        CNode* plus = makeSum(tree);
        tree.Select(plus, 1);
        // Removing a root that holds two operands leaves a new node of the given placeholder kind
        // as root, returned and selected; the next block shows a root with one child lifting that
        // child instead.
        CNode* placeholder = tree.RemoveNode(plus, FormulaKind::PlaceHolder);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(tree.GetRoot(), placeholder);
        EXPECT_EQ(shape(tree.GetRoot()), "6");
        EXPECT_EQ(tree.GetSelected(), placeholder);
    }
    {
        CBinTree tree;
        CNode* root = tree.CreateRoot(FormulaKind::SquareRoot);
        root->SetLeft(variable("x"));
        CNode* x = root->GetLeft();
        // The lifted child becomes the root and its owner pointer is reset to null.
        EXPECT_EQ(tree.RemoveNode(root, FormulaKind::PlaceHolder), x);
        EXPECT_EQ(tree.GetRoot(), x);
        EXPECT_EQ(x->GetOwner(), nullptr);
    }
    {
        // A selection inside a removed subtree does not outlive it.
        CBinTree tree;
        CNode* plus = makeSum(tree);
        // The power takes a's place with a as its base, so the selected node is two levels under
        // the plus that is then removed.
        CNode* power = tree.InsertNode(plus, plus->GetLeft(), FormulaKind::PowerTo, 1);
        tree.Select(power->GetLeft(), 1);
        tree.RemoveNode(plus, FormulaKind::PlaceHolder);
        EXPECT_EQ(tree.GetSelected(), nullptr);
    }
}

TEST(FormulaTree, InsertNodeTakesThePlaceOfTheNode)
{
    CBinTree tree;
    CNode* plus = makeSum(tree);
    // With a null parent the given node must be the root: the brace takes the root slot and holds
    // the old root as its left child.
    CNode* brace = tree.InsertNode(nullptr, plus, FormulaKind::Brace, 1);
    EXPECT_EQ(tree.GetRoot(), brace);
    EXPECT_EQ(brace->GetLeft(), plus);
    EXPECT_EQ(plus->GetOwner(), brace);

    // A power on the right operand: the operand becomes its base, at the operand's level.
    CNode* power = tree.InsertNode(plus, plus->GetRight(), FormulaKind::PowerTo, 1);
    EXPECT_EQ(plus->GetRight(), power);
    // Reading the shape: the brace holds the plus, whose right slot now holds the power with b as
    // its base and an empty exponent.
    EXPECT_EQ(shape(tree.GetRoot()), "7(8(a,5(b,-)),-)");
    power->SetRight(variable("2"));
    // A child set into the power's right slot after the insertion reports level 1.
    EXPECT_EQ(power->GetRight()->m_level, 1);

    // A sum goes in with side 2: its range node stays on the left.
    CNode* sum = tree.InsertNode(plus, plus->GetLeft(), FormulaKind::Sum, 2);
    EXPECT_EQ(sum->GetLeft()->m_type, FormulaKind::Range);
    EXPECT_EQ(shape(sum->GetRight()), "a");

    // A node that is not where the caller says is refused.
    const std::unique_ptr<CNode> outside = variable("z");
    // The node passed must be a child of the given parent; a detached node gives null.
    EXPECT_EQ(tree.InsertNode(plus, outside.get(), FormulaKind::Brace, 1), nullptr);
}

TEST(FormulaTree, ReplaceNodeKeepsChildrenAndRoles)
{
    CBinTree tree;
    CNode* plus = makeSum(tree);
    tree.Select(plus, 2);
    // The new minus takes over both children, the root slot and the selection that plus held, and
    // the children's owner becomes minus.
    CNode* minus = tree.ReplaceNode(plus, FormulaKind::Minus);
    EXPECT_EQ(tree.GetRoot(), minus);
    EXPECT_EQ(tree.GetSelected(), minus);
    EXPECT_EQ(shape(minus), "9(a,b)");
    EXPECT_EQ(minus->GetLeft()->GetOwner(), minus);
}

TEST(FormulaTree, ReplaceSubtreeTakesSlotAndSelectionAndUndoRestoresIt)
{
    CBinTree tree;
    CNode* plus = makeSum(tree);
    // The snapshot before the change is what Undo returns to; the one taken after it is what Redo
    // brings back.
    tree.TakeSnapshot();
    CNode* b = plus->GetRight();
    tree.Select(b, 1);
    std::unique_ptr<CNode> fraction = CreateFormulaNode(FormulaKind::Division);
    fraction->SetLeft(variable("x"));
    fraction->SetRight(variable("y"));
    CNode* placed = fraction.get();
    // ReplaceSubtree takes ownership of the fraction, puts it in b's slot under plus, and moves
    // the selection from b to the fraction.
    tree.ReplaceSubtree(b, std::move(fraction));
    EXPECT_EQ(tree.GetSelected(), placed);
    EXPECT_EQ(placed->GetOwner(), plus);
    EXPECT_EQ(shape(tree.GetRoot()), "8(a,2(x,y))");
    tree.TakeSnapshot();

    tree.Undo();
    EXPECT_EQ(shape(tree.GetRoot()), "8(a,b)");
    // After Undo the selection is null rather than pointing back at b.
    EXPECT_EQ(tree.GetSelected(), nullptr);
    tree.Redo();
    EXPECT_EQ(shape(tree.GetRoot()), "8(a,2(x,y))");

    // Replacing the root makes the subtree the root.
    tree.ReplaceSubtree(tree.GetRoot(), variable("r"));
    EXPECT_EQ(shape(tree.GetRoot()), "r");
    EXPECT_EQ(tree.GetRoot()->GetOwner(), nullptr);
}

TEST(FormulaTree, SnapshotsKeepFourEarlierStates)
{
    CBinTree tree;
    // Worked count: the empty opening state plus five changes makes six snapshots, but only four
    // Undo steps are possible, so the history holds the current state and four earlier ones,
    // changes 1 to 5.
    tree.TakeSnapshot(); // the opening state: empty
    EXPECT_FALSE(tree.CanUndo());
    CNode* root = tree.CreateRoot(FormulaKind::Plus);
    for (int i = 1; i <= 5; ++i) {
        root->SetText(QString::number(i));
        tree.TakeSnapshot();
        root = tree.GetRoot(); // a snapshot keeps the tree in place
    }
    int undone = 0;
    while (tree.CanUndo()) {
        tree.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 4);
    // The opening (empty) state was dropped: the oldest kept is change 1.
    ASSERT_NE(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetRoot()->m_text, QStringLiteral("1"));
    // Undo with nothing left to undo keeps the current state.
    tree.Undo();
    EXPECT_EQ(tree.GetRoot()->m_text, QStringLiteral("1"));

    EXPECT_TRUE(tree.CanRedo());
    tree.Redo();
    EXPECT_EQ(tree.GetRoot()->m_text, QStringLiteral("2"));

    // A change after an Undo empties the redo list.
    tree.GetRoot()->SetText(QStringLiteral("changed"));
    // A snapshot taken after Undo drops the redo entries, so one Undo then returns to change 2.
    tree.TakeSnapshot();
    EXPECT_FALSE(tree.CanRedo());
    tree.Undo();
    EXPECT_EQ(tree.GetRoot()->m_text, QStringLiteral("2"));

    // A suspended history takes no snapshots.
    tree.m_suspendCount = 1;
    tree.GetRoot()->SetText(QStringLiteral("suspended"));
    tree.TakeSnapshot();
    EXPECT_TRUE(tree.CanRedo());
}

TEST(FormulaTree, ApplyFormatReachesEveryNode)
{
    CBinTree tree;
    CNode* plus = makeSum(tree);
    CBinTreeFormat format;
    // Variable a takes the color of record 2, and a size 0 of 20 gives the level-0 variable b a
    // font height of 200.
    format.GetRecord(2).m_color = 0x00FF00;
    format.SetSize(0, 20);
    tree.ApplyFormat(&format);
    EXPECT_EQ(plus->GetLeft()->m_color, 0x00FF00u);
    EXPECT_EQ(plus->GetRight()->m_font.lfHeight, 200);
    CBinTree empty;
    empty.ApplyFormat(&format); // nothing to do, and no crash
    EXPECT_EQ(empty.GetRoot(), nullptr);
}

} // namespace
