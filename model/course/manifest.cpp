/*
 * Holds a course's manifest document along with the folder it came from, and edits its
 * organizations, items and resources. Load, CreateNew, LoadCopyOf and Save replace the document or
 * its location and set m_courseFolder, which GetFilePath and GetItemPath build on. Organization
 * edits set m_modified; Save and LoadCopyOf clear it. Items refer to resources through
 * "identifierref", and DeleteItem and RenewIdentifiers keep those links matched with resource
 * identifiers. Lookups by identifier build their queries through withLiteral.
 */
#include "model/course/manifest.h"

#include "framework/core/system_utilities.h"
#include "framework/core/user_message.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_line_break.h"
#include "framework/xml/xml_query.h"
#include "model/course/course_namespaces.h"
#include "model/course/course_paths.h"
#include "platform/resources/resource_lookup.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace {

const QString kManifestFileName = QStringLiteral("imsmanifest.xml");

// The built-in empty course: one organization "TOC1", no resources.
const QString kEmptyManifest = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><manifest identifier=\"MANIFEST1\">"
    "  <organizations default=\"TOC1\">    <organization identifier=\"TOC1\">      <title>default</title>"
    "    </organization>  </organizations>  <resources></resources></manifest>");

// Example: head "//item" with attribute "identifier" selects items whose identifier matches the
// value, with the predicate built by IdentifierPredicate.
QString withLiteral(const QString& head, const QString& attribute, const QString& value)
{
    return head + IdentifierPredicate(attribute, value);
}

// The length is read once and each node is copied, so callers get a plain vector to loop over.
std::vector<XmlElement> toVector(const XmlNodeList& list)
{
    std::vector<XmlElement> nodes;
    const int32_t count = XmlGetLength(list);
    nodes.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        nodes.push_back(XmlGetItem(list, i));
    return nodes;
}

} // namespace

CManifest::CManifest()
{
    // The document exists from construction on, so every method works on an empty document even
    // before Load.
    CreateDocument();
}

CManifest::CManifest(const QString& path)
{
    CreateDocument();
    // Load's result is dropped here; IsValid shows whether a manifest was read.
    Load(path);
}

void CManifest::CreateDocument()
{
    // The flag is cleared but the course folder is not.
    m_modified = false;
    try {
        XmlCreateDocument(m_document);
        // Loading runs synchronously and keeps whitespace, so a save gives back the file's own
        // layout.
        XmlSetAsync(m_document, false);
        XmlSetPreserveWhiteSpace(m_document, true);
    } catch (const CComException&) {
        // A failure to create the document is shown to the user rather than thrown.
        XmlShowParseError(m_document, 0);
    }
}

bool CManifest::Load(const QString& path)
{
    // Cleared first and set only on success, so a failed load leaves no folder behind.
    m_courseFolder.clear();
    QString file = ForwardSlashes(path);
    // A folder path such as "course\" becomes "course/imsmanifest.xml", because backslashes are
    // converted first.
    if (file.endsWith(u'/'))
        file += kManifestFileName;
    try {
        if (!XmlLoadFile(m_document, file, false))
            return false;
        // A save without a change gives the file back with its own line breaks.
        XmlSetLineBreak(m_document, XmlFileLineBreak(file));
    } catch (const CComException&) {
        XmlShowParseError(m_document, 0);
        return false;
    }
    // The folder is absolute and ends in "/", since GetFilePath and GetItemPath append to it
    // directly.
    m_courseFolder = QFileInfo(file).absolutePath() + u'/';
    return true;
}

bool CManifest::CreateNew()
{
    // Until the first Save, GetFilePath gives the bare "imsmanifest.xml".
    m_courseFolder.clear();
    return XmlLoadText(m_document, kEmptyManifest);
}

