/*
 * Keeps user groups as "Group" elements under "Config/Groups" of an XML configuration document.
 * Each CUserGroup holds its attributes and two name lists, courses and exams. ReadXml fills both
 * lists in document order, while registration keeps them sorted by UTF-16 code units with no
 * duplicates. SaveXml writes a whole group back and replaces its earlier element;
 * SaveRegistrationXml and RemoveRegistrationXml change a single entry in place. CUserGroupArray
 * owns its groups, loads them into case-insensitive name order, rewrites the whole group list on
 * save and passes registration calls to the group of exactly the given name.
 */
#include "model/config/user_group.h"

#include "framework/xml/xml_helpers.h"

#include <memory>

namespace {

// The attribute name is used both on a group element and on each of its registration entries.
const QString kName = QStringLiteral("Name");

// The list is not cleared first, so reading into a list that already has entries adds to it. Names
// compare case-sensitively, so "A" and "a" are both kept, while a second "A" is dropped.
void readRegistrations(const XmlElement& element, const QString& query, QStringList& names)
{
    const XmlNodeList children = XmlSelectNodes(element, query);
    for (int32_t i = 0; i < XmlGetLength(children); ++i) {
        const QString name = XmlGetAttribute(XmlGetItem(children, i), kName);
        if (!names.contains(name))
            names.append(name);
    }
}

// The list element is appended even when there are no names, so an empty list still writes an
// empty "RegCourses" or "RegTests". Entries follow the order of the in-memory list.
void writeRegistrations(const XmlDocument& document, const XmlElement& group, const QString& listName,
                        const QString& entryName, const QStringList& names)
{
    const XmlElement list = XmlAppendChild(group, XmlCreateElement(document, listName));
    for (const QString& name : names) {
        const XmlElement entry = XmlCreateElement(document, entryName);
        XmlSetElementAttribute(entry, kName, name);
        XmlAppendChild(list, entry);
    }
}

// The index before the first name greater than the name (UTF-16 code units),
// or -1 when the name is there.
template <typename NameAt>
qsizetype orderedPlace(qsizetype count, const QString& name, NameAt nameAt)
{
    // Assumes the names are already ascending under the same comparison. Example: for ["b","d"]
    // and "c", i=0 gives "b"<"c" and i=1 gives "d">"c", so the result is 1; "d" gives -1.
    for (qsizetype i = 0; i < count; ++i) {
        // A case-sensitive compare orders by code unit, so "Z" sorts before "a".
        const int order = QString::compare(nameAt(i), name, Qt::CaseSensitive);
        if (order == 0)
            return -1;
        if (order > 0)
            return i;
    }
    // The name is greater than all names, or the list is empty, so it goes at the end; for an
    // empty list that is 0.
    return count;
}

void registerName(QStringList& names, const QString& name)
{
    // A result of -1 means the name is already registered, and the list is left as it is.
    const qsizetype at = orderedPlace(names.size(), name, [&](qsizetype i) { return names.at(i); });
    if (at >= 0)
        names.insert(at, name);
}

} // namespace

// On a null element it returns before any field is touched. A missing flag reads as false.
// Registration lists keep what they held before and gain the new names.
bool CUserGroup::ReadXml(const XmlElement& element)
{
    if (element.isNull())
        return false;
    m_strName = XmlGetElementAttribute(element, kName);
    m_strDescription = XmlGetElementAttribute(element, QStringLiteral("Description"));
    m_bTestMode = XmlGetAttributeBool(element, QStringLiteral("TestMode"), false);
    m_bNoGroupSelect = XmlGetAttributeBool(element, QStringLiteral("NoGroupSelect"), false);
    m_bTeamwork = XmlGetAttributeBool(element, QStringLiteral("Teamwork"), false);
    m_strAltLangFolder = XmlGetElementAttribute(element, QStringLiteral("AltLangFolder"));
    readRegistrations(element, QStringLiteral("RegCourses/*"), m_arrRegCourses);
    readRegistrations(element, QStringLiteral("RegTests/*"), m_arrRegTests);
    return true;
}

// The name is set before the lookup. If no group matches, ReadXml gets a null element and returns
// false, but m_strName still holds the requested name.
bool CUserGroup::LoadByName(const XmlDocument& document, const QString& name)
{
    m_strName = name;
    return ReadXml(XmlSelectByAttribute(document, QStringLiteral("Config/Groups/Group"), kName, name));
}

