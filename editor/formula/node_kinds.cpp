/*
 * Maps the stored kind codes 1 to 41 to their classes and construction values through one table,
 * and creates formatted nodes from codes. FindFormulaKind indexes the table by code, and the CNode
 * constructor copies a row's text, name, rank, flags and level steps. CreateFormulaNode builds the
 * class, writes the code into the node and applies the global format set.
 */
#include "editor/formula/node_kinds.h"

#include "editor/formula/structure_nodes.h"
#include "editor/formula/typed_nodes.h"
#include "editor/formula/value_nodes.h"

namespace {
// Each class is made without arguments; CreateFormulaNode sets m_type from the code afterwards.
template <class T>
std::unique_ptr<CNode> makeKind()
{
    return std::make_unique<T>();
}

// Code 1 builds a base CNode, which the constructor fills from row 1.
std::unique_ptr<CNode> makePlainKind()
{
    return std::make_unique<CNode>(FormulaKind::Node);
}

// Texts in hexadecimal are code points of the face's own character set.
const FormulaKindInfo kKinds[] = {
    // code class text name rank flags steps(left, right) record
    {1, "CNode", u"", "", -1, 0, 0, 0, 1, makePlainKind},
    {2, "CDivisionNode", u"/", "over", 4, 2, 0, 0, 6, makeKind<CDivisionNode>},
    {3, "CNthRootNode", u"\u00D6", "n-th root", 1, 2, 0, 1, 7, makeKind<CNthRootNode>},
    {4, "CSquareRootNode", u"\u00D6", "square root", 1, 2, 0, 1, 7, makeKind<CSquareRootNode>},
    {5, "CPowerToNode", u"^", "power to", 1, 2, 0, 1, 6, makeKind<CPowerToNode>},
    {6, "CPlaceHolderNode", u"", "", -1, 2, 0, 0, 1, makeKind<CPlaceHolderNode>},
    {7, "CBraceNode", u"", "brace", 1, 2, 0, 0, 7, makeKind<CBraceNode>},
    {8, "CPlusNode", u"+", "plus", 6, 2, 0, 0, 6, makeKind<CPlusNode>},
    {9, "CMinusNode", u"-", "minus", 6, 2, 0, 0, 6, makeKind<CMinusNode>},
    {10, "CTimesNode", u"\u00D7", "times", 4, 2, 0, 0, 6, makeKind<CTimesNode>},
    {11, "CNumberNode", u"0.0", "number", 0, 3, 0, 0, 4, makeKind<CNumberNode>},
    {12, "CEquationNode", u"", "equation", 20, 2, 0, 0, 6, makeKind<CEquationNode>},
    {13, "CPartialDerivativeNode", u"\u00B6", "partial d/dt", 1, 2, 0, 0, 6, makeKind<CPartialDerivativeNode>},
    {14, "CDerivativeNode", u"d", "d/dt", 1, 2, 0, 0, 1, makeKind<CDerivativeNode>},
    {15, "CSumNode", u"\u00E5", "sum", -1, 2, 0, 0, 7, makeKind<CSumNode>},
    {16, "CProdNode", u"\u00D5", "product", -1, 2, 0, 0, 7, makeKind<CProdNode>},
    {17, "CRangeNode", u"range", "placeholder for ranges", -1, 0, 1, 1, 6, makeKind<CRangeNode>},
    {18, "CIntegralNode", u"", "Integral", -1, 2, 0, 0, 7, makeKind<CIntegralNode>},
    {19, "CIntegrandNode", u"d", "integrand", -1, 0, 0, 0, 1, makeKind<CIntegrandNode>},
    {20, "CFuncNode", u"", "function", -1, 2, 0, 0, 5, makeKind<CFuncNode>},
    {21, "CExtFuncNode", u"", "", -1, 2, 0, 0, 5, makeKind<CExtFuncNode>},
    {22, "CUserFuncNode", u"f", "user function", -1, 3, 0, 0, 5, makeKind<CUserFuncNode>},
    {23, "CPoisonNode", u"", "brace", -1, 2, 0, 0, 7, makeKind<CPoisonNode>},
    {24, "CIndexNode", u"", "", 1, 0, 1, 1, 1, makeKind<CIndexNode>},
    {25, "CVectorNode", u"", "overline", 1, 2, 0, 0, 7, makeKind<CVectorNode>},
    {26, "CConstantNode", u"const", "", -1, 3, 0, 0, 3, makeKind<CConstantNode>},
    {27, "CVariableNode", u"var", "variable", 0, 3, 0, 0, 2, makeKind<CVariableNode>},
    {28, "CLimesNode", u"lim", "lim", 1, 2, 1, 0, 5, makeKind<CLimesNode>},
    {29, "COperatorNode", u"\u00AE", "->", 1, 2, 0, 0, 6, makeKind<COperatorNode>},
    {30, "CBinomialNode", u"", "", 1, 2, 0, 0, 5, makeKind<CBinomialNode>},
    {31, "CMatrixNode", u"", "", 1, 2, 0, 0, 1, makeKind<CMatrixNode>},
    {32, "CLineNode", u"", "", 1, 2, 0, 0, 1, makeKind<CLineNode>},
    {33, "CElementNode", u"", "", 1, 2, 0, 0, 1, makeKind<CElementNode>},
    {34, "CNablaNode", u"\u00D1", "nabla", 1, 2, 0, 0, 7, makeKind<CNablaNode>},
    {35, "CLaplaceNode", u"D", "laplace", 1, 2, 0, 0, 7, makeKind<CLaplaceNode>},
    {36, "CCrossNode", u"\u00B4", "vectorproduct", 4, 2, 0, 0, 6, makeKind<CCrossNode>},
    {37, "CArrowNode", u"", "arrow", 1, 2, 0, 0, 7, makeKind<CArrowNode>},
    {38, "CInfinityNode", u"\u00A5", "infinity", 1, 2, 0, 0, 7, makeKind<CInfinityNode>},
    {39, "CPlanckNode", u"h", "planck", 1, 2, 0, 0, 8, makeKind<CPlanckNode>},
    {40, "CLambdaNode", u"D", "Lambda", 1, 2, 0, 0, 8, makeKind<CLambdaNode>},
    {41, "CLabelNode", u"label", "label", 0, 1, 1, 1, 1, makeKind<CLabelNode>},
};
// Row i holds code i + 1, so the rows must stay in code order with no gaps. This check catches a
// table shorter or longer than the code list, but not rows out of order.
static_assert(std::size(kKinds) == FormulaKind::Last);
} // namespace

const FormulaKindInfo* FindFormulaKind(uint16_t code)
{
    // Code 0, which records use for an empty child slot, and any code above Last have no row.
    if (code < 1 || code > FormulaKind::Last)
        return nullptr;
    return &kKinds[code - 1];
}

std::unique_ptr<CNode> CreateFormulaNode(uint16_t code)
{
    const FormulaKindInfo* kind = FindFormulaKind(code);
    // An unknown code yields a plain CNode; its constructor finds no row, so it keeps the default
    // flags and an empty text.
    std::unique_ptr<CNode> node = kind ? kind->make() : std::make_unique<CNode>(code);
    // For code 1 only the editable bit may remain. Row 1 has flags 0, so the plain node ends with
    // no flags.
    if (code == FormulaKind::Node)
        node->m_flags &= NodeFlags::editable;
    // The code is written back because the classes are made without it, and an unknown code must
    // keep its value through a read and write.
    node->m_type = code;
    // The node comes out styled and sized by the global format set, since a null argument makes
    // ApplyFormat use GetFormulaFormat.
    node->ApplyFormat(nullptr);
    return node;
}
