// Packing the course folder into a cabinet or a ZIP archive, and copying the
// files its manifest names into another folder.

#include "framework/cabinet/cabinet_writer.h"
#include "framework/core/file_utilities.h"
#include "framework/core/path_containment.h"
#include "framework/html/html_parser.h"
#include "framework/html/html_reference.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/ims_file_notifier.h"
#include "model/course/manifest.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace {

struct ZipCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

class ZipPacker
{
public:
    ZipPacker(zip_t* archive, const QString& root, const QString& skipped, IZipFileNotifier& notifier)
        : m_archive(archive), m_root(root), m_skipped(skipped), m_notifier(notifier)
    {
    }

    // Adds the folder's files, then its accepted sub-folders. Links to
    // folders are not followed; a linked file is packed only when it lies
    // inside the course folder.
    bool addFolder(const QString& folder)
    {
        const QDir dir(folder);
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& file : files) {
            const QString path = file.absoluteFilePath();
            if (path == m_skipped || !m_notifier.OnFile(path))
                continue;
            if (file.isSymLink() && !IsPathInsideFolder(path, m_root))
                continue;
            if (!addFile(path))
                return false;
        }
        const QFileInfoList folders =
            dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& sub : folders) {
            if (sub.isSymLink())
                continue;
            const QString relative = QDir(m_root).relativeFilePath(sub.absoluteFilePath()) + u'/';
            if (!m_notifier.AcceptFolder(relative, sub.fileName()))
                continue;
            if (!addFolder(sub.absoluteFilePath()))
                return false;
            m_notifier.OnFolderDone(relative);
        }
        return true;
    }

private:
    bool addFile(const QString& path)
    {
        const QByteArray name = QDir(m_root).relativeFilePath(path).toUtf8();
        const QByteArray local = QFile::encodeName(path);
        zip_source_t* source = zip_source_file(m_archive, local.constData(), 0, -1);
        if (!source)
            return false;
        if (zip_file_add(m_archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    }

    zip_t* m_archive;
    QString m_root;
    QString m_skipped;
    IZipFileNotifier& m_notifier;
};

} // namespace

namespace {

// A pattern of the cabinet writer that matches exactly the name (without
// regard to case, as all its patterns).
QString exactCabinetPattern(const QString& name)
{
    QString pattern;
    for (QChar c : name) {
        if (c == u'*' || c == u'?' || c == u'[')
            pattern += u'[' + QString(c) + u']';
        else
            pattern += c;
    }
    return pattern;
}

// Adds the folder to the cabinet as AddFolder does, leaving out the file
// `skipped` that lies somewhere below it (the cabinet being written, which
// must not pack an earlier copy of itself). Only the folders on the way to
// that file are walked here; the others go to the writer whole.
bool addFolderSkipping(CCabinetWriter& writer, IZipFileNotifier& notifier, const QString& root, const QString& folder,
                       const QString& skipped)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    const QFileInfo skippedInfo(skipped);
    QStringList namesDone; // files are added by name, and a name matches all its case variants
    for (const QFileInfo& entry : entries) {
        const QString path = QDir::cleanPath(entry.absoluteFilePath());
        if (entry.isDir()) {
            if (entry.isSymLink() || !notifier.AcceptFolder(path + u'/', entry.fileName()))
                continue;
            const bool onTheWay = skipped.startsWith(path + u'/');
            if (!(onTheWay ? addFolderSkipping(writer, notifier, root, path, skipped)
                           : writer.AddFolder(root, path, QStringLiteral("*.*"), true)))
                return false;
            continue;
        }
        const QString key = entry.fileName().toLower();
        if (namesDone.contains(key))
            continue;
        namesDone << key;
        if (skippedInfo.absolutePath() == QDir::cleanPath(folder) && skippedInfo.fileName().toLower() == key)
            continue;
        if (!writer.AddFolder(root, folder, exactCabinetPattern(entry.fileName()), false))
            return false;
    }
    return true;
}

} // namespace

bool CManifest::WriteCabinet(const QString& cabinetPath) const
{
    // A course that was never saved has no folder to pack.
    if (GetCourseFolder().isEmpty())
        return false;
    CImsFileNotifier notifier;
    CCabinetWriter writer;
    writer.SetNotifier(&notifier);
    writer.SetTimeStamp(QDateTime::currentSecsSinceEpoch());
    if (!writer.Create(cabinetPath))
        return false;
    // The cabinet may be written into the course folder; it is left out, so
    // a second run does not pack the first one.
    const QString root = QDir::cleanPath(RealPathLocation(GetCourseFolder()));
    const QString output = QDir::cleanPath(RealPathLocation(cabinetPath));
    const bool added = output.startsWith(root + u'/')
                           ? addFolderSkipping(writer, notifier, root, root, output)
                           : writer.AddFolder(GetCourseFolder(), GetCourseFolder(), QStringLiteral("*.*"), true);
    const bool closed = writer.Close();
    return added && closed;
}

bool CManifest::WriteZip(const QString& archivePath) const
{
    const QString root = QDir::cleanPath(QFileInfo(GetCourseFolder()).absoluteFilePath());
    if (GetCourseFolder().isEmpty() || !QFileInfo(root).isDir())
        return false;
    int error = 0;
    const QByteArray path = QFile::encodeName(archivePath);
    // libzip writes a file beside the target and renames it when the archive
    // is complete, so a failure leaves no partial archive.
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return false;
    CImsFileNotifier notifier;
    ZipPacker packer(archive.get(), root, QFileInfo(archivePath).absoluteFilePath(), notifier);
    if (!packer.addFolder(root))
        return false;
    if (zip_close(archive.get()) != 0)
        return false;
    archive.release();
    return true;
}

QStringList CManifest::CollectResourceFiles(const QString& targetFolder) const
{
    QStringList skipped;
    if (targetFolder.isEmpty())
        return skipped;
    QString target = QString(targetFolder).replace(u'\\', u'/');
    if (!target.endsWith(u'/'))
        target += u'/';
    const QString course = GetCourseFolder();
    CHtmlDependencyParser parser;
    const XmlNodeList resources = XmlSelectNodes(GetDocument(), QStringLiteral("//resource"));
    for (int32_t i = 0; i < XmlGetLength(resources); ++i) {
        const QString written = XmlGetAttribute(XmlGetItem(resources, i), QStringLiteral("href"));
        const HtmlReference reference = HtmlResolveReference(written);
        if (reference.kind == HtmlReferenceKind::NoFile || reference.kind == HtmlReferenceKind::Url)
            continue;
        const QString href = reference.path;
        const QString source = ResolvePathIgnoringCase(QDir::cleanPath(course + href));
        const QString destination = QDir::cleanPath(target + href);
        if (reference.kind == HtmlReferenceKind::Unusable || course.isEmpty() || !IsPathInsideFolder(source, course)
            || !IsPathInsideFolder(destination, target)) {
            skipped << written;
            continue;
        }
        CreateDirectoryPath(QFileInfo(destination).path());
        if (!QFileInfo::exists(destination))
            QFile::copy(source, destination);
        const QString extension = QFileInfo(source).suffix();
        if (extension.compare(u"html", Qt::CaseInsensitive) != 0 && extension.compare(u"htm", Qt::CaseInsensitive) != 0)
            continue;
        parser.ParseFile(source, QFileInfo(destination).path() + u'/', course, target);
        for (const QString& reference : parser.SkippedReferences())
            skipped << reference;
    }
    return skipped;
}