bool CUserGroup::SaveXml(const XmlDocument& document) const
{
    // The new element is fully built before the document's group list is touched.
    const XmlElement element = XmlCreateElement(document, QStringLiteral("Group"));
    XmlSetElementAttribute(element, kName, m_strName);
    XmlSetElementAttribute(element, QStringLiteral("Description"), m_strDescription);
    XmlSetElementAttributeBool(element, QStringLiteral("TestMode"), m_bTestMode);
    XmlSetElementAttributeBool(element, QStringLiteral("NoGroupSelect"), m_bNoGroupSelect);
    XmlSetElementAttributeBool(element, QStringLiteral("Teamwork"), m_bTeamwork);
    XmlSetElementAttribute(element, QStringLiteral("AltLangFolder"), m_strAltLangFolder);
    writeRegistrations(document, element, QStringLiteral("RegCourses"), QStringLiteral("RegCourse"), m_arrRegCourses);
    writeRegistrations(document, element, QStringLiteral("RegTests"), QStringLiteral("RegTest"), m_arrRegTests);

    const XmlNode groups = XmlSelectSingleNode(document, QStringLiteral("Config/Groups"));
    const XmlNode existing = XmlSelectByAttribute(document, QStringLiteral("Config/Groups/Group"), kName, m_strName);
    // The old element is removed and the new one is appended, so a saved group moves to the end of
    // "Config/Groups".
    if (!existing.isNull())
        XmlRemoveChild(XmlGetParentNode(existing), existing);
    XmlAppendChild(groups, element);
    return true;
}

namespace {

QString registrationListName(bool exam)
{
    return exam ? QStringLiteral("RegTests") : QStringLiteral("RegCourses");
}

// The first child element of that name; null when there is none.
XmlNode childElement(const XmlNode& parent, const QString& name)
{
    for (XmlNode child = XmlGetFirstChild(parent); !child.isNull(); child = XmlGetNextSibling(child)) {
        if (child.isElement() && XmlGetNodeName(child) == name)
            return child;
    }
    return {};
}

// The first element child whose "Name" is the name; null when there is none.
XmlNode registrationElement(const XmlNode& list, const QString& name)
{
    for (XmlNode child = XmlGetFirstChild(list); !child.isNull(); child = XmlGetNextSibling(child)) {
        if (child.isElement() && XmlGetAttribute(child, kName) == name)
            return child;
    }
    return {};
}

} // namespace

void CUserGroup::SaveRegistrationXml(const XmlDocument& document, const XmlElement& element, const QString& name,
                                     bool exam) const
{
    XmlNode list = childElement(element, registrationListName(exam));
    if (list.isNull()) {
        // Courses come before exams, as a whole group is written.
        const XmlNode before = exam ? XmlNode() : childElement(element, registrationListName(true));
        list = XmlInsertBefore(element, XmlCreateElement(document, registrationListName(exam)), before);
    }
    const QStringList& names = exam ? m_arrRegTests : m_arrRegCourses;
    // If the name is not in the record, at is -1, the search below does not run, and the entry
    // goes last.
    const qsizetype at = names.indexOf(name);
    XmlNode next;
    // Looks for the first later name in the record that already has an element. Example: record
    // ["a","c","d"], inserting "c", list holds "a","d": at=1, i=2 finds "d", and "c" goes before
    // it.
    for (qsizetype i = at + 1; at >= 0 && i < names.size() && next.isNull(); ++i)
        next = registrationElement(list, names.at(i));
    const XmlElement entry = XmlCreateElement(document, exam ? QStringLiteral("RegTest") : QStringLiteral("RegCourse"));
    XmlSetElementAttribute(entry, kName, name);
    XmlInsertBefore(list, entry, next);
}

void CUserGroup::RemoveRegistrationXml(const XmlElement& element, const QString& name, bool exam)
{
    if (element.isNull())
        return;
    const XmlNode list = childElement(element, registrationListName(exam));
    if (list.isNull())
        return;
    // Each removal starts the search again from the first child rather than going on from a
    // removed node, and stops when no entry of that name is left.
    for (XmlNode child = registrationElement(list, name); !child.isNull(); child = registrationElement(list, name))
        XmlRemoveChild(list, child);
}

