/*
 * Builds, lays out, paints, hit-tests, formats and serialises one node of a formula tree,
 * recursing into its two owned children. Every layout pass runs MeasureParts, which measures the
 * children and the symbol at the origin, and then Arrange, which moves them into place from the
 * box's top-left and records the node's axis. Draw, HitTest and Measure each repeat this pass, so
 * a child's m_axis is fresh when its parent arranges. Formatting flows downward: ApplyFormat
 * styles the children before the node itself, and attaching a child applies the global format set
 * to its subtree. A record holds the children first, then the fields, then the font.
 */
#include "editor/formula/node.h"

#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "editor/formula/formula_dc.h"
#include "editor/formula/node_kinds.h"
#include "framework/graphics/log_font.h"
#include "platform/archive/archive.h"

#include <algorithm>

// Shifts the rectangle by half the free space, relative to where it already is, so it should start
// at x. A width of 10 at x = 0 in a box ending at 20 moves by 5 to 5..15, and odd space rounds
// toward zero.
void CentreHorizontally(CFormulaRect& rect, int x, int right)
{
    rect.Offset(((right - x) - rect.Width()) / 2, 0);
}

// Works like CentreHorizontally on the vertical axis; a rectangle taller than the box gets a
// negative shift and moves up.
void CentreVertically(CFormulaRect& rect, int y, int bottom)
{
    rect.Offset(0, ((bottom - y) - rect.Height()) / 2);
}

CNode::CNode(uint16_t type)
    : m_type(type)
{
    // Sets the font used before any format set is applied: size level 0 of the global set in
    // tenths of a point, with a fixed face. ApplyFormat later replaces the face, weight, italic,
    // character set and height.
    m_font.lfHeight = GetFormulaFormat().GetSize(0) * 10;
    m_font.lfWeight = 400;
    m_font.lfItalic = 1;
    m_font.lfOutPrecision = 2;
    m_font.lfClipPrecision = 1;
    m_font.lfQuality = 4;
    m_font.lfPitchAndFamily = 0x50;
    WinApi::setFaceName(m_font, u"Times New Roman");
    // A code without a row keeps the defaults above, including the initial flag.
    if (const FormulaKindInfo* kind = FindFormulaKind(type)) {
        m_text = QString::fromUtf16(kind->text);
        m_name = QString::fromLatin1(kind->name);
        m_rank = kind->rank;
        m_flags = kind->flags;
        m_leftLevelStep = kind->leftLevelStep;
        m_rightLevelStep = kind->rightLevelStep;
    }
}

CNode::~CNode() = default;

std::unique_ptr<CNode> CNode::SetLeft(std::unique_ptr<CNode> child)
{
    std::unique_ptr<CNode> previous = std::move(m_left);
    m_left = std::move(child);
    // Level and style are set only for a real child. The level must be set before ApplyFormat
    // because the font size is chosen by level.
    if (m_left) {
        m_left->m_owner = this;
        m_left->m_level = m_level + m_leftLevelStep;
        m_left->ApplyFormat(nullptr);
    }
    return previous;
}

std::unique_ptr<CNode> CNode::SetRight(std::unique_ptr<CNode> child)
{
    std::unique_ptr<CNode> previous = std::move(m_right);
    m_right = std::move(child);
    if (m_right) {
        m_right->m_owner = this;
        m_right->m_level = m_level + m_rightLevelStep;
        m_right->ApplyFormat(nullptr);
    }
    return previous;
}

// Plain nodes have no variants, so no type matches.
bool CNode::SelectVariantIfType(uint16_t, int)
{
    return false;
}

// PrepareSymbol runs first so the symbol is measured with the current variant's text and face. All
// three rectangles come back at the origin, and an absent child gives an empty rectangle.
void CNode::MeasureParts(IFormulaDC& dc, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    PrepareSymbol();
    left = m_left ? m_left->Measure(dc) : CFormulaRect();
    symbol = MeasureSymbol(dc);
    right = m_right ? m_right->Measure(dc) : CFormulaRect();
}

// Measuring also refreshes m_axis of this node and of every descendant, which the parent's
// arrangement reads.
CFormulaRect CNode::Measure(IFormulaDC& dc)
{
    CFormulaRect left, right, symbol;
    MeasureParts(dc, left, right, symbol);
    CFormulaRect box;
    Arrange(box, left, right, symbol);
    return box;
}

