/*
 * Turns a loaded course manifest into a SCORM package in place. ExportScorm writes a backup once
 * and then runs the chosen steps in a fixed order. The steps set the namespaces and schema
 * locations, move the project element and item data to where the family namespace puts them, and
 * rescan each item's page to rebuild its resource's file and dependency lists. They also
 * optionally drop icon and toolset elements, fill organization and package identifiers, and
 * default each resource's types. The anonymous helpers hold the DOM edits these steps share:
 * creating namespaced elements, adding a file or dependency once, and resolving hrefs against the
 * course folder.
 */
#include "model/course/scorm_export.h"

#include "framework/core/file_utilities.h"
#include "framework/html/html_parser.h"
#include "framework/html/html_reference.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_node_copy.h"
#include "framework/xml/xml_query.h"
#include "model/course/course_namespaces.h"
#include "model/course/course_paths.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "model/course/xml_content.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Callers pass the namespace URI of the element the new one will sit in, so it carries the same
// namespace as its siblings.
XmlElement element(const XmlDocument& document, const QString& name, const QString& namespaceURI)
{
    return XmlCreateNode(document, int32_t(XmlNodeType::Element), name, namespaceURI);
}

// A style sheet named by a URL ("http://...") is no file of the package.
bool isUrl(const QString& href)
{
    // The pattern needs a letter and at least one more scheme character before the colon, so
    // "http:" matches but a one-letter drive path such as "C:/x.css" does not; being static, it is
    // compiled once.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(href).hasMatch();
}

// Resolves "." and ".." steps; a leading "//" (a network share) stays.
QString canonical(const QString& path)
{
    // Cleaning from the second character keeps the doubled slash from being collapsed, and it is
    // then restored: "//srv/a/../b.css" gives "//srv/b.css".
    if (path.startsWith(QStringLiteral("//")))
        return u'/' + QDir::cleanPath(path.mid(1));
    return QDir::cleanPath(path);
}

void removeChildrenNamed(const XmlElement& parent, const QString& name)
{
    // The query is relative to the parent, so only its direct children of that name go.
    XmlRemoveListFromParent(parent, XmlSelectNodes(parent, name));
}

QStringList childAttributes(const XmlElement& parent, const QString& child, const QString& attribute)
{
    QStringList values;
    // Values come in document order.
    const XmlNodeList list = XmlSelectNodes(parent, child);
    for (int32_t i = 0; i < XmlGetLength(list); ++i)
        values << XmlGetAttribute(XmlGetItem(list, i), attribute);
    return values;
}

// A "file" with the href, unless the resource lists it already; files stand
// before the first dependency, as a package requires.
void addFileHref(const XmlDocument& document, const XmlElement& resource, const QString& href)
{
    // Quoting the href as a literal lets an href that holds quotes still match exactly; an href
    // already listed adds nothing.
    if (XmlSelectSingleNode(resource, QStringLiteral("file[@href=%1]").arg(XmlQuoteLiteral(href))))
        return;
    XmlElement file = element(document, QStringLiteral("file"), XmlGetNamespaceURI(resource));
    XmlSetAttribute(file, QStringLiteral("href"), href);
    // Inserting before the first dependency keeps every file element ahead of every dependency
    // element, however many are added later.
    const XmlNode firstDependency = XmlSelectSingleNode(resource, QStringLiteral("dependency"));
    if (firstDependency)
        XmlInsertBefore(resource, file, firstDependency);
    else
        XmlAppendChild(resource, file);
}

void addDependency(const XmlDocument& document, const XmlElement& resource, const QString& identifier)
{
    // Dependencies always go at the end; one already naming the identifier is not repeated.
    if (XmlSelectSingleNode(resource, QStringLiteral("dependency[@identifierref=%1]").arg(XmlQuoteLiteral(identifier))))
        return;
    XmlElement dependency = element(document, QStringLiteral("dependency"), XmlGetNamespaceURI(resource));
    XmlSetAttribute(dependency, QStringLiteral("identifierref"), identifier);
    XmlAppendChild(resource, dependency);
}