QString CUserGroup::GetDisplayName() const
{
    if (m_strDescription.isEmpty())
        return m_strName;
    // Example: description "Sales" with name "g1" gives "Sales (g1)".
    return QStringLiteral("%1 (%2)").arg(m_strDescription, m_strName);
}

void CUserGroup::RegisterCourse(const QString& name)
{
    registerName(m_arrRegCourses, name);
}

void CUserGroup::RegisterExam(const QString& name)
{
    registerName(m_arrRegTests, name);
}

// An exact, case-sensitive, linear search.
bool CUserGroup::IsCourseRegistered(const QString& name) const
{
    return m_arrRegCourses.contains(name);
}

bool CUserGroup::IsExamRegistered(const QString& name) const
{
    return m_arrRegTests.contains(name);
}

void CUserGroup::UnregisterCourse(const QString& name)
{
    // ReadXml and registerName never store a name twice, so removing the first match removes the
    // name.
    m_arrRegCourses.removeOne(name);
}

void CUserGroup::UnregisterExam(const QString& name)
{
    m_arrRegTests.removeOne(name);
}

qsizetype CUserGroupArray::AddGroup(const QString& name)
{
    // Placement here is by code units, while InsertSorted, and so LoadXml, places groups ignoring
    // case.
    const qsizetype at = orderedPlace(GetSize(), name, [this](qsizetype i) { return GetAt(i)->m_strName; });
    if (at < 0)
        return -1;
    // The group stays owned by the unique_ptr until InsertAt hands it to the array.
    auto group = std::make_unique<CUserGroup>();
    group->m_strName = name;
    InsertAt(at, group.release());
    return at;
}

qsizetype CUserGroupArray::InsertSorted(CUserGroup* group)
{
    // Any group of exactly the same name anywhere in the array blocks the insert, whatever its
    // place.
    for (const CUserGroup* present : *this) {
        if (present->m_strName == group->m_strName)
            return -1;
    }
    qsizetype at = GetSize();
    for (qsizetype i = 0; i < GetSize(); ++i) {
        // Example: for ["alpha","Gamma"], inserting "beta" gives "alpha" below and "Gamma" above
        // ignoring case, so at=1.
        if (GetAt(i)->m_strName.compare(group->m_strName, Qt::CaseInsensitive) > 0) {
            at = i;
            break;
        }
    }
    InsertAt(at, group);
    return at;
}

bool CUserGroupArray::LoadXml(const XmlDocument& document)
{
    const XmlNodeList elements = XmlSelectNodes(document, QStringLiteral("Config/Groups/Group"));
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        auto group = std::make_unique<CUserGroup>();
        // Groups added before a failing element stay in the array.
        if (!group->ReadXml(XmlGetItem(elements, i)))
            return false;
        // When InsertSorted refuses a duplicate name, the group stays with the unique_ptr and is
        // deleted at the end of the loop.
        if (InsertSorted(group.get()) >= 0)
            group.release();
    }
    return true;
}

bool CUserGroupArray::SaveXml(const XmlDocument& document) const
{
    // Removing every group first means each CUserGroup::SaveXml finds no old element and only
    // appends, so the document ends up in array order.
    const XmlNodeList elements = XmlSelectNodes(document, QStringLiteral("/Config/Groups/Group"));
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        const XmlNode element = XmlGetItem(elements, i);
        XmlRemoveChild(XmlGetParentNode(element), element);
    }
    for (const CUserGroup* group : *this)
        group->SaveXml(document);
    return true;
}

CUserGroup* CUserGroupArray::FindByName(const QString& name) const
{
    // The first exact, case-sensitive match, or nullptr.
    for (CUserGroup* group : *this) {
        if (group->m_strName == name)
            return group;
    }
    return nullptr;
}

bool CUserGroupArray::RegisterCourse(const QString& courseName, const QString& groupName)
{
    CUserGroup* group = FindByName(groupName);
    if (group)
        group->RegisterCourse(courseName);
    // True only when a group of that name was found, whether or not the course was already
    // registered.
    return group != nullptr;
}

bool CUserGroupArray::RegisterExam(const QString& examName, const QString& groupName)
{
    CUserGroup* group = FindByName(groupName);
    if (group)
        group->RegisterExam(examName);
    return group != nullptr;
}

void CUserGroupArray::UnregisterCourse(const QString& courseName)
{
    // Unknown names are ignored, so this has no effect on groups that do not hold the course.
    for (CUserGroup* group : *this)
        group->UnregisterCourse(courseName);
}
