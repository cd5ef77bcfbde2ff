/*
 * Lays out and draws the nodes whose shape is fixed by their kind. Each Arrange reads only the
 * top-left corner of the box, takes the child and symbol rectangles as already measured, moves
 * them into place, then sets the box's right and bottom edges. Most kinds also record m_axis, the
 * offset from the box top to the line the node aligns on. DrawSymbol then paints into the placed
 * symbol rectangle through IFormulaDC. Sums and products use the shared big-operator helpers, and
 * their range node measures the owner's sign in its middle slot.
 */
#include "editor/formula/structure_nodes.h"

#include "editor/formula/bin_tree_format.h"
#include "editor/formula/formula_dc.h"

#include <algorithm>

// ---- sums and products

CSumNode::CSumNode(uint16_t type)
    : CNode(type)
{
    // The sum keeps its bounds in a range node, which is created together with the sum itself.
    MakeRangeNode();
}

void CSumNode::ApplyFormat(const CBinTreeFormat* format)
{
    CNode::ApplyFormat(format);
    // Without a format of its own, the sign size comes from the formula's current format.
    ApplyBigOperatorSize(format ? *format : GetFormulaFormat());
}

void CSumNode::SerializeNode(CArchive& ar, CBinTree& tree)
{
    // No variant pointer and a count of 0: sums have a single sign, unlike integrals, which pass
    // their variant and table size.
    SerializeBigOperator(ar, tree, nullptr, 0);
}

void CSumNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    ArrangeBigOperator(box, left, right, symbol);
}

void CSumNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    DrawOwnText(dc, rect, Qt::AlignHCenter | Qt::AlignBottom);
}

// ---- range

CFormulaRect CRangeNode::MeasureSymbol(IFormulaDC& dc)
{
    // A range node with no owner has an empty middle slot.
    if (!m_owner)
        return {};
    // The owner prepares its symbol first, so a typed owner's text and face come from its variant
    // tables before the extent is taken.
    m_owner->PrepareSymbol();
    return m_owner->MeasureSymbol(dc);
}

void CRangeNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    left.MoveTo(x, y);
    // Upper bound, sign and lower bound are stacked 1 pixel apart. With heights 10, 20 and 8 at y
    // = 0, the sign starts at 11, the lower bound at 32 and the box ends at 41.
    symbol.MoveTo(x, y + left.Height() + 1);
    right.MoveTo(x, symbol.top + symbol.Height() + 1);
    box.right = x + std::max({left.Width(), symbol.Width(), right.Width()});
    box.bottom = right.top + right.Height() + 1;
    // The axis sits at the top of the sign's slot: 11 in the example above.
    m_axis = left.Height() + 1;
    // The slot's height has already pushed the lower bound down; the range draws nothing itself,
    // so its symbol rectangle is collapsed.
    symbol.Collapse();
    CentreHorizontally(left, x, box.right);
    CentreHorizontally(right, x, box.right);
}

// ---- roots

void CNthRootNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // The degree comes first at the top left, and the root sign starts right after it.
    right.MoveTo(x, y);
    symbol.MoveTo(x + right.Width(), y);
    // The radicand's x leaves room for the sign's hook, growing with the radicand's height. A
    // degree 6 wide and a radicand 21 high give g = x + 6 + 6 + 6 = x + 18.
    const int g = x + right.Width() + 2 * left.Height() / 7 + 6;
    left.MoveTo(g, y + 2);
    box.right = g + left.Width() + 1;
    // Two pixels are added to the tallest part, matching the radicand's 2-pixel drop, so the bar
    // drawn at the symbol top clears it.
    const int h = std::max({left.Height(), symbol.Height(), right.Height()}) + 2;
    box.bottom = y + h;
    // The symbol spans from after the degree to the box's right edge at full height, so the sign
    // and its bar cover the radicand.
    symbol.right = box.right;
    symbol.top = y;
    symbol.bottom = box.bottom;
    m_axis = h / 2;
}

void CNthRootNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    const int h = rect.Height();
    WinApi::LOGFONT font = m_font;
    // Glyph width and size scale with the symbol's height. For h = 29, the width is 5 + 8 = 13 and
    // the height is 27 * 200 / 27 = 200.
    font.lfWidth = 5 + 2 * h / 7;
    font.lfHeight = (h - 2) * 200 / 27;
    dc.DrawText(font, m_text, rect, Qt::AlignLeft | Qt::AlignVCenter);
    // The bar starts 9/10 of the glyph width in (11 for width 13) and runs along the top to the
    // right edge.
    dc.DrawLine({rect.left + 9 * font.lfWidth / 10, rect.top}, {rect.right, rect.top});
}

// ---- power

void CPowerToNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // The base drops by the exponent's height, and the exponent sits at its top right.
    left.MoveTo(x, y + right.Height());
    right.MoveTo(x + left.Width(), y);
    symbol = left.United(right);
    box.right = x + left.Width() + right.Width() + 1;
    box.bottom = y + left.Height() + right.Height();
    // The axis is the middle of the base. An exponent 8 high over a base 12 high gives 8 + 6 = 14.
    m_axis = right.Height() + left.Height() / 2;
}

// ---- placeholder

CFormulaRect CPlaceHolderNode::MeasureSymbol(IFormulaDC&)
{
    // The box follows the font record's height in tenths. A height of 120 gives s = 12, so a box
    // 10 wide and 14 high; tiny fonts clamp at 0.
    const int s = m_font.lfHeight / 10;
    return {0, 0, std::max(0, s - 2), std::max(0, s + 2)};
}

void CPlaceHolderNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags)
{
    // Any nonzero flag draws in the palette's highlight text colour; otherwise a fixed colour is
    // used. The hatch is inset by 1 pixel on every side.
    dc.SetColor(flags != 0 ? dc.Palette().highlightText : QColor(0, 0, 128));
    dc.HatchRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1});
}

// ---- derivatives

void CPartialDerivativeNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // t is the fraction line's offset in the symbol, b is the expression's axis, and the one that
    // is higher is moved down by the difference.
    const int t = symbol.Height() + 2;
    const int b = ChildAxis(m_right.get(), right, 0);
    // With t = 14 and b = 20, the symbol moves down 6 and the expression stays at y.
    if (t < b) {
        symbol.MoveTo(x, y + b - t);
        right.MoveTo(x + left.Width() + symbol.Width() + 2, y);
    } else {
        symbol.MoveTo(x, y);
        right.MoveTo(x + symbol.Width() + left.Width() + 2, y + t - b);
    }
    box.right = right.right + 1;
    // The symbol widens by the variable and deepens by its height plus 6, so the variable fits
    // inside, at its bottom right.
    symbol.right += left.Width();
    symbol.bottom += left.Height() + 6;
    const CFormulaRect united = symbol.United(right);
    box.bottom = y + united.Height();
    left.MoveTo(symbol.right - left.Width() + 1, symbol.bottom - left.Height());
    // The axis is the fraction line, where t was aligned with the expression's axis.
    m_axis = symbol.top + t - y;
}

void CPartialDerivativeNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    // n is the text height. The text goes at the top, the line n + 2 below the top and the second
    // text from n + 5; for n = 16 these are 18 and 21.
    const int n = dc.TextExtent(m_font, m_text).height();
    DrawOwnText(dc, rect, Qt::AlignHCenter | Qt::AlignTop);
    dc.DrawLine({rect.left, rect.top + n + 2}, {rect.right, rect.top + n + 2});
    DrawOwnText(dc, {rect.left, rect.top + n + 5, rect.right, rect.bottom}, Qt::AlignLeft | Qt::AlignVCenter);
}

// ---- index

void CIndexNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    left.MoveTo(x, y);
    // The superscript sits over the subscript with a 1-pixel gap, and the box is as wide as the
    // wider of the two.
    right.MoveTo(x, y + left.Height() + 1);
    box.right = x + std::max(left.Width(), right.Width());
    box.bottom = right.top + right.Height() + 1;
    symbol.MoveTo(x, y);
    symbol.Collapse();
    // The axis falls 2 pixels below the superscript, the row the decorated node lines up with.
    m_axis = left.Height() + 2;
}

