#pragma once

// A formula tree as compact text for comparisons: a node with a text of
// its own (variable, constant, number, label) is that text, any other its
// kind code and variant; children follow in brackets, "-" for an empty slot.

#include "editor/formula/bin_tree.h"
#include "editor/formula/node.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/typed_nodes.h"

#include <string>

inline std::string FormulaShape(const CNode* node)
{
    if (!node)
        return "-";
    std::string out;
    switch (node->m_type) {
    case FormulaKind::Variable:
    case FormulaKind::Constant:
    case FormulaKind::Number:
    case FormulaKind::Label:
        out = "'" + node->m_text.toStdString() + "'";
        break;
    default:
        out = std::to_string(node->m_type);
        if (const auto* typed = dynamic_cast<const CTypedNode*>(node); typed && typed->m_variant != 0)
            out += "v" + std::to_string(typed->m_variant);
        break;
    }
    if (!node->IsLeaf())
        out += "(" + FormulaShape(node->GetLeft()) + "," + FormulaShape(node->GetRight()) + ")";
    return out;
}

// "a + b" as the root of the tree; gives the plus node.
inline CNode* MakeSumFormula(CBinTree& tree)
{
    CNode* plus = tree.CreateRoot(FormulaKind::Plus);
    std::unique_ptr<CNode> a = CBinTree::CreateNode(FormulaKind::Variable);
    a->SetText(QStringLiteral("a"));
    std::unique_ptr<CNode> b = CBinTree::CreateNode(FormulaKind::Variable);
    b->SetText(QStringLiteral("b"));
    plus->SetLeft(std::move(a));
    plus->SetRight(std::move(b));
    return plus;
}

// The number of earlier states Undo can go back to: undoes all the way,
// counting, and redoes again.
inline int SnapshotsBehind(CBinTree& tree)
{
    int depth = 0;
    while (tree.CanUndo()) {
        tree.Undo();
        ++depth;
    }
    for (int i = 0; i < depth; ++i)
        tree.Redo();
    return depth;
}
