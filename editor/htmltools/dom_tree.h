#pragma once

// The element tree of a page as the DOM explorer shows it: one item per
// element from the html element down, element children only (text and
// comments between elements get no item). Each item holds a handle into the
// document it was built from; the caller keeps that document the same object
// while the tree lives (the design view's mirror, between Begin and End of
// an editing scope).
//
// Changes go through the document first (DeleteElement, UnwrapElement) and
// are then shown in the tree (RemoveItem, or Build again); an item keeps its
// position in the tree as an index path so a selection survives a rebuild.

#include "platform/html/html_dom.h"

#include <QList>
#include <QString>

#include <deque>

class CTreeItemTag
{
public:
    CTreeItemTag(HtmlElement element, CTreeItemTag* parent)
        : m_element(std::move(element)), m_tagName(m_element.tagName()), m_parent(parent) {}

    const HtmlElement& Element() const { return m_element; }
    // The item's text: the tag name as the document reports it.
    const QString& TagName() const { return m_tagName; }
    CTreeItemTag* Parent() const { return m_parent; }
    const QList<CTreeItemTag*>& Children() const { return m_children; }

private:
    friend class DomTree;
    HtmlElement m_element;
    QString m_tagName;
    CTreeItemTag* m_parent = nullptr;
    QList<CTreeItemTag*> m_children;
};

class DomTree
{
public:
    // Fills the tree from the topmost element above the body (the html
    // element), or from the document element when the page has no body.
    // An empty document gives an empty tree.
    void Build(const HtmlDocument& document);
    void Clear();

    CTreeItemTag* Root() const { return m_root; }
    // Items in display order (depth first); removed items are not listed.
    QList<CTreeItemTag*> Items() const;

    // Where the item stands: the child index at each level below the root.
    QList<int> IndexPath(const CTreeItemTag* item) const;
    // The item at an index path, or the deepest existing item on the way
    // (the root for an empty path); null for an empty tree.
    CTreeItemTag* ItemAt(const QList<int>& path) const;

    // Whether the item is in this tree now.
    bool Contains(const CTreeItemTag* item) const;

    // Takes the item with its subtree out of the tree (the document is not
    // touched). False for an item of another tree or already removed.
    bool RemoveItem(CTreeItemTag* item);

    // What the explorer shows for a selected element: its inner HTML
    // through the pretty printer.
    static QString FormattedInnerHtml(const HtmlElement& element);

    // Document changes of the explorer's commands. Delete takes the element
    // with everything inside it out of the page. Unwrap replaces the element
    // by its child nodes (text and comments included) in place. Both refuse
    // (false, document unchanged) a detached element and the page's root.
    static bool DeleteElement(HtmlElement element);
    static bool UnwrapElement(HtmlElement element);

private:
    std::deque<CTreeItemTag> m_items; // stable addresses
    CTreeItemTag* m_root = nullptr;
};
