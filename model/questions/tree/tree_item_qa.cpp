/*
 * Builds a tree item and picks its images: with -1 a group (kind 1) shows 2 and 3; image 4 shows 7
 * for both.
 */
#include "model/questions/tree/tree_item_qa.h"

CTreeItemQA::CTreeItemQA(const QString& text, int32_t kind, int32_t image)
    : m_strText(text), m_nKind(kind)
{
    if (image == -1) {
        m_nImage = kind * 2;
        m_nSelectedImage = kind * 2 + 1;
    } else {
        m_nImage = image + 3;
        m_nSelectedImage = image + 3;
    }
}
