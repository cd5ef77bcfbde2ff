// ctest-label: formulaedit
#include "editor/formula/widgets/palette_rules.h"

#include "editor/formula/bin_tree.h"
#include "tests/editor/formula/widgets/formula_shape.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace FormulaPaletteId;

// The starting trees. Empty leaves the tree without a root.
enum class Fixture { Empty, Sum, Fraction, Variable, Function };

void build(CBinTree& tree, Fixture fixture)
{
    auto variable = [](const char* text) {
        std::unique_ptr<CNode> node = CBinTree::CreateNode(FormulaKind::Variable);
        node->SetText(QString::fromLatin1(text));
        return node;
    };
    switch (fixture) {
    case Fixture::Empty:
        break;
    case Fixture::Sum:
        MakeSumFormula(tree);
        break;
    case Fixture::Fraction: {
        CNode* fraction = tree.CreateRoot(FormulaKind::Division);
        fraction->SetLeft(variable("a"));
        fraction->SetRight(variable("b"));
        break;
    }
    case Fixture::Variable:
        tree.CreateRoot(FormulaKind::Variable)->SetText(QStringLiteral("x"));
        break;
    case Fixture::Function:
        // A function root with only a right child; its left slot stays empty.
        tree.CreateRoot(FormulaKind::Func)->SetRight(variable("x"));
        break;
    }
}

struct PaletteCase
{
    const char* name;
    Fixture fixture;
    // The select path is walked from the root, and mode is passed to Select.
    const char* select; // "-" nothing, "" the root, else a path of L and R
    int mode;
    int button;
    int index;
    int answer;         // what ApplyPaletteItem answers
    const char* shape;  // the tree afterwards
    int snapshots;      // taken by the item
    // The pair is (columns, rows), to match the asker's parameters.
    std::optional<std::pair<int, int>> matrixSize = std::nullopt; // the person's (columns, rows); none: Cancel
};