void CNode::Draw(IFormulaDC& dc, CFormulaRect& box, const CNode* selected, int mode)
{
    CFormulaRect left, right, symbol;
    MeasureParts(dc, left, right, symbol);
    Arrange(box, left, right, symbol);
    // Only Draw stores the symbol rectangle, so m_symbolRect holds where the symbol was last
    // painted.
    m_symbolRect = symbol;

    if (!(m_flags & NodeFlags::hidden)) {
        const FormulaPalette& palette = dc.Palette();
        // The symbol's background is filled before the symbol is painted; when printing, the
        // selected node is painted like any other.
        if (dc.IsPrinting() || this != selected) {
            dc.FillRect(symbol, palette.window);
            dc.SetColor(ColorRefToQColor(m_color));
            DrawSymbol(dc, symbol, 0);
        } else {
            dc.FillRect(symbol, palette.highlight);
            dc.SetColor(palette.highlightText);
            DrawSymbol(dc, symbol, mode);
        }
    }

    const CNode* passLeft = selected;
    const CNode* passRight = selected;
    // In mode 2 the children become the selected nodes of their own calls and pass the selection
    // on in the same way, so the whole subtree is highlighted. Otherwise the children receive the
    // original selection.
    if (this == selected && (mode & 2)) {
        passLeft = m_left.get();
        passRight = m_right.get();
    }
    // Children draw into the rectangles the arrangement gave them, and those rectangles serve as
    // their boxes.
    if (m_left)
        m_left->Draw(dc, left, passLeft, mode);
    if (m_right)
        m_right->Draw(dc, right, passRight, mode);
}

CNode* CNode::HitTest(IFormulaDC& dc, CFormulaRect& box, int x, int y)
{
    CFormulaRect left, right, symbol;
    MeasureParts(dc, left, right, symbol);
    Arrange(box, left, right, symbol);
    // Children are tried before the symbol, left first. Each child lays itself out again from its
    // rectangle's corner, so its parts land where they were arranged.
    if (m_left && left.Contains(x, y)) {
        box = left;
        return m_left->HitTest(dc, box, x, y);
    }
    if (m_right && right.Contains(x, y)) {
        box = right;
        return m_right->HitTest(dc, box, x, y);
    }
    // A point inside the node but outside both children and the symbol still hits this node, and
    // box stays the whole node's box.
    if (symbol.Contains(x, y))
        box = symbol;
    return this;
}

// Each child's level is recomputed from this node's level before the child is formatted, because
// its size depends on its level.
void CNode::ApplyFormatToChildren(const CBinTreeFormat& format)
{
    if (m_left) {
        m_left->m_level = m_level + m_leftLevelStep;
        m_left->ApplyFormat(&format);
    }
    if (m_right) {
        m_right->m_level = m_level + m_rightLevelStep;
        m_right->ApplyFormat(&format);
    }
}

void CNode::ApplyStyle(const CBinTreeFormat& format)
{
    const CFormatInfoOb& record = format.RecordForKind(m_type);
    WinApi::setFaceName(m_font, record.m_face);
    m_color = record.m_color;
    m_font.lfWeight = record.m_bold ? 700 : 400;
    m_font.lfItalic = record.m_italic ? 1 : 0;
    m_font.lfCharSet = record.m_charSet;
}

// Children are formatted first, then this node. The size index is capped at 2: level 0 uses size
// 0, level 1 size 1, and any deeper level size 2, each multiplied by 10 for tenths of a point.
void CNode::ApplyFormat(const CBinTreeFormat* format)
{
    const CBinTreeFormat& set = format ? *format : GetFormulaFormat();
    ApplyFormatToChildren(set);
    ApplyStyle(set);
    m_font.lfHeight = set.GetSize(std::min(m_level, 2)) * 10;
}

// The child's m_axis counts only when the child exists and measured non-empty; the child's own
// arrangement set it during MeasureParts.
int CNode::ChildAxis(const CNode* child, const CFormulaRect& rect, int otherwise)
{
    return child && !rect.IsEmpty() ? child->m_axis : otherwise;
}

