/*
 * Implements nodes whose symbol is one entry of a table of variants. Each kind's constructor fills
 * parallel text and face tables through SetTables. Before measuring or drawing, PrepareSymbol
 * copies the selected entry into m_text and the face, except for fractions and brackets, whose
 * CopiesVariant is false and which keep their own text. Loading reads the variant after the base
 * node's fields and checks it with IsVariantValid, failing the archive on a bad index. Fractions,
 * brackets and accents lay themselves out and draw lines or scaled glyphs into the symbol
 * rectangle.
 */
#include "editor/formula/typed_nodes.h"

#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "editor/formula/formula_dc.h"
#include "platform/archive/archive.h"

#include <stdexcept>

namespace {
// A function-local static: built on first use and shared by every table that names this face.
const QString& symbolFace()
{
    static const QString face = QStringLiteral("Symbol");
    return face;
}

// Copies the UTF-16 code units exactly as written, so table entries stay the face's own character
// codes.
QString chars(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

// Left and right text of each bracket variant.
struct BracketPair
{
    const char16_t* left;
    const char16_t* right;
};
constexpr const char16_t* kBar = u"|";
constexpr const char16_t* kDoubleBar = u"||";
constexpr const char16_t* kLeftAngle = u"\u00E1";
constexpr const char16_t* kRightAngle = u"\u00F1";
// Indexed by variant, with kVariantCount entries. A side with an empty string draws no bracket
// there.
const BracketPair kBrackets[CBraceNode::kVariantCount] = {
    {u"(", u")"}, {u"[", u"]"}, {u"{", u"}"}, {kLeftAngle, kRightAngle}, {kBar, kBar},
    {kDoubleBar, kDoubleBar}, {u"[", u"["}, {u"]", u"]"}, {u"]", u"["}, {u"[", u")"},
    {u"(", u"]"}, {u"(", u""}, {u"", u")"}, {u"[", u""}, {u"", u"]"},
    {u"{", u""}, {u"", u"}"}, {kLeftAngle, u""}, {u"", kRightAngle}, {kBar, u""},
    {u"", kBar}, {kDoubleBar, u""}, {u"", kDoubleBar}, {kBar, kRightAngle}, {kLeftAngle, kBar},
};
} // namespace

// ---- CTypedNode

void CTypedNode::SetTables(QStringList texts, const QString& face, QStringList faces)
{
    // With no faces given, every text gets the one face, so both lists have the same length and
    // PrepareSymbol can index them with the same variant.
    if (faces.isEmpty())
        for (qsizetype i = 0; i < texts.size(); ++i)
            faces.append(face);
    m_variantTexts = std::move(texts);
    m_variantFaces = std::move(faces);
}

bool CTypedNode::IsVariantValid(int index) const
{
    // Kinds without tables accept any variant; otherwise the variant must index the texts.
    return m_variantTexts.isEmpty() || (index >= 0 && index < m_variantTexts.size());
}

void CTypedNode::PrepareSymbol()
{
    // Kinds without tables, or kinds that keep their own text, are left unchanged.
    if (!CopiesVariant() || m_variantTexts.isEmpty())
        return;
    // SetVariant stores without checking, so an index past the tables is rejected here instead of
    // being read.
    if (m_variant < 0 || m_variant >= m_variantTexts.size())
        throw std::invalid_argument("formula node variant outside its tables");
    m_text = m_variantTexts.at(m_variant);
    SetFaceName(m_variantFaces.at(m_variant));
}

int32_t CTypedNode::ReadVariant(CArchive& ar) const
{
    const int32_t variant = ar.ReadInt32();
    if (!IsVariantValid(variant))
        ar.Fail(CArchiveException::badIndex, QStringLiteral("variant %1 of kind %2 does not exist").arg(variant).arg(m_type));
    return variant;
}

void CTypedNode::SerializeNode(CArchive& ar, CBinTree& tree)
{
    // The base fields come first and the variant after, in the same order for storing and loading.
    CNode::SerializeNode(ar, tree);
    // Loading goes through SetVariant so overrides such as the bracket node also update their
    // derived strings.
    if (ar.IsStoring())
        ar.WriteInt32(m_variant);
    else
        SetVariant(ReadVariant(ar));
}

// ---- functions

void CFunctionNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    DrawOwnText(dc, rect, Qt::AlignLeft | Qt::AlignBottom);
}

