#pragma once

// What filling a question tree needs of the tree it fills. The tree controls
// (and tests) implement it; the tree owns the item objects it takes.

#include "model/questions/tree/tree_item_qa.h"

#include <QString>

#include <memory>

class IContentTreeSink
{
public:
    virtual ~IContentTreeSink() = default;

    // Inserts an entry showing the text under the parent's entry (at the
    // top level without a parent), as its last child when last is set,
    // else as its first; stores the entry's handle in the item. The item
    // as the tree now holds it, or null when the tree refused it (the item
    // is then gone).
    virtual CTreeItemQA* InsertItemWithText(const QString& text, std::unique_ptr<CTreeItemQA> item,
                                            CTreeItemQA* parent, bool last) = 0;
    virtual void SetItemBold(CTreeItemQA* item, bool bold) = 0;
    virtual bool ItemHasChildren(const CTreeItemQA* item) const = 0;
    // Removes the entry with everything below it; the item is gone afterwards.
    virtual void DeleteItem(CTreeItemQA* item) = 0;
    // A filling brackets its insertions with these, so that a tree may show
    // all its new entries at once at the end instead of one by one.
    virtual void BeginFill() {}
    virtual void EndFill() {}
};
