/*
 * Reads and writes a course's project settings held in a "project" element of the manifest. The
 * element is looked for directly under the root in the family namespace first, then under
 * "metadata". Load and Save both go through Exchange with a CXmlExchange whose direction flag
 * picks reading or writing, and Save creates the element in whichever of the two places the
 * document's namespaces call for.
 */
#include "model/course/project_info.h"

#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/course_namespaces.h"
#include "model/course/manifest.h"
#include "model/course/xml_content.h"

// Only the text fields are cleared; toolset and the exam settings keep their values.
void CProjectInfo::Clear()
{
    m_title.clear();
    m_subfolder.clear();
    m_filePrefix.clear();
    m_duzedorivu.clear();
}

XmlElement FindProjectElement(const CManifest& manifest)
{
    const XmlDocument& document = manifest.GetDocument();
    // The prefixed form is tried first, so it wins when a manifest holds both.
    XmlElement element = XmlSelectSingleNode(document, QStringLiteral("/manifest/tessaly:project"));
    if (element.isNull())
        element = XmlSelectSingleNode(document, QStringLiteral("/manifest/metadata/project"));
    return element;
}

bool CProjectInfo::Load(const CManifest& manifest)
{
    const XmlElement element = FindProjectElement(manifest);
    if (element.isNull())
        return false;
    CXmlExchange exchange(element, false);
    Exchange(exchange);
    m_bLoaded = true;
    return true;
}

bool CProjectInfo::Save(CManifest& manifest)
{
    XmlElement element = FindProjectElement(manifest);
    const XmlDocument& document = manifest.GetDocument();
    if (element.isNull()) {
        if (manifest.HasFamilyNamespace()) {
            const XmlNode created =
                XmlCreateNode(document, int32_t(XmlNodeType::Element),
                              CourseNamespace::FamilyPrefix() + QStringLiteral(":project"), CourseNamespace::Family());
            element = XmlAppendChild(XmlGetDocumentElement(document), created);
        } else {
            element = XmlGetOrCreatePath(document, QStringLiteral("/manifest/metadata/project"), true);
        }
    }
    // The null check covers the case where neither creation path yields an element.
    if (element.isNull())
        return false;
    CXmlExchange exchange(element, true);
    Exchange(exchange);
    m_bLoaded = true;
    return true;
}

void CProjectInfo::Exchange(CXmlExchange& exchange)
{
    // Child names carry the element's own prefix, so children of a prefixed project element are
    // prefixed too and those of an unprefixed one are not.
    const QString prefixName = XmlGetPrefix(exchange.GetNode());
    const QString prefix = prefixName.isEmpty() ? QString() : prefixName + u':';
    exchange.ExchangeChildText(prefix + QStringLiteral("title"), m_title);
    exchange.ExchangeChildInt(prefix + QStringLiteral("toolset"), m_toolset, -1);
    exchange.ExchangeChildText(prefix + QStringLiteral("subfolder"), m_subfolder);
    exchange.ExchangeChildText(prefix + QStringLiteral("fileprefix"), m_filePrefix);
    exchange.ExchangeChildText(prefix + QStringLiteral("duzedorivu"), m_duzedorivu);
    // On loading, m_bExam becomes whether an "exam" child is present; on saving, the exam block is
    // written only when m_bExam is already set.
    if (exchange.IsLoading() || m_bExam) {
        m_bExam = exchange.EnterChild(prefix + QStringLiteral("exam"));
        if (m_bExam) {
            exchange.ExchangeUInt(QStringLiteral("pages"), m_pages, 0);
            exchange.ExchangeInt(QStringLiteral("duration"), m_duration);
            exchange.ExchangeBool(QStringLiteral("shuffle"), m_bShuffle);
        }
    }
}

void RemoveProjectElement(CManifest& manifest)
{
    const XmlElement element = FindProjectElement(manifest);
    if (element.isNull())
        return;
    const XmlNode parent = XmlGetParentNode(element);
    XmlRemoveChild(parent, element);
    // A "metadata" parent left holding only white space is removed as well, but a root parent
    // never is.
    if (XmlGetNodeName(parent) == u"metadata" && HoldsOnlyWhiteSpace(parent))
        XmlRemoveChild(XmlGetParentNode(parent), parent);
}