bool CManifest::LoadCopyOf(const CManifest& other)
{
    m_courseFolder.clear();
    m_modified = false;
    // Serializing the other document and parsing the text gives this manifest its own independent
    // document.
    if (!XmlLoadText(m_document, XmlGetXml(other.m_document)))
        return false;
    m_courseFolder = other.m_courseFolder;
    return true;
}

bool CManifest::Save(const QString& fileName)
{
    // An empty name saves to where the manifest was loaded or last saved.
    const QString target = fileName.isEmpty() ? GetFilePath() : ForwardSlashes(fileName);
    if (!XmlSaveUserFile(m_document, target))
        return false;
    // After a save to a new place, relative item paths resolve against the new folder. On failure
    // neither the folder nor the flag changes.
    m_courseFolder = QFileInfo(target).absolutePath() + u'/';
    m_modified = false;
    return true;
}

QString CManifest::GetFilePath() const
{
    return m_courseFolder + kManifestFileName;
}

XmlElement CManifest::SelectManifestElement() const
{
    return XmlSelectSingleNode(m_document, QStringLiteral("manifest"));
}

bool CManifest::IsValid() const
{
    return !SelectManifestElement().isNull();
}

bool CManifest::HasFamilyNamespace() const
{
    return DeclaresFamilyNamespace(m_document);
}

// ---------------------------------------------------------------- organizations

XmlElement CManifest::organizationsElement() const
{
    return XmlSelectSingleNode(m_document, QStringLiteral("/manifest/organizations"));
}

XmlNodeList CManifest::organizationList() const
{
    const XmlElement organizations = organizationsElement();
    const XmlNodeList list =
        organizations.isNull() ? XmlNodeList() : XmlSelectNodes(organizations, QStringLiteral("organization"));
    // An empty list rather than none, so positions simply fall out of range.
    return list.isNull() ? XmlNodeList(std::vector<XmlNode>()) : list;
}

int32_t CManifest::GetOrganizationCount() const
{
    return XmlGetLength(organizationList());
}

XmlElement CManifest::organizationAt(int32_t position) const
{
    // Any negative position gives a null element.
    return position < 0 ? XmlElement() : XmlGetItem(organizationList(), position);
}

XmlElement CManifest::GetOrganization(int32_t position) const
{
    const XmlElement organizations = organizationsElement();
    if (organizations.isNull())
        return {};
    // Any position other than -1 is an index into the organization list.
    if (position != -1)
        return organizationAt(position);
    const QString defaultId = ManifestIdentifier(XmlGetAttribute(organizations, QStringLiteral("default")));
    // With no "default" attribute, the first organization is the default.
    if (defaultId.isEmpty())
        return XmlGetItem(organizationList(), 0);
    // A default that names no organization gives a null element rather than the first one.
    return XmlSelectSingleNode(organizations, withLiteral(QStringLiteral("organization"),
                                                           QStringLiteral("identifier"), defaultId));
}

std::vector<XmlElement> CManifest::SelectDefaultItems() const
{
    const XmlElement organization = GetOrganization(-1);
    if (organization.isNull())
        return {};
    return toVector(XmlSelectNodes(organization, QStringLiteral(".//item")));
}

int32_t CManifest::GetPrintOrganizationIndex() const
{
    const XmlNodeList list = organizationList();
    for (int32_t i = 0; i < XmlGetLength(list); ++i) {
        // The identifier "TOC_PRINT" marks the organization that CreatePrintableVersion builds.
        if (ManifestIdentifier(XmlGetAttribute(XmlGetItem(list, i), QStringLiteral("identifier"))) == u"TOC_PRINT")
            return i;
    }
    return -1;
}

void CManifest::renewItemIdentifiers()
{
    // Covers every item in the document, not only the new copy. "identifierref" is left alone, so
    // items keep pointing at the same resources.
    for (const XmlElement& item : SelectAllItems())
        XmlSetAttribute(item, QStringLiteral("identifier"), MakeGuidName(QStringLiteral("ITEM")));
}

