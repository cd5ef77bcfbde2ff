#pragma once

// The elements of a page by id and by name, each in document order, kept
// up to date as the tree changes, so that a page of many forms finds each
// control without walking the page again, also while answers and feedback
// are written into it.
//
// Every element in the document has a position: a number that grows in
// document order, with room left between neighbours, so that a subtree
// linked in takes numbers between those of the elements around it without
// renumbering the page. When no room is left there, the index says so and
// is built anew.

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <optional>

class HtmlDomBackend;

class HtmlLookupIndex
{
public:
    using Node = quintptr;

    // Walks the document of the back end once; the back end must outlive it.
    explicit HtmlLookupIndex(const HtmlDomBackend& backend);

    // The first element in document order with the id or name; 0 for none.
    Node firstById(const QString& id) const { return first(m_byId, id); }
    Node firstByName(const QString& name) const { return first(m_byName, name); }
    // Every element with the name, in document order.
    QList<Node> byName(const QString& name) const;
    // Whether the first indexed element comes before the second.
    bool precedes(Node first, Node second) const { return m_position.value(first) < m_position.value(second); }

    // The node (an element with its subtree, or another node) was linked
    // into a parent. False when no room was left for its positions: the
    // index no longer holds and must be built again.
    [[nodiscard]] bool inserted(Node top);
    // The node is about to leave the document.
    void removing(Node top);
    // The element's id or name is about to change, and has changed.
    void attributeChanging(Node node) { unlist(node); }
    void attributeChanged(Node node) { list(node); }

private:
    using Positions = std::map<qint64, Node>;
    using Table = QHash<QString, Positions>;

    static Node first(const Table& table, const QString& key);
    bool isElement(Node node) const;
    bool indexed(Node node) const { return m_position.contains(node); }
    // The node's id and name entries, from its attributes as they are now.
    void list(Node node);
    void unlist(Node node);
    // The elements of the subtree in document order, top first when it is one.
    QList<Node> subtreeElements(Node top) const;
    // The last element of the node's subtree in document order; 0 for none.
    Node lastElementOf(Node node) const;
    // The elements just before and just after the subtree; 0 for none.
    Node elementBefore(Node top) const;
    Node elementAfter(Node top) const;

    const HtmlDomBackend& m_backend;
    Table m_byId;
    Table m_byName;
    QHash<Node, qint64> m_position;
};