void CNode::ArrangeRow(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    const int b = symbol.Height() / 2;
    const int leftAxis = ChildAxis(m_left.get(), left, b);
    const int rightAxis = ChildAxis(m_right.get(), right, b);
    // Worked example: a symbol height of 20 gives b = 10. A left child with axis 15 and no right
    // child gives e = 15, so the left starts at y and the symbol and the empty right start at y +
    // 5. With a left width of 30 and a symbol width of 12, the symbol starts at x + 31, the right
    // at x + 44, and box.right is x + 45. One pixel separates each part and follows the last.
    const int e = std::max({b, leftAxis, rightAxis});
    left.MoveTo(x, y + e - leftAxis);
    symbol.MoveTo(x + left.Width() + 1, y + e - b);
    right.MoveTo(x + left.Width() + 1 + symbol.Width() + 1, y + e - rightAxis);
    box.right = right.left + right.Width() + 1;
    box.bottom = std::max({left.bottom, symbol.bottom, right.bottom});
    m_axis = e;
}

void CNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    ArrangeRow(box, left, right, symbol);
}

// Four pixels are added to the text width. The height is the font's line height, so an empty text
// still has height.
CFormulaRect CNode::MeasureSymbol(IFormulaDC& dc)
{
    const QSize extent = dc.TextExtent(m_font, m_text);
    return {0, 0, extent.width() + 4, extent.height()};
}

void CNode::DrawOwnText(IFormulaDC& dc, const CFormulaRect& rect, int alignment) const
{
    dc.DrawText(m_font, m_text, rect, alignment);
}

void CNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    DrawOwnText(dc, rect, Qt::AlignCenter);
}

// The kind word comes first so the reader knows which class to create; 0 marks an empty slot and
// has no record after it.
void CNode::SerializeChild(CArchive& ar, CBinTree& tree, std::unique_ptr<CNode>* slot, bool reading)
{
    if (!reading) {
        ar.WriteWord(*slot ? (*slot)->m_type : 0);
        if (*slot)
            tree.SerializeNodeRecord(ar, **slot);
        return;
    }
    const uint16_t kind = ar.ReadWord();
    // The slot is emptied before reading, and the new child is stored only after its whole record
    // has been read, so a record that throws leaves the slot empty.
    slot->reset();
    if (kind == 0)
        return;
    // An unknown code still yields a node carrying that code, which SerializeFields then checks
    // against the record.
    std::unique_ptr<CNode> child = CreateFormulaNode(kind);
    tree.SerializeNodeRecord(ar, *child);
    *slot = std::move(child);
}

void CNode::SerializeFields(CArchive& ar)
{
    // Fields are written and read in the same order; changing one side alone shifts every later
    // field.
    if (ar.IsStoring()) {
        ar.WriteDWord(m_flags);
        ar.WriteInt32(m_rank);
        ar.WriteInt32(m_level);
        ar.WriteInt32(m_leftLevelStep);
        ar.WriteInt32(m_rightLevelStep);
        ar.WriteWord(m_type);
        ar.WriteString(m_text);
        ar.WriteString(m_name);
        ar.WriteDWord(m_color);
        ar.WriteRect(m_symbolRect.ToRecord());
        ar.WriteInt32(m_axis);
        return;
    }
    m_flags = ar.ReadDWord();
    m_rank = ar.ReadInt32();
    m_level = ar.ReadInt32();
    m_leftLevelStep = ar.ReadInt32();
    m_rightLevelStep = ar.ReadInt32();
    // The kind word before the record chose the class; a record of another
    // kind could not be written back as it was read.
    const qint64 kindAt = ar.GetPosition();
    if (const uint16_t kind = ar.ReadWord(); kind != m_type)
        ar.Fail(CArchiveException::badClass,
                QStringLiteral("node record of kind %1 at offset %2 is announced as kind %3").arg(kind).arg(kindAt).arg(m_type));
    m_text = ar.ReadString();
    m_name = ar.ReadString();
    m_color = ar.ReadDWord();
    m_symbolRect = CFormulaRect::FromRecord(ar.ReadRect());
    m_axis = ar.ReadInt32();
}

void CNode::SerializeFont(CArchive& ar)
{
    // Only the face, italic, and whether the weight is 700 are stored. Any other weight reads back
    // as 400, and height and character set are not stored.
    if (ar.IsStoring()) {
        ar.WriteString(WinApi::faceName(m_font));
        ar.WriteDWord(m_font.lfItalic ? 1 : 0);
        ar.WriteDWord(m_font.lfWeight == 700 ? 1 : 0);
        return;
    }
    WinApi::setFaceName(m_font, ar.ReadString());
    m_font.lfItalic = ar.ReadDWord() ? 1 : 0;
    m_font.lfWeight = ar.ReadDWord() ? 700 : 400;
}

// SetLeft and SetRight give the children levels derived from the level just read, and apply the
// global format set to them.
void CNode::AttachRead(std::unique_ptr<CNode> left, std::unique_ptr<CNode> right)
{
    SetLeft(std::move(left));
    SetRight(std::move(right));
}