// The href under which a declared "file" stays: the file it names, read as
// a browser reads a reference (no query or fragment, escapes decoded), found
// below the resource's base or the course folder, or a full path as it
// stands; empty when it names no file that exists.
QString declaredFileHref(const QString& courseFolder, const QString& base, const QString& href)
{
    QString full = href;
    full.replace(u'\\', u'/');
    // An absolute path is kept as written, with forward slashes, only when a file exists there.
    if (IsAbsoluteCoursePath(full))
        return QFileInfo(full).isFile() ? full : QString();
    const HtmlReference reference = HtmlResolveReference(href);
    // Anything that does not resolve to a relative reference, such as a URL, is left out.
    if (reference.kind != HtmlReferenceKind::Relative)
        return {};
    // The file is looked for under the resource's base first, then directly under the course
    // folder, but the href returned never carries the base: with base "unit1/" and an href
    // resolving to "pics/a.png", "unit1/pics/a.png" is tried and "pics/a.png" is returned.
    const bool exists = QFileInfo(courseFolder + base + reference.path).isFile()
        || QFileInfo(courseFolder + reference.path).isFile();
    return exists ? reference.path : QString();
}

// Every namespace URI that an element or attribute of the document is in.
QSet<QString> usedNamespaces(const XmlDocument& document)
{
    QSet<QString> uris;
    // Attributes are scanned as well as elements, so a namespace that only a prefixed attribute
    // such as "adlcp:scormType" uses still counts as used.
    for (const QString& query : {QStringLiteral("//*"), QStringLiteral("//@*")}) {
        const XmlNodeList nodes = XmlSelectNodes(document, query);
        for (int32_t i = 0; i < XmlGetLength(nodes); ++i)
            uris.insert(XmlGetNamespaceURI(XmlGetItem(nodes, i)));
    }
    return uris;
}

} // namespace

// A relative or empty path is joined to the folder, and an absolute one is taken as it stands. The
// course folder's prefix is then cut off: course "C:/course", folder "C:/course/unit1" and path
// "../img/a.png" give "C:/course/img/a.png", which becomes "img/a.png". An empty path yields the
// folder itself, which is how a page path is listed.
QString MakeRelativeHref(const QString& courseFolder, const QString& folder, const QString& path)
{
    QString result;
    if (path.isEmpty() || !IsAbsoluteCoursePath(path))
        result = path.isEmpty() ? folder : folder + u'/' + path;
    else
        result = path;
    result.replace(u'\\', u'/');
    result = canonical(result);
    QString base = canonical(QString(courseFolder).replace(u'\\', u'/'));
    // The trailing slash keeps a sibling folder such as "C:/course2" from matching the prefix
    // "C:/course".
    if (!base.endsWith(u'/'))
        base += u'/';
    // With no course folder, base would be "/" and every rooted path would lose its leading slash,
    // so nothing is stripped then.
    if (!courseFolder.isEmpty() && result.startsWith(base))
        result = result.mid(base.size());
    // A leading "./" would make the same file look different to addFileHref's duplicate check.
    if (result.startsWith(QStringLiteral("./")))
        result = result.mid(2);
    return result;
}

QString StyleSheetResourceIdentifier(const QString& href)
{
    // Each character outside the allowed ranges becomes "_", so "css/main.css" gives
    // "css_main_css" and "../css/a.css" gives "___css_a_css"; characters beyond Latin-1 are
    // replaced too.
    QString identifier = href;
    for (QChar& c : identifier) {
        // ASCII letters and digits and the Latin-1 letters, the characters of
        // that range that a name (xs:ID) may hold.
        const char16_t u = c.unicode();
        const bool ascii = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        // The two code points excluded from that block are symbols, not letters.
        const bool latin1Letter = u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7;
        if (!ascii && !latin1Letter)
            c = u'_';
    }
    // A name begins with a letter or "_" ("2col.css" gives "_2col_css").
    if (identifier.isEmpty() || (identifier[0] >= u'0' && identifier[0] <= u'9'))
        identifier.prepend(u'_');
    return identifier;
}

