#pragma once

// What the DOM explorer does without its window: it opens an editing scope of
// the design view, shows the mirror's element tree, and runs Delete and
// Remove Outer Tag as one undo unit each, so the page, the mirror and the
// tree agree after every command. The scope stays open while the explorer
// is, which keeps the mirror (and the tree's handles into it) one object.

#include "editor/design/editing_scope.h"
#include "editor/htmltools/dom_tree.h"

#include <QList>
#include <QString>

class DomEditSession
{
public:
    explicit DomEditSession(IEditingScope& scope) : m_scope(scope) {}
    ~DomEditSession() { Close(); }
    DomEditSession(const DomEditSession&) = delete;
    DomEditSession& operator=(const DomEditSession&) = delete;

    // Begins the scope and builds the tree with the root selected. False
    // (nothing open) when no scope can open or the page has no elements.
    bool Open();
    bool IsOpen() const { return m_open; }
    // Ends the scope; the tree is emptied.
    void Close();

    const DomTree& Tree() const { return m_tree; }
    CTreeItemTag* Selected() const { return m_selected; }
    // Selects an item of the tree (null: none) and answers the text the
    // source pane shows: the element's inner HTML, formatted.
    QString Select(CTreeItemTag* item);

    // Delete: the selected element with its content leaves the page, its
    // item with its subtree leaves the tree, and the parent is selected.
    // Remove Outer Tag: the selected element is replaced by its content, the
    // tree is built anew and the item now at the element's place selected.
    // A unit that was not applied leaves the tree showing the mirror as it
    // stands (as it was when the page refused the change). NoScope when no
    // session is open or nothing suitable is selected.
    UnitOutcome DeleteSelected();
    UnitOutcome RemoveOuterTagOfSelected();

private:
    void rebuild(const QList<int>& selectPath);

    IEditingScope& m_scope;
    DomTree m_tree;
    CTreeItemTag* m_selected = nullptr;
    bool m_open = false;
};