XmlElement CManifest::AddOrganization(const QString& title, int32_t position, const QString& identifier)
{
    const XmlElement organizations = organizationsElement();
    if (organizations.isNull())
        return {};
    // An empty identifier gets a fresh generated name beginning "TOC".
    const QString id = identifier.isEmpty() ? MakeGuidName(QStringLiteral("TOC")) : identifier;
    XmlElement added;
    if (position == -1) {
        const QString ns = XmlGetNamespaceURI(organizations);
        // The new elements take the namespace of "organizations", so they match their siblings.
        added = XmlCreateNode(m_document, int32_t(XmlNodeType::Element), QStringLiteral("organization"), ns);
        XmlSetAttribute(added, QStringLiteral("identifier"), id);
        added = XmlAppendChild(organizations, added);
        XmlNode titleElement =
            XmlCreateNode(m_document, int32_t(XmlNodeType::Element), QStringLiteral("title"), ns);
        XmlSetText(XmlAppendChild(added, titleElement), title);
    } else {
        const XmlElement source = organizationAt(position);
        if (source.isNull())
            return {};
        // A deep clone copies the whole item tree of the source organization.
        added = XmlCloneNode(source, true);
        XmlSetAttribute(added, QStringLiteral("identifier"), id);
        const XmlNode titleElement = XmlSelectSingleNode(added, QStringLiteral("title"));
        // A source without "title" yields a copy without one.
        if (titleElement)
            XmlSetText(titleElement, title);
        added = XmlAppendChild(organizations, added);
        // The copy's items share the resources of the original's, but no two
        // items may share an identifier.
        renewItemIdentifiers();
    }
    m_modified = true;
    return added;
}

void CManifest::CreatePrintableVersion(const QString& pageHref)
{
    const XmlElement old = XmlSelectSingleNode(
        m_document, QStringLiteral("/manifest/organizations/organization") + IdentifierPredicate(QStringLiteral("identifier"), QStringLiteral("TOC_PRINT")));
    // Removing the old one first keeps at most one "TOC_PRINT" organization.
    if (old)
        RemoveOrganization(old);
    const QString title = QStringLiteral("Printable Version");
    const XmlElement organization = AddOrganization(title, -1, QStringLiteral("TOC_PRINT"));
    if (organization.isNull())
        return;
    // An icon of -1 and a toolset of -1 are passed through to CreateItem.
    XmlAppendChild(organization, CreateItem(title, pageHref, -1, -1));
    m_modified = true;
}

bool CManifest::RemoveOrganization(const XmlElement& organization)
{
    const XmlElement organizations = organizationsElement();
    // Only a direct child of "organizations" can be removed. The resources used by its items stay
    // in the document.
    if (organizations.isNull() || organization.isNull() || XmlGetParentNode(organization) != organizations)
        return false;
    XmlRemoveChild(organizations, organization);
    m_modified = true;
    return true;
}

bool CManifest::DeleteOrganization(int32_t position)
{
    const XmlElement organization = organizationAt(position);
    return RemoveOrganization(organization);
}

bool CManifest::RenameOrganization(const QString& title, int32_t position)
{
    if (title.isEmpty())
        return false;
    const XmlElement organization = organizationAt(position);
    if (organization.isNull())
        return false;
    const XmlNode titleElement = XmlSelectSingleNode(organization, QStringLiteral("title"));
    // Returns false when nothing would change, so true means the document was edited.
    if (titleElement.isNull() || XmlGetText(titleElement) == title)
        return false;
    XmlSetText(titleElement, title);
    m_modified = true;
    return true;
}

bool CManifest::SetDefaultOrganization(int32_t position)
{
    const XmlElement organization = organizationAt(position);
    if (organization.isNull())
        return false;
    // The raw identifier is copied into "default" without being normalized.
    XmlSetAttribute(organizationsElement(), QStringLiteral("default"),
                    XmlGetAttribute(organization, QStringLiteral("identifier")));
    m_modified = true;
    return true;
}

