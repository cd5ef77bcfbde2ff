#pragma once

// The object behind every item of a suite tree (CPXTreeView): it decides
// what the user may do with its item (rename, delete, drag, which context
// menu), gives the item's images, and goes with its item. The tree keeps
// the item's handle in the object each time it fetches it.

#include <QString>

#include <cstdint>

class QTreeWidgetItem;

// Item record mask bits.
inline constexpr uint32_t TVIF_TEXT = 0x0001;
inline constexpr uint32_t TVIF_IMAGE = 0x0002;
inline constexpr uint32_t TVIF_PARAM = 0x0004;
inline constexpr uint32_t TVIF_STATE = 0x0008;
inline constexpr uint32_t TVIF_HANDLE = 0x0010;
inline constexpr uint32_t TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr uint32_t TVIF_CHILDREN = 0x0040;
// Item state bits kept by a move.
inline constexpr uint32_t TVIS_SELECTED = 0x0002;
inline constexpr uint32_t TVIS_BOLD = 0x0010;
inline constexpr uint32_t TVIS_EXPANDED = 0x0020;
// An image given on demand by the object (GetImageIndexes).
inline constexpr int32_t I_IMAGECALLBACK = -1;

class CTreeItem
{
public:
    CTreeItem();
    CTreeItem(const CTreeItem& other);
    virtual ~CTreeItem();

    virtual bool CanEditLabel() const { return false; }
    // The new text is refused by default.
    virtual bool SetLabel(const QString& text);
    virtual bool CanDelete() const { return false; }
    virtual bool CanDrag() const { return false; }
    // A menu resource id; 0 none.
    virtual uint32_t GetContextMenu() const { return 0; }
    // Deletes the object.
    virtual void Destroy();
    virtual int GetItemType() const { return 0; }
    virtual void GetImageIndexes(int& image, int& selectedImage, bool expanded) const;

    // The embedded item record.
    uint32_t mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    QTreeWidgetItem* hItem = nullptr;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    QString text;
    int32_t iImage = 0;
    int32_t iSelectedImage = 0;
    int32_t cChildren = 0;
};
