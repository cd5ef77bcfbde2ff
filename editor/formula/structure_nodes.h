#pragma once

// Nodes that arrange their children in a shape of their own: sums and
// products with their range, roots, powers, indices, limits, derivatives,
// binomials, matrices, placeholders and the plain symbol kinds.

#include "editor/formula/node.h"

// A big sign over its own range node (left child) with the operand on the right.
class CSumNode : public CNode
{
public:
    explicit CSumNode(uint16_t type = 15);
    void ApplyFormat(const CBinTreeFormat* format) override;
    void SerializeNode(CArchive& ar, CBinTree& tree) override;
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;
};

class CProdNode : public CSumNode
{
public:
    CProdNode()
        : CSumNode(16)
    {
    }
};

// Upper bound left, lower bound right; the middle slot holds the owner's sign.
class CRangeNode : public CNode
{
public:
    CRangeNode()
        : CNode(17)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    CFormulaRect MeasureSymbol(IFormulaDC& dc) override;
    void DrawSymbol(IFormulaDC&, const CFormulaRect&, int) override {}
};

// Radicand left, degree right.
class CNthRootNode : public CNode
{
public:
    explicit CNthRootNode(uint16_t type = 3)
        : CNode(type)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;
};

class CSquareRootNode : public CNthRootNode
{
public:
    CSquareRootNode()
        : CNthRootNode(4)
    {
    }
};

// Base left, exponent right; the whole power is its own symbol.
class CPowerToNode : public CNode
{
public:
    CPowerToNode()
        : CNode(5)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    CFormulaRect MeasureSymbol(IFormulaDC&) override { return {}; }
    void DrawSymbol(IFormulaDC&, const CFormulaRect&, int) override {}
};

// An empty slot, drawn as a hatched box.
class CPlaceHolderNode : public CNode
{
public:
    CPlaceHolderNode()
        : CNode(6)
    {
    }
    CFormulaRect MeasureSymbol(IFormulaDC& dc) override;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;
};

// The differential fraction; variable left (in the denominator), expression right.
class CPartialDerivativeNode : public CNode
{
public:
    explicit CPartialDerivativeNode(uint16_t type = 13)
        : CNode(type)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;
};

class CDerivativeNode : public CPartialDerivativeNode
{
public:
    CDerivativeNode()
        : CPartialDerivativeNode(14)
    {
    }
};

class CIntegrandNode : public CNode
{
public:
    CIntegrandNode()
        : CNode(19)
    {
    }
};

// Superscript left, subscript right, as the right child of what it decorates.
class CIndexNode : public CNode
{
public:
    CIndexNode()
        : CNode(24)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    CFormulaRect MeasureSymbol(IFormulaDC&) override { return {}; }
    void DrawSymbol(IFormulaDC&, const CFormulaRect&, int) override {}
};

// "lim" with the approach under it (left) and the expression right.
class CLimesNode : public CNode
{
public:
    CLimesNode()
        : CNode(28)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
};

// Left over right without a bar.
class CBinomialNode : public CNode
{
public:
    CBinomialNode()
        : CNode(30)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    void DrawSymbol(IFormulaDC&, const CFormulaRect&, int) override {}
};

// Rows below one another: the first row left, the rest right.
class CMatrixNode : public CNode
{
public:
    CMatrixNode()
        : CNode(31)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    CFormulaRect MeasureSymbol(IFormulaDC&) override { return {}; }
    void DrawSymbol(IFormulaDC&, const CFormulaRect&, int) override {}
};

// A matrix row: its first cell right, the following rows left.
class CLineNode : public CNode
{
public:
    CLineNode()
        : CNode(32)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    CFormulaRect MeasureSymbol(IFormulaDC&) override { return {}; }
    void DrawSymbol(IFormulaDC&, const CFormulaRect&, int) override {}
};

// A matrix cell: content left, the next cell right.
class CElementNode : public CNode
{
public:
    CElementNode()
        : CNode(33)
    {
    }
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    CFormulaRect MeasureSymbol(IFormulaDC&) override { return {}; }
    void DrawSymbol(IFormulaDC&, const CFormulaRect&, int) override {}
};

// Nabla with a small arrow over it.
class CNablaNode : public CNode
{
public:
    CNablaNode()
        : CNode(34)
    {
    }
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;
};

class CLaplaceNode : public CNode
{
public:
    CLaplaceNode()
        : CNode(35)
    {
    }
};

class CLabelNode : public CNode
{
public:
    CLabelNode()
        : CNode(41)
    {
    }
};
