/*
 * Keeps one editing scope open while a DomTree built from that scope's mirror is shown, and runs
 * each tree command as one unit of the scope. Open and Close pair Begin with End. After each unit
 * the tree and the selection are either patched or rebuilt from the mirror, so they match it.
 */
#include "editor/dom_edit_session.h"

#include "editor/editor_ids.h"
#include "platform/classlib/message_box.h"

bool DomEditSession::Open()
{
    if (m_open || !m_scope.Begin())
        return false;
    m_tree.Build(m_scope.Mirror());
    // A page without elements ends the scope again, so a failed Open leaves nothing begun.
    if (!m_tree.Root()) {
        m_scope.End();
        return false;
    }
    m_open = true;
    m_selected = m_tree.Root();
    return true;
}

void DomEditSession::Close()
{
    if (!m_open)
        return;
    m_selected = nullptr;
    // The tree is emptied before End, so none of its handles outlives the scope whose mirror they
    // point into.
    m_tree.Clear();
    m_open = false;
    m_scope.End();
}

QString DomEditSession::Select(CTreeItemTag* item)
{
    // An item not in the tree selects nothing and answers an empty string.
    m_selected = m_tree.Contains(item) ? item : nullptr;
    return m_selected ? DomTree::FormattedInnerHtml(m_selected->Element()) : QString();
}

void DomEditSession::rebuild(const QList<int>& selectPath)
{
    m_tree.Build(m_scope.Mirror());
    m_selected = m_tree.ItemAt(selectPath);
}

UnitOutcome DomEditSession::DeleteSelected()
{
    if (!m_open || !m_selected || m_selected == m_tree.Root())
        return UnitOutcome::NoScope;
    CTreeItemTag* item = m_selected;
    // The path is taken before the unit runs, because after a rebuild only the path can find the
    // element's place again.
    const QList<int> path = m_tree.IndexPath(item);
    const HtmlElement element = item->Element();
    const UnitOutcome outcome = m_scope.RunUnit(LoadResourceString(IDS_UNDO_DELETE, QStringLiteral("Delete")),
                                                [&](HtmlDocument&) { DomTree::DeleteElement(element); });
    // Only an applied unit that really detached the element lets the tree drop just that item. Any
    // other outcome rebuilds the tree.
    if (outcome == UnitOutcome::Applied && !element.isAttached()) {
        CTreeItemTag* parent = item->Parent();
        m_tree.RemoveItem(item);
        m_selected = parent;
    } else {
        // The mirror may hold other nodes after a rollback: show what it holds.
        rebuild(path);
    }
    return outcome;
}

UnitOutcome DomEditSession::RemoveOuterTagOfSelected()
{
    if (!m_open || !m_selected || m_selected == m_tree.Root())
        return UnitOutcome::NoScope;
    const QList<int> path = m_tree.IndexPath(m_selected);
    const HtmlElement element = m_selected->Element();
    const UnitOutcome outcome = m_scope.RunUnit(
        LoadResourceString(IDS_UNDO_FORMATTING, QStringLiteral("Formatting")),
        [&](HtmlDocument&) { DomTree::UnwrapElement(element); });
    // The element's content takes its place, so the tree is built anew every time and the item now
    // at the old path is selected.
    rebuild(path);
    return outcome;
}
