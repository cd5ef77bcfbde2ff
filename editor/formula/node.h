#pragma once

#include "editor/formula/formula_rect.h"
#include "platform/archive/windows_records.h"

#include <QString>

#include <cstdint>
#include <memory>

class CArchive;
class CBinTree;
class CBinTreeFormat;
class IFormulaDC;

// Flag bits of a node.
namespace NodeFlags {
inline constexpr uint32_t editable = 0x1; // the text can be edited in place
inline constexpr uint32_t initial = 0x2;  // set at construction; kept in files only
inline constexpr uint32_t hidden = 0x8;   // the own symbol is not drawn (being edited)
} // namespace NodeFlags

// One node of a formula tree: its own symbol and at most two children, which
// it owns and arranges around the symbol in the way of its kind.
class CNode
{
public:
    // The construction values of the kind (its row of the kind table; a code
    // without a row gives a plain node that keeps the code).
    explicit CNode(uint16_t type);
    virtual ~CNode();
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    CNode* GetLeft() const { return m_left.get(); }
    CNode* GetRight() const { return m_right.get(); }
    CNode* GetOwner() const { return m_owner; }
    // Attach the child (null empties the slot): its owner becomes this node,
    // its level this node's level plus the step of the side, and the global
    // format set is applied to it. The previous child is handed back.
    std::unique_ptr<CNode> SetLeft(std::unique_ptr<CNode> child);
    std::unique_ptr<CNode> SetRight(std::unique_ptr<CNode> child);
    std::unique_ptr<CNode> TakeLeft() { return std::move(m_left); }
    std::unique_ptr<CNode> TakeRight() { return std::move(m_right); }

    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    const WinApi::LOGFONT& GetFont() const { return m_font; }
    void SetText(const QString& text) { m_text = text; }
    QString GetFaceName() const { return WinApi::faceName(m_font); }
    void SetFaceName(const QString& face) { WinApi::setFaceName(m_font, face); }

    virtual bool IsLeaf() const { return !m_left && !m_right; }
    // When type is this node's kind, switches to the variant and answers true.
    virtual bool SelectVariantIfType(uint16_t type, int variant);

    // Lays the subtree out at the box's top-left (filling in its right and
    // bottom), paints the own symbol and then the children. In mode 2 the
    // whole subtree of the selected node is highlighted, in mode 1 only it.
    virtual void Draw(IFormulaDC& dc, CFormulaRect& box, const CNode* selected, int mode);
    // The deepest node under the point; box becomes the rectangle of the hit.
    virtual CNode* HitTest(IFormulaDC& dc, CFormulaRect& box, int x, int y);
    // Null applies the global format set.
    virtual void ApplyFormat(const CBinTreeFormat* format);
    // The box of the subtree at (0, 0).
    virtual CFormulaRect Measure(IFormulaDC& dc);
    virtual void SerializeNode(CArchive& ar, CBinTree& tree);
    virtual void Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol);
    virtual CFormulaRect MeasureSymbol(IFormulaDC& dc);
    virtual void DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags);
    // Takes the current variant's text and face before the symbol is
    // measured or drawn; throws std::invalid_argument for a variant outside
    // the kind's tables.
    virtual void PrepareSymbol() {}

    CFormulaRect m_symbolRect;
    int32_t m_axis = 0;
    int32_t m_rank = -1;
    uint32_t m_flags = NodeFlags::initial;
    int32_t m_level = 0;
    int32_t m_leftLevelStep = 0;
    int32_t m_rightLevelStep = 0;
    uint16_t m_type = 0;
    QString m_text;
    QString m_name;
    WinApi::COLORREF m_color = 0;
    WinApi::LOGFONT m_font;

protected:
    // Row arrangement: children left and right of the symbol on one axis.
    void ArrangeRow(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol);
    // The text of the node in its font, drawn in the rectangle by alignment.
    void DrawOwnText(IFormulaDC& dc, const CFormulaRect& rect, int alignment) const;
    // The measured parts of the node at the origin.
    void MeasureParts(IFormulaDC& dc, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol);
    // Font and colour of the format set's record for this node's kind.
    void ApplyStyle(const CBinTreeFormat& format);
    void ApplyFormatToChildren(const CBinTreeFormat& format);

    // Record pieces.
    void SerializeChild(CArchive& ar, CBinTree& tree, std::unique_ptr<CNode>* slot, bool reading);
    void SerializeFields(CArchive& ar);
    void SerializeFont(CArchive& ar);
    // Puts children read from a record in place (step 3 of reading a record).
    void AttachRead(std::unique_ptr<CNode> left, std::unique_ptr<CNode> right);

    // Sums, products and integrals: their own range node on the left, the big
    // sign, the operand on the right.
    void ArrangeBigOperator(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol);
    // Their record: fields 1 to 13, then the variant when one is given
    // (checked against variantCount when read).
    void SerializeBigOperator(CArchive& ar, CBinTree& tree, int32_t* variant, int variantCount);
    // Their point size: size level + 3 below level 2, else size 4.
    void ApplyBigOperatorSize(const CBinTreeFormat& format);
    // Makes the own range node (at construction).
    void MakeRangeNode();

    // Whether the child axis counts: the rectangle is not empty and the child exists.
    static int ChildAxis(const CNode* child, const CFormulaRect& rect, int otherwise);

    CNode* m_owner = nullptr;
    std::unique_ptr<CNode> m_left;
    std::unique_ptr<CNode> m_right;

    friend class CBinTree;
};

// Centres the rectangle horizontally in the box whose left is x and right is right.
void CentreHorizontally(CFormulaRect& rect, int x, int right);
// Centres the rectangle vertically in the box whose top is y and bottom is bottom.
void CentreVertically(CFormulaRect& rect, int y, int bottom);
