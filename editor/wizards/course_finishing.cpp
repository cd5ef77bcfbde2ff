/*
 * Runs the new-course wizard's finishing steps on a CNewCourseRecord without any window.
 * FinishNewCourse makes the destination folder absolute and fills it according to the creation
 * mode: a new empty CManifest, CreateCourseFromTemplate, ExtractZipArchive or CopyFolder. It then
 * registers the course. WriteWizardMetadata is a separate, later call on the resulting manifest
 * path. The record's project info is shared along the way, and each mode clears, sets or rebases
 * m_duzedorivu. Paths built from archive entry names and from the template's manifest attribute
 * are checked against their folder before use.
 */
#include "editor/wizards/course_finishing.h"

#include "editor/course/new_course_record.h"
#include "editor/wizards/course_validation.h"
#include "editor/wizards/wizard_ids.h"
#include "framework/core/file_utilities.h"
#include "framework/core/path_containment.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "model/course/zip_file_reader.h"
#include "platform/save/safe_save.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kManifestName = QStringLiteral("imsmanifest.xml");

// Turns backslashes into slashes and adds a trailing slash, e.g. "C:\work\course" becomes
// "C:/work/course/"; callers join names onto the result by plain concatenation.
QString withSlash(QString folder)
{
    folder.replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

WizardMessage failureMessage(uint32_t id, const QString& insertion)
{
    WizardMessage m;
    m.id = id;
    m.insertions = {insertion};
    return m;
}

// An absolute database path inside the source folder moves with the copy.
QString rebaseDatabase(const QString& database, const QString& sourceFolder, const QString& destination)
{
    if (!QDir::isAbsolutePath(database))
        return database;
    const QString source = withSlash(QDir::cleanPath(sourceFolder));
    const QString path = QDir::cleanPath(database);
    // The prefix test ignores case and uses the cleaned folder with a trailing slash, so
    // "/src/courseX/db" is not taken as lying inside "/src/course".
    if (!path.startsWith(source, Qt::CaseInsensitive))
        return database;
    // Example: source "/src/course/", database "/src/course/db/q.mdb" and destination "/dst/" give
    // "/dst/" + "db/q.mdb"; the destination must already end in a slash.
    return destination + path.mid(source.size());
}

// The entry's name as a path below the folder, or empty when it may not be
// unpacked there.
QString entryTarget(const QString& name, const QString& folder)
{
    QString relative = name;
    relative.replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // Empty names, names starting with a slash (after backslashes are converted) and names with a
    // drive letter such as "C:x" are refused before any path is built.
    if (relative.isEmpty() || relative.startsWith(u'/') || drive.match(relative).hasMatch())
        return {};
    // Catches relative escapes: with folder "/dst/", the name "a/../../x" cleans to "/x", which
    // IsPathInsideFolder rejects.
    const QString target = QDir::cleanPath(folder + relative);
    if (!IsPathInsideFolder(target, folder))
        return {};
    return target;
}

bool extractCurrentEntry(CZipFileReader& zip, const QString& target)
{
    // Parent folders are created first; an entry whose target is already a directory is refused
    // rather than written over.
    if (!CreateDirectoryPath(QFileInfo(target).absolutePath()) || QFileInfo(target).isDir())
        return false;
    if (!zip.OpenCurrentFile())
        return false;
    SafeSave::SaveFile out(target);
    bool ok = out.open(QIODevice::WriteOnly);
    // Copies in 64 KiB chunks: a negative read is a failure, zero ends the entry, and a short
    // write stops the loop.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    while (ok) {
        const int64_t n = zip.ReadCurrentData(buffer.data(), uint32_t(buffer.size()));
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else
            ok = out.write(buffer.constData(), n) == n;
    }
    // Closing checks the entry's CRC-32.
    ok = zip.CloseCurrentFile() && ok;
    // The entry is closed whatever happened, because CloseCurrentFile is evaluated before ok; any
    // failure then discards the output instead of committing it.
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

bool ExtractZipArchive(const QString& archive, const QString& folder, QString* failedEntry)
{
    failedEntry->clear();
    const QString root = withSlash(QFileInfo(folder).absoluteFilePath());
    CZipFileReader zip;
    if (!zip.Open(archive))
        return false;
    for (uint64_t i = 0; i < zip.GetEntryCount(); ++i) {
        if (!zip.GoToEntry(i)) {
            // A link is named but not current; a cut directory names nothing.
            *failedEntry = zip.GetError() == CZipFileReader::ZipSymbolicLink ? zip.GetCurrentEntry().name
                                                                              : QStringLiteral("#%1").arg(i + 1);
            return false;
        }
        // The name goes into failedEntry before any check, so both a refused entry and a failed
        // write report it.
        const QString name = zip.GetCurrentEntry().name;
        *failedEntry = name;
        const QString target = entryTarget(name, root);
        if (target.isEmpty())
            return false;
        // A trailing slash or backslash marks a folder entry, which only gets its directory
        // created.
        const bool isFolder = name.endsWith(u'/') || name.endsWith(u'\\');
        if (isFolder ? !CreateDirectoryPath(target) : !extractCurrentEntry(zip, target))
            return false;
        // Checked again at the real location now that the folders exist: a
        // link unpacked before cannot lead a later entry out.
        if (!IsPathInsideFolder(target, root))
            return false;
    }
    // Cleared on success, so an empty name means success or an archive that could not be opened at
    // all.
    failedEntry->clear();
    return true;
}

bool CreateCourseFromTemplate(int32_t index, const QString& manifestPath, CProjectInfo& info, CTemplates& templates)
{
    if (!templates.IsLoaded() && !templates.Load())
        return false;
    // The index is the one of the wizard's list, which offers the projects
    // that have a name.
    const XmlNodeList projects = XmlSelectNodes(templates.Document(), QStringLiteral("//projects/project[@name != '']"));
    if (index < 0 || index >= XmlGetLength(projects))
        return false;
    const XmlNode project = XmlGetItem(projects, index);
    const QString base = templates.GetBaseFolder();
    // The manifest attribute may use backslashes; it is joined onto the base folder and must stay
    // inside that folder.
    const QString source = QDir::cleanPath(base + XmlGetAttribute(project, QStringLiteral("manifest")).replace(u'\\', u'/'));
    if (!IsPathInsideFolder(source, base))
        return false;
    const QString folder = withSlash(QFileInfo(manifestPath).absolutePath());
    const QString target = folder + kManifestName;
    // The source is looked up ignoring case and copied to imsmanifest.xml in the folder of
    // manifestPath, whatever file name manifestPath has.
    if (!CopyOneFile(ResolvePathIgnoringCase(source), target, true))
        return false;
    CManifest manifest;
    if (!manifest.Load(target))
        return false;
    // The manifest is saved only when PrefixResourceHrefs returns true; a failed save returns
    // false and leaves the copied manifest in place.
    if (manifest.PrefixResourceHrefs(info.m_subfolder, info.m_filePrefix) && !manifest.Save())
        return false;
    const QString pageFolder = info.m_subfolder.isEmpty() ? folder : withSlash(folder + info.m_subfolder);
    // Cleared first, so a template without a database attribute leaves m_duzedorivu empty.
    info.m_duzedorivu.clear();
    const QString database = XmlGetAttribute(project, QStringLiteral("database"));
    if (!database.isEmpty())
        info.m_duzedorivu = pageFolder + database;
    const XmlNodeList dependencies = XmlSelectNodes(project, QStringLiteral("dependency"));
    QStringList copied;
    // Each dependency's identifierref is copied into the page folder; the results of these copies
    // do not affect the return value.
    for (int32_t i = 0; i < XmlGetLength(dependencies); ++i)
        templates.CopyResource(XmlGetAttribute(XmlGetItem(dependencies, i), QStringLiteral("identifierref")),
                               pageFolder, copied, true, false);
    return true;
}

CourseFinish FinishNewCourse(CNewCourseRecord& record, CTemplates& templates)
{
    CourseFinish result;
    CProjectInfo& info = record.m_projectInfo;
    if (const QString local = LocalCoursePath(record.m_courseFile); !local.isEmpty())
        record.m_courseFile = local;

    // An existing course needs no folder work and is not registered here: the chosen file itself
    // is the manifest.
    if (record.m_projectType == CNewCourseRecord::ExistingCourse) {
        result.manifestPath = record.m_courseFile;
        result.ok = true;
        return result;
    }

    if (!CreateDirectoryPath(record.m_destinationFolder)) {
        result.failure = failureMessage(IDS_COURSE_COPY_FAILED, record.m_destinationFolder);
        return result;
    }
    const QString destination = withSlash(QFileInfo(record.m_destinationFolder).absoluteFilePath());
    record.m_destinationFolder = destination;
    result.manifestPath = destination + kManifestName;

    switch (record.m_creationMode) {
    case CNewCourseRecord::EmptyCourse: {
        CManifest manifest;
        // A failure here returns with ok false and message id 0, which is the case without a
        // message.
        if (!manifest.CreateNew() || !manifest.Save(result.manifestPath))
            return result;
        info.m_duzedorivu.clear();
        CreateDirectoryPath(destination + info.m_subfolder);
        break;
    }
    case CNewCourseRecord::CopyTemplates:
        info.m_duzedorivu.clear();
        if (!CreateCourseFromTemplate(record.m_templateIndex, result.manifestPath, info, templates))
            return result;
        break;
    case CNewCourseRecord::CopyCourse: {
        const QFileInfo source(record.m_courseFile);
        // The suffix test ignores case, so "course.ZIP" is unpacked, while any other file has its
        // whole folder copied.
        if (source.suffix().compare(QLatin1StringView("zip"), Qt::CaseInsensitive) == 0) {
            QString failed;
            if (!ExtractZipArchive(record.m_courseFile, destination, &failed)) {
                // An empty failed name means the archive itself could not be read, which is
                // reported as a missing file; otherwise the refused or failing entry is named.
                result.failure = failed.isEmpty() ? failureMessage(IDS_FILE_NOT_FOUND, record.m_courseFile)
                                                  : failureMessage(IDS_ZIP_ENTRY_REFUSED, failed);
                return result;
            }
            // The packed manifest may be named in another case.
            result.manifestPath = ResolvePathIgnoringCase(result.manifestPath);
        } else {
            const QString sourceFolder = source.absolutePath();
            if (!CopyFolder(sourceFolder, destination, QStringLiteral("*.*"), true, true)) {
                result.failure = failureMessage(IDS_COURSE_COPY_FAILED, sourceFolder);
                return result;
            }
            result.manifestPath = destination + source.fileName();
            // Example: m_duzedorivu "/src/course/db/q.mdb" with source folder "/src/course"
            // becomes destination + "db/q.mdb"; relative values and values outside the folder stay
            // as they are.
            info.m_duzedorivu = rebaseDatabase(info.m_duzedorivu, sourceFolder, destination);
        }
        break;
    }
    default:
        return result;
    }

    // Registration needs both the record's request and CanRegister; the course is stored with the
    // destination folder, added to each chosen group, and the settings are saved once.
    if (record.m_register && record.CanRegister()) {
        CTessalySettings* settings = record.GetSettings();
        settings->SaveCourse(record.m_courseId, info.m_title, record.m_category, info.m_toolset, destination);
        for (const QString& group : std::as_const(record.m_groups))
            settings->AddGroupCourse(record.m_courseId, group);
        settings->Save();
    }
    result.ok = true;
    return result;
}

bool WriteWizardMetadata(const QString& manifestPath, CNewCourseRecord& record)
{
    // Project info that was read from an existing manifest is not written back, so the call
    // succeeds without touching the file.
    if (record.m_projectInfo.m_bLoaded)
        return true;
    CManifest manifest;
    if (!manifest.Load(manifestPath))
        return false;
    if (!record.m_projectInfo.Save(manifest))
        return false;
    manifest.SetModified(true);
    return manifest.Save();
}
