// ctest-label: formulamodel
#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/structure_nodes.h"
#include "editor/formula/typed_nodes.h"
#include "editor/formula/value_nodes.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// One expected row per kind code: the class the factory must build, the default text and name,
// rank, flags, the level steps its left and right children add, and the index into kStyles of the
// style record it starts with.
struct KindRow
{
    uint16_t code;
    const std::type_info& type;
    const char16_t* text;
    const char* name;
    int rank;
    uint32_t flags;
    int leftStep;
    int rightStep;
    int record;
};

// The kind table as the formula format documents it.
const KindRow kRows[] = {
    {1, typeid(CNode), u"", "", -1, 0, 0, 0, 1},
    {2, typeid(CDivisionNode), u"/", "over", 4, 2, 0, 0, 6},
    {3, typeid(CNthRootNode), u"\u00D6", "n-th root", 1, 2, 0, 1, 7},
    {4, typeid(CSquareRootNode), u"\u00D6", "square root", 1, 2, 0, 1, 7},
    {5, typeid(CPowerToNode), u"^", "power to", 1, 2, 0, 1, 6},
    {6, typeid(CPlaceHolderNode), u"", "", -1, 2, 0, 0, 1},
    {7, typeid(CBraceNode), u"", "brace", 1, 2, 0, 0, 7},
    {8, typeid(CPlusNode), u"+", "plus", 6, 2, 0, 0, 6},
    {9, typeid(CMinusNode), u"-", "minus", 6, 2, 0, 0, 6},
    {10, typeid(CTimesNode), u"\u00D7", "times", 4, 2, 0, 0, 6},
    {11, typeid(CNumberNode), u"0.0", "number", 0, 3, 0, 0, 4},
    {12, typeid(CEquationNode), u"", "equation", 20, 2, 0, 0, 6},
    {13, typeid(CPartialDerivativeNode), u"\u00B6", "partial d/dt", 1, 2, 0, 0, 6},
    {14, typeid(CDerivativeNode), u"d", "d/dt", 1, 2, 0, 0, 1},
    {15, typeid(CSumNode), u"\u00E5", "sum", -1, 2, 0, 0, 7},
    {16, typeid(CProdNode), u"\u00D5", "product", -1, 2, 0, 0, 7},
    {17, typeid(CRangeNode), u"range", "placeholder for ranges", -1, 0, 1, 1, 6},
    {18, typeid(CIntegralNode), u"", "Integral", -1, 2, 0, 0, 7},
    {19, typeid(CIntegrandNode), u"d", "integrand", -1, 0, 0, 0, 1},
    {20, typeid(CFuncNode), u"", "function", -1, 2, 0, 0, 5},
    {21, typeid(CExtFuncNode), u"", "", -1, 2, 0, 0, 5},
    {22, typeid(CUserFuncNode), u"f", "user function", -1, 3, 0, 0, 5},
    {23, typeid(CPoisonNode), u"", "brace", -1, 2, 0, 0, 7},
    {24, typeid(CIndexNode), u"", "", 1, 0, 1, 1, 1},
    {25, typeid(CVectorNode), u"", "overline", 1, 2, 0, 0, 7},
    {26, typeid(CConstantNode), u"const", "", -1, 3, 0, 0, 3},
    {27, typeid(CVariableNode), u"var", "variable", 0, 3, 0, 0, 2},
    {28, typeid(CLimesNode), u"lim", "lim", 1, 2, 1, 0, 5},
    {29, typeid(COperatorNode), u"\u00AE", "->", 1, 2, 0, 0, 6},
    {30, typeid(CBinomialNode), u"", "", 1, 2, 0, 0, 5},
    {31, typeid(CMatrixNode), u"", "", 1, 2, 0, 0, 1},
    {32, typeid(CLineNode), u"", "", 1, 2, 0, 0, 1},
    {33, typeid(CElementNode), u"", "", 1, 2, 0, 0, 1},
    {34, typeid(CNablaNode), u"\u00D1", "nabla", 1, 2, 0, 0, 7},
    {35, typeid(CLaplaceNode), u"D", "laplace", 1, 2, 0, 0, 7},
    {36, typeid(CCrossNode), u"\u00B4", "vectorproduct", 4, 2, 0, 0, 6},
    {37, typeid(CArrowNode), u"", "arrow", 1, 2, 0, 0, 7},
    {38, typeid(CInfinityNode), u"\u00A5", "infinity", 1, 2, 0, 0, 7},
    {39, typeid(CPlanckNode), u"h", "planck", 1, 2, 0, 0, 8},
    {40, typeid(CLambdaNode), u"D", "Lambda", 1, 2, 0, 0, 8},
    {41, typeid(CLabelNode), u"label", "label", 0, 1, 1, 1, 1},
};