QStringList CManifest::GetOrganizationTitles(int32_t* defaultPosition) const
{
    QStringList titles;
    int32_t selected = -1;
    const QString defaultId = ManifestIdentifier(XmlGetAttribute(organizationsElement(), QStringLiteral("default")));
    const XmlNodeList list = organizationList();
    for (int32_t i = 0; i < XmlGetLength(list); ++i) {
        const XmlElement organization = XmlGetItem(list, i);
        titles << XmlGetText(XmlSelectSingleNode(organization, QStringLiteral("title")));
        // The first organization whose identifier matches wins.
        if (selected < 0 && ManifestIdentifier(XmlGetAttribute(organization, QStringLiteral("identifier"))) == defaultId)
            selected = i;
    }
    // Example: for identifiers ["A","B"], a default of "B" gives 1, "X" gives 0, and no
    // organizations gives -1.
    if (selected < 0 && !titles.isEmpty())
        selected = 0;
    if (defaultPosition)
        *defaultPosition = selected;
    return titles;
}

// ---------------------------------------------------------------- items

XmlElement CManifest::CreateItem(const QString& title, const QString& pageHref, int32_t icon, int32_t toolset)
{
    const XmlElement manifest = SelectManifestElement();
    // The item is created in the manifest element's namespace. It is not inserted anywhere; the
    // caller attaches it.
    XmlElement item = XmlCreateNode(m_document, int32_t(XmlNodeType::Element), QStringLiteral("item"),
                                    XmlGetNamespaceURI(manifest));
    XmlSetAttribute(item, QStringLiteral("identifier"), MakeGuidName(QStringLiteral("ITEM")));
    CManifestItem wrapper(item);
    wrapper.SetTitle(title);
    wrapper.SetHref(pageHref);
    // An icon of 10 is stored as -1; other values are stored as given.
    wrapper.SetMetadata(QStringLiteral("icon"), icon == 10 ? -1 : icon);
    wrapper.SetMetadata(QStringLiteral("toolset"), toolset);
    return item;
}

XmlElement CManifest::FindItem(const QString& identifier) const
{
    // Searches the whole document and returns the first match in document order.
    return XmlSelectSingleNode(m_document, withLiteral(QStringLiteral("//item"), QStringLiteral("identifier"), identifier));
}

std::vector<XmlElement> CManifest::SelectAllItems() const
{
    return toVector(XmlSelectNodes(m_document, QStringLiteral("//item")));
}

bool CManifest::DeleteItem(const QString& identifier)
{
    const XmlElement item = FindItem(identifier);
    if (item.isNull())
        return false;
    const QString reference = XmlGetAttribute(item, QStringLiteral("identifierref"));
    // The item is removed with its subtree, including any child items.
    XmlRemoveChild(XmlGetParentNode(item), item);
    if (!reference.isEmpty()) {
        const XmlNode stillUsed =
            XmlSelectSingleNode(m_document, withLiteral(QStringLiteral("//item"), QStringLiteral("identifierref"), reference));
        // The resource is removed only once no remaining item refers to it.
        if (stillUsed.isNull()) {
            const XmlNode resource = XmlSelectSingleNode(
                m_document, withLiteral(QStringLiteral("//resource"), QStringLiteral("identifier"), reference));
            if (resource)
                XmlRemoveChild(XmlGetParentNode(resource), resource);
        }
    }
    return true;
}

