/*
 * Wraps an owned CTreeItemQA as a tree object and copies its text and images at construction.
 */
#include "controls/tree/tree_item_qa_node.h"

CTreeItemQANode::CTreeItemQANode(std::unique_ptr<CTreeItemQA> item)
    : m_item(std::move(item))
{
    // A null question item leaves the default text and images.
    if (m_item) {
        iImage = m_item->GetImage();
        iSelectedImage = m_item->GetSelectedImage();
        text = m_item->GetText();
    }
}

CTreeItemQANode::CTreeItemQANode(const CTreeItemQANode& other)
    : CTreeItem(other)
    , m_item(other.m_item ? std::make_unique<CTreeItemQA>(*other.m_item) : nullptr)
{
}

bool CTreeItemQANode::SetLabel(const QString&)
{
    // Every label is accepted; CommitLabel then stores the text in the object and the item.
    return true;
}

bool CTreeItemQANode::CanDrag() const
{
    return m_item && m_item->GetKind() != CTreeItemQA::Database && !m_item->GetText().isEmpty();
}

void CTreeItemQANode::GetImageIndexes(int& image, int& selectedImage, bool expanded) const
{
    // Normal and selected share one index: 0 when collapsed, 1 when expanded.
    image = selectedImage = expanded ? 1 : 0;
}
