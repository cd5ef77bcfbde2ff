// ctest-label: formulamodel
#include "editor/formula/bin_tree.h"
#include "editor/formula/fixed_formula_dc.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/typed_nodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The fixed measurer: a font of p points is p pixels high and each character
// p / 2 wide. At level 0 (12 points) a text of one character is 6 x 12, so a
// variable's symbol is 10 x 12 and its row box (1-pixel gaps either side of
// the symbol) 13 x 12 with its axis at 6. At level 1 (10 points) the symbol
// is 9 x 10 and the box 12 x 10, axis 5. Big signs at level 0 use 16 points:
// a symbol of 12 x 16.

namespace {

std::ostream& operator<<(std::ostream& out, const CFormulaRect& r)
{
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

std::unique_ptr<CNode> variable(const char* text)
{
    std::unique_ptr<CNode> node = CreateFormulaNode(FormulaKind::Variable);
    node->SetText(QString::fromLatin1(text));
    return node;
}

std::unique_ptr<CNode> binary(uint16_t kind, std::unique_ptr<CNode> left, std::unique_ptr<CNode> right)
{
    std::unique_ptr<CNode> node = CreateFormulaNode(kind);
    node->SetLeft(std::move(left));
    node->SetRight(std::move(right));
    return node;
}

// Draws the tree and gives the symbol rectangles the drawing left behind.
class Layout : public ::testing::Test
{
protected:
    CFormulaRect draw(CBinTree& tree)
    {
        const CFormulaRect box = tree.Measure(dc);
        tree.Draw(dc, box);
        return box;
    }
    CFixedFormulaDC dc;
};

TEST_F(Layout, RowOfPlusAndTwoVariables)
{
    CBinTree tree;
    CNode* plus = tree.CreateRoot(FormulaKind::Plus);
    plus->SetLeft(variable("a"));
    plus->SetRight(variable("b"));
    // a: box (0,0)-(13,12), symbol at x 1; "+": symbol 10 x 12 at 13 + 1;
    // b: box from 14 + 10 + 1 = 25; right 25 + 13 + 1 = 39.
    EXPECT_EQ(draw(tree), (CFormulaRect{0, 0, 39, 12}));
    EXPECT_EQ(plus->m_symbolRect, (CFormulaRect{14, 0, 24, 12}));
    EXPECT_EQ(plus->GetLeft()->m_symbolRect, (CFormulaRect{1, 0, 11, 12}));
    EXPECT_EQ(plus->GetRight()->m_symbolRect, (CFormulaRect{26, 0, 36, 12}));
    EXPECT_EQ(plus->m_axis, 6);
}

TEST_F(Layout, FractionCentresAndPlacesTheBar)
{
    CBinTree tree;
    tree.CreateRoot(FormulaKind::Division);
    CNode* fraction = tree.GetRoot();
    fraction->SetLeft(variable("a"));
    fraction->SetRight(variable("bb"));
    // a: 13 x 12; bb: symbol 16 x 12, box 19 x 12. Bar strip 0 x 5 at y 13;
    // denominator at 13 + 5 + 1 = 19. Width = 19 + 4 = 23; a centred by (23 - 13) / 2 = 5,
    // bb by (23 - 19) / 2 = 2. Axis = 13 + 2.
    EXPECT_EQ(draw(tree), (CFormulaRect{0, 0, 23, 32}));
    EXPECT_EQ(fraction->m_symbolRect, (CFormulaRect{0, 13, 23, 18}));
    EXPECT_EQ(fraction->GetLeft()->m_symbolRect, (CFormulaRect{6, 0, 16, 12}));
    EXPECT_EQ(fraction->GetRight()->m_symbolRect, (CFormulaRect{3, 19, 19, 31}));
    EXPECT_EQ(fraction->m_axis, 15);

    // The slash: a row whose symbol gets the row's height and a width of a quarter of it.
    static_cast<CTypedNode*>(fraction)->SetVariant(1);
    // Row: a (0,0)-(13,12); symbol 0 x 0 at (14, 6); bb at 15 -> right 35; height 12, d = 3.
    EXPECT_EQ(draw(tree), (CFormulaRect{0, 0, 38, 12}));
    EXPECT_EQ(fraction->m_symbolRect, (CFormulaRect{14, 0, 17, 12}));
    EXPECT_EQ(fraction->GetRight()->m_symbolRect, (CFormulaRect{19, 0, 35, 12}));
}

TEST_F(Layout, SquareRootOverAPlaceholder)
{
    CBinTree tree;
    CNode* root = tree.CreateRoot(FormulaKind::SquareRoot);
    root->SetLeft(CreateFormulaNode(FormulaKind::PlaceHolder));
    // Placeholder: s = 12, symbol 10 x 14, box 13 x 14. Sign: 10 x 12.
    // Radicand left = 2 * 14 / 7 + 6 = 10, top 2; right = 10 + 13 + 1 = 24;
    // height = 14 + 2. The sign spans the whole box.
    EXPECT_EQ(draw(tree), (CFormulaRect{0, 0, 24, 16}));
    EXPECT_EQ(root->m_symbolRect, (CFormulaRect{0, 0, 24, 16}));
    EXPECT_EQ(root->GetLeft()->m_symbolRect, (CFormulaRect{11, 2, 21, 16}));
    EXPECT_EQ(root->m_axis, 8);
}

TEST_F(Layout, SumBoundsMoveDownForATallSummand)
{
    CBinTree tree;
    CNode* sum = tree.CreateRoot(FormulaKind::Sum);
    CNode* range = sum->GetLeft();
    range->SetLeft(variable("n"));
    range->SetRight(variable("i"));
    sum->SetRight(variable("x"));
    // Range: bounds 12 x 10; middle slot the sign 12 x 16 at y 11; lower bound at 28;
    // box 12 x 39, axis 11. Summand x: axis 6 < c = 16 / 2 + 11 = 19, so it moves
    // down by 13; the sign sits at 11.
    EXPECT_EQ(draw(tree), (CFormulaRect{0, 0, 27, 39}));
    EXPECT_EQ(sum->m_symbolRect, (CFormulaRect{0, 11, 12, 27}));
    EXPECT_EQ(sum->GetRight()->m_symbolRect, (CFormulaRect{14, 13, 24, 25}));
    EXPECT_EQ(range->GetRight()->m_symbolRect, (CFormulaRect{1, 28, 10, 38}));
    EXPECT_EQ(sum->m_axis, 19);

    // A summand of (a / b) / c: box 21 x 52 with axis 35 > 19: the range block
    // moves down by 16 instead, and the sign's middle (27 + 8) meets the axis.
    sum->SetRight(binary(FormulaKind::Division, binary(FormulaKind::Division, variable("a"), variable("b")), variable("c")));
    EXPECT_EQ(draw(tree), (CFormulaRect{0, 0, 35, 55}));
    EXPECT_EQ(sum->m_symbolRect, (CFormulaRect{0, 27, 12, 43}));
    EXPECT_EQ(range->GetLeft()->m_symbolRect, (CFormulaRect{1, 16, 10, 26}));
    EXPECT_EQ(sum->GetRight()->m_symbolRect, (CFormulaRect{13, 33, 34, 38}));
    EXPECT_EQ(sum->m_axis, 35);
}

TEST_F(Layout, IndexOnAVariable)
{
    CBinTree tree;
    CNode* x = tree.CreateRoot(FormulaKind::Variable);
    x->SetText(QStringLiteral("x"));
    x->SetRight(CreateFormulaNode(FormulaKind::Index));
    CNode* index = x->GetRight();
    index->SetLeft(CreateFormulaNode(FormulaKind::Label));
    index->SetRight(CreateFormulaNode(FormulaKind::Label));
    index->GetLeft()->SetText(QStringLiteral("2"));
    index->GetRight()->SetText(QStringLiteral("i"));
    // Labels at level 1: 12 x 10. Index: superscript at 0, subscript at 11,
    // 12 x 22, axis 12. x: symbol middle 6 moves to 12: symbol at y 6.
    EXPECT_EQ(draw(tree), (CFormulaRect{0, 0, 25, 22}));
    EXPECT_EQ(x->m_symbolRect, (CFormulaRect{1, 6, 11, 18}));
    EXPECT_EQ(index->GetLeft()->m_symbolRect, (CFormulaRect{13, 0, 22, 10}));
    EXPECT_EQ(index->GetRight()->m_symbolRect, (CFormulaRect{13, 11, 22, 21}));
}

TEST_F(Layout, ArrangementsOfTheOtherShapes)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CNode>()> make;
        CFormulaRect box;
        int axis;
        CFormulaRect symbol;
    };
    const Case cases[] = {
        // k = 12 / 5 + 5 = 7: content at 8, symbol 2 * 7 + 13 + 2 wide.
        {"brackets", [] { return binary(FormulaKind::Brace, variable("a"), nullptr); }, {0, 0, 30, 12}, 6, {0, 0, 29, 12}},
        // Base 13 x 12 at y 10, exponent 12 x 10 at x 13; the symbol is their union.
        {"power", [] { return binary(FormulaKind::PowerTo, variable("x"), variable("2")); }, {0, 0, 26, 22}, 16, {0, 0, 25, 22}},
        // Two 13 x 12 boxes with the empty symbol (4 x 12, then emptied) between them.
        {"binomial", [] { return binary(FormulaKind::Binomial, variable("n"), variable("k")); }, {0, 0, 13, 39}, 0, {0, 13, 0, 13}},
        // One dot at 8 points: symbol 4 + 4 x 8, widened to the content's 13; content at 9.
        {"accent", [] { return binary(FormulaKind::Vector, variable("v"), nullptr); }, {0, 0, 13, 22}, 15, {0, 0, 13, 8}},
        // "lim" symbol 22 x 12, approach under it at level 1 (12 x 10 at y 13),
        // expression x at 22 + 1, right 22 + 13 + 1.
        {"limit", [] { return binary(FormulaKind::Limes, variable("n"), variable("x")); }, {0, 0, 36, 23}, 6, {0, 0, 22, 12}},
        // Cells: content 13 x 12, the empty symbol at 14, the next cell at 15 (15 wide itself).
        {"cells", [] { return binary(FormulaKind::Element, variable("a"), binary(FormulaKind::Element, variable("b"), nullptr)); },
         {0, 0, 30, 12}, 6, {14, 6, 14, 6}},
        // Brackets around a matrix of two rows of three cells: cells 15 + 15 + 15 wide,
        // rows 12 high one below the other (45 x 24), the matrix 45 x 26; k = 26 / 5 + 5.
        {"matrix", [] {
             auto row = [] {
                 auto third = binary(FormulaKind::Element, variable("c"), nullptr);
                 auto second = binary(FormulaKind::Element, variable("b"), std::move(third));
                 return binary(FormulaKind::Element, variable("a"), std::move(second));
             };
             auto rows = binary(FormulaKind::Line, binary(FormulaKind::Line, nullptr, row()), row());
             return binary(FormulaKind::Brace, binary(FormulaKind::Matrix, std::move(rows), nullptr), nullptr);
         },
         {0, 0, 68, 26}, 13, {0, 0, 67, 26}},
        // Derivative "d" over the bar: symbol 10 x 12 widened by the variable (13) and
        // 12 + 6 taller; expression at 10 + 13 + 2, moved down by 14 - 6.
        {"derivative", [] { return binary(FormulaKind::Derivative, variable("t"), variable("f")); }, {0, 0, 39, 30}, 14, {0, 0, 23, 30}},
    };
    for (const Case& c : cases) {
        CBinTree tree;
        std::unique_ptr<CNode> node = c.make();
        CNode* raw = node.get();
        tree.ReplaceSubtree(tree.CreateRoot(FormulaKind::PlaceHolder), std::move(node));
        EXPECT_EQ(draw(tree), c.box) << c.name;
        EXPECT_EQ(raw->m_axis, c.axis) << c.name;
        EXPECT_EQ(raw->m_symbolRect, c.symbol) << c.name;
    }
}