// The style records of the built-in format set (window text black).
struct StyleRow
{
    const char* face;
    WinApi::COLORREF color;
    bool bold;
    bool italic;
    uint8_t charSet;
};
// Indexed by record number, so entry 0 stays empty; no row or call in this file passes record 0.
// Colours are compared as raw COLORREF values.
const StyleRow kStyles[9] = {
    {},
    {"Times New Roman", 0x000000, false, false, 0},
    {"Times New Roman", 0x800000, false, true, 0},
    {"Times New Roman", 0x000080, false, true, 0},
    {"Times New Roman", 0x0000FF, false, false, 0},
    {"Times New Roman", 0xFF0000, true, false, 0},
    {"Symbol", 0x000000, false, false, 2},
    {"Symbol", 0x000000, false, false, 2},
    {"MT Extra", 0x000000, false, false, 2},
};

// Checks one node's face, colour and font fields against a style record; record must lie in 0 to 8
// because kStyles is indexed without a bound check, and code is used only in failure messages.
void expectStyle(const CNode& node, int record, int code)
{
    const StyleRow& style = kStyles[record];
    EXPECT_EQ(node.GetFaceName(), QString::fromLatin1(style.face)) << "code " << code;
    EXPECT_EQ(node.m_color, style.color) << "code " << code;
    // LOGFONT weights: 700 for bold, 400 for normal.
    EXPECT_EQ(node.m_font.lfWeight, style.bold ? 700 : 400) << "code " << code;
    EXPECT_EQ(node.m_font.lfItalic, style.italic ? 1 : 0) << "code " << code;
    EXPECT_EQ(node.m_font.lfCharSet, style.charSet) << "code " << code;
}

TEST(FormulaKinds, FactoryMakesEachKindWithItsClassValuesAndStyle)
{
    // A fresh node from the factory is checked on its own, outside any tree, so its level must
    // still be 0.
    for (const KindRow& row : kRows) {
        const std::unique_ptr<CNode> node = CreateFormulaNode(row.code);
        ASSERT_TRUE(node) << row.code;
        // Comparing type_info for equality demands the exact class, so a node built as a base
        // class or a further subclass of the expected type fails here.
        EXPECT_TRUE(typeid(*node) == row.type) << "code " << row.code << " made " << typeid(*node).name();
        EXPECT_EQ(node->m_type, row.code);
        EXPECT_EQ(node->m_text, QString::fromUtf16(row.text)) << "code " << row.code;
        EXPECT_EQ(node->m_name, QString::fromLatin1(row.name)) << "code " << row.code;
        EXPECT_EQ(node->m_rank, row.rank) << "code " << row.code;
        EXPECT_EQ(node->m_flags, row.flags) << "code " << row.code;
        EXPECT_EQ(node->m_leftLevelStep, row.leftStep) << "code " << row.code;
        EXPECT_EQ(node->m_rightLevelStep, row.rightStep) << "code " << row.code;
        EXPECT_EQ(node->m_level, 0);
        expectStyle(*node, row.record, row.code);
        // Codes 15, 16 and 18 are the sum, product and integral rows; lfHeight is in tenths of a
        // point, so 160 is 16 points and 120 is 12.
        const bool big = row.code == 15 || row.code == 16 || row.code == 18;
        // Level 0: size 0 (12 points), the big signs size 3 (16 points).
        EXPECT_EQ(node->m_font.lfHeight, big ? 160 : 120) << "code " << row.code;
    }
}

