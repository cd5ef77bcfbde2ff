/*
 * Fills the course and exam arrays from the configuration document and writes them back. Courses
 * pass through InsertSorted both when loaded and when added, which keeps them in name order with
 * unique names; exams are appended in document order. Saving first removes every element of that
 * kind. It then rewrites the courses through CCourse::SaveXml and builds the exam elements
 * directly.
 */
#include "model/config/content_array.h"

#include "framework/xml/xml_helpers.h"

#include <memory>

namespace {

template <class Entry>
qsizetype addNamed(CContentArray& array, const QString& name)
{
    // The array takes the entry only when InsertSorted accepts it; for a duplicate name the
    // unique_ptr deletes it.
    auto entry = std::make_unique<Entry>();
    entry->m_strName = name;
    const qsizetype at = array.InsertSorted(entry.get());
    if (at >= 0)
        entry.release();
    return at;
}

void removeAll(const XmlDocument& document, const QString& query)
{
    // The list is selected in full before any node is removed, and each element is detached from
    // its own parent.
    const XmlNodeList elements = XmlSelectNodes(document, query);
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        const XmlNode element = XmlGetItem(elements, i);
        XmlRemoveChild(XmlGetParentNode(element), element);
    }
}

} // namespace

qsizetype CContentArray::InsertSorted(CContent* entry)
{
    // The insertion point defaults to the end, for a name greater than all the others or for an
    // empty array.
    qsizetype at = GetSize();
    for (qsizetype i = 0; i < GetSize(); ++i) {
        // The comparison is case-sensitive by code unit: "Beta" sorts before "alpha", because 'B'
        // (66) is less than 'a' (97).
        const int order = QString::compare(GetAt(i)->m_strName, entry->m_strName, Qt::CaseSensitive);
        if (order == 0)
            return -1;
        if (order > 0) {
            at = i;
            break;
        }
    }
    InsertAt(at, entry);
    return at;
}

CContent* CContentArray::FindByName(const QString& name) const
{
    // Matching here ignores case, unlike InsertSorted, so "Intro" and "intro" can both be stored;
    // this then returns "Intro", which comes first.
    for (CContent* entry : *this) {
        if (entry->m_strName.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

QString CContentArray::GetManifestPath(qsizetype index) const
{
    if (index < 0 || index >= GetSize())
        return {};
    return GetAt(index)->GetManifestPath();
}

bool CCourseArray::LoadXml(const XmlDocument& document)
{
    const XmlNodeList elements = XmlSelectNodes(document, QStringLiteral("/Config/Courses/Course"));
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        auto course = std::make_unique<CCourse>();
        // A null element stops the load, and the courses read before it stay in the array.
        if (!course->ReadXml(XmlGetItem(elements, i)))
            return false;
        // A duplicate name is rejected by InsertSorted, and the unique_ptr deletes that course.
        if (InsertSorted(course.get()) >= 0)
            course.release();
    }
    return true;
}

bool CCourseArray::SaveXml(const XmlDocument& document) const
{
    // Once the old elements are removed, each CCourse::SaveXml finds no element of its name and
    // inserts a new one. Because the array is sorted, each new course lands after those already
    // written. Entries that are not CCourse objects are skipped.
    removeAll(document, QStringLiteral("/Config/Courses/Course"));
    for (const CContent* entry : *this) {
        if (const auto* course = dynamic_cast<const CCourse*>(entry))
            course->SaveXml(document);
    }
    return true;
}


qsizetype CCourseArray::AddCourse(const QString& name)
{
    return addNamed<CCourse>(*this, name);
}

qsizetype CExamArray::AddExam(const QString& name)
{
    return addNamed<CExam>(*this, name);
}

bool CExamArray::SaveXml(const XmlDocument& document) const
{
    removeAll(document, QStringLiteral("/Config/Tests/Test"));
    // Only the "Test" children were removed; an existing "Tests" element is reused.
    XmlNode tests = XmlSelectSingleNode(document, QStringLiteral("/Config/Tests"));
    if (tests.isNull()) {
        const XmlNode root = XmlSelectSingleNode(document, QStringLiteral("/Config"));
        if (root.isNull())
            ThrowComException(XmlHr::Pointer);
        tests = XmlAppendChild(root, XmlCreateElement(document, QStringLiteral("Tests")));
    }
    // The elements are built here rather than through CExam::SaveXml, so every CContent in the
    // array is written whatever its class.
    for (const CContent* exam : *this) {
        const XmlElement element = XmlCreateElement(document, QStringLiteral("Test"));
        XmlSetElementAttribute(element, QStringLiteral("Name"), exam->m_strName);
        XmlSetElementAttribute(element, QStringLiteral("Title"), exam->m_strTitle);
        XmlSetElementAttribute(element, QStringLiteral("Group"), exam->m_strGroup);
        XmlSetElementAttribute(element, QStringLiteral("Location"), exam->m_strLocation);
        XmlSetElementAttributeInt(element, QStringLiteral("Toolset"), exam->m_nToolset);
        XmlAppendChild(tests, element);
    }
    return true;
}

bool CExamArray::LoadXml(const XmlDocument& document)
{
    const XmlNodeList elements = XmlSelectNodes(document, QStringLiteral("/Config/Tests/Test"));
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        auto exam = std::make_unique<CExam>();
        if (!exam->ReadXml(XmlGetItem(elements, i)))
            return false;
        // Add performs no name check, so duplicate exams are kept in document order.
        Add(exam.release());
    }
    return true;
}
