#pragma once

// The tree item of a question tree entry: holds the question item the
// filling made and shows its images. Its label may be edited and every new
// label is taken; it may be deleted; it may be dragged unless it stands for
// the database or has no name.

#include "controls/tree/tree_item.h"
#include "model/questions/tree/tree_item_qa.h"

#include <memory>

class CTreeItemQANode : public CTreeItem
{
public:
    explicit CTreeItemQANode(std::unique_ptr<CTreeItemQA> item);
    CTreeItemQANode(const CTreeItemQANode& other);

    CTreeItemQA* GetItem() const { return m_item.get(); }

    bool CanEditLabel() const override { return true; }
    bool SetLabel(const QString& text) override;
    bool CanDelete() const override { return true; }
    bool CanDrag() const override;
    void GetImageIndexes(int& image, int& selectedImage, bool expanded) const override;

private:
    std::unique_ptr<CTreeItemQA> m_item;
};
