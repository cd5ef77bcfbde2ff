/*
 * Gives tree item objects their defaults: labels refused, self-deletion through Destroy, and fixed
 * image indexes.
 */
#include "controls/tree/tree_item.h"

CTreeItem::CTreeItem() = default;

// hItem is not copied, so a copy starts detached from any tree item until a tree stores it.
CTreeItem::CTreeItem(const CTreeItem& other)
    : mask(other.mask)
    , state(other.state)
    , stateMask(other.stateMask)
    , text(other.text)
    , iImage(other.iImage)
    , iSelectedImage(other.iSelectedImage)
    , cChildren(other.cChildren)
{
}

CTreeItem::~CTreeItem() = default;

bool CTreeItem::SetLabel(const QString&)
{
    return false;
}

void CTreeItem::Destroy()
{
    delete this;
}

void CTreeItem::GetImageIndexes(int& image, int& selectedImage, bool) const
{
    // The expansion flag is ignored: the result is always 0 and 1.
    image = 0;
    selectedImage = 1;
}
