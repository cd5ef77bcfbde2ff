/*
 * Finds the templates folder through a machine-wide registry setting, loads its templates document
 * and copies template pages and their resources into a course folder. A resource names a main
 * file, file children and dependencies on other resources, and copyResource follows the
 * dependencies recursively; the shared copied list stops repeats and cycles. Every target must
 * stay inside a root folder, m_root, that is fixed per run, and refused or failed targets collect
 * in m_failed. CopyRun sets the root and clears the record only at the outermost of nested runs,
 * and reports refusals when it ends; InsertTemplate sets these itself and reports failures.
 */
#include "model/course/templates.h"

#include "model/course/course_paths.h"

#include "framework/core/error_reporter.h"
#include "framework/core/file_utilities.h"
#include "framework/core/path_containment.h"
#include "framework/core/save_file.h"
#include "framework/core/settings_store.h"
#include "framework/core/system_utilities.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_query.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

const QString CTemplates::RegistryKey = QStringLiteral("Software\\Orbelin\\Tessaly Depot");
const QString CTemplates::RegistryValue = QStringLiteral("Templates");

namespace {

QString withSlash(const QString& folder)
{
    // An empty folder stays empty, so appending a name to it gives a relative path.
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// A path from the templates document that names something relative to a
// folder; a rooted or drive path is not.
bool isRelative(const QString& path)
{
    const QString p = ForwardSlashes(path);
    if (p.startsWith(u'/'))
        return false;
    // "/x", "//srv/x", "C:/x" and "C:x" all count as not relative.
    return !(p.size() >= 2 && p[1] == u':' && p[0].isLetter());
}

// The file the path names, or one whose name differs only in letter case;
// empty when there is none.
QString existingFile(const QString& path)
{
    const QFileInfo info(ResolvePathIgnoringCase(path));
    return info.isFile() ? info.absoluteFilePath() : QString();
}

// Where a write to the path lands: the save follows links, even to a file
// that does not exist yet, which the containment check cannot see.
QString writtenLocation(const QString& path)
{
    QFileInfo info(path);
    // Links are followed at most 64 times, so a loop of links still ends; the last location
    // reached is the one checked.
    for (int hops = 0; hops < 64 && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

} // namespace

bool CTemplates::RegisterMachineFolder(const QString& folder, bool replace)
{
    using Registry::Hive;
    // Without replace, a recorded folder whose expanded path holds Templates.xml is kept, and true
    // is returned with nothing written.
    if (!replace) {
        const QString recorded = Registry::stringValue(Hive::LocalMachine, RegistryKey, RegistryValue);
        if (!recorded.isEmpty()
            && QFileInfo(ForwardSlashes(FormatWithLanguageAbbrev(recorded)) + QStringLiteral("/Templates.xml")).isFile())
            return true;
    }
    // The folder is stored as a cleaned absolute path; only an Ok status from the write counts as
    // success.
    const QString absolute = QDir::cleanPath(QDir(ForwardSlashes(folder)).absolutePath());
    return Registry::setValue(Hive::LocalMachine, RegistryKey, RegistryValue, Registry::Value::fromString(absolute))
        == Registry::Status::Ok;
}

bool CTemplates::ReadTemplatesFolder()
{
    // The cached folder is cleared first, so any failure below leaves it empty.
    m_folder.clear();
    CSettingsStore store(2, true);
    if (!store.Open(RegistryKey))
        return false;
    const std::optional<QString> value = store.ReadString(RegistryValue);
    if (!value || value->isEmpty())
        return false;
    m_folder = FormatWithLanguageAbbrev(*value);
    return !m_folder.isEmpty();
}

QString CTemplates::GetFolder()
{
    // An empty folder is read again on each call, so a failed read is retried every time.
    if (m_folder.isEmpty())
        ReadTemplatesFolder();
    return m_folder;
}

QString CTemplates::FindFile(const QString& fileName)
{
    const QString folder = ForwardSlashes(GetFolder());
    if (folder.isEmpty() || fileName.isEmpty() || !isRelative(fileName))
        return {};
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(root + u'/' + ForwardSlashes(fileName));
    // After cleaning, a name that climbs out of the folder is refused: root "/t" and "../etc/x"
    // give "/etc/x", which does not start with "/t/".
    if (!path.startsWith(root + u'/'))
        return {};
    return existingFile(path);
}

bool CTemplates::Load(const QString& fileName)
{
    // The document is reset first, so a failed load leaves none; m_baseFolder keeps its old value
    // then.
    m_document = XmlDocument();
    const QString path = FindFile(fileName.isEmpty() ? QStringLiteral("Templates.xml") : fileName);
    if (path.isEmpty())
        return false;
    XmlDocument document;
    XmlCreateDocument(document);
    if (!XmlLoadFile(document, path, false))
        return false;
    m_document = document;
    // The base folder is the loaded file's own folder, which may lie below the templates folder,
    // with a trailing slash so names can be appended directly.
    m_baseFolder = withSlash(QFileInfo(path).absolutePath());
    return true;
}

void CTemplates::GetTemplateList(QList<QPair<QString, QString>>& list) const
{
    // The pairs are name then identifier; without a document the list comes back empty.
    list.clear();
    if (m_document.isNull())
        return;
    const XmlNodeList nodes = XmlSelectNodes(m_document.documentElement(), QStringLiteral("//templates/template"));
    for (int32_t i = 0; i < XmlGetLength(nodes); ++i) {
        const XmlNode node = XmlGetItem(nodes, i);
        list.append({XmlGetAttribute(node, QStringLiteral("name")), XmlGetAttribute(node, QStringLiteral("identifier"))});
    }
}

void CTemplates::GetProjectNames(QStringList& names) const
{
    // Unlike GetTemplateList, a missing document throws here; projects without a name are skipped.
    if (m_document.isNull())
        throw std::invalid_argument("no templates document");
    names.clear();
    const XmlNodeList nodes = XmlSelectNodes(m_document.documentElement(), QStringLiteral("//projects/project"));
    for (int32_t i = 0; i < XmlGetLength(nodes); ++i) {
        const QString name = XmlGetAttribute(XmlGetItem(nodes, i), QStringLiteral("name"));
        if (!name.isEmpty())
            names.append(name);
    }
}

XmlNode CTemplates::findResource(const QString& identifier) const
{
    if (m_document.isNull())
        return {};
    return XmlSelectSingleNode(m_document.documentElement(),
                               QStringLiteral("//resource[@identifier=%1]").arg(XmlQuoteLiteral(identifier)));
}

bool CTemplates::insideRoot(const QString& path) const
{
    // An empty root refuses every path, so copies made outside a run that set the root fail.
    return !m_root.isEmpty() && IsPathAtOrInsideFolder(path, m_root);
}

bool CTemplates::copyOneFile(const QString& source, const QString& target, bool overwrite)
{
    // Both the path and the place a link there would write to must lie inside the root; otherwise
    // the target is refused and counted.
    if (!insideRoot(target) || !insideRoot(writtenLocation(target))) {
        refuse(target);
        return false;
    }
    // Without overwrite, an existing target counts as success.
    if (QFileInfo::exists(target) && !overwrite)
        return true; // kept as it is
    const QString from = existingFile(source);
    QFile in(from);
    if (from.isEmpty() || !in.open(QIODevice::ReadOnly) || !CreateDirectoryPath(QFileInfo(target).absolutePath())) {
        m_failed.append(target);
        return false;
    }
    // The copy goes through a save file, so the target is replaced only when the save is
    // committed.
    SafeSave::SaveFile out(target);
    if (!OpenSaveFile(out)) {
        m_failed.append(target);
        return false;
    }
    while (!in.atEnd()) {
        // The source is read in blocks of 65536 bytes.
        const QByteArray block = in.read(1 << 16);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(block) != block.size())
            break;
    }
    if (in.error() != QFileDevice::NoError) {
        // A read error cancels the pending save and records the target as failed.
        out.cancelWriting();
        m_failed.append(target);
        return false;
    }
    if (!CommitSaveFile(out)) {
        m_failed.append(target);
        return false;
    }
    return true;
}

bool CTemplates::InsertTemplate(const QString& identifier, const QString& targetFolder, const QString& fileName)
{
    // The record is reset here because InsertTemplate does not go through CopyRun.
    m_failed.clear();
    m_refused = 0;
    if (m_document.isNull())
        return false;
    const XmlNode tmpl = XmlSelectSingleNode(
        m_document.documentElement(), QStringLiteral("//templates/template[@identifier=%1]").arg(XmlQuoteLiteral(identifier)));
    if (tmpl.isNull())
        return false;
    const XmlNode resource = findResource(XmlGetAttribute(tmpl, QStringLiteral("identifierref")));
    if (resource.isNull())
        return false;

    m_root = QDir::cleanPath(QDir(ForwardSlashes(targetFolder)).absolutePath());
    bool pageCopied = true;
    const QString href = XmlGetAttribute(resource, QStringLiteral("href"));
    if (!href.isEmpty()) {
        const QString target = QDir(m_root).absoluteFilePath(ForwardSlashes(fileName));
        // The page is saved under fileName, not under the resource's href, and is never
        // overwritten; a non-relative or empty name fails without any copy.
        pageCopied = isRelative(href) && isRelative(fileName) && !fileName.isEmpty()
            && copyOneFile(m_baseFolder + ForwardSlashes(href), target, false);
        // A failure that never reached copyOneFile is recorded here, without adding a target that
        // is already listed.
        if (!pageCopied && !m_failed.contains(target))
            m_failed.append(target);
    }
    QStringList copied;
    // The resource's other files and dependencies are copied with overwriting, and they are copied
    // even when the page failed.
    copyResource(XmlGetAttribute(resource, QStringLiteral("identifier")), m_root, copied, true, true);
    if (!pageCopied)
        return false;
    if (!m_failed.isEmpty())
        GetErrorReporter().Report(QStringLiteral("These template files could not be copied:\n") + m_failed.join(u'\n'));
    return true;
}

class CTemplates::CopyRun
{
public:
    CopyRun(CTemplates& templates, const QString& targetFolder) : m_t(templates)
    {
        // Only the outermost run clears the record and fixes the root; nested runs share them.
        if (m_t.m_depth++ > 0)
            return;
        m_t.m_failed.clear();
        m_t.m_refused = 0;
        m_t.m_root = QDir::cleanPath(QDir(ForwardSlashes(targetFolder)).absolutePath());
    }
    ~CopyRun()
    {
        // The report lists every entry of m_failed, failed copies as well as refusals, and comes
        // only from the outermost run.
        if (--m_t.m_depth == 0 && m_t.m_refused > 0)
            GetErrorReporter().Report(
                QStringLiteral("These template files would leave the course folder and were not copied:\n")
                + m_t.m_failed.join(u'\n'));
    }
    CopyRun(const CopyRun&) = delete;
    CopyRun& operator=(const CopyRun&) = delete;

private:
    CTemplates& m_t;
};

void CTemplates::CopyResource(const QString& identifier, const QString& targetFolder, QStringList& copied,
                              bool overwrite, bool withoutMainFile)
{
    const CopyRun run(*this, targetFolder);
    copyResource(identifier, targetFolder, copied, overwrite, withoutMainFile);
}

bool CTemplates::CopyProjectResources(const QString& identifier, const QString& targetFolder, bool overwrite)
{
    if (m_document.isNull())
        return false;
    const XmlNode project = XmlSelectSingleNode(
        m_document.documentElement(), QStringLiteral("//projects/project[@identifier=%1]").arg(XmlQuoteLiteral(identifier)));
    if (project.isNull())
        throw std::invalid_argument("no such project in the templates document");
    const XmlNodeList dependencies = XmlSelectNodes(project, QStringLiteral("dependency"));
    QStringList copied;
    // One copied list is shared across all dependencies, so a resource that several of them reach
    // is copied once.
    const CopyRun run(*this, targetFolder);
    for (int32_t i = 0; i < XmlGetLength(dependencies); ++i) {
        const QString ref = XmlGetAttribute(XmlGetItem(dependencies, i), QStringLiteral("identifierref"));
        if (ref.isEmpty() || copied.contains(ref))
            continue;
        copied.append(ref);
        copyResource(ref, targetFolder, copied, overwrite, false);
    }
    return true;
}

void CTemplates::refuse(const QString& what)
{
    m_failed.append(what);
    ++m_refused;
}

void CTemplates::copyResource(const QString& identifier, const QString& targetFolder, QStringList& copied,
                              bool overwrite, bool withoutMainFile)
{
    const XmlNode resource = findResource(identifier);
    if (resource.isNull())
        return;
    const QString base = ForwardSlashes(XmlGetAttribute(resource, QStringLiteral("xml:base")));
    const QString target = withSlash(QDir::cleanPath(QDir(ForwardSlashes(targetFolder)).absolutePath() + u'/' + base));
    // The base must be relative and keep the target inside the root, or the whole resource is
    // refused: "../../x/" is refused.
    if (!isRelative(base) || !insideRoot(target)) {
        refuse(base);
        return;
    }
    CreateDirectoryPath(target);
    const QString source = withSlash(m_baseFolder + base);

    if (!withoutMainFile) {
        const QString href = XmlGetAttribute(resource, QStringLiteral("href"));
        if (!href.isEmpty()) {
            // dest renames the main file in the target and defaults to href.
            QString dest = XmlGetAttribute(resource, QStringLiteral("dest"));
            if (dest.isEmpty())
                dest = href;
            if (isRelative(href) && isRelative(dest))
                copyOneFile(source + ForwardSlashes(href), QDir::cleanPath(target + ForwardSlashes(dest)), overwrite);
            else
                refuse(isRelative(href) ? dest : href);
        }
    }
    const XmlNodeList files = XmlSelectNodes(resource, QStringLiteral("file"));
    for (int32_t i = 0; i < XmlGetLength(files); ++i) {
        const QString href = XmlGetAttribute(XmlGetItem(files, i), QStringLiteral("href"));
        if (href.isEmpty())
            continue;
        if (!isRelative(href)) {
            refuse(href);
            continue;
        }
        copyOneFile(source + ForwardSlashes(href), QDir::cleanPath(target + ForwardSlashes(href)), overwrite);
    }
    const XmlNodeList dependencies = XmlSelectNodes(resource, QStringLiteral("dependency"));
    for (int32_t i = 0; i < XmlGetLength(dependencies); ++i) {
        const QString ref = XmlGetAttribute(XmlGetItem(dependencies, i), QStringLiteral("identifierref"));
        if (ref.isEmpty() || copied.contains(ref))
            continue;
        copied.append(ref);
        // A dependency's base resolves against this resource's target, so targets nest ("a/" then
        // "b/" lands in "a/b/"), while its sources always come from the base folder plus its own
        // base.
        copyResource(ref, target, copied, overwrite, false);
    }
}
