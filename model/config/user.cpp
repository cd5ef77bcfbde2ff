#include "model/config/user.h"

#include "framework/xml/xml_helpers.h"

#include <memory>

bool CUser::ReadXml(const XmlElement& element)
{
    if (element.isNull())
        return false;
    m_strLoginName = XmlGetElementAttribute(element, QStringLiteral("LoginName"));
    m_strFirstName = XmlGetElementAttribute(element, QStringLiteral("FirstName"));
    m_strLastName = XmlGetElementAttribute(element, QStringLiteral("LastName"));
    m_strMemberOf = XmlGetElementAttribute(element, QStringLiteral("MemberOf"));
    m_strUserPath = XmlGetElementAttribute(element, QStringLiteral("UserPath"));
    return true;
}

qsizetype CUserArray::InsertSorted(CUser* user)
{
    qsizetype at = GetSize();
    for (qsizetype i = 0; i < GetSize(); ++i) {
        const int order = GetAt(i)->m_strLoginName.compare(user->m_strLoginName, Qt::CaseInsensitive);
        if (order == 0)
            return -1;
        if (order > 0) {
            at = i;
            break;
        }
    }
    InsertAt(at, user);
    return at;
}

qsizetype CUserArray::InsertSortedByLastName(CUser* user, qsizetype start)
{
    for (qsizetype i = qMax<qsizetype>(start, 0); i < GetSize(); ++i) {
        if (GetAt(i)->m_strLastName.compare(user->m_strLastName, Qt::CaseInsensitive) > 0) {
            InsertAt(i, user);
            return i;
        }
    }
    return InsertSorted(user);
}

bool CUserArray::LoadXml(const XmlDocument& document, bool byLastName)
{
    const XmlNodeList elements = XmlSelectNodes(document, QStringLiteral("Config/Users/User"));
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        auto user = std::make_unique<CUser>();
        user->ReadXml(XmlGetItem(elements, i));
        const qsizetype at = byLastName ? InsertSortedByLastName(user.get(), 0) : InsertSorted(user.get());
        if (at >= 0)
            user.release();
    }
    return true;
}
