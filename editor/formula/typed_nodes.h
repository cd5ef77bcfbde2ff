#pragma once

// Nodes with variants of one symbol: the operators, relations, brackets,
// fractions, integrals, accents, arrows and functions.

#include "editor/formula/node.h"

#include <QStringList>

// A node whose symbol is one of several variants. Kinds that take their text
// and face from the variant tables do so before the symbol is measured or drawn.
class CTypedNode : public CNode
{
public:
    explicit CTypedNode(uint16_t type)
        : CNode(type)
    {
    }

    void SerializeNode(CArchive& ar, CBinTree& tree) override;
    void PrepareSymbol() override;
    virtual void SetVariant(int index) { m_variant = index; }
    // Whether a file may hold this variant.
    virtual bool IsVariantValid(int index) const;

    QStringList m_variantTexts;
    QStringList m_variantFaces;
    int32_t m_variant = 0;

protected:
    // Fills the tables; every entry in one face unless faces are given.
    void SetTables(QStringList texts, const QString& face, QStringList faces = {});
    // Kinds whose own text stands (fractions, brackets) leave it alone.
    virtual bool CopiesVariant() const { return true; }
    // Reads the variant and checks it: a value outside the tables is a damaged record.
    int32_t ReadVariant(CArchive& ar) const;
};

class COpNode : public CTypedNode
{
public:
    using CTypedNode::CTypedNode;
};

// Function names, drawn at the bottom left of their symbol.
class CFunctionNode : public CTypedNode
{
public:
    using CTypedNode::CTypedNode;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;
    bool IsVariantValid(int index) const override;
    void PrepareSymbol() override;
};

class CFuncNode : public CFunctionNode
{
public:
    CFuncNode();
    void ApplyFormat(const CBinTreeFormat* format) override;
};

class CExtFuncNode : public CFunctionNode
{
public:
    CExtFuncNode()
        : CFunctionNode(21)
    {
    }
};

class CUserFuncNode : public CFunctionNode
{
public:
    CUserFuncNode()
        : CFunctionNode(22)
    {
    }
};

// Fraction bar (variant 0) or slash (variant 1).
class CDivisionNode : public COpNode
{
public:
    CDivisionNode();
    bool SelectVariantIfType(uint16_t type, int variant) override;
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    CFormulaRect MeasureSymbol(IFormulaDC& dc) override;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;

protected:
    bool CopiesVariant() const override { return false; }
};

// A bracket pair around the left child.
class CBraceNode : public COpNode
{
public:
    static constexpr int kVariantCount = 25;

    explicit CBraceNode(uint16_t type = 7);
    void SetVariant(int index) override;
    bool IsVariantValid(int index) const override;
    bool SelectVariantIfType(uint16_t type, int variant) override;
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;

    QString m_leftBracket;
    QString m_rightBracket;

protected:
    bool CopiesVariant() const override { return false; }
};

class CPoisonNode : public CBraceNode
{
public:
    CPoisonNode()
        : CBraceNode(23)
    {
    }
};

class CEquationNode : public COpNode
{
public:
    CEquationNode();
    bool SelectVariantIfType(uint16_t type, int variant) override;
};

// One, two or three integral signs over its own range node.
class CIntegralNode : public COpNode
{
public:
    CIntegralNode();
    void ApplyFormat(const CBinTreeFormat* format) override;
    void SerializeNode(CArchive& ar, CBinTree& tree) override;
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;
};

// An accent over the left child.
class CVectorNode : public COpNode
{
public:
    CVectorNode();
    void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol) override;
    CFormulaRect MeasureSymbol(IFormulaDC& dc) override;
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;

private:
    WinApi::LOGFONT accentFont() const;
};

class COperatorNode : public COpNode
{
public:
    COperatorNode()
        : COpNode(29)
    {
    }
};

class CArrowNode : public COpNode
{
public:
    CArrowNode();
    void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags) override;
};

class CPlusNode : public COpNode
{
public:
    CPlusNode()
        : COpNode(8)
    {
    }
};

class CMinusNode : public COpNode
{
public:
    CMinusNode()
        : COpNode(9)
    {
    }
};

class CTimesNode : public COpNode
{
public:
    CTimesNode()
        : COpNode(10)
    {
    }
};

class CCrossNode : public COpNode
{
public:
    CCrossNode()
        : COpNode(36)
    {
    }
};
