#pragma once

// The DOM explorer (3674): the element tree of the page in the design view
// beside the selected element's inner HTML, formatted. Selecting an element
// scrolls the page to it; Delete (3740, the Delete key) takes the element
// with its content out of the page and Remove Outer Tag (3741) replaces it
// by its content, each as one undo step of the design view. The explorer
// works inside one editing scope, open from OnInitDialog until the dialog
// ends, so the tree's elements stay those of one mirror of the page.

#include "controls/layout/layout_dialog.h"
#include "controls/tree/tree_item.h"
#include "controls/tree/tree_view.h"
#include "editor/dom_edit_session.h"

#include <QHash>

#include <cstdint>
#include <functional>
#include <memory>

class CHtmlSourceCtrl;
class CDomEditDlg;

namespace Ui { class DomEditDlg; }

inline constexpr uint32_t IDD_DOM_EDIT = 3674;
inline constexpr uint32_t IDR_DOM_TREE_MENU = 30;
inline constexpr uint32_t ID_DOM_DELETE = 3740;
inline constexpr uint32_t ID_DOM_REMOVE_OUTER_TAG = 3741;
// The page did not take a change of the explorer.
inline constexpr uint32_t IDS_DOM_CHANGE_REFUSED = 3742;

// The object behind one item of the explorer's tree: one element.
class CDomTreeEntry : public CTreeItem
{
public:
    explicit CDomTreeEntry(CTreeItemTag* tag) : m_tag(tag) { text = tag->TagName(); }
    uint32_t GetContextMenu() const override { return IDR_DOM_TREE_MENU; }
    CTreeItemTag* Tag() const { return m_tag; }

private:
    CTreeItemTag* m_tag;
};

// The explorer's tree (control 480): its Delete key and its context menu
// (menu 30) go to the dialog.
class CDomTree : public CPXTreeCtrl
{
    Q_OBJECT
public:
    explicit CDomTree(QWidget* parent = nullptr);
    void SetDialog(CDomEditDlg* dialog) { m_dialog = dialog; }

    void DeleteSelectedItem() override;
    void NotifySelectionChanged() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CDomEditDlg* m_dialog = nullptr;
};

class CDomEditDlg : public CLayoutDialog
{
    Q_OBJECT
public:
    // `reveal` scrolls the page to an element of the scope's mirror.
    CDomEditDlg(IEditingScope& scope, std::function<void(const HtmlElement&)> reveal, QWidget* parent = nullptr);
    ~CDomEditDlg() override;

    // Opens the scope; false (nothing open, the dialog is not to be shown)
    // when the page takes no scope now or has no elements.
    bool OpenSession() { return m_session.IsOpen() || m_session.Open(); }
    // Lays the dialog out and fills the tree from the open session.
    bool OnInitDialog() override;

    CDomTree* GetTree() const;
    CHtmlSourceCtrl* GetSource() const { return m_source; }
    const DomEditSession& Session() const { return m_session; }
    // The tree item that shows the element item of the session's tree.
    QTreeWidgetItem* ItemOf(const CTreeItemTag* tag) const { return m_items.value(tag); }

    // Menu 30's commands on the selected element; what the page did.
    UnitOutcome OnDelete();
    UnitOutcome OnRemoveOuterTag();
    bool OnCommand(uint32_t command);
    // The tree's selection changed.
    void OnSelectionChanged();

protected:
    void done(int result) override;

private:
    void fillTree();
    // After a command: the tree shown anew; a unit that was not applied is
    // told to the person.
    void afterCommand(UnitOutcome outcome);

    DomEditSession m_session;
    std::function<void(const HtmlElement&)> m_reveal;
    std::unique_ptr<Ui::DomEditDlg> m_ui;
    CHtmlSourceCtrl* m_source = nullptr;
    QHash<const CTreeItemTag*, QTreeWidgetItem*> m_items;
    bool m_filling = false;
};