// ---- limit

void CLimesNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // m is the middle of "lim" and b is the expression's axis; whichever is higher is moved down
    // so the two line up.
    const int b = ChildAxis(m_right.get(), right, 0);
    const int m = symbol.Height() / 2;
    int c = 0;
    if (m < b) {
        symbol.MoveTo(x, y + b - m);
        // c is the bottom of "lim" from y. With m = 8, b = 12 and a height of 16, "lim" moves down
        // 4 and c = 12 + 16 - 8 = 20.
        c = b + symbol.Height() - m;
    } else {
        symbol.MoveTo(x, y);
        c = symbol.Height();
    }
    left.MoveTo(x, y + c + 1);
    box.right = x + std::max(symbol.Width(), left.Width());
    CentreHorizontally(left, x, box.right);
    CentreHorizontally(symbol, x, box.right);
    // The expression moves down only when the middle of "lim" is lower than its axis, and it
    // starts 1 pixel past the centred column.
    right.MoveTo(box.right + 1, y + (m >= b ? m - b : 0));
    box.right += right.Width() + 1;
    // The height covers the lowest of the three parts, whichever moved.
    box.bottom = y + symbol.United(right).United(left).Height();
    m_axis = symbol.top + symbol.Height() / 2 - y;
}

// ---- binomial

void CBinomialNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // This is the same stack as the range node, but the box width ignores the middle slot's width.
    left.MoveTo(x, y);
    symbol.MoveTo(x, y + left.Height() + 1);
    right.MoveTo(x, symbol.top + symbol.Height() + 1);
    box.right = x + std::max(left.Width(), right.Width());
    box.bottom = right.top + right.Height() + 1;
    symbol.Collapse();
    CentreHorizontally(left, x, box.right);
    CentreHorizontally(right, x, box.right);
}

// ---- matrices

void CMatrixNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // The first row sits over the remaining rows with a 1-pixel gap, and both are centred on the
    // widest part.
    left.MoveTo(x, y);
    right.MoveTo(x, y + left.Height() + 1);
    box.right = x + std::max({left.Width(), symbol.Width(), right.Width()});
    box.bottom = right.top + right.Height() + 1;
    symbol.MoveTo(x, y);
    symbol.Collapse();
    CentreHorizontally(left, x, box.right);
    CentreHorizontally(right, x, box.right);
}

void CLineNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // The first cell (right) is placed at the top and the following rows (left) directly beneath
    // it, with no gap.
    right.MoveTo(x, y);
    left.MoveTo(x, y + right.Height());
    box.right = x + std::max({left.Width(), symbol.Width(), right.Width()});
    box.bottom = left.top + left.Height();
    symbol.MoveTo(x, y);
    CentreHorizontally(left, x, box.right);
    CentreHorizontally(right, x, box.right);
}

void CElementNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // Cell, symbol and next cell run left to right, 1 pixel apart, each centred vertically within
    // the tallest.
    left.MoveTo(x, y);
    symbol.MoveTo(x + left.Width() + 1, y);
    right.MoveTo(x + left.Width() + 1 + symbol.Width() + 1, y);
    box.right = right.left + right.Width();
    box.bottom = y + std::max({left.Height(), symbol.Height(), right.Height()});
    CentreVertically(left, y, box.bottom);
    CentreVertically(symbol, y, box.bottom);
    CentreVertically(right, y, box.bottom);
    // The axis is taken from the symbol's middle before the rectangle is collapsed.
    m_axis = symbol.top + symbol.Height() / 2 - y;
    symbol.Collapse();
}

// ---- nabla

void CNablaNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int flags)
{
    // Over the base glyph: a bar 2 pixels below the top, then a short stroke up-left from its
    // right end and one back down, forming the small arrow.
    CNode::DrawSymbol(dc, rect, flags);
    dc.DrawLine({rect.left + 1, rect.top + 2}, {rect.right - 1, rect.top + 2});
    dc.DrawLine({rect.right - 1, rect.top + 2}, {rect.right - 3, rect.top});
    dc.DrawLine({rect.right - 3, rect.top}, {rect.right - 3, rect.top + 2});
}