void CManifest::SetScormNamespaces(const QString& schemaFolder)
{
    const XmlElement root = SelectManifestElement();
    if (root.isNull())
        return;
    using namespace CourseNamespace;
    // The declarations are overwritten whatever they held before.
    XmlSetAttribute(root, QStringLiteral("xmlns"), ImsContentPackaging());
    XmlSetAttribute(root, QStringLiteral("xmlns:adlcp"), AdlContentPackaging());
    XmlSetAttribute(root, QStringLiteral("xmlns:xsi"), SchemaInstance());
    XmlSetAttribute(root, QStringLiteral("xmlns:imsmd"), ImsMetadata());
    XmlSetAttribute(root, QStringLiteral("xmlns:") + FamilyPrefix(), Family());
    // The schema files the templates folder ships and the package carries.
    // Pairs of other namespaces that the manifest still uses (sequencing,
    // navigation) stay after them; pairs of namespaces it no longer uses go.
    const QList<std::pair<QString, QString>> own{{ImsContentPackaging(), QStringLiteral("imscp_v1p1.xsd")},
                                                 {AdlContentPackaging(), QStringLiteral("adlcp_v1p3.xsd")},
                                                 {Family(), QStringLiteral("tessaly.xsd")}};
    // The package's own three pairs always come first, in this order.
    QStringList locations;
    for (const auto& [uri, file] : own)
        locations << uri << file;
    // The old value is split on white space into URI and location pairs; an odd trailing token has
    // no partner and is ignored by the loop's bound.
    const QStringList existing = XmlGetAttribute(root, QStringLiteral("xsi:schemaLocation"))
                                     .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QSet<QString> used = usedNamespaces(GetDocument());
    for (qsizetype i = 0; i + 1 < existing.size(); i += 2) {
        const QString& uri = existing[i];
        const bool ours = std::any_of(own.begin(), own.end(), [&](const auto& pair) { return pair.first == uri; });
        // A foreign pair survives only if some element or attribute still uses its URI and that
        // URI is not listed yet. With "A a.xsd B b.xsd A c.xsd" where only A is used, the result
        // keeps just "A a.xsd".
        if (!ours && used.contains(uri) && !locations.contains(uri))
            locations << uri << existing[i + 1];
    }
    XmlSetAttribute(root, QStringLiteral("xsi:schemaLocation"), locations.join(u' '));
    // A course that was never saved has no folder to put the schemas in.
    if (!schemaFolder.isEmpty() && !GetCourseFolder().isEmpty())
        CopyFolder(schemaFolder, GetCourseFolder(), QStringLiteral("*.xsd"), false, true);
}

void CManifest::SetScormMetadata()
{
    const XmlElement root = SelectManifestElement();
    // An existing metadata child is left wholly untouched, so its schema values are kept and a
    // second run adds nothing.
    if (root.isNull() || XmlSelectSingleNode(root, QStringLiteral("metadata")))
        return;
    const QString ns = XmlGetNamespaceURI(root);
    const XmlDocument& document = GetDocument();
    // The metadata goes in as the root's first child, ahead of organizations and resources.
    const XmlElement metadata = XmlInsertBefore(root, element(document, QStringLiteral("metadata"), ns),
                                                XmlGetFirstChild(root));
    XmlSetText(XmlAppendChild(metadata, element(document, QStringLiteral("schema"), ns)), QStringLiteral("ADL SCORM"));
    XmlSetText(XmlAppendChild(metadata, element(document, QStringLiteral("schemaversion"), ns)),
               QStringLiteral("CAM 1.3"));
}

