#pragma once

// The style tree of "Page Styles": one root item per sheet of the page, in
// the page's order, labelled with its href ("<Local>" for a STYLE element),
// and under each one item per rule, sorted by selector. Items refer to their
// sheet and rule objects, so they stay right when rules and sheets come and
// go. Rule items can be dragged onto another sheet, which copies the rule.

#include "controls/tree/tree_view.h"

class CCssEditDlg;
class CssPageSheet;
class CssStyleRule;

class CTreeItemStyle : public CTreeItem
{
public:
    CTreeItemStyle(const QString& label, CssPageSheet* sheet, CssStyleRule* rule);

    bool IsRule() const { return m_rule != nullptr; }
    CssPageSheet* Sheet() const { return m_sheet; }
    CssStyleRule* Rule() const { return m_rule; }
    // Set on a sheet item when one of its rules changed.
    bool changed = false;

    bool CanDrag() const override { return IsRule(); }
    // 0 closed, 1 expanded; the selected images follow two places on.
    void GetImageIndexes(int& image, int& selectedImage, bool expanded) const override;

private:
    CssPageSheet* m_sheet;
    CssStyleRule* m_rule;
};

class CCssTree : public CPXTreeCtrl
{
    Q_OBJECT
public:
    explicit CCssTree(QWidget* parent = nullptr);

    // The dialog that shows the selected item and takes dropped rules.
    void SetDialog(CCssEditDlg* dialog) { m_dialog = dialog; }

    // A sheet item last among the roots, with an item per rule of the sheet.
    CTreeItemStyle* AddStyleSheet(CssPageSheet* sheet, const QString& label);
    // A rule item at its sorted place under the sheet item.
    CTreeItemStyle* AddRuleItem(CTreeItemStyle* sheetItem, CssStyleRule* rule);

    CTreeItemStyle* ItemOf(QTreeWidgetItem* item) const;
    // The selected item; null when there is none.
    CTreeItemStyle* GetSelected() const { return ItemOf(GetSelectedItem()); }
    // The sheet item of an item (the item itself for a sheet item).
    CTreeItemStyle* SheetItemOf(CTreeItemStyle* item) const;
    // The number of root items before the item's sheet item; -1 for none.
    int GetSheetPosition(CTreeItemStyle* item) const;
    // Marks the sheet item of the selection as changed.
    void MarkSheetModified();
    // Marks, then deletes the selected item with its children.
    void DeleteSelected();
    bool SelectItem(CTreeItemStyle* item);

    bool CanChangeSelection() override;
    void NotifySelectionChanged() override;
    // The dragged item is the selection (a drag selects what it takes).
    bool DropOn(QTreeWidgetItem* target, bool execute) override;

private:
    CCssEditDlg* m_dialog = nullptr;
};