void CNode::SerializeNode(CArchive& ar, CBinTree& tree)
{
    if (ar.IsStoring()) {
        SerializeChild(ar, tree, &m_left, false);
        SerializeChild(ar, tree, &m_right, false);
        SerializeFields(ar);
        SerializeFont(ar);
        return;
    }
    // Children are read into locals and attached only after the fields, because attaching needs
    // this node's m_level and level steps from the record.
    std::unique_ptr<CNode> left, right;
    SerializeChild(ar, tree, &left, true);
    SerializeChild(ar, tree, &right, true);
    SerializeFields(ar);
    AttachRead(std::move(left), std::move(right));
    SerializeFont(ar);
}

// The range node is held directly through m_left. No level is set here, and CreateFormulaNode has
// already formatted it.
void CNode::MakeRangeNode()
{
    m_left = CreateFormulaNode(FormulaKind::Range);
    m_left->m_owner = this;
}

void CNode::ArrangeBigOperator(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // An empty or missing operand counts with axis 0.
    const int b = m_right && !right.IsEmpty() ? m_right->m_axis : 0;
    const int rangeAxis = m_left ? m_left->m_axis : 0;
    const int c = symbol.Height() / 2 + rangeAxis;
    // Example: an operand axis b = 30, a range axis of 10 and a sign height of 24 give c = 22.
    // Because b is larger, the range moves down by 8, its m_axis is raised in place so the sign
    // follows, the operand stays at y, and the node's axis becomes 30, lined up with the operand.
    // When c is at least b, the operand moves down instead and the axis is c.
    if (b > c) {
        left.MoveTo(x, y + b - c);
        if (m_left)
            m_left->m_axis += b - c;
    } else {
        left.MoveTo(x, y);
    }
    symbol.MoveTo(x, y + (m_left ? m_left->m_axis : 0));
    // The sign is centred over the range's width; a sign wider than the range gets a negative
    // shift.
    symbol.Offset((left.Width() - symbol.Width()) / 2, 0);
    if (b > c)
        right.MoveTo(left.right + 1, y);
    else
        right.MoveTo(left.right + 1, y + c - b);
    box.right = right.right + 1;
    const int unitedTop = std::min(left.top, right.top);
    const int unitedBottom = std::max(left.bottom, right.bottom);
    // The height spans the range and the operand, from the higher top to the lower bottom.
    box.bottom = y + (unitedBottom - unitedTop);
    m_axis = symbol.top + symbol.Height() / 2 - y;
}

// Writing stores the own range under the Range kind word, or 0 when there is none. Reading accepts
// any nonzero word as a range record, reusing the existing range node or making one; a zero word
// leaves m_left as it was.
void CNode::SerializeBigOperator(CArchive& ar, CBinTree& tree, int32_t* variant, int variantCount)
{
    if (ar.IsStoring()) {
        ar.WriteWord(m_left ? FormulaKind::Range : 0);
        if (m_left)
            tree.SerializeNodeRecord(ar, *m_left);
        SerializeChild(ar, tree, &m_right, false);
        SerializeFields(ar);
        if (variant)
            ar.WriteInt32(*variant);
        return;
    }
    if (ar.ReadWord() != 0) {
        if (!m_left)
            MakeRangeNode();
        tree.SerializeNodeRecord(ar, *m_left);
    }
    std::unique_ptr<CNode> right;
    SerializeChild(ar, tree, &right, true);
    SerializeFields(ar);
    if (variant) {
        const int32_t read = ar.ReadInt32();
        // The variant must lie in 0 to variantCount - 1; for example, a variant of 3 with a
        // variantCount of 3 fails the read.
        if (read < 0 || read >= variantCount)
            ar.Fail(CArchiveException::badIndex, QStringLiteral("variant %1 of kind %2 does not exist").arg(read).arg(m_type));
        *variant = read;
    }
    // The operand is attached after the fields so that its level comes from the level just read.
    SetRight(std::move(right));
}

void CNode::ApplyBigOperatorSize(const CBinTreeFormat& format)
{
    // Negative levels count as 0. Level 0 uses size 3, level 1 uses size 4, and level 2 or deeper
    // also uses size 4.
    const int level = std::max(m_level, 0);
    m_font.lfHeight = (level < 2 ? format.GetSize(level + 3) : format.GetSize(4)) * 10;
}