void CManifest::RenewIdentifiers()
{
    QHash<QString, QString> renamed;
    // Every item gets a fresh identifier. Each distinct referenced resource gets one fresh name,
    // which every item that referred to it then shares.
    for (const XmlElement& item : SelectAllItems()) {
        XmlSetAttribute(item, QStringLiteral("identifier"), MakeGuidName(QStringLiteral("ITEM")));
        const QString reference = ManifestIdentifier(XmlGetAttribute(item, QStringLiteral("identifierref")));
        if (reference.isEmpty())
            continue;
        // Example: two items that refer to "R1": the first renames the resource and records R1 to
        // the new name; the second reuses that entry.
        auto found = renamed.find(reference);
        if (found == renamed.end()) {
            const QString fresh = MakeGuidName(QStringLiteral("RES"));
            // The resource is found by its old name before anything refers
            // to the new one.
            const XmlNode resource = XmlSelectSingleNode(
                m_document, withLiteral(QStringLiteral("//resource"), QStringLiteral("identifier"), reference));
            // When no resource has the old name, the item still gets the new reference.
            if (resource)
                XmlSetAttribute(resource, QStringLiteral("identifier"), fresh);
            found = renamed.insert(reference, fresh);
        }
        XmlSetAttribute(item, QStringLiteral("identifierref"), *found);
    }
}

QString CManifest::GetItemPath(const CManifestItem& item) const
{
    // Stored hrefs may use "\\" between folders.
    const QString href = ForwardSlashes(item.GetHref());
    if (href.isEmpty() || IsAbsoluteCoursePath(href))
        return href;
    // Example: folder "/c/course/" with href "pages\a.htm" gives "/c/course/pages/a.htm". Empty
    // and absolute hrefs come back unchanged.
    return m_courseFolder + href;
}

uint32_t CManifest::GetCommonToolset(uint32_t defaultValue) const
{
    // Only the first item in document order is read.
    const XmlElement first = XmlSelectSingleNode(m_document, QStringLiteral("//item"));
    if (first.isNull())
        return defaultValue;
    return CManifestItem(first).GetToolset(defaultValue);
}

// ---------------------------------------------------------------- resources

XmlElement CManifest::FindResource(const QString& identifier) const
{
    // Only direct children of "/manifest/resources" are searched, unlike the "//resource" queries
    // elsewhere in this code.
    return XmlSelectSingleNode(
        m_document, withLiteral(QStringLiteral("/manifest/resources/resource"), QStringLiteral("identifier"), identifier));
}

QString CManifest::GetFirstResourceFolder() const
{
    const XmlElement resource = XmlSelectSingleNode(m_document, QStringLiteral("//resources/resource"));
    const QString href = XmlGetAttribute(resource, QStringLiteral("href"));
    const qsizetype slash = href.indexOf(QRegularExpression(QStringLiteral("[\\\\/]")));
    // Example: "media\p1.htm" gives "media"; an href without a separator comes back whole.
    return slash < 0 ? href : href.left(slash);
}

bool CManifest::PrefixResourceHrefs(const QString& folder, const QString& filePrefix)
{
    // With both parts empty, nothing is changed and the result is false.
    if (folder.isEmpty() && filePrefix.isEmpty())
        return false;
    // Without a folder the href stays relative: no separator in front.
    const QString head = folder.isEmpty() ? filePrefix : folder + u'/' + filePrefix;
    for (const XmlElement& resource : toVector(XmlSelectNodes(m_document, QStringLiteral("//resource")))) {
        const QString href = XmlGetAttribute(resource, QStringLiteral("href"));
        // Example: folder "sub" and prefix "x_" turn "a.htm" into "sub/x_a.htm". Empty hrefs stay
        // empty.
        if (!href.isEmpty())
            XmlSetAttribute(resource, QStringLiteral("href"), head + href);
    }
    return true;
}

void CManifest::AppendItem(const QString& title, const QString& pageHref, int32_t icon, int32_t toolset)
{
    const XmlElement item = CreateItem(title, pageHref, icon, toolset);
    const XmlElement organization = GetOrganization(-1);
    // The item is created before this check, so it is left unattached when the exception is
    // thrown.
    if (organization.isNull())
        throw std::invalid_argument("the manifest has no default organization");
    XmlAppendChild(organization, item);
}