// Only these three kinds build a child when made: a range node on the left, with the right side
// left empty.
TEST(FormulaKinds, SumsProductsAndIntegralsOwnTheirRangeNode)
{
    for (uint16_t code : {15, 16, 18}) {
        const std::unique_ptr<CNode> node = CreateFormulaNode(code);
        CNode* range = node->GetLeft();
        ASSERT_NE(range, nullptr) << code;
        EXPECT_TRUE(typeid(*range) == typeid(CRangeNode)) << code;
        EXPECT_EQ(range->m_type, 17);
        // The range must point back at the node that made it, not just be reachable from it.
        EXPECT_EQ(range->GetOwner(), node.get());
        EXPECT_EQ(node->GetRight(), nullptr);
        // The range is styled with record 6; the 17 is passed only to label failure messages.
        expectStyle(*range, 6, 17);
    }
}

TEST(FormulaKinds, UnknownCodesMakePlainNodesFormattedAsText)
{
    // Codes below and above the table, up to the largest uint16_t, still yield a node that keeps
    // the given code.
    for (uint16_t code : {0, 42, 99, 65535}) {
        const std::unique_ptr<CNode> node = CreateFormulaNode(code);
        EXPECT_TRUE(typeid(*node) == typeid(CNode)) << code;
        EXPECT_EQ(node->m_type, code);
        // Unknown codes fall back to flags 2 and style record 1, the same values as the plain
        // operator rows.
        EXPECT_EQ(node->m_flags, 2u);
        expectStyle(*node, 1, code);
    }
}

