/*
 * Builds the user-file tree. Fill clears the control and runs a CDatWalker over the root storage,
 * which inserts one CTreeItemDat for each storage and stream it reports. The walker keeps the
 * current parent item and a stack of earlier parents. Entering a storage pushes the parent and
 * makes the new storage item the parent; leaving pops it, so each element lands under the storage
 * that contains it. Damaged elements are inserted the same way but shown in red, with the damage
 * text as the tip. GetItemPath turns an item's labels back into a backslash path.
 */
#include "classwarden/dat_tree_ctrl.h"

#include "controls/tree/image_list.h"

#include <QColor>

CTreeItemDat::CTreeItemDat(bool storage) : m_storage(storage)
{
    // Storages get their images through the callback, so GetImageIndexes can pick between open and
    // closed; streams keep the fixed pair 4 and 5.
    if (storage) {
        iImage = I_IMAGECALLBACK;
        iSelectedImage = I_IMAGECALLBACK;
    } else {
        iImage = 4;
        iSelectedImage = 5;
    }
}

void CTreeItemDat::GetImageIndexes(int& image, int& selectedImage, bool expanded) const
{
    if (!m_storage) {
        image = 4;
        selectedImage = 5;
        return;
    }
    // A closed storage gives 0 and 2, an expanded one 1 and 3.
    image = expanded ? 1 : 0;
    selectedImage = image + 2;
}

CDatTreeCtrl::CDatTreeCtrl(QWidget* parent) : CPXTreeCtrl(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // The selection stays visible when the buttons have the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    delete SetTreeImageList(this, kBitmapId);
}

void CDatTreeCtrl::Fill(const Storage& root)
{
    // Repainting is off during the rebuild, so the tree is drawn once after the walk; an invalid
    // root leaves the tree empty.
    setUpdatesEnabled(false);
    DeleteAllItems();
    if (root.isValid()) {
        CDatWalker walker(*this);
        walker.WalkAll(root);
    }
    setUpdatesEnabled(true);
}

QString CDatTreeCtrl::GetItemPath(const QTreeWidgetItem* item)
{
    QString path;
    // Each step prepends, so the top-level label ends up first; a null item gives an empty string.
    for (; item; item = item->parent())
        path.prepend(QLatin1Char('\\') + item->text(0));
    return path;
}

// Starting at the tree's root item puts the file's top-level elements at the top level of the
// tree.
CDatWalker::CDatWalker(CDatTreeCtrl& tree)
    : CStorageWalker(StorageAccess::ReadWrite), m_tree(tree), m_parent(tree.GetRootItem())
{
}

QTreeWidgetItem* CDatWalker::insert(const QString& name, bool storage)
{
    auto* object = new CTreeItemDat(storage);
    object->text = name;
    return m_tree.InsertItemData(object, m_parent, InsertAfter::last());
}

void CDatWalker::OnEnterStorage(const QString& name)
{
    // The old parent is pushed before it is replaced, so OnLeaveStorage can restore it.
    m_parents.append(m_parent);
    m_parent = insert(name, true);
}

void CDatWalker::OnStream(const QString& name)
{
    insert(name, false);
}

void CDatWalker::OnLeaveStorage(const QString&)
{
    // A leave with no matching enter leaves the parent unchanged instead of popping an empty list.
    if (!m_parents.isEmpty())
        m_parent = m_parents.takeLast();
}

void CDatWalker::OnDamagedElement(const StorageEntry& entry)
{
    // The entry's kind picks storage or stream images, even for a damaged element.
    QTreeWidgetItem* item = insert(entry.name, entry.kind == StorageEntry::Kind::Storage);
    item->setForeground(0, QColor(Qt::red));
    item->setToolTip(0, entry.damage);
}