bool CFunctionNode::IsVariantValid(int index) const
{
    // -1 is also accepted: such a function has no table entry, and PrepareSymbol then keeps the
    // node's own text.
    return index == -1 || CTypedNode::IsVariantValid(index);
}

void CFunctionNode::PrepareSymbol()
{
    if (m_variant != -1)
        CTypedNode::PrepareSymbol();
}

CFuncNode::CFuncNode()
    : CFunctionNode(20)
{
    // The position is the variant: "sin" is 0, "log10" is 19 and the last entry is 20.
    QStringList names = {
        QStringLiteral("sin"), QStringLiteral("cos"), QStringLiteral("tan"), QStringLiteral("cot"),
        QStringLiteral("arcsin"), QStringLiteral("arccos"), QStringLiteral("arctan"), QStringLiteral("arccot"),
        QStringLiteral("sinh"), QStringLiteral("cosh"), QStringLiteral("tanh"), QStringLiteral("coth"),
        QStringLiteral("arsinh"), QStringLiteral("arcosh"), QStringLiteral("artanh"), QStringLiteral("arcoth"),
        QStringLiteral("exp"), QStringLiteral("ln"), QStringLiteral("log2"), QStringLiteral("log10"),
        QStringLiteral("G"),
    };
    SetTables(std::move(names), QStringLiteral("Times New Roman"));
    // Only the last entry uses the Symbol face.
    m_variantFaces.last() = symbolFace();
}

void CFuncNode::ApplyFormat(const CBinTreeFormat* format)
{
    CFunctionNode::ApplyFormat(format);
    // Every entry but the last takes the face from the format's record for this kind; with 21
    // entries, indices 0 to 19 change and the last is set back to Symbol.
    const QString face = (format ? *format : GetFormulaFormat()).RecordForKind(m_type).m_face;
    for (qsizetype i = 0; i + 1 < m_variantFaces.size(); ++i)
        m_variantFaces[i] = face;
    m_variantFaces.last() = symbolFace();
}

// ---- fraction

CDivisionNode::CDivisionNode()
    : COpNode(2)
{
    // PrepareSymbol never copies these, but the two entries make variants 0 and 1 the only ones
    // IsVariantValid accepts on load.
    SetTables({QStringLiteral("/"), QStringLiteral("/")}, symbolFace());
}

bool CDivisionNode::SelectVariantIfType(uint16_t type, int variant)
{
    // Returns false for a different kind, so the caller can try other nodes.
    if (type != m_type)
        return false;
    SetVariant(variant);
    return true;
}

void CDivisionNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // Variant 0 stacks numerator, bar and denominator. With a numerator 20 wide and 12 high, the
    // 5-high bar starts at y + 13, the denominator at y + 19 and the box is 24 wide.
    if (m_variant == 0) {
        left.MoveTo(x, y);
        symbol.MoveTo(x, y + left.Height() + 1);
        right.MoveTo(x, symbol.top + symbol.Height() + 1);
        const int w = std::max({left.Width(), symbol.Width(), right.Width()});
        box.right = x + w + 4;
        box.bottom = right.top + right.Height() + 1;
        symbol.right = x + w + 4;
        CentreHorizontally(left, x, box.right);
        CentreHorizontally(right, x, box.right);
        // This puts the axis on the bar line, which DrawSymbol draws 2 pixels into the symbol: 15
        // in the example above.
        m_axis = symbol.top - y + 2;
    } else if (m_variant == 1) {
        // Variant 1 lays the parts out as a row, then inserts a slash a quarter of the box height
        // wide (6 for height 24) and shifts the denominator right by that amount.
        ArrangeRow(box, left, right, symbol);
        const int d = box.Height() / 4;
        symbol.top = y;
        symbol.bottom = box.bottom;
        symbol.right = symbol.left + d;
        right.Offset(d, 0);
        box.right += d;
    } else {
        // Any other variant gives an empty box at the corner.
        box.right = x;
        box.bottom = y;
    }
}

CFormulaRect CDivisionNode::MeasureSymbol(IFormulaDC&)
{
    // Only the bar has a size of its own: 0 wide and 5 high, with its width set later in Arrange.
    if (m_variant == 0)
        return {0, 0, 0, 5};
    return {};
}

void CDivisionNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    if (m_variant == 0)
        dc.DrawLine({rect.left, rect.top + 2}, {rect.right, rect.top + 2});
    else if (m_variant == 1)
        dc.DrawLine({rect.right, rect.top}, {rect.left, rect.bottom});
}