void CManifest::PrepareScormIdentifiers()
{
    const XmlElement root = SelectManifestElement();
    if (root.isNull())
        return;
    // A package with no identifier gets a fixed one; an existing identifier is kept.
    if (XmlGetAttribute(root, QStringLiteral("identifier")).isEmpty())
        XmlSetAttribute(root, QStringLiteral("identifier"), QStringLiteral("TessalyPackage01"));
    // A package's organization holds at least one item.
    const XmlNodeList all = XmlSelectNodes(GetDocument(), QStringLiteral("//organization"));
    for (int32_t i = 0; i < XmlGetLength(all); ++i) {
        const XmlElement organization = XmlGetItem(all, i);
        // Only a direct item child counts, and an organization without one is removed from its
        // parent.
        if (XmlSelectSingleNode(organization, QStringLiteral("item")).isNull()) {
            XmlRemoveChild(XmlGetParentNode(organization), organization);
            SetModified(true);
        }
    }
    XmlElement holder = XmlSelectSingleNode(GetDocument(), QStringLiteral("//organizations"));
    // The list is taken after the removals, so positions and numbering below count only the
    // organizations that remain.
    const XmlNodeList organizations = XmlSelectNodes(GetDocument(), QStringLiteral("//organization"));
    // A default that names no organization is no default.
    if (holder && !XmlGetAttribute(holder, QStringLiteral("default")).isEmpty()
        && XmlSelectSingleNode(GetDocument(), QStringLiteral("//organization[@identifier=%1]")
                                                  .arg(XmlQuoteLiteral(XmlGetAttribute(holder, QStringLiteral("default")))))
               .isNull()) {
        if (XmlGetLength(organizations) > 0)
            XmlSetAttribute(holder, QStringLiteral("default"), QString());
        else
            holder.removeAttribute(QStringLiteral("default"));
    }
    for (int32_t i = 0; i < XmlGetLength(organizations); ++i) {
        const XmlElement organization = XmlGetItem(organizations, i);
        // A missing identifier is numbered by position, so the third organization becomes
        // "ORG0003".
        if (XmlGetAttribute(organization, QStringLiteral("identifier")).isEmpty())
            XmlSetAttribute(organization, QStringLiteral("identifier"),
                            QStringLiteral("ORG%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        // Only the first organization fills an empty default, and it does so after its own
        // identifier was ensured just above.
        if (i == 0) {
            if (holder && XmlGetAttribute(holder, QStringLiteral("default")).isEmpty())
                XmlSetAttribute(holder, QStringLiteral("default"),
                                XmlGetAttribute(organization, QStringLiteral("identifier")));
        }
    }
}

void CManifest::SetScormResourceTypes()
{
    const XmlNodeList resources = XmlSelectNodes(GetDocument(), QStringLiteral("//resource"));
    // Without the namespace step the prefix may be undeclared; a prefixed
    // attribute without its declaration would not survive a namespace-aware
    // reader.
    const XmlElement root = SelectManifestElement();
    // The prefix is declared only when some resource will carry the attribute and the root does
    // not declare it yet.
    if (XmlGetLength(resources) > 0 && root && !root.attribute(QStringLiteral("xmlns:adlcp")))
        XmlSetAttribute(root, QStringLiteral("xmlns:adlcp"), CourseNamespace::AdlContentPackaging());
    bool written = false;
    for (int32_t i = 0; i < XmlGetLength(resources); ++i) {
        const XmlElement resource = XmlGetItem(resources, i);
        // Values already present are kept; only empty ones become "sco" and "webcontent", and the
        // manifest is marked modified only when one was written.
        if (XmlGetAttribute(resource, QStringLiteral("adlcp:scormType")).isEmpty()) {
            XmlSetAttribute(resource, QStringLiteral("adlcp:scormType"), QStringLiteral("sco"));
            written = true;
        }
        if (XmlGetAttribute(resource, QStringLiteral("type")).isEmpty()) {
            XmlSetAttribute(resource, QStringLiteral("type"), QStringLiteral("webcontent"));
            written = true;
        }
    }
    if (written)
        SetModified(true);
}

void CManifest::AddResourceFile(const XmlElement& resource, const QString& folder, const QString& path)
{
    // The path is taken relative to the folder and then to the course folder; an empty path lists
    // the folder path itself.
    addFileHref(GetDocument(), resource, MakeRelativeHref(GetCourseFolder(), folder, path));
}

QString CManifest::AddResourceDependency(const XmlElement& resource, const QString& styleSheetHref)
{
    // The identifier is returned so the caller can find or create the style sheet's own resource
    // under that name.
    const QString identifier = StyleSheetResourceIdentifier(styleSheetHref);
    addDependency(GetDocument(), resource, identifier);
    return identifier;
}

QStringList CManifest::UpdateResourceFiles()
{
    // What each resource declared when it was first met, to tell afterwards
    // which declared files the package no longer lists.
    struct Declared
    {
        XmlElement resource;
        QString base;
        QStringList files;
    };
    std::vector<Declared> declared;
    QSet<QString> met;
    const XmlDocument& document = GetDocument();
    CHtmlDependencyParser parser;
    // Only items naming an existing resource are handled. Each resource's file and dependency
    // lists are cleared and rebuilt from four sources: the page itself, declared files that still
    // exist, declared dependencies on other existing resources, and what the page's scan finds.
    for (const XmlElement& item : SelectAllItems()) {
        const QString reference = XmlGetAttribute(item, QStringLiteral("identifierref"));
        if (reference.isEmpty())
            continue;
        const XmlElement resource = FindResource(reference);
        if (resource.isNull())
            continue;
        QString href = XmlGetAttribute(resource, QStringLiteral("href"));
        if (href.contains(u'\\')) {
            href.replace(u'\\', u'/');
            XmlSetAttribute(resource, QStringLiteral("href"), href);
        }
        // What the package declares and the scan cannot see (a script's
        // data, an API resource) stays: files that exist, dependencies on
        // resources that exist.
        const QString base = XmlGetAttribute(resource, QStringLiteral("xml:base"));
        const QStringList declaredFiles = childAttributes(resource, QStringLiteral("file"), QStringLiteral("href"));
        const QStringList declaredDependencies
            = childAttributes(resource, QStringLiteral("dependency"), QStringLiteral("identifierref"));
        // A resource shared by several items is recorded only on its first meeting, before its
        // lists are rebuilt; later meetings read the rebuilt lists and rebuild again.
        if (!met.contains(reference)) {
            met.insert(reference);
            declared.push_back({resource, base, declaredFiles});
        }
        removeChildrenNamed(resource, QStringLiteral("file"));
        removeChildrenNamed(resource, QStringLiteral("dependency"));
        // The page path is the course folder, then xml:base, then href, as in "unit1/" plus
        // "page.html"; with neither base nor href no page is loaded.
        const QString relative = base + href;
        const QString pagePath = GetCourseFolder() + relative;
        const bool loaded = !relative.isEmpty() && parser.Load(pagePath);
        if (loaded)
            AddResourceFile(resource, pagePath, QString());
        for (const QString& file : declaredFiles) {
            const QString kept = declaredFileHref(GetCourseFolder(), base, file);
            if (!kept.isEmpty())
                addFileHref(document, resource, kept);
        }
        for (const QString& identifier : declaredDependencies) {
            // A dependency on the resource itself, or on a resource that no longer exists, is
            // dropped.
            if (identifier != reference && FindResource(identifier))
                addDependency(document, resource, identifier);
        }
        if (!loaded)
            continue;
        QStringList files;
        parser.CollectFiles(files, true);
        const QString pageFolder = QFileInfo(pagePath).path();
        // Scanned files are relative to the page's folder, not to the course folder.
        for (const QString& file : std::as_const(files))
            AddResourceFile(resource, pageFolder, file);

        const XmlElement resources = XmlSelectSingleNode(document, QStringLiteral("/manifest/resources"));
        for (const HtmlStyleSheet& sheet : parser.GetStyleSheets()) {
            // A style sheet named by a URL is neither a package file nor given a resource.
            if (isUrl(sheet.href))
                continue;
            QStringList referenced;
            const QString sheetHref = parser.CollectStyleSheetFiles(sheet, referenced);
            // With no href back from the sheet, only the files it collected are listed, on the
            // page's own resource.
            if (sheetHref.isEmpty()) {
                for (const QString& file : std::as_const(referenced))
                    AddResourceFile(resource, pageFolder, file);
                continue;
            }
            // A sheet that references nothing else is just one more file of the page.
            if (referenced.isEmpty()) {
                AddResourceFile(resource, pageFolder, sheetHref);
                continue;
            }
            // A sheet with files of its own becomes a separate resource that the page depends on.
            // An existing resource of that identifier is cleared and refilled, and a missing one
            // is appended to the manifest's resources.
            const QString identifier = AddResourceDependency(resource, sheetHref);
            XmlElement sheetResource = FindResource(identifier);
            if (sheetResource) {
                removeChildrenNamed(sheetResource, QStringLiteral("file"));
                removeChildrenNamed(sheetResource, QStringLiteral("dependency"));
            } else {
                sheetResource = element(document, QStringLiteral("resource"), XmlGetNamespaceURI(resources));
                XmlSetAttribute(sheetResource, QStringLiteral("identifier"), identifier);
                XmlSetAttribute(sheetResource, QStringLiteral("href"),
                                MakeRelativeHref(GetCourseFolder(), pageFolder, sheetHref));
                sheetResource = XmlAppendChild(resources, sheetResource);
            }
            AddResourceFile(sheetResource, pageFolder, sheetHref);
            for (const QString& file : std::as_const(referenced))
                AddResourceFile(sheetResource, pageFolder, file);
        }
    }
    // The manifest is marked modified whether or not anything changed.
    SetModified(true);
    // A declared file is left out when it names no file that exists, unless
    // the page's scan named it again.
    QStringList dropped;
    // Checking happens after every item is handled, against each recorded resource's final file
    // list.
    for (const Declared& d : declared) {
        QSet<QString> listed;
        for (const QString& href : childAttributes(d.resource, QStringLiteral("file"), QStringLiteral("href")))
            listed.insert(QDir::cleanPath(href));
        for (const QString& file : d.files) {
            const QString named = QDir::cleanPath(d.base + file);
            // A declared file is dropped when it names no existing file and neither its bare form
            // nor its based form is listed again. With base "unit1/" a missing "old.png" is
            // reported once as "unit1/old.png".
            if (declaredFileHref(GetCourseFolder(), d.base, file).isEmpty() && !listed.contains(QDir::cleanPath(file))
                && !listed.contains(named) && !dropped.contains(named))
                dropped << named;
        }
    }
    return dropped;
}

void MoveItemDataToFamilyAttributes(CManifest& manifest)
{
    const XmlDocument& document = manifest.GetDocument();
    for (const QString& name : {QStringLiteral("icon"), QStringLiteral("toolset")}) {
        const XmlNodeList entries = XmlSelectNodes(document, QStringLiteral("//") + name);
        for (int32_t i = 0; i < XmlGetLength(entries); ++i) {
            const XmlElement entry = XmlGetItem(entries, i);
            // The id reads as unsigned with 0 as the default.
            const uint32_t value = XmlGetAttributeUInt(entry, QStringLiteral("id"), 0);
            const XmlNode parent = XmlGetParentNode(entry);
            // The element is removed whatever its grandparent is. Its number survives only when
            // the grandparent is an item: an item holding a wrapper with an icon of id 3 gets the
            // attribute "icon", under the family prefix, with value 3.
            XmlRemoveChild(parent, entry);
            const XmlNode owner = XmlGetParentNode(parent);
            if (XmlGetNodeName(owner) == u"item")
                XmlSetAttribute(owner, CourseNamespace::FamilyPrefix() + u':' + name, QString::number(value));
            // The wrapper goes as well once nothing but white space is left in it.
            if (HoldsOnlyWhiteSpace(parent) && owner)
                XmlRemoveChild(owner, parent);
        }
    }
}

QString ScormSchemaFolder(const CTemplates& templates)
{
    if (!templates.IsLoaded() || templates.GetBaseFolder().isEmpty())
        return {};
    // The name is appended with no separator, so the base folder must end in one.
    return templates.GetBaseFolder() + QStringLiteral("XSD");
}

QString ScormBackupPath(const CManifest& manifest)
{
    // The backup is the manifest's own path with ".bak" added, so "imsmanifest.xml" gives
    // "imsmanifest.xml.bak".
    return manifest.GetFilePath() + QStringLiteral(".bak");
}

ScormExportResult ExportScorm(CManifest& manifest, const ScormExportSteps& steps, const QString& schemaFolder)
{
    ScormExportResult result;
    // The first export's backup is the manifest as the person made it; later
    // exports keep it.
    if (!manifest.GetCourseFolder().isEmpty()) {
        const QString backup = ScormBackupPath(manifest);
        // An existing backup is never overwritten; when writing a new one fails, the result stays
        // not ok and the manifest is untouched.
        if (!QFileInfo::exists(backup) && !XmlSave(manifest.GetDocument(), backup))
            return result;
    }
    if (steps.addNamespaces) {
        // Namespaces are declared first because Save places the project element by the manifest's
        // namespaces, so it now lands under the root.
        manifest.SetScormNamespaces(schemaFolder);
        CProjectInfo project;
        // Load's result is not checked: with no project element the record keeps its defaults, and
        // Save still writes one.
        project.Load(manifest);
        // The old element, and a metadata parent it leaves empty, is removed first; otherwise Save
        // would write back into the old location.
        RemoveProjectElement(manifest);
        project.Save(manifest);
        MoveItemDataToFamilyAttributes(manifest);
        manifest.SetScormMetadata();
    }
    if (steps.scanDependencies)
        result.droppedFiles = manifest.UpdateResourceFiles();
    if (steps.removeFamilyEntries) {
        // When namespaces were added, item data has already moved into attributes; otherwise these
        // elements go together with their numbers.
        XmlRemoveAllMatching(manifest.GetDocument(), QStringLiteral("//icon"));
        XmlRemoveAllMatching(manifest.GetDocument(), QStringLiteral("//toolset"));
    }
    if (steps.setDefaultOrganization)
        manifest.PrepareScormIdentifiers();
    // Resource types come last, so the style sheet resources that the scan created also receive
    // scormType and type.
    if (steps.assignResourceTypes)
        manifest.SetScormResourceTypes();
    // The manifest is marked modified even when no step was chosen.
    manifest.SetModified(true);
    result.ok = true;
    return result;
}
