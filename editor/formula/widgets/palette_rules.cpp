/*
 * Turns a palette choice into edits of the tree. The count table bounds the index, and
 * ApplyPaletteItem then works on the selected node, or on a new placeholder root when the tree is
 * empty. The node is replaced, given another variant, or wrapped by a new node inserted above it,
 * with placeholders for the empty operands. Open matrix sizes are asked for through the asker. A
 * change ends in one snapshot, so each choice is one undo step. The result is 0 for an index out
 * of range, a root without a selection, or a refused matrix size, and 1 otherwise, even when
 * nothing changed.
 */
#include "editor/formula/widgets/palette_rules.h"

#include "editor/formula/bin_tree.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/typed_nodes.h"

#include <array>

namespace {

std::unique_ptr<CNode> placeholder()
{
    return CBinTree::CreateNode(FormulaKind::PlaceHolder);
}

// A node that is not a typed node keeps its variant.
void setVariant(CNode* node, int variant)
{
    if (auto* typed = dynamic_cast<CTypedNode*>(node))
        typed->SetVariant(variant);
}

// These are the operator kinds that an operator item may replace in place rather than wrap.
bool isBinaryOperator(uint16_t kind)
{
    return kind == FormulaKind::Division || kind == FormulaKind::Plus || kind == FormulaKind::Minus
        || kind == FormulaKind::Times || kind == FormulaKind::Cross;
}

// A new node of the kind with placeholders on both sides.
std::unique_ptr<CNode> withPlaceholders(uint16_t kind)
{
    std::unique_ptr<CNode> node = CBinTree::CreateNode(kind);
    node->SetLeft(placeholder());
    node->SetRight(placeholder());
    return node;
}

// The matrix sizes of the palette as (columns, rows); -1 is open.
constexpr std::array<std::array<int, 2>, 12> kMatrixSizes{{
    {2, 1}, {1, 2}, {2, 2}, {3, 1}, {1, 3}, {3, 3}, {4, 1}, {1, 4}, {4, 4}, {-1, 1}, {1, -1}, {-1, -1},
}};

// Brackets around a matrix of rows by columns whose first cell holds the node.
void insertMatrix(CBinTree& tree, CNode* parent, CNode* node, int columns, int rows)
{
    // SetLeft hands back the brace's previous left child, the node just wrapped, which is kept
    // aside for the first cell.
    CNode* brackets = tree.InsertNode(parent, node, FormulaKind::Brace, 1);
    setVariant(brackets, 1);
    std::unique_ptr<CNode> aside = brackets->SetLeft(CBinTree::CreateNode(FormulaKind::Matrix));
    CNode* rowOwner = brackets->GetLeft();
    // Rows chain along left links (matrix, line, line, and so on), and each line's cells chain
    // along right links (line, element, element). Each element holds its content on the left. A
    // 2×2 matrix gives two lines with two elements each.
    for (int row = 0; row < rows; ++row) {
        rowOwner->SetLeft(CBinTree::CreateNode(FormulaKind::Line));
        CNode* line = rowOwner->GetLeft();
        CNode* cellOwner = line;
        for (int column = 0; column < columns; ++column) {
            cellOwner->SetRight(CBinTree::CreateNode(FormulaKind::Element));
            CNode* cell = cellOwner->GetRight();
            // Only the first cell takes the wrapped node and the other cells get placeholders. So
            // columns and rows must both be at least 1, or the node gets no cell.
            cell->SetLeft(row == 0 && column == 0 ? std::move(aside) : placeholder());
            cellOwner = cell;
        }
        rowOwner = line;
    }
}

} // namespace

