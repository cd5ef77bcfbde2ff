/*
 * Backs the manifest item wrapper by reading and writing its element in place: the blank-trimmed
 * identifier matching, the "title" child, the "isvisible" attribute, the page reached through
 * "identifierref" and a resource, and the icon and toolset numbers. The page is held by a
 * resource, so SetHref creates, retargets or removes resources so that each reference the item
 * keeps names a resource. Icon and toolset are read from a "metadata" child first and the family
 * attribute second, while SetMetadata writes only the form that matches the document's namespaces.
 */
#include "model/course/manifest_item.h"

#include "framework/core/system_utilities.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_query.h"
#include "model/course/course_namespaces.h"
#include "model/course/xml_content.h"

namespace {

// With anywhere set the search covers every "resource" element in the document, not only those
// under "/manifest/resources".
XmlNode resourceByIdentifier(const XmlDocument& document, const QString& identifier, bool anywhere)
{
    const QString path = anywhere ? QStringLiteral("//resource") : QStringLiteral("/manifest/resources/resource");
    return XmlSelectSingleNode(document, path + IdentifierPredicate(QStringLiteral("identifier"), identifier));
}

QString familyAttribute(const QString& name)
{
    return CourseNamespace::FamilyPrefix() + u':' + name;
}

} // namespace

// For "  RES1\r\n" the loop moves from past the two spaces and to back past "\r\n", giving "RES1";
// unlike QString::trimmed, other Unicode white space is kept.
QString ManifestIdentifier(const QString& value)
{
    // XML's blanks only: an identifier never holds other white space anyway.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype from = 0;
    qsizetype to = value.size();
    while (from < to && blank(value[from]))
        ++from;
    while (to > from && blank(value[to - 1]))
        --to;
    return value.mid(from, to - from);
}

// The identifier is trimmed first and then quoted by XmlQuoteLiteral, while normalize-space trims
// the stored attribute, so blanks on either side do not stop a match.
QString IdentifierPredicate(const QString& attribute, const QString& identifier)
{
    return QStringLiteral("[normalize-space(@%1)=%2]").arg(attribute, XmlQuoteLiteral(ManifestIdentifier(identifier)));
}

QString CManifestItem::GetIdentifier() const
{
    return XmlGetAttribute(m_element, QStringLiteral("identifier"));
}

QString CManifestItem::GetParameters() const
{
    return XmlGetAttribute(m_element, QStringLiteral("parameters"));
}

QString CManifestItem::GetTitle() const
{
    // Checked before the query so that an empty wrapper yields an empty title.
    if (m_element.isNull())
        return {};
    return XmlGetText(XmlSelectSingleNode(m_element, QStringLiteral("title")));
}

void CManifestItem::SetTitle(const QString& title)
{
    XmlNode child = XmlSelectSingleNode(m_element, QStringLiteral("title"));
    if (title.isEmpty()) {
        if (child)
            XmlRemoveChild(m_element, child);
        return;
    }
    if (child.isNull()) {
        // The title is created in the item's namespace, so it sits in the same vocabulary as its
        // parent.
        const XmlNode created = XmlCreateNode(XmlGetOwnerDocument(m_element), int32_t(XmlNodeType::Element),
                                              QStringLiteral("title"), XmlGetNamespaceURI(m_element));
        child = XmlAppendChild(m_element, created);
    }
    XmlSetText(child, title);
}

bool CManifestItem::IsVisible() const
{
    return XmlGetAttributeBool(m_element, QStringLiteral("isvisible"), true);
}

void CManifestItem::SetVisible(bool visible)
{
    // Visible is the default, so the attribute is dropped instead of being written as "1".
    if (visible)
        XmlRemoveAttribute(m_element, QStringLiteral("isvisible"));
    else
        XmlSetAttribute(m_element, QStringLiteral("isvisible"), QStringLiteral("0"));
}

XmlNode CManifestItem::findResource() const
{
    const QString reference = XmlGetAttribute(m_element, QStringLiteral("identifierref"));
    if (reference.isEmpty())
        return {};
    // Only resources under "/manifest/resources" count here, whereas SetHref searches the whole
    // document.
    return resourceByIdentifier(XmlGetOwnerDocument(m_element), reference, false);
}

QString CManifestItem::GetHref() const
{
    const XmlNode resource = findResource();
    if (resource.isNull())
        return {};
    return XmlGetAttribute(resource, QStringLiteral("xml:base")) + XmlGetAttribute(resource, QStringLiteral("href"));
}

