#include "model/config/content_array.h"

#include "framework/xml/xml_helpers.h"

#include <memory>

qsizetype CContentArray::InsertSorted(CContent* entry)
{
    qsizetype at = GetSize();
    for (qsizetype i = 0; i < GetSize(); ++i) {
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
        if (!course->ReadXml(XmlGetItem(elements, i)))
            return false;
        if (InsertSorted(course.get()) >= 0)
            course.release();
    }
    return true;
}

bool CCourseArray::SaveXml(const XmlDocument& document) const
{
    const XmlNodeList elements = XmlSelectNodes(document, QStringLiteral("/Config/Courses/Course"));
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        const XmlNode element = XmlGetItem(elements, i);
        XmlRemoveChild(XmlGetParentNode(element), element);
    }
    for (const CContent* entry : *this) {
        if (const auto* course = dynamic_cast<const CCourse*>(entry))
            course->SaveXml(document);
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
        Add(exam.release());
    }
    return true;
}