TEST_F(Layout, HitTestFindsTheDeepestNodeAndLeavesRightAndBottomEdgesOut)
{
    CBinTree tree;
    CNode* plus = tree.CreateRoot(FormulaKind::Plus);
    plus->SetLeft(variable("a"));
    plus->SetRight(variable("b"));
    struct Case
    {
        int x, y;
        CNode* node;
        CFormulaRect box;
    };
    const Case cases[] = {
        {0, 0, plus->GetLeft(), {0, 0, 13, 12}},    // a's box, outside its symbol
        {5, 11, plus->GetLeft(), {1, 0, 11, 12}},   // a's symbol
        {12, 5, plus->GetLeft(), {0, 0, 13, 12}},
        {13, 5, plus, {0, 0, 39, 12}},              // a's right edge: the gap
        {14, 5, plus, {14, 0, 24, 12}},             // the plus symbol
        {24, 5, plus, {0, 0, 39, 12}},              // its right edge
        {37, 11, plus->GetRight(), {25, 0, 38, 12}},
        {38, 5, plus, {0, 0, 39, 12}},              // b's right edge
        {20, 12, plus, {0, 0, 39, 12}},             // the bottom edge
        {100, 100, plus, {0, 0, 39, 12}},
    };
    for (const Case& c : cases) {
        CFormulaRect box{0, 0, 0, 0};
        EXPECT_EQ(tree.HitTest(dc, box, c.x, c.y), c.node) << c.x << "," << c.y;
        EXPECT_EQ(box, c.box) << c.x << "," << c.y;
    }
    CBinTree empty;
    CFormulaRect box;
    EXPECT_EQ(empty.HitTest(dc, box, 0, 0), nullptr);
    EXPECT_TRUE(empty.Measure(dc).IsEmpty());
}

