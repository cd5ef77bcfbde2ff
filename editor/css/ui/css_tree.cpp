/*
 * Shows a page's sheets as root items with their rules as children. Each item keeps the sheet and
 * rule it stands for, with a null rule for a sheet item. An item's sheet is found through its
 * parent. Selection changes go through the dialog: a change needs the dialog's update of all
 * pages, and the new selection is then shown. Dropping a selected rule passes it and its target to
 * the dialog to copy.
 */
#include "editor/css/ui/css_tree.h"

#include "editor/css/css_page_sheet.h"
#include "editor/css/ui/css_edit_dlg.h"

#include <algorithm>
#include <utility>
#include <vector>

CTreeItemStyle::CTreeItemStyle(const QString& label, CssPageSheet* sheet, CssStyleRule* rule)
    : m_sheet(sheet)
    , m_rule(rule)
{
    text = label;
    iImage = I_IMAGECALLBACK;
    iSelectedImage = I_IMAGECALLBACK;
}

void CTreeItemStyle::GetImageIndexes(int& image, int& selectedImage, bool expanded) const
{
    // Closed gives 0 and expanded gives 1. The selected images add two, giving 2 and 3.
    image = expanded ? 1 : 0;
    selectedImage = image + 2;
}

CCssTree::CCssTree(QWidget* parent)
    : CPXTreeCtrl(parent)
{
    setRootIsDecorated(true);
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
}

CTreeItemStyle* CCssTree::AddStyleSheet(CssPageSheet* sheet, const QString& label)
{
    auto* item = new CTreeItemStyle(label, sheet, nullptr);
    // If the root item is not inserted, the function returns null and lists no rules.
    if (!InsertRootItem(item))
        return nullptr;
    // Sorted once and appended: the order one sorted insertion after the
    // other gives (equal selectors in sheet order), without a scan of the
    // items for every rule.
    std::vector<std::pair<QString, CssStyleRule*>> rules;
    for (CssStyleRule* rule : sheet->sheet.rules())
        rules.emplace_back(rule->selectorText(), rule);
    std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [selector, rule] : rules)
        InsertChildItem(new CTreeItemStyle(selector, sheet, rule), item);
    return item;
}

CTreeItemStyle* CCssTree::AddRuleItem(CTreeItemStyle* sheetItem, CssStyleRule* rule)
{
    if (!sheetItem || !rule)
        return nullptr;
    auto* item = new CTreeItemStyle(rule->selectorText(), sheetItem->Sheet(), rule);
    GetTreeItem(sheetItem->hItem); // its handle up to date
    return InsertItemSorted(item, sheetItem) ? item : nullptr;
}

CTreeItemStyle* CCssTree::ItemOf(QTreeWidgetItem* item) const
{
    return static_cast<CTreeItemStyle*>(GetTreeItem(item));
}

CTreeItemStyle* CCssTree::SheetItemOf(CTreeItemStyle* item) const
{
    if (!item || !item->hItem)
        return nullptr;
    QTreeWidgetItem* parent = item->hItem->parent();
    // A root item has no parent, so it is its own sheet item; a rule item's parent is its sheet
    // item.
    return parent ? ItemOf(parent) : item;
}

int CCssTree::GetSheetPosition(CTreeItemStyle* item) const
{
    CTreeItemStyle* sheetItem = SheetItemOf(item ? item : GetSelected());
    // A null item falls back to the selection; with neither, the result is -1.
    return sheetItem ? indexOfTopLevelItem(sheetItem->hItem) : -1;
}

void CCssTree::MarkSheetModified()
{
    if (CTreeItemStyle* sheetItem = SheetItemOf(GetSelected()))
        sheetItem->changed = true;
}

void CCssTree::DeleteSelected()
{
    // Marking comes first, while the selection still leads to its sheet item.
    MarkSheetModified();
    if (QTreeWidgetItem* item = GetSelectedItem())
        DeleteItemTree(item);
}

bool CCssTree::SelectItem(CTreeItemStyle* item)
{
    if (!item || !item->hItem)
        return false;
    setCurrentItem(item->hItem);
    return GetSelectedItem() == item->hItem;
}

bool CCssTree::CanChangeSelection()
{
    // Without a dialog any change is allowed; otherwise UpdateAllPages(true) must succeed.
    return !m_dialog || m_dialog->UpdateAllPages(true);
}

void CCssTree::NotifySelectionChanged()
{
    if (m_dialog)
        m_dialog->ShowTreeItem(GetSelected());
}

bool CCssTree::DropOn(QTreeWidgetItem* target, bool execute)
{
    // While dragging, any target is accepted; the checks run only on the drop itself.
    if (!execute)
        return true;
    CTreeItemStyle* source = GetSelected();
    CTreeItemStyle* onto = ItemOf(target);
    if (!m_dialog || !source || !source->IsRule() || !onto)
        return false;
    return m_dialog->CopyRule(source, onto);
}
