/*
 * Indexes the elements of one HTML DOM back end by id and by name, keeping each key's elements in
 * a std::map ordered by a numeric position that grows in document order, so the earliest match is
 * the smallest key. The constructor walks the document once and spreads positions evenly over
 * kBuiltSpan. inserted() fits a newly linked subtree between the positions of the elements just
 * before and after it, and removing() drops the subtree again. Callers must pair attributeChanging
 * before an id or name change with attributeChanged after it, because unlist finds entries through
 * the attribute value as it stands at the time of the call.
 */
#include "platform/html/html_lookup_index.h"

#include "platform/html/html_dom_backend.h"

namespace {

using Node = HtmlLookupIndex::Node;

// Positions stay below this, so that sums never overflow.
constexpr qint64 kPositionLimit = qint64(1) << 62;
// A fresh index spreads the elements over this much, leaving the rest for
// elements added at the end of the page.
constexpr qint64 kBuiltSpan = qint64(1) << 61;
// The distance between elements added at the end of the page.
constexpr qint64 kAppendStep = qint64(1) << 32;

const QString& idAttribute()
{
    static const QString name = QStringLiteral("id");
    return name;
}

const QString& nameAttribute()
{
    static const QString name = QStringLiteral("name");
    return name;
}

} // namespace

HtmlLookupIndex::HtmlLookupIndex(const HtmlDomBackend& backend)
    : m_backend(backend)
{
    const QList<Node> elements = subtreeElements(backend.documentNode());
    // The +1 leaves a gap after the last element as well as before the first: with 3 elements the
    // step is 2^61/4 = 2^59, giving positions 2^59, 2^60 and 3·2^59. max keeps the step at least 1
    // on a very large page.
    const qint64 step = std::max<qint64>(1, kBuiltSpan / (qint64(elements.size()) + 1));
    m_position.reserve(elements.size());
    qint64 position = 0;
    for (const Node element : elements) {
        position += step;
        m_position.insert(element, position);
        // list looks the node's position up in m_position, so the position must be inserted first.
        list(element);
    }
}

Node HtmlLookupIndex::first(const Table& table, const QString& key)
{
    const auto found = table.constFind(key);
    // The inner map is keyed by position, so begin() is the earliest element in document order; a
    // key with no entries gives 0.
    return found == table.constEnd() || found->empty() ? 0 : found->begin()->second;
}

QList<Node> HtmlLookupIndex::byName(const QString& name) const
{
    QList<Node> nodes;
    const auto found = m_byName.constFind(name);
    if (found != m_byName.constEnd()) {
        nodes.reserve(qsizetype(found->size()));
        for (const auto& entry : *found)
            nodes.append(entry.second);
    }
    return nodes;
}

bool HtmlLookupIndex::isElement(Node node) const
{
    return m_backend.nodeType(node) == HtmlNodeType::Element;
}

void HtmlLookupIndex::list(Node node)
{
    const auto found = m_position.constFind(node);
    // A node without a position (never indexed, or removed) gets no table entries.
    if (found == m_position.constEnd())
        return;
    if (const std::optional<QString> id = m_backend.attribute(node, idAttribute()))
        m_byId[*id].emplace(*found, node);
    if (const std::optional<QString> name = m_backend.attribute(node, nameAttribute()))
        m_byName[*name].emplace(*found, node);
}

void HtmlLookupIndex::unlist(Node node)
{
    const auto found = m_position.constFind(node);
    if (found == m_position.constEnd())
        return;
    // Finds the entry through the attribute's current value and erases it by position; a value
    // changed before this runs would miss its entry. An emptied key is erased so first() and
    // byName() no longer see it.
    const auto drop = [&](Table& table, const QString& attribute) {
        const std::optional<QString> key = m_backend.attribute(node, attribute);
        if (!key)
            return;
        const auto entries = table.find(*key);
        if (entries == table.end())
            return;
        entries->erase(*found);
        if (entries->empty())
            table.erase(entries);
    };
    drop(m_byId, idAttribute());
    drop(m_byName, nameAttribute());
}

QList<Node> HtmlLookupIndex::subtreeElements(Node top) const
{
    QList<Node> elements;
    if (isElement(top))
        elements.append(top);
    m_backend.visitDescendants(top, [&](Node node) {
        if (isElement(node))
            elements.append(node);
        return true;
    });
    return elements;
}

Node HtmlLookupIndex::lastElementOf(Node node) const
{
    if (!isElement(node))
        return 0;
    for (;;) {
        // At each level takes the last element child, skipping trailing non-element children, and
        // stops at an element with no element children.
        Node child = m_backend.lastChild(node);
        while (child && !isElement(child))
            child = m_backend.previousSibling(child);
        if (!child)
            return node;
        node = child;
    }
}

Node HtmlLookupIndex::elementBefore(Node top) const
{
    // The nearest earlier sibling that holds an element gives its last element in document order;
    // with none, the parent element is the answer, since a parent precedes its children.
    for (Node sibling = m_backend.previousSibling(top); sibling; sibling = m_backend.previousSibling(sibling)) {
        if (const Node last = lastElementOf(sibling))
            return last;
    }
    const Node parent = m_backend.parent(top);
    return parent && isElement(parent) ? parent : 0;
}

Node HtmlLookupIndex::elementAfter(Node top) const
{
    const Node document = m_backend.documentNode();
    // Climbs from top towards the document node, taking at each level the first element among the
    // following siblings. An element sibling precedes everything in its own subtree, so the first
    // one found is the next element in document order.
    for (Node node = top; node && node != document; node = m_backend.parent(node)) {
        for (Node sibling = m_backend.nextSibling(node); sibling; sibling = m_backend.nextSibling(sibling)) {
            if (isElement(sibling))
                return sibling;
        }
    }
    return 0;
}

bool HtmlLookupIndex::inserted(Node top)
{
    // Only what is now part of the document counts; a subtree being built
    // apart from it is indexed once it is linked in.
    const Node parent = m_backend.parent(top);
    // A non-element top, or a top whose parent is neither the document node nor an indexed
    // element, changes nothing and reports true.
    if (!isElement(top) || !parent || (parent != m_backend.documentNode() && !indexed(parent)))
        return true;
    const QList<Node> elements = subtreeElements(top);
    const Node before = elementBefore(top);
    const Node after = elementAfter(top);
    // Between neighbours the room is split evenly: with before at 100, after at 200 and 3
    // elements, step = 100/4 = 25, giving positions 125, 150 and 175.
    const qint64 lower = before ? m_position.value(before) : 0;
    const qint64 count = qint64(elements.size());
    qint64 step = kAppendStep;
    if (after) {
        step = (m_position.value(after) - lower) / (count + 1);
        // Fewer free numbers than elements + 1: false, and the caller builds the index again.
        if (step < 1)
            return false;
    } else if (lower > kPositionLimit - (count + 1) * kAppendStep) {
        // At the end of the page the elements are spaced kAppendStep apart; refused when the last
        // one would pass kPositionLimit.
        return false;
    }
    qint64 position = lower;
    for (const Node element : elements) {
        position += step;
        m_position.insert(element, position);
        list(element);
    }
    return true;
}

void HtmlLookupIndex::removing(Node top)
{
    if (!indexed(top))
        return;
    for (const Node element : subtreeElements(top)) {
        unlist(element);
        // unlist needs the element's position, so the position is removed only after it.
        m_position.remove(element);
    }
}