// ---- brackets

CBraceNode::CBraceNode(uint16_t type)
    : COpNode(type)
{
    // Each entry joins a left and a right bracket, giving 25 texts that set the valid range and
    // the symbol text.
    QStringList texts;
    for (const BracketPair& pair : kBrackets)
        texts.append(QString::fromUtf16(pair.left) + QString::fromUtf16(pair.right));
    SetTables(std::move(texts), symbolFace());
    // The bracket strings must be set before first use, so the node starts as variant 0.
    SetVariant(0);
}

void CBraceNode::SetVariant(int index)
{
    // An index outside the table is still stored, but the bracket strings keep their previous
    // values.
    m_variant = index;
    if (index >= 0 && index < kVariantCount) {
        m_leftBracket = QString::fromUtf16(kBrackets[index].left);
        m_rightBracket = QString::fromUtf16(kBrackets[index].right);
    }
}

bool CBraceNode::IsVariantValid(int index) const
{
    return index >= 0 && index < kVariantCount;
}

bool CBraceNode::SelectVariantIfType(uint16_t type, int variant)
{
    if (type != m_type)
        return false;
    SetVariant(variant);
    return true;
}

void CBraceNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect&, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    // Bracket width grows with the child's height: height 30 gives k = 11, the child starts at x +
    // 12 and the symbol is the child's width plus 24.
    const int k = left.Height() / 5 + 5;
    left.MoveTo(x + k + 1, y);
    symbol = {x, y, x + 2 * k + left.Width() + 2, y + left.Height()};
    box.right = symbol.right + 1;
    box.bottom = y + left.Height();
    m_axis = left.Height() / 2;
}

void CBraceNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    // The symbol is exactly as high as the child, so k comes out the same as in Arrange. For
    // height 30, the font height is 28 * 100 / 12 = 233.
    const int k = rect.Height() / 5 + 5;
    WinApi::LOGFONT font = m_font;
    font.lfHeight = (rect.Height() - 2) * 100 / 12;
    font.lfWidth = k;
    // Each bracket is bottom-aligned in its own strip, k pixels wide at each end of the symbol.
    dc.DrawText(font, m_leftBracket, {rect.left, rect.top, rect.left + k, rect.bottom}, Qt::AlignLeft | Qt::AlignBottom);
    dc.DrawText(font, m_rightBracket, {rect.right - k, rect.top, rect.right, rect.bottom}, Qt::AlignRight | Qt::AlignBottom);
}

// ---- relations

CEquationNode::CEquationNode()
    : COpNode(12)
{
    // 21 entries in the Symbol face; the list position is the variant.
    SetTables({QStringLiteral(" = "), chars({0xA3}), chars({0xB3}), QStringLiteral("<"), QStringLiteral(">"),
               chars({0xB9}), chars({0xBA}), chars({0xBB}), chars({0x40}), chars({0xC7}), chars({0xC8}),
               chars({0xC9}), chars({0xCA}), chars({0xCB}), chars({0xCC}), chars({0xCD}), chars({0xCE}),
               chars({0xCF}), QStringLiteral("'"), QStringLiteral("$"), QStringLiteral("\"")},
              symbolFace());
}

bool CEquationNode::SelectVariantIfType(uint16_t type, int variant)
{
    if (type != m_type)
        return false;
    // Assigning the variant directly matches SetVariant, which this kind does not override.
    m_variant = variant;
    return true;
}

// ---- integrals

CIntegralNode::CIntegralNode()
    : COpNode(18)
{
    // Nine entries: variant v draws v / 3 + 1 signs, and its three bound variants share that text.
    // Variant 5, for example, gives two signs.
    const QString one = chars({0xF2});
    QStringList texts;
    for (int signs = 1; signs <= 3; ++signs)
        for (int bounds = 0; bounds < 3; ++bounds)
            texts.append(one.repeated(signs));
    SetTables(std::move(texts), symbolFace());
    MakeRangeNode();
}

void CIntegralNode::ApplyFormat(const CBinTreeFormat* format)
{
    COpNode::ApplyFormat(format);
    ApplyBigOperatorSize(format ? *format : GetFormulaFormat());
}