// gtest calls this to print a case in failure output; only the name is printed.
void PrintTo(const PaletteCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaletteRules : public ::testing::TestWithParam<PaletteCase>
{
};

TEST_P(PaletteRules, ChangeTreeAsTheItemSays)
{
    const PaletteCase& c = GetParam();
    CBinTree tree;
    tree.m_levels = 10;
    build(tree, c.fixture);
    // This snapshot is the starting state, so SnapshotsBehind counts only the snapshots the item
    // adds.
    tree.TakeSnapshot();
    // "-" selects nothing. "" walks no steps and selects the root.
    if (std::string(c.select) != "-") {
        CNode* node = tree.GetRoot();
        for (const char* p = c.select; *p; ++p)
            node = *p == 'L' ? node->GetLeft() : node->GetRight();
        tree.Select(node, c.mode);
    }
    int asked = 0;
    // Counts its calls and expects columns to arrive as -1. It returns false when the case has no
    // size, standing for Cancel; otherwise it fills in the case's columns and rows.
    const MatrixSizeAsker asker = [&](int& columns, int& rows) {
        ++asked;
        EXPECT_EQ(columns, -1);
        if (!c.matrixSize)
            return false;
        columns = c.matrixSize->first;
        rows = c.matrixSize->second;
        return true;
    };
    EXPECT_EQ(ApplyPaletteItem(tree, c.index, c.button, asker), c.answer);
    EXPECT_EQ(FormulaShape(tree.GetRoot()), c.shape);
    // SnapshotsBehind undoes down to the first state and redoes again, so the tree is unchanged
    // afterwards.
    EXPECT_EQ(SnapshotsBehind(tree), c.snapshots);
    // Whenever the item took a snapshot, it also cleared the selection.
    if (c.snapshots) {
        EXPECT_EQ(tree.GetSelected(), nullptr);
    }
    // Matrices items from index 9 on must ask for a size exactly once, whether the answer is a
    // size or Cancel.
    if (c.button == Matrices && c.index >= 9) {
        EXPECT_EQ(asked, 1);
    }
}

// clang-format off
const PaletteCase kCases[] = {
    {"EmptyPlusKeepsPlaceholderRootLeft", Fixture::Empty, "-", 0, Operators, 4, 1, "8(6,6)", 1},
    {"FractionToSlash", Fixture::Fraction, "", 1, Operators, 1, 1, "2v1('a','b')", 1},
    {"PlusToMinusKeepsOperands", Fixture::Sum, "", 1, Operators, 5, 1, "9('a','b')", 1},
    {"MinusAboveWholeSumInMode2", Fixture::Sum, "", 2, Operators, 5, 1, "9(8('a','b'),6)", 1},
    {"SquareRootHasNoDegree", Fixture::Variable, "", 1, Operators, 6, 1, "4('x',-)", 1},
    {"PowerOverVariable", Fixture::Variable, "", 1, Operators, 8, 1, "5('x',6)", 1},
    {"UpperGreekOnVariable", Fixture::Variable, "", 1, UpperGreek, 3, 1, "'D'", 1},
    {"LowerGreekOnEmptyFormula", Fixture::Empty, "-", 0, LowerGreek, 0, 1, "'a'", 1},
    {"GreekOnOperatorNoChange", Fixture::Sum, "", 1, UpperGreek, 0, 1, "8('a','b')", 0},
    {"FunctionSwitches", Fixture::Function, "", 1, Functions, 1, 1, "20v1(-,'x')", 1},
    {"Limit", Fixture::Function, "", 1, Functions, 21, 1, "28(29(6,6),20(-,'x'))", 1},
    {"BinomialInBrackets", Fixture::Function, "", 1, Functions, 22, 1, "7(30(20(-,'x'),6),-)", 1},
    {"UserFunction", Fixture::Function, "", 1, Functions, 23, 1, "22(-,7(20(-,'x'),-))", 1},
    {"FunctionWithBrackets", Fixture::Variable, "", 1, Functions, 2, 1, "20v2(-,7('x',-))", 1},
    {"DerivativeOverNonLeafNoChange", Fixture::Sum, "", 1, Derivatives, 0, 1, "8('a','b')", 0},
    {"DerivativeOverSubtreeInMode2", Fixture::Sum, "", 2, Derivatives, 0, 1, "14(6,8('a','b'))", 1},
    {"PartialDerivative", Fixture::Variable, "", 1, Derivatives, 1, 1, "13(6,'x')", 1},
    {"Curl", Fixture::Variable, "", 1, Derivatives, 2, 1, "36(34,'x')", 1},
    {"Divergence", Fixture::Variable, "", 1, Derivatives, 3, 1, "10(34,'x')", 1},
    {"Laplace", Fixture::Variable, "", 1, Derivatives, 5, 1, "35(-,'x')", 1},
    {"CoreDataOverOperatorNoChange", Fixture::Sum, "", 1, CoreData, 0, 1, "8('a','b')", 0},
    {"CoreDataInfinity", Fixture::Variable, "", 1, CoreData, 3, 1, "38", 1},
    {"SumWithBothBounds", Fixture::Variable, "", 1, Sums, 0, 1, "15(17(6,12(6,6)),'x')", 1},
    {"ProductWithLowerBound", Fixture::Variable, "", 1, Products, 1, 1, "16(17(-,12(6,6)),'x')", 1},
    {"SumWithoutBounds", Fixture::Variable, "", 1, Sums, 2, 1, "15(17,'x')", 1},
    {"IntegralWithoutBounds", Fixture::Variable, "", 1, Integrals, 0, 1, "18(17,19('x',6))", 1},
    {"IntegralLowerBound", Fixture::Variable, "", 1, Integrals, 4, 1, "18v4(17(-,6),19('x',6))", 1},
    {"IntegralBothBounds", Fixture::Variable, "", 1, Integrals, 8, 1, "18v8(17(6,6),19('x',6))", 1},
    {"RelationAbove", Fixture::Variable, "", 1, Relations, 3, 1, "12v3('x',6)", 1},
    {"BracketsAbove", Fixture::Variable, "", 1, Brackets, 2, 1, "7v2('x',-)", 1},
    {"ArrowAboveLeaf", Fixture::Variable, "", 1, Arrows, 1, 1, "37v1('x',6)", 1},
    {"ArrowOverNonLeafNoChange", Fixture::Sum, "", 1, Arrows, 0, 1, "8('a','b')", 0},
    {"ArrowOverSubtreeInMode2", Fixture::Sum, "", 2, Arrows, 2, 1, "37v2(8('a','b'),6)", 1},
    {"Accent", Fixture::Variable, "", 1, Vectors, 3, 1, "25v3('x',-)", 1},
    {"IndexBoth", Fixture::Variable, "", 1, Vectors, 8, 1, "'x'(-,24('label','label'))", 1},
    {"IndexSuperscript", Fixture::Sum, "L", 2, Vectors, 9, 1, "8('a'(-,24('label',-)),'b')", 1},
    {"IndexOverNonLeafNoChange", Fixture::Sum, "", 2, Vectors, 10, 1, "8('a','b')", 0},
    {"Matrix2x2", Fixture::Variable, "", 1, Matrices, 2, 1,
     "7v1(31(32(32(-,33(6,33(6,-))),33('x',33(6,-))),-),-)", 1},
    {"MatrixAskedCancelled", Fixture::Variable, "", 1, Matrices, 11, 0, "'x'", 0},
    {"MatrixAskedTwoRowsThreeColumns", Fixture::Variable, "", 1, Matrices, 11, 1,
     "7v1(31(32(32(-,33(6,33(6,33(6,-)))),33('x',33(6,33(6,-)))),-),-)", 1, std::pair{3, 2}},
    {"MatrixOverNonLeafNoChange", Fixture::Sum, "", 1, Matrices, 0, 1, "8('a','b')", 0},
    {"PopupClosedWithoutChoice", Fixture::Variable, "", 1, Operators, -1, 0, "'x'", 0},
    {"EmptyCellOfThePalette", Fixture::Variable, "", 1, UpperGreek, 26, 0, "'x'", 0},
    {"NothingSelectedInAFormula", Fixture::Sum, "-", 0, Operators, 4, 0, "8('a','b')", 0},
    {"UnknownButton", Fixture::Variable, "", 1, 12345, 0, 1, "'x'", 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Items, PaletteRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) { return info.param.name; });

TEST(PaletteRuleSequence, FractionSwitchesBackAndGreekUsesTheSymbolFace)
{
    CBinTree tree;
    build(tree, Fixture::Fraction);
    // The starting state, so after the two changes below exactly two undos are possible.
    tree.TakeSnapshot();
    tree.Select(tree.GetRoot(), 1);
    // An empty asker is enough here, since no matrix item is used.
    ApplyPaletteItem(tree, 1, Operators, {});
    // Each applied item clears the selection, so it is set again before the next item.
    tree.Select(tree.GetRoot(), 1);
    ApplyPaletteItem(tree, 0, Operators, {});
    // Item 1 of Operators gave 2v1 and item 0 brings back 2, so the two items switch the division
    // variant back and forth.
    EXPECT_EQ(FormulaShape(tree.GetRoot()), "2('a','b')");
    tree.Undo();
    EXPECT_EQ(FormulaShape(tree.GetRoot()), "2v1('a','b')");
    tree.Undo();
    EXPECT_EQ(FormulaShape(tree.GetRoot()), "2('a','b')");
    // Two undos reach the starting snapshot, and nothing remains before it.
    EXPECT_FALSE(tree.CanUndo());

    tree.Select(tree.GetRoot()->GetLeft(), 1);
    // UpperGreek item 3 replaces the selected 'a' with the text "D".
    ApplyPaletteItem(tree, 3, UpperGreek, {});
    const CNode* delta = tree.GetRoot()->GetLeft();
    EXPECT_EQ(delta->m_text, QStringLiteral("D"));
    EXPECT_EQ(delta->GetFaceName(), QStringLiteral("Symbol"));
    EXPECT_EQ(delta->GetFont().lfCharSet, 2);

    // After a change nothing is selected: the next item does nothing.
    EXPECT_EQ(ApplyPaletteItem(tree, 4, Operators, {}), 0);
}

} // namespace
