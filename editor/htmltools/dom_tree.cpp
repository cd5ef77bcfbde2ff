/*
 * Mirrors a page's element tree as CTreeItemTag items kept in a deque, whose element addresses
 * stay valid as items are appended, so items can point at their parent and children. Build walks
 * the document from its topmost element using an explicit stack. Items, IndexPath and ItemAt read
 * the tree back, and RemoveItem detaches a subtree. The static helpers change the document itself;
 * bringing the tree up to date afterwards is left to the caller.
 */
#include "editor/htmltools/dom_tree.h"

#include "editor/htmltools/format_html.h"

#include <utility>

void DomTree::Clear()
{
    m_root = nullptr;
    m_items.clear();
}

void DomTree::Build(const HtmlDocument& document)
{
    Clear();
    if (document.isNull())
        return;
    HtmlElement top = document.body();
    if (top.isNull())
        top = document.documentElement();
    if (top.isNull())
        return;
    // Climbs from the body to its topmost ancestor, normally the html element.
    for (HtmlElement up = top.parentElement(); !up.isNull(); up = up.parentElement())
        top = up;

    // Depth first without recursion: deeply nested pages must not exhaust
    // the stack.
    m_root = &m_items.emplace_back(top, nullptr);
    QList<CTreeItemTag*> pending{m_root};
    while (!pending.isEmpty()) {
        CTreeItemTag* item = pending.takeLast();
        const HtmlElementList children = item->m_element.children();
        for (const HtmlElement& child : children)
            item->m_children.append(&m_items.emplace_back(child, item));
        // Children are pushed in reverse so the first child is taken next, which keeps the walk in
        // document order.
        for (auto it = item->m_children.crbegin(); it != item->m_children.crend(); ++it)
            pending.append(*it);
    }
}

QList<CTreeItemTag*> DomTree::Items() const
{
    QList<CTreeItemTag*> items;
    if (!m_root)
        return items;
    QList<CTreeItemTag*> pending{m_root};
    while (!pending.isEmpty()) {
        CTreeItemTag* item = pending.takeLast();
        items.append(item);
        for (auto it = item->m_children.crbegin(); it != item->m_children.crend(); ++it)
            pending.append(*it);
    }
    return items;
}

bool DomTree::Contains(const CTreeItemTag* item) const
{
    if (!item || !m_root)
        return false;
    while (item->m_parent)
        item = item->m_parent;
    // A removed item has no parent and is not the root, and its descendants climb up to it, so all
    // of them count as outside the tree.
    return item == m_root;
}

QList<int> DomTree::IndexPath(const CTreeItemTag* item) const
{
    QList<int> path;
    if (!Contains(item))
        return path;
    // The path is built from the item upwards by prepending. For example, the second child of the
    // root's first child gives [0, 1].
    for (; item->m_parent; item = item->m_parent)
        path.prepend(int(item->m_parent->m_children.indexOf(item)));
    return path;
}

CTreeItemTag* DomTree::ItemAt(const QList<int>& path) const
{
    CTreeItemTag* item = m_root;
    for (int index : path) {
        if (!item || index < 0 || index >= item->m_children.size())
            break;
        item = item->m_children[index];
    }
    return item;
}

bool DomTree::RemoveItem(CTreeItemTag* item)
{
    if (!Contains(item))
        return false;
    if (item == m_root) {
        Clear();
        return true;
    }
    // The item's storage stays until the next Build; it only leaves the tree.
    item->m_parent->m_children.removeOne(item);
    item->m_parent = nullptr;
    return true;
}

QString DomTree::FormattedInnerHtml(const HtmlElement& element)
{
    QString text = element.innerHtml();
    FormatHtml(text);
    return text;
}

namespace {

bool domTreeCanRemove(const HtmlElement& element)
{
    // The parent must itself be an element, which refuses the root element, whose parent is the
    // document node.
    return element.isElement() && element.isAttached() && element.parentElement().isElement();
}

} // namespace

bool DomTree::DeleteElement(HtmlElement element)
{
    return domTreeCanRemove(element) && element.remove();
}

bool DomTree::UnwrapElement(HtmlElement element)
{
    if (!domTreeCanRemove(element))
        return false;
    HtmlElement parent = element.parentNode();
    // Each child in turn is inserted before the element, so the children keep their order in the
    // parent.
    for (const HtmlElement& child : element.childNodes()) {
        if (parent.insertBefore(child, element).isNull())
            return false;
    }
    return element.remove();
}