void CIntegralNode::SerializeNode(CArchive& ar, CBinTree& tree)
{
    // The variant and table size, 9, are passed so the big-operator record stores and checks the
    // variant.
    SerializeBigOperator(ar, tree, &m_variant, int(m_variantTexts.size()));
}

void CIntegralNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect& right, CFormulaRect& symbol)
{
    ArrangeBigOperator(box, left, right, symbol);
}

void CIntegralNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    DrawOwnText(dc, rect, Qt::AlignHCenter | Qt::AlignBottom);
}

// ---- accents

CVectorNode::CVectorNode()
    : COpNode(25)
{
    // Eight entries. Variants 3 to 5 are drawn as lines, but their text still sets the measured
    // width.
    const QString dot = chars({0xD7});
    SetTables({dot, dot + QLatin1Char(' ') + dot, dot.repeated(3), chars({0xBE}), chars({0xBE}), chars({0xAE}),
               QStringLiteral("~"), chars({0xBB})},
              symbolFace());
}

WinApi::LOGFONT CVectorNode::accentFont() const
{
    WinApi::LOGFONT font = m_font;
    // Accents use the size from slot 2 of the formula's format, times 10 for the record's tenths,
    // not the node's own size.
    font.lfHeight = GetFormulaFormat().GetSize(2) * 10;
    return font;
}

CFormulaRect CVectorNode::MeasureSymbol(IFormulaDC& dc)
{
    const QSize extent = dc.TextExtent(accentFont(), m_text);
    // 4 pixels wider than the text.
    return {0, 0, extent.width() + 4, extent.height()};
}

void CVectorNode::Arrange(CFormulaRect& box, CFormulaRect& left, CFormulaRect&, CFormulaRect& symbol)
{
    const int x = box.left;
    const int y = box.top;
    const int symbolHeight = symbol.Height();
    symbol.MoveTo(x, y);
    left.MoveTo(x, y + symbolHeight + 1);
    const int w = std::max(symbol.Width(), left.Width());
    box.right = x + w;
    symbol.right = x + w;
    box.bottom = left.top + left.Height() + 1;
    CentreHorizontally(left, x, box.right);
    CentreHorizontally(symbol, x, box.right);
    // The accent is on top and the child 1 pixel below it. The axis is the child's axis pushed
    // down by the accent: an 8-high accent and a child axis of 6 give 15.
    m_axis = symbolHeight + 1 + ChildAxis(m_left.get(), left, 0);
}

void CVectorNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    // The lines are drawn 1 pixel below the symbol's middle.
    const int y = rect.top + rect.Height() / 2 + 1;
    switch (m_variant) {
    case 3:
        dc.DrawLine({rect.left, y}, {rect.right, y});
        break;
    case 4:
        dc.DrawLine({rect.left, y}, {rect.right, y});
        dc.DrawLine({rect.left, y + 4}, {rect.right, y + 4});
        break;
    case 5: {
        dc.DrawLine({rect.left, y}, {rect.right + 1, y});
        // The arrowhead strokes run back from 1 pixel left of the edge, at a size of a twelfth of
        // the font height: 10 pixels for a height of 120.
        const int f = m_font.lfHeight / 12;
        const int g = rect.right - 1;
        dc.DrawLine({g, y}, {g - f, y - f});
        dc.DrawLine({g, y}, {g - f, y + f});
        break;
    }
    default:
        // Variants 0 to 2, 6 and 7 draw the table text in the accent font.
        dc.DrawText(accentFont(), m_text, rect, Qt::AlignHCenter | Qt::AlignBottom);
        break;
    }
}

// ---- arrows

CArrowNode::CArrowNode()
    : COpNode(37)
{
    const QString extra = QStringLiteral("MT Extra");
    SetTables({chars({0xAE}), chars({0xAC}), chars({0xAB}), chars({0xAD}), chars({0xAF}), QStringLiteral("b"),
               chars({0xDE}), chars({0xDC}), chars({0xDB}), chars({0xDD}), chars({0xDF}), QStringLiteral("c")},
              symbolFace());
    // Entries 5 and 11 use the other face; both faces are mapped to Unicode when drawn.
    m_variantFaces[5] = extra;
    m_variantFaces[11] = extra;
}

void CArrowNode::DrawSymbol(IFormulaDC& dc, const CFormulaRect& rect, int)
{
    // Centred and bottom-aligned.
    DrawOwnText(dc, rect, Qt::AlignHCenter | Qt::AlignBottom);
}
