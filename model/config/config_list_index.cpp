/*
 * Keeps a by-name cache of the Course and Group elements of a Config document. The cache is built
 * lazily and rebuilt when the document element changes. Lookups are checked against the live tree,
 * and the cache is rebuilt once when a hit is stale. InsertCourse puts a new course in name order,
 * but only when there is exactly one Courses list and its names are already sorted.
 */
#include "model/config/config_list_index.h"

#include "framework/xml/xml_helpers.h"

namespace {

const QString kName = QStringLiteral("Name");

bool isElementNamed(const XmlNode& node, const QString& name)
{
    return node.isElement() && XmlGetNodeName(node) == name;
}

// Calls visit for every child element of that name, in document order.
template <typename Visit>
void forEachChild(const XmlNode& parent, const QString& name, Visit visit)
{
    for (XmlNode child = XmlGetFirstChild(parent); !child.isNull(); child = XmlGetNextSibling(child)) {
        if (isElementNamed(child, name))
            visit(child);
    }
}

} // namespace

void CConfigListIndex::Reset()
{
    m_built = false;
    m_root = XmlNode();
    m_coursesParent = XmlNode();
    m_coursesInOrder = false;
    m_courses.clear();
    m_groups.clear();
}

void CConfigListIndex::ensureBuilt(const XmlDocument& document)
{
    // A different document element, such as one from a reloaded document, forces a rebuild.
    if (!m_built || !(XmlGetDocumentElement(document) == m_root))
        build(document);
}

void CConfigListIndex::build(const XmlDocument& document)
{
    Reset();
    m_built = true;
    m_root = XmlGetDocumentElement(document);
    // A root not named Config leaves an index that is built but empty.
    if (!isElementNamed(m_root, QStringLiteral("Config")))
        return;
    int coursesLists = 0;
    forEachChild(m_root, QStringLiteral("Courses"), [&](const XmlNode& list) {
        ++coursesLists;
        m_coursesParent = list;
        m_coursesInOrder = true;
        QString previous;
        bool first = true;
        forEachChild(list, QStringLiteral("Course"), [&](const XmlNode& course) {
            const QString name = XmlGetAttribute(course, kName);
            // For a duplicate name only the first course is indexed. Equal neighbours keep the
            // order, but "B" followed by "A" breaks it.
            m_courses.try_emplace(name, course);
            if (!first && name < previous)
                m_coursesInOrder = false;
            previous = name;
            first = false;
        });
    });
    // With no Courses list, or several, there is no list to insert into.
    if (coursesLists != 1) {
        m_coursesParent = XmlNode();
        m_coursesInOrder = false;
    }
    forEachChild(m_root, QStringLiteral("Groups"), [&](const XmlNode& list) {
        forEachChild(list, QStringLiteral("Group"), [&](const XmlNode& group) {
            const QString name = XmlGetAttribute(group, kName);
            // For a duplicate group name the first in document order is kept.
            if (!m_groups.contains(name))
                m_groups.insert(name, group);
        });
    });
}

template <typename Lookup>
XmlElement CConfigListIndex::checkedFind(const XmlDocument& document, const QString& name, Lookup lookup)
{
    // A miss is returned without rebuilding; a hit that was removed from the tree or renamed
    // forces one rebuild and a second lookup, and when that is stale too the result is null.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureBuilt(document);
        const XmlElement found = lookup();
        if (found.isNull())
            return found;
        if (!XmlGetParentNode(found).isNull() && XmlGetAttribute(found, kName) == name)
            return found;
        m_built = false;
    }
    return {};
}

XmlElement CConfigListIndex::FindCourse(const XmlDocument& document, const QString& name)
{
    return checkedFind(document, name, [&]() -> XmlElement {
        const auto it = m_courses.find(name);
        return it == m_courses.end() ? XmlElement() : it->second;
    });
}

XmlElement CConfigListIndex::FindGroup(const XmlDocument& document, const QString& name)
{
    return checkedFind(document, name, [&]() { return m_groups.value(name); });
}

bool CConfigListIndex::InsertCourse(const XmlDocument& document, const QString& name, const XmlElement& element)
{
    ensureBuilt(document);
    // An unordered list, or one moved off the root since the build, refuses the insert, and the
    // caller must place the element itself.
    if (m_coursesParent.isNull() || !m_coursesInOrder || !(XmlGetParentNode(m_coursesParent) == m_root))
        return false;
    // In a list in name order the first greater name in the document is the
    // least greater name.
    const auto after = m_courses.upper_bound(name);
    // With no greater name, the insert point is null, so the new course goes after all the others.
    const XmlNode before = after == m_courses.end() ? XmlNode() : after->second;
    // A neighbour that now sits under another parent refuses the insert, and nothing is changed.
    if (!before.isNull() && !(XmlGetParentNode(before) == m_coursesParent))
        return false;
    XmlInsertBefore(m_coursesParent, element, before);
    // The new course is indexed so later inserts and finds see it without a rebuild.
    m_courses.try_emplace(name, element);
    return true;
}