QString CManifestItem::GetResourceHref() const
{
    return XmlGetAttribute(findResource(), QStringLiteral("href"));
}

void CManifestItem::SetHref(const QString& href)
{
    const QString referenceName = QStringLiteral("identifierref");
    QString reference = XmlGetAttribute(m_element, referenceName);
    const XmlDocument document = XmlGetOwnerDocument(m_element);
    if (reference.isEmpty()) {
        if (href.isEmpty())
            return;
        // A new reference is made before the lookup, which then finds nothing, so control falls
        // through to creating the resource.
        reference = MakeGuidName(QStringLiteral("RES"));
        XmlSetAttribute(m_element, referenceName, reference);
    }
    const XmlNode resource = resourceByIdentifier(document, reference, true);
    if (href.isEmpty()) {
        // The item lets go of its page; the resource goes only when no other
        // item still shows it.
        XmlRemoveAttribute(m_element, referenceName);
        const XmlNode otherUser = XmlSelectSingleNode(
            document, QStringLiteral("//item") + IdentifierPredicate(QStringLiteral("identifierref"), reference));
        if (resource && otherUser.isNull())
            XmlRemoveChild(XmlGetParentNode(resource), resource);
        return;
    }
    if (resource) {
        // An existing resource takes the href as given; only a new one has its backslashes turned
        // into "/".
        XmlSetAttribute(resource, QStringLiteral("href"), href);
        return;
    }
    const XmlNode resources = XmlSelectSingleNode(document, QStringLiteral("/manifest/resources"));
    // The resource is created in the namespace of "resources" and appended there; its type is
    // always "webcontent".
    XmlNode created = XmlCreateNode(document, int32_t(XmlNodeType::Element), QStringLiteral("resource"),
                                    XmlGetNamespaceURI(resources));
    XmlSetAttribute(created, QStringLiteral("identifier"), reference);
    QString stored = href;
    stored.replace(u'\\', u'/');
    XmlSetAttribute(created, QStringLiteral("href"), stored);
    XmlSetAttribute(created, QStringLiteral("type"), QStringLiteral("webcontent"));
    XmlAppendChild(resources, created);
}

uint32_t CManifestItem::metadataNumber(const QString& name, uint32_t defaultValue) const
{
    if (m_element.isNull())
        return defaultValue;
    // A "metadata" entry wins over the family attribute when both exist.
    const XmlNode child = XmlSelectSingleNode(m_element, QStringLiteral("metadata/") + name);
    if (child)
        return XmlGetAttributeUInt(child, QStringLiteral("id"), defaultValue);
    return XmlGetAttributeUInt(m_element, familyAttribute(name), defaultValue);
}

uint32_t CManifestItem::GetIcon(uint32_t defaultValue) const
{
    return metadataNumber(QStringLiteral("icon"), defaultValue);
}

uint32_t CManifestItem::GetToolset(uint32_t defaultValue) const
{
    return metadataNumber(QStringLiteral("toolset"), defaultValue);
}

void CManifestItem::SetIcon(int32_t icon)
{
    // Icon 10 becomes -1, which SetMetadata treats as removing the entry.
    SetMetadata(QStringLiteral("icon"), icon == 10 ? -1 : icon);
}

void CManifestItem::SetMetadata(const QString& name, int32_t value)
{
    const XmlDocument document = XmlGetOwnerDocument(m_element);
    // The family form uses an attribute only, so any existing "metadata" child is left unchanged.
    if (DeclaresFamilyNamespace(document)) {
        if (value == -1)
            XmlRemoveAttribute(m_element, familyAttribute(name));
        else
            XmlSetAttribute(m_element, familyAttribute(name), QString::number(value));
        return;
    }
    XmlNode metadata = XmlSelectSingleNode(m_element, QStringLiteral("metadata"));
    if (metadata.isNull()) {
        // Removing a value that was never stored creates nothing.
        if (value == -1)
            return;
        metadata = XmlAppendChild(m_element, XmlCreateElement(document, QStringLiteral("metadata")));
    }
    XmlNode entry = XmlSelectSingleNode(metadata, name);
    if (value == -1) {
        if (entry)
            XmlRemoveChild(metadata, entry);
        // Once its last entry is gone, an empty "metadata" child is removed too, so no bare
        // element is left behind.
        if (HoldsOnlyWhiteSpace(metadata))
            XmlRemoveChild(m_element, metadata);
        return;
    }
    if (entry.isNull())
        entry = XmlAppendChild(metadata, XmlCreateElement(document, name));
    XmlSetAttribute(entry, QStringLiteral("id"), QString::number(value));
}