// Text and face of these kinds come from per-variant tables, looked up only when PrepareSymbol
// runs.
TEST(FormulaKinds, VariantTablesGiveTextAndFace)
{
    struct Case
    {
        uint16_t code;
        int variant;
        const char16_t* text;
        const char* face;
    };
    // Relations (12) accept variants up to 20, which is why 21 is used below as the first one
    // outside the table.
    const Case cases[] = {
        {12, 0, u" = ", "Symbol"},
        {12, 2, u"\u00B3", "Symbol"},
        {12, 20, u"\"", "Symbol"},
        {18, 0, u"\u00F2", "Symbol"},
        {18, 4, u"\u00F2\u00F2", "Symbol"},
        {18, 8, u"\u00F2\u00F2\u00F2", "Symbol"},
        {20, 4, u"arcsin", "Times New Roman"},
        {20, 20, u"G", "Symbol"},
        {25, 1, u"\u00D7 \u00D7", "Symbol"},
        {25, 7, u"\u00BB", "Symbol"},
        {37, 0, u"\u00AE", "Symbol"},
        {37, 5, u"b", "MT Extra"},
        {37, 11, u"c", "MT Extra"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CNode> node = CreateFormulaNode(c.code);
        auto* typed = dynamic_cast<CTypedNode*>(node.get());
        ASSERT_NE(typed, nullptr);
        // SetVariant only stores the index; the text and face below are filled in by
        // PrepareSymbol, so the order of these two calls matters.
        typed->SetVariant(c.variant);
        typed->PrepareSymbol();
        EXPECT_EQ(node->m_text, QString::fromUtf16(c.text)) << c.code << "/" << c.variant;
        EXPECT_EQ(node->GetFaceName(), QString::fromLatin1(c.face)) << c.code << "/" << c.variant;
    }

    // A function of variant -1 keeps its own text.
    std::unique_ptr<CNode> function = CreateFormulaNode(20);
    function->SetText(QStringLiteral("f"));
    // Variant -1 takes nothing from the table, so text set by the caller survives PrepareSymbol.
    static_cast<CTypedNode&>(*function).SetVariant(-1);
    function->PrepareSymbol();
    EXPECT_EQ(function->m_text, QStringLiteral("f"));

    // A variant outside the tables is an invalid argument when drawn.
    std::unique_ptr<CNode> relation = CreateFormulaNode(12);
    static_cast<CTypedNode&>(*relation).SetVariant(21);
    // SetVariant(21) does not throw; the lookup in PrepareSymbol does.
    EXPECT_THROW(relation->PrepareSymbol(), std::invalid_argument);
}

TEST(FormulaKinds, BracketVariantsSetBothTexts)
{
    struct Case
    {
        int variant;
        const char16_t* left;
        const char16_t* right;
    };
    const Case cases[] = {
        {0, u"(", u")"}, {3, u"\u00E1", u"\u00F1"}, {5, u"||", u"||"}, {8, u"]", u"["},
        {11, u"(", u""}, {18, u"", u"\u00F1"}, {23, u"|", u"\u00F1"}, {24, u"\u00E1", u"|"},
    };
    // Built directly rather than by the factory; one node is reused across all cases, so each case
    // also proves that both bracket texts are overwritten.
    CBraceNode brace;
    for (const Case& c : cases) {
        // Returns true only when the code matches the brace's own kind code 7, and then sets both
        // bracket texts from the variant.
        EXPECT_TRUE(brace.SelectVariantIfType(7, c.variant));
        EXPECT_EQ(brace.m_leftBracket, QString::fromUtf16(c.left)) << c.variant;
        EXPECT_EQ(brace.m_rightBracket, QString::fromUtf16(c.right)) << c.variant;
    }
    // Outside 0 to 24 only the index is stored.
    brace.SetVariant(25);
    // Variant 25 is stored, but the left bracket still holds the text variant 24 set in the last
    // case.
    EXPECT_EQ(brace.m_variant, 25);
    EXPECT_EQ(brace.m_leftBracket, QStringLiteral("\u00E1"));
    // A code that is not the brace's own kind is refused.
    EXPECT_FALSE(brace.SelectVariantIfType(12, 1));

    // Relations and fractions switch; other kinds never do.
    EXPECT_TRUE(CreateFormulaNode(12)->SelectVariantIfType(12, 3));
    EXPECT_TRUE(CreateFormulaNode(2)->SelectVariantIfType(2, 1));
    // Arrows and variables refuse even their own code, so only some kinds switch variants this
    // way.
    EXPECT_FALSE(CreateFormulaNode(37)->SelectVariantIfType(37, 1));
    EXPECT_FALSE(CreateFormulaNode(27)->SelectVariantIfType(27, 1));
}

// A child's level is its parent's level plus that parent's left or right level step; Index and
// Label both step by 1 on each side.
TEST(FormulaKinds, LevelsChooseSizes)
{
    CBinTree tree;
    CNode* index = tree.CreateRoot(FormulaKind::Index);
    // Levels 0, 1, 2 and deeper: sizes 0, 1, 2, 2 (12, 10, 8, 8 points).
    index->SetLeft(CreateFormulaNode(FormulaKind::Label));
    CNode* level1 = index->GetLeft();
    EXPECT_EQ(level1->m_level, 1);
    EXPECT_EQ(level1->m_font.lfHeight, 100);
    level1->SetLeft(CreateFormulaNode(FormulaKind::Label));
    CNode* level2 = level1->GetLeft();
    EXPECT_EQ(level2->m_level, 2);
    EXPECT_EQ(level2->m_font.lfHeight, 80);
    CNode* deep = level2;
    for (int i = 0; i < 3; ++i) {
        // Each label's right step adds 1, so three more labels take the level from 2 to 5 while
        // the size stays capped at 8 points.
        deep->SetRight(CreateFormulaNode(FormulaKind::Label));
        deep = deep->GetRight();
    }
    EXPECT_EQ(deep->m_level, 5);
    EXPECT_EQ(deep->m_font.lfHeight, 80);

    // A sum at level 2 or deeper takes size 4, at level 1 also size 4 (level + 3).
    level1->SetRight(CreateFormulaNode(FormulaKind::Sum));
    // The label at level 1 adds its right step of 1, so this sum lands at level 2.
    EXPECT_EQ(level1->GetRight()->m_level, 2);
    EXPECT_EQ(level1->GetRight()->m_font.lfHeight, 120);
    index->SetRight(CreateFormulaNode(FormulaKind::Sum));
    CNode* sumAtOne = index->GetRight();
    EXPECT_EQ(sumAtOne->m_level, 1);
    // The index's right step puts this sum at level 1, yet it gets the same 12 points as the sum
    // at level 2.
    EXPECT_EQ(sumAtOne->m_font.lfHeight, 120);
    // Its range node: level 1, bounds level 2.
    sumAtOne->GetLeft()->SetLeft(CreateFormulaNode(FormulaKind::Variable));
    EXPECT_EQ(sumAtOne->GetLeft()->GetLeft()->m_font.lfHeight, 80);
}

TEST(FormulaKinds, GreekVariablesKeepSymbolThroughFormatChanges)
{
    CBinTreeFormat format;
    std::unique_ptr<CNode> greek = CreateFormulaNode(FormulaKind::Variable);
    // Set in lower case on purpose: the face must still be recognised and comes back spelled
    // "Symbol".
    greek->SetFaceName(QStringLiteral("symbol"));
    std::unique_ptr<CNode> latin = CreateFormulaNode(FormulaKind::Variable);
    // Record 2 is the variable style; the Greek node keeps its face but still takes the record's
    // bold weight.
    format.GetRecord(2).m_face = QStringLiteral("Arial");
    format.GetRecord(2).m_bold = 1;
    greek->ApplyFormat(&format);
    latin->ApplyFormat(&format);
    EXPECT_EQ(greek->GetFaceName(), QStringLiteral("Symbol"));
    EXPECT_EQ(greek->m_font.lfWeight, 700);
    EXPECT_EQ(latin->GetFaceName(), QStringLiteral("Arial"));

    // Functions take the function face, except the gamma function.
    std::unique_ptr<CNode> function = CreateFormulaNode(FormulaKind::Func);
    format.GetRecord(5).m_face = QStringLiteral("Courier");
    function->ApplyFormat(&format);
    auto& typed = static_cast<CTypedNode&>(*function);
    EXPECT_EQ(typed.m_variantFaces.at(0), QStringLiteral("Courier"));
    EXPECT_EQ(typed.m_variantFaces.at(19), QStringLiteral("Courier"));
    EXPECT_EQ(typed.m_variantFaces.at(20), QStringLiteral("Symbol"));

    // A face longer than the font's field is cut to 31 characters.
    format.GetRecord(2).m_face = QString(40, QLatin1Char('x'));
    latin->ApplyFormat(&format);
    EXPECT_EQ(latin->GetFaceName(), QString(31, QLatin1Char('x')));
}

TEST(FormulaKinds, CopyFromTakesRecordsAndSizes)
{
    CBinTreeFormat source;
    source.GetRecord(8).m_face = QStringLiteral("Other");
    source.GetRecord(1).m_color = 0x123456;
    // Size slots are numbered like the level sizes; slot 4 is set to 14 points here.
    source.SetSize(4, 14);
    CBinTreeFormat target;
    target.CopyFrom(source);
    EXPECT_EQ(target.GetRecord(8).m_face, QStringLiteral("Other"));
    EXPECT_EQ(target.GetRecord(1).m_color, 0x123456u);
    EXPECT_EQ(target.GetSize(4), 14);
    // Slot 0 was never changed in the source, so its default of 12 must arrive unchanged along
    // with the edited slot.
    EXPECT_EQ(target.GetSize(0), 12);
}

} // namespace