// Records which symbol rectangles were filled with the highlight colour.
class HighlightRecorder : public CFixedFormulaDC
{
public:
    void FillRect(const CFormulaRect& rect, const QColor& color) override
    {
        if (color == Palette().highlight)
            highlighted.push_back(rect);
    }
    std::vector<CFormulaRect> highlighted;
};

TEST_F(Layout, SelectionModesHighlightTheNodeOrItsSubtree)
{
    CBinTree tree;
    CNode* fraction = tree.CreateRoot(FormulaKind::Division);
    fraction->SetLeft(variable("a"));
    fraction->SetRight(variable("b"));
    const CFormulaRect bar{0, 13, 17, 18};

    HighlightRecorder one;
    tree.Select(fraction, 1);
    tree.Draw(one, tree.Measure(one));
    EXPECT_EQ(one.highlighted, (std::vector<CFormulaRect>{bar}));

    HighlightRecorder subtree;
    tree.Select(fraction, 2);
    tree.Draw(subtree, tree.Measure(subtree));
    EXPECT_EQ(subtree.highlighted, (std::vector<CFormulaRect>{bar, {3, 0, 13, 12}, {3, 19, 13, 31}}));

    HighlightRecorder printing;
    printing.SetPrinting(true);
    tree.Draw(printing, tree.Measure(printing));
    EXPECT_TRUE(printing.highlighted.empty());

    // A symbol being edited in place is not drawn at all.
    HighlightRecorder editing;
    fraction->SetFlags(fraction->GetFlags() | NodeFlags::hidden);
    tree.Draw(editing, tree.Measure(editing));
    EXPECT_EQ(editing.highlighted, (std::vector<CFormulaRect>{{3, 0, 13, 12}, {3, 19, 13, 31}}));
}

TEST_F(Layout, VariantOutsideTheTablesFailsToMeasure)
{
    CBinTree tree;
    CNode* arrow = tree.CreateRoot(FormulaKind::Arrow);
    static_cast<CTypedNode*>(arrow)->SetVariant(12);
    EXPECT_THROW(tree.Measure(dc), std::invalid_argument);
}

} // namespace