// This gives the number of items per palette button. An unknown id gives 0.
int FormulaPaletteItemCount(int buttonId)
{
    switch (buttonId) {
    case FormulaPaletteId::Relations: return 21;
    case FormulaPaletteId::Brackets: return 25;
    case FormulaPaletteId::UpperGreek:
    case FormulaPaletteId::LowerGreek: return 26;
    case FormulaPaletteId::Sums:
    case FormulaPaletteId::Products: return 3;
    case FormulaPaletteId::Integrals:
    case FormulaPaletteId::Operators: return 9;
    case FormulaPaletteId::Derivatives:
    case FormulaPaletteId::CoreData: return 6;
    case FormulaPaletteId::Matrices:
    case FormulaPaletteId::Arrows: return 12;
    case FormulaPaletteId::Functions: return 24;
    case FormulaPaletteId::Vectors: return 11;
    default: return 0;
    }
}

int ApplyPaletteItem(CBinTree& tree, int index, int buttonId, const MatrixSizeAsker& askMatrixSize)
{
    // With a count of 0, only the negative check applies, and the switch's default branch changes
    // nothing.
    const int count = FormulaPaletteItemCount(buttonId);
    // The popup closed without a choice, or chose an empty cell.
    if (index < 0 || (count > 0 && index >= count))
        return 0;
    CNode* node = tree.GetSelected();
    // A tree with a root but no selection refuses the item. An empty tree gets a placeholder root
    // to work on.
    if (!node) {
        if (tree.GetRoot())
            return 0;
        node = tree.CreateRoot(FormulaKind::PlaceHolder);
    }
    CNode* parent = tree.FindParent(node);
    // The kind and selection mode are read before any change, so the tests below see the node as
    // it was chosen.
    const uint16_t k = node->m_type;
    const int mode = tree.GetSelectionMode();
    bool changed = false;

    switch (buttonId) {
    case FormulaPaletteId::UpperGreek:
    case FormulaPaletteId::LowerGreek:
        // A placeholder first becomes a variable. Variables and constants then take the Symbol
        // face and a letter counted from 'A' or 'a', so item 3 of the lower palette gives 'd'.
        // Other kinds are left alone.
        if (k == FormulaKind::PlaceHolder) {
            node = tree.ReplaceNode(node, FormulaKind::Variable);
            changed = true;
        }
        if (node->m_type == FormulaKind::Variable || node->m_type == FormulaKind::Constant) {
            node->SetFaceName(QStringLiteral("Symbol"));
            node->m_font.lfCharSet = 2;
            const char16_t first = buttonId == FormulaPaletteId::UpperGreek ? u'A' : u'a';
            node->SetText(QString(QChar(char16_t(first + index))));
            changed = true;
        }
        break;

    case FormulaPaletteId::Operators: {
        // Items 0 and 1 are both divisions, told apart by using the index as the division's
        // variant.
        static constexpr std::array<uint16_t, 9> kinds{
            FormulaKind::Division, FormulaKind::Division, FormulaKind::Cross,  FormulaKind::Times,
            FormulaKind::Plus,     FormulaKind::Minus,    FormulaKind::SquareRoot, FormulaKind::NthRoot,
            FormulaKind::PowerTo,
        };
        const uint16_t kind = kinds[size_t(index)];
        // Choosing an item on a node of the same kind only switches its variant. Otherwise, unless
        // the mode is 2, a binary operator node is swapped for the new kind. Any other node is
        // wrapped, with a placeholder as the right operand except for the square root.
        if (node->SelectVariantIfType(kind, index)) {
            changed = true;
        } else if (mode != 2 && isBinaryOperator(k)) {
            CNode* replaced = tree.ReplaceNode(node, kind);
            if (kind == FormulaKind::Division)
                setVariant(replaced, index);
            changed = true;
        } else {
            CNode* inserted = tree.InsertNode(parent, node, kind, 1);
            if (kind != FormulaKind::SquareRoot)
                inserted->SetRight(placeholder());
            if (kind == FormulaKind::Division)
                setVariant(inserted, index);
            changed = true;
        }
        break;
    }

    case FormulaPaletteId::Sums:
    case FormulaPaletteId::Products: {
        // The sum or product goes above the node. Item 0 fills both range slots, item 1 only the
        // right slot (with an equation of two placeholders), and item 2 neither.
        CNode* sum = tree.InsertNode(parent, node, buttonId == FormulaPaletteId::Sums ? FormulaKind::Sum : FormulaKind::Prod, 2);
        CNode* range = sum->GetLeft();
        if (range && index == 0)
            range->SetLeft(placeholder());
        if (range && index <= 1) {
            std::unique_ptr<CNode> lower = withPlaceholders(FormulaKind::Equation);
            setVariant(lower.get(), 0);
            range->SetRight(std::move(lower));
        }
        changed = true;
        break;
    }

    case FormulaPaletteId::Integrals: {
        // The variant is the item index, and index % 3 picks the range slots: 0 gives none, 1 the
        // right slot, 2 both, so item 5 gets both. The integrand is then inserted between the
        // integral and the node, with a placeholder on its right.
        CNode* integral = tree.InsertNode(parent, node, FormulaKind::Integral, 2);
        setVariant(integral, index);
        if (CNode* range = integral->GetLeft()) {
            if (index % 3 != 0)
                range->SetRight(placeholder());
            if (index % 3 == 2)
                range->SetLeft(placeholder());
        }
        CNode* integrand = tree.InsertNode(integral, node, FormulaKind::Integrand, 1);
        integrand->SetRight(placeholder());
        changed = true;
        break;
    }

    case FormulaPaletteId::Derivatives: {
        // Unless the mode is 2, only a leaf takes a derivative item. Any other node is left
        // unchanged, and 1 is still returned.
        if (mode != 2 && !node->IsLeaf())
            break;
        // Items 0 and 1 give an ordinary or partial derivative with an empty left slot. Items 2
        // and 3 give a cross or times product with nabla on the left. Items 4 and 5 give nabla or
        // Laplace alone.
        if (index == 0 || index == 1) {
            CNode* derivative = tree.InsertNode(parent, node, index == 0 ? FormulaKind::Derivative : FormulaKind::PartialDerivative, 2);
            derivative->SetLeft(placeholder());
        } else if (index == 2 || index == 3) {
            CNode* product = tree.InsertNode(parent, node, index == 2 ? FormulaKind::Cross : FormulaKind::Times, 2);
            product->SetLeft(CBinTree::CreateNode(FormulaKind::Nabla));
        } else {
            tree.InsertNode(parent, node, index == 4 ? FormulaKind::Nabla : FormulaKind::Laplace, 2);
        }
        changed = true;
        break;
    }

    case FormulaPaletteId::Relations:
        // All relations share one node kind, with the index as the variant. A selected relation
        // only changes its variant; otherwise a relation is inserted with a placeholder right
        // side.
        if (node->SelectVariantIfType(FormulaKind::Equation, index)) {
            changed = true;
            break;
        }
        if (CNode* relation = tree.InsertNode(parent, node, FormulaKind::Equation, 1)) {
            setVariant(relation, index);
            relation->SetRight(placeholder());
            changed = true;
        }
        break;

    case FormulaPaletteId::Brackets:
        if (node->SelectVariantIfType(FormulaKind::Brace, index)) {
            changed = true;
            break;
        }
        setVariant(tree.InsertNode(parent, node, FormulaKind::Brace, 1), index);
        changed = true;
        break;

    case FormulaPaletteId::Arrows: {
        if (mode != 2) {
            // An arrow node changes its variant in place. Unless the mode is 2, any other non-leaf
            // refuses the item.
            if (k == FormulaKind::Arrow) {
                setVariant(node, index);
                changed = true;
                break;
            }
            if (!node->IsLeaf())
                break;
        }
        CNode* arrow = tree.InsertNode(parent, node, FormulaKind::Arrow, 1);
        setVariant(arrow, index);
        arrow->SetRight(placeholder());
        changed = true;
        break;
    }

    case FormulaPaletteId::Functions:
        // Items 0 to 20 are function variants, so an existing function only switches. Item 21
        // inserts a limit with an operator of two placeholders, and item 22 wraps the node in
        // brackets around a binomial. Otherwise item 23, or an item from 0 to 20 on another node,
        // inserts a user function or a function of that variant, with brackets as its argument.
        if (k == FormulaKind::Func && index <= 20) {
            setVariant(node, index);
            changed = true;
        } else if (index == 21) {
            CNode* limit = tree.InsertNode(parent, node, FormulaKind::Limes, 2);
            limit->SetLeft(withPlaceholders(FormulaKind::Operator));
            changed = true;
        } else if (index == 22) {
            CNode* brackets = tree.InsertNode(parent, node, FormulaKind::Brace, 1);
            setVariant(brackets, 0);
            CNode* binomial = tree.InsertNode(brackets, node, FormulaKind::Binomial, 1);
            binomial->SetRight(placeholder());
            changed = true;
        } else {
            CNode* function = tree.InsertNode(parent, node, index == 23 ? FormulaKind::UserFunc : FormulaKind::Func, 2);
            if (index <= 20)
                setVariant(function, index);
            CNode* brackets = tree.InsertNode(function, node, FormulaKind::Brace, 1);
            setVariant(brackets, 0);
            brackets->SetFlags(brackets->GetFlags() & ~NodeFlags::initial);
            changed = true;
        }
        break;

    case FormulaPaletteId::CoreData: {
        static constexpr std::array<uint16_t, 6> kinds{
            FormulaKind::Number, FormulaKind::Constant, FormulaKind::Variable,
            FormulaKind::Infinity, FormulaKind::Planck, FormulaKind::Lambda,
        };
        // A leaf or one of the listed kinds is replaced by the item's kind. Any other node is left
        // alone.
        if (node->IsLeaf() || k == FormulaKind::PlaceHolder || k == FormulaKind::Number || k == FormulaKind::Constant
            || k == FormulaKind::Variable || k == FormulaKind::Infinity) {
            tree.ReplaceNode(node, kinds[size_t(index)]);
            changed = true;
        }
        break;
    }

    case FormulaPaletteId::Vectors:
        // Items 0 to 7 wrap the node in a vector of that variant. Items 8 to 10 attach an index
        // with labels, only to a leaf: 8 on both sides, 9 on the left only, 10 on the right only.
        if (index <= 7) {
            setVariant(tree.InsertNode(parent, node, FormulaKind::Vector, 1), index);
            changed = true;
        } else if (node->IsLeaf()) {
            std::unique_ptr<CNode> indexNode = CBinTree::CreateNode(FormulaKind::Index);
            if (index == 8 || index == 9)
                indexNode->SetLeft(CBinTree::CreateNode(FormulaKind::Label));
            if (index == 8 || index == 10)
                indexNode->SetRight(CBinTree::CreateNode(FormulaKind::Label));
            node->SetRight(std::move(indexNode));
            changed = true;
        }
        break;

    case FormulaPaletteId::Matrices: {
        // Open sizes (-1) are asked for, and the asker may change a fixed size too. A missing
        // asker, a Cancel, or a size below 1 returns 0 without touching the tree. Item 9 is (-1,
        // 1), so only the column count is asked.
        int columns = kMatrixSizes[size_t(index)][0];
        int rows = kMatrixSizes[size_t(index)][1];
        if (columns < 0 || rows < 0) {
            if (!askMatrixSize || !askMatrixSize(columns, rows))
                return 0;
            if (columns < 1 || rows < 1)
                return 0;
        }
        // The size is settled before the leaf check, so a non-leaf that refuses the item may
        // already have shown the size dialog.
        if (mode != 2 && !node->IsLeaf())
            break;
        insertMatrix(tree, parent, node, columns, rows);
        changed = true;
        break;
    }

    default:
        break;
    }

    // Only real changes take a snapshot. A placeholder root created above is not recorded when
    // nothing else changes.
    if (changed)
        tree.TakeSnapshot();
    return 1;
}
