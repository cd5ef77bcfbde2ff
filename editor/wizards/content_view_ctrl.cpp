/*
 * Builds the import wizard's check-box tree on CContentView and turns its ticks into an
 * ImportTreeItem forest that mirrors the tree, top-level items in order, which the manifest-side
 * removal then walks.
 */
#include "editor/wizards/content_view_ctrl.h"

#include "controls/tree/tree_item_url.h"

namespace {

// Depth first: an item not backed by a CTreeItemURL keeps an empty identifier but still carries
// its tick and its children.
ImportTreeItem importItem(const CContentViewCtrl& tree, QTreeWidgetItem* item)
{
    ImportTreeItem result;
    if (const auto* url = dynamic_cast<const CTreeItemURL*>(tree.GetTreeItem(item)))
        result.identifier = url->m_strIdentifier;
    result.checked = tree.IsItemChecked(item);
    for (int i = 0; i < item->childCount(); ++i)
        result.children.push_back(importItem(tree, item->child(i)));
    return result;
}

} // namespace

CContentViewCtrl::CContentViewCtrl(QWidget* parent)
    : CContentView(parent)
{
    SetCheckBoxes(true);
    SetCheckStateToChildren(false);
}

void CContentViewCtrl::SetExtendedSelection(bool on)
{
    SetCheckStateToChildren(on);
}

std::vector<ImportTreeItem> CContentViewCtrl::GetCheckedTree() const
{
    std::vector<ImportTreeItem> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        items.push_back(importItem(*this, topLevelItem(i)));
    return items;
}

void CContentViewCtrl::RemoveUncheckedItems(CManifest& manifest) const
{
    ::RemoveUncheckedItems(manifest, GetCheckedTree());
}
