#pragma once

// A temporary object over an existing item of a tree, to read the item's
// record: its handle, state, images, whether it has children, its object
// and, with TVIF_TEXT in the mask, its text.

#include "controls/tree/tree_item.h"

class CPXTreeView;

class CTreeItemData : public CTreeItem
{
public:
    CTreeItemData(const CPXTreeView& tree, QTreeWidgetItem* item, uint32_t mask);

    bool IsValid() const { return m_valid; }
    // The item's object (null for an item without one).
    CTreeItem* GetObject() const { return m_object; }

private:
    CTreeItem* m_object = nullptr;
    bool m_valid = false;
};
