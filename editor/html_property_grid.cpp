/*
 * The attribute grid: LoadAttributes builds one CGridItem per row from the element and keeps the
 * element. ApplyChanges later writes the rows marked as modified back to that element.
 */
#include "editor/html_property_grid.h"

#include "editor/design/element_attribute_rows.h"

#include <algorithm>

CHtmlPropertyGrid::CHtmlPropertyGrid(QWidget* parent)
    : CPropertyGridCtrl(parent)
{
}

void CHtmlPropertyGrid::LoadAttributes(const HtmlElement& element, bool events)
{
    m_element = element;
    // Old rows are removed before a reload, so only the new element's rows remain.
    RemoveAllItems(true);
    if (element) {
        for (const ElementAttributeRow& row : ElementAttributeRows(element, events))
            m_items.push_back(new CGridItem(this, row.name, row.value));
    }
    UpdateScrollBar();
    FitNameColumn();
    update();
}

bool CHtmlPropertyGrid::HasChanges() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const CGridItemBase* item) { return item->IsModified(); });
}

void CHtmlPropertyGrid::ApplyChanges()
{
    for (CGridItemBase* base : m_items) {
        // Rows that are not CGridItem are skipped.
        auto* item = dynamic_cast<CGridItem*>(base);
        if (!item || !item->IsModified())
            continue;
        // With a null element, only the row's mark is cleared.
        if (m_element)
            ApplyElementAttributeRow(m_element, {item->m_strName, item->m_strValue});
        item->SetModified(false);
    }
}
