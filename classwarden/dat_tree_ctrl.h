#pragma once

// The tree of the user files page: one item per storage and stream of the
// open user file, streams above the sub-storages at each level, as the
// storage walker reports them.

#include "controls/tree/tree_view.h"
#include "userdata/storage_walker.h"

#include <QList>

class CTreeItemDat : public CTreeItem
{
public:
    explicit CTreeItemDat(bool storage);

    bool CanDelete() const override { return true; }
    int GetItemType() const override { return kItemType; }
    // Storages: 0 closed, 1 open, their selected forms 2 and 3. Streams: 4 and 5.
    void GetImageIndexes(int& image, int& selectedImage, bool expanded) const override;
    bool IsStorage() const { return m_storage; }

    static constexpr int kItemType = 10;

private:
    bool m_storage;
};

class CDatTreeCtrl : public CPXTreeCtrl
{
    Q_OBJECT
public:
    static constexpr uint32_t kBitmapId = 100;

    explicit CDatTreeCtrl(QWidget* parent = nullptr);

    // Empties the tree and fills it with the whole file below the root.
    void Fill(const Storage& root);
    // "\Course1\Page3\Data": a backslash and the label of the item and of
    // each ancestor, from the top level down.
    static QString GetItemPath(const QTreeWidgetItem* item);
};

// Walks the file for the tree: a storage becomes an item that holds what
// follows until the storage is left; a stream a leaf.
class CDatWalker : public CStorageWalker
{
public:
    explicit CDatWalker(CDatTreeCtrl& tree);

    void OnEnterStorage(const QString& name) override;
    void OnStream(const QString& name) override;
    void OnLeaveStorage(const QString& name) override;
    // Shown with its mark (red, the damage as its tip), so it can still be
    // deleted or renamed.
    void OnDamagedElement(const StorageEntry& entry) override;

private:
    QTreeWidgetItem* insert(const QString& name, bool storage);

    CDatTreeCtrl& m_tree;
    QTreeWidgetItem* m_parent;
    QList<QTreeWidgetItem*> m_parents;
};
