#pragma once

// What the course structure view tells the document's views when the person
// selected an item: the hint, and the item as the hint object.

#include "platform/archive/archive_object.h"

class CTreeItemURL;

inline constexpr long HINT_COURSE_ITEM_SELECTED = 500;

class CCourseItemHint : public CObject
{
public:
    explicit CCourseItemHint(CTreeItemURL* item) : m_item(item) {}
    CTreeItemURL* GetItem() const { return m_item; }

private:
    CTreeItemURL* m_item;
};
