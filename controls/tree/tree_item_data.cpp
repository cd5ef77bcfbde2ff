/*
 * Fills a temporary record from a live tree item and reads only the parts the mask asks for.
 */
#include "controls/tree/tree_item_data.h"

#include "controls/tree/tree_view.h"

CTreeItemData::CTreeItemData(const CPXTreeView& tree, QTreeWidgetItem* item, uint32_t itemMask)
{
    // TVIF_HANDLE is always added because hItem is set even when the record ends up invalid.
    mask = itemMask | TVIF_HANDLE;
    hItem = item;
    // A null item or one from another tree leaves the record invalid, with only its mask and
    // handle set.
    if (!item || item->treeWidget() != &tree)
        return;
    m_object = tree.GetTreeItem(item);
    if (itemMask & TVIF_TEXT)
        text = item->text(0);
    if (itemMask & TVIF_STATE) {
        state = (item->isExpanded() ? TVIS_EXPANDED : 0) | (item->isSelected() ? TVIS_SELECTED : 0)
                | (item->font(0).bold() ? TVIS_BOLD : 0);
    }
    if (itemMask & TVIF_CHILDREN)
        cChildren = item->childCount() > 0 ? 1 : 0;
    // The images come from the object, not from the item's icon, so they may still be
    // I_IMAGECALLBACK.
    if (m_object) {
        iImage = m_object->iImage;
        iSelectedImage = m_object->iSelectedImage;
    }
    m_valid = true;
}
