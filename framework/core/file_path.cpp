/*
 * CFilePath holds one path with "/" as its only separator, converting backslashes on construction
 * and assignment. It edits the path by splitting it into drive letter, folder, title and extension
 * with splitPath and joining the parts again with makePath. CFilePathOfKind resolves the current,
 * temporary and program locations, and can create a new empty temporary file under a random name.
 * The free functions handle separators, random hexadecimal names from a replaceable number source,
 * and relative paths: these follow the Windows shell for drive and rooted paths and use a plain
 * prefix test for network paths.
 */
#include "framework/core/file_path.h"

#include "platform/resources/resource_lookup.h"
#include "framework/core/user_message.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>

#include <optional>

namespace {

const QChar kSeparator = u'/';

QString withSlashes(const QString& text)
{
    QString result = text;
    result.replace(u'\\', kSeparator);
    return result;
}

bool endsWithSeparator(const QString& text)
{
    return text.endsWith(u'/') || text.endsWith(u'\\');
}

bool hasDrive(QStringView path)
{
    // Only an ASCII letter counts as a drive, so "C:x" has one and "1:x" does not.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

bool isNetworkPath(QStringView path)
{
    // Called after backslashes became "/", so \\server\share also counts.
    return path.size() >= 2 && path[0] == kSeparator && path[1] == kSeparator;
}

struct Parts
{
    QString drive;
    QString folder; // with its trailing separator, as the path holds it
    QString title;
    QString extension; // without "."
};

// The split of a path whose separators are already "/": the drive is a
// letter before ":", the folder runs to the last separator, the extension
// from the last "." of the name on.
Parts splitPath(const QString& path)
{
    // For "C:/a/b.tar.gz" the parts are "C" (no colon), "/a/", "b.tar" and "gz"; a name without
    // "." is all title.
    Parts parts;
    QStringView rest(path);
    if (hasDrive(rest)) {
        parts.drive = rest.left(1).toString();
        rest = rest.mid(2);
    }
    const qsizetype slash = rest.lastIndexOf(kSeparator);
    if (slash >= 0) {
        parts.folder = rest.left(slash + 1).toString();
        rest = rest.mid(slash + 1);
    }
    const qsizetype dot = rest.lastIndexOf(u'.');
    if (dot >= 0) {
        parts.title = rest.left(dot).toString();
        parts.extension = rest.mid(dot + 1).toString();
    } else {
        parts.title = rest.toString();
    }
    return parts;
}

QString makePath(const QString& drive, const QString& folder, const QString& title, const QString& extension)
{
    QString result;
    // Only the drive's first character is used, with ":" added. The folder gets a separator when
    // it lacks one and the extension gets a dot, so ("C", "/a", "b", "txt") gives "C:/a/b.txt".
    if (!drive.isEmpty()) {
        result += drive.left(1);
        result += u':';
    }
    if (!folder.isEmpty()) {
        result += withSlashes(folder);
        if (!endsWithSeparator(folder))
            result += kSeparator;
    }
    result += withSlashes(title);
    if (!extension.isEmpty()) {
        if (!extension.startsWith(u'.'))
            result += u'.';
        result += extension;
    }
    return result;
}

QString programFile()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without an application object, the program file is the resolved target of the process's own
    // executable link in /proc.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool makeFolder(const QString& folder)
{
    // mkdir fails for a folder that already exists, which counts as success here.
    return QDir().mkdir(folder) || QFileInfo(folder).isDir();
}

bool createFolder(const QString& folder, bool recursive)
{
    if (folder.isEmpty())
        return false;
    if (makeFolder(folder))
        return true;
    if (!recursive)
        return false;
    // For "/x/y/z" with "/x/y" missing, the parent is created first, recursively, and then the
    // folder itself is tried again. The walk stops when the only separator left is the first
    // character.
    const qsizetype cut = folder.lastIndexOf(kSeparator);
    if (cut <= 0) // no parent to create (or the parent is the root, which exists)
        return false;
    if (!createFolder(folder.left(cut), true))
        return false;
    return makeFolder(folder);
}

// The folder with a trailing separator; empty when the system gave none
// (AppendBackslash would make the root of it).
CFilePath folderPath(const QString& folder)
{
    CFilePath result;
    if (!folder.isEmpty())
        result.SetFolder(folder);
    return result;
}

CFilePath newTemporaryFile()
{
    const QString folder = CFilePath::CFilePathOfKind(CFilePath::TempFolder).path();
    if (folder.isEmpty())
        return CFilePath();
    // Created exclusively, so that no other process can slip a file or link
    // in between choosing the name and creating it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The folder ends with a separator, so the name is "TMP" plus eight hex digits plus ".tmp"
        // directly inside it.
        const QString candidate = folder + QStringLiteral("TMP") + MakeRandomName(8) + QStringLiteral(".tmp");
        QFile file(candidate);
        // NewOnly refuses an existing file, and only the owner may read and write the new one. The
        // QFile closes it when the loop body ends, leaving an empty file.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return CFilePath(candidate);
        if (!file.exists())
            break; // the folder refuses new files: trying other names will not help
    }
    return CFilePath();
}

// The root of a path and its components; "." components are dropped.
struct Components
{
    enum Root { Relative, Absolute, Drive } root = Relative;
    QChar drive;
    QStringList names;
};

Components components(const QString& path)
{
    Components result;
    QStringView rest(path);
    if (hasDrive(rest)) {
        // Upper-cased so "c:" and "C:" are the same root.
        result.drive = rest[0].toUpper();
        rest = rest.mid(2);
        result.root = Components::Drive;
    } else if (rest.startsWith(kSeparator)) {
        result.root = Components::Absolute;
    }
    // Empty parts from doubled or trailing separators are skipped; ".." stays a name and is never
    // resolved.
    for (QStringView name : rest.split(kSeparator, Qt::SkipEmptyParts)) {
        if (name != u".")
            result.names.append(name.toString());
    }
    return result;
}

// The relative path from the folder base to path, as the Windows shell
// computes it: both must share a root; "." when they are the same.
std::optional<QString> relativePath(const QString& path, const QString& base)
{
    const Components to = components(path);
    const Components from = components(base);
    // A relative path and an absolute one, or paths on two different drives, have no path between
    // them.
    if (to.root != from.root || to.drive != from.drive)
        return std::nullopt;
    // Drive paths come from Windows, where names do not differ by case.
    const Qt::CaseSensitivity cs = to.root == Components::Drive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // For "C:/a/b/c.txt" from "C:/a/d", one name is shared, so one ".." is followed by "b" and
    // "c.txt", giving "../b/c.txt".
    qsizetype common = 0;
    while (common < to.names.size() && common < from.names.size()
           && QString::compare(to.names[common], from.names[common], cs) == 0)
        ++common;
    QStringList steps;
    for (qsizetype i = common; i < from.names.size(); ++i)
        steps.append(QStringLiteral(".."));
    for (qsizetype i = common; i < to.names.size(); ++i)
        steps.append(to.names[i]);
    if (steps.isEmpty())
        return QStringLiteral(".");
    return steps.join(kSeparator);
}

} // namespace

CFilePath::CFilePath(const QString& path)
    : m_path(withSlashes(path))
{
}

CFilePath CFilePath::CFilePathOfKind(int kind)
{
    CFilePath result;
    switch (kind) {
    case CurrentFolder:
        result = folderPath(QDir::currentPath());
        break;
    case ProgramFolder:
        result.SetToModuleFile();
        // An empty name leaves the program's folder with its trailing separator.
        result.SetFileName(QString());
        break;
    case TempFolder:
        result = folderPath(QDir::tempPath());
        break;
    case ProgramFile:
        result.SetToModuleFile();
        break;
    case ConfigFile:
        result.SetToModuleFile();
        // The extension is replaced, so "/opt/app/run" and "/opt/app/run.bin" both give
        // "/opt/app/run.config".
        result.SetExtension(QStringLiteral("config"));
        break;
    case IniFile:
        result.SetToModuleFile();
        result.SetExtension(QStringLiteral("ini"));
        break;
    case NewTempFile:
        result = newTemporaryFile();
        break;
    default: // includes the Windows and system folders, which do not exist here
        break;
    }
    return result;
}

void CFilePath::Assign(const QString& path)
{
    m_path = withSlashes(path);
}

bool CFilePath::Exists() const
{
    return !m_path.isEmpty() && QFileInfo::exists(m_path);
}

void CFilePath::Split(QString* drive, QString* folder, QString* title, QString* extension) const
{
    Parts parts = splitPath(m_path);
    if (drive)
        *drive = parts.drive;
    if (folder) {
        // The folder loses its trailing separator unless it is the root "/" alone, so "/a/b.txt"
        // gives "/a".
        if (parts.folder.size() > 1)
            parts.folder.chop(1);
        *folder = parts.folder;
    }
    if (title)
        *title = parts.title;
    if (extension)
        *extension = parts.extension;
}

QString CFilePath::GetFolder(bool withTrailingSeparator) const
{
    QString drive, folder;
    Split(&drive, &folder, nullptr, nullptr);
    QString result;
    if (!drive.isEmpty())
        result = drive + u':';
    // For "C:/a/b.txt" the result is "C:/a", or "C:/a/" with the separator; for "C:/b.txt" it is
    // "C:", then "C:/". A path without drive or folder stays empty.
    if (folder != u'/')
        result += folder;
    else if (drive.isEmpty())
        return folder; // the root keeps its only separator
    if (withTrailingSeparator && !result.isEmpty())
        result += kSeparator;
    return result;
}

QString CFilePath::GetFileTitle() const
{
    return splitPath(m_path).title;
}

QString CFilePath::GetExtension() const
{
    return splitPath(m_path).extension;
}

QString CFilePath::GetFileName() const
{
    const Parts parts = splitPath(m_path);
    if (parts.extension.isEmpty())
        return parts.title;
    return parts.title + u'.' + parts.extension;
}

void CFilePath::MakePath(const QString& drive, const QString& folder, const QString& title, const QString& extension)
{
    m_path = makePath(drive, folder, title, extension);
}

void CFilePath::SetFolder(const QString& folder)
{
    QString result = withSlashes(folder);
    AppendBackslash(result);
    // The current file name is kept under the new folder.
    m_path = result + GetFileName();
}

void CFilePath::InsertSubfolder(const QString& subfolder)
{
    if (subfolder.isEmpty())
        return;
    QString sub = withSlashes(subfolder);
    // Only one leading separator is removed; "/a/b.txt" with "\x" becomes "/a/x/b.txt".
    RemoveLeadingBackslash(sub);
    AppendBackslash(sub);
    const Parts parts = splitPath(m_path);
    QString folder = parts.folder;
    if (!folder.isEmpty())
        AppendBackslash(folder);
    m_path = makePath(parts.drive, folder + sub, parts.title, parts.extension);
}

void CFilePath::SetFileTitle(const QString& title)
{
    const Parts parts = splitPath(m_path);
    m_path = makePath(parts.drive, parts.folder, title, parts.extension);
}

void CFilePath::SetFileName(const QString& name)
{
    const Parts parts = splitPath(m_path);
    // The whole name goes in as the title with no extension, so any dot in it is kept as written.
    m_path = makePath(parts.drive, parts.folder, name, QString());
}

void CFilePath::SetExtension(const QString& extension)
{
    const Parts parts = splitPath(m_path);
    m_path = makePath(parts.drive, parts.folder, parts.title, extension);
}

void CFilePath::AddExtension(const QString& extension)
{
    Parts parts = splitPath(m_path);
    // "a" with ".gz" gives "a.gz", "a.txt" with "gz" gives "a.txt.gz", and "a.txt" with "TXT"
    // stays "a.txt", since the comparison ignores case.
    const QString added = extension.startsWith(u'.') ? extension.mid(1) : extension;
    if (parts.extension.isEmpty()) {
        parts.extension = added;
    } else if (parts.extension.compare(added, Qt::CaseInsensitive) != 0) {
        parts.title += u'.' + parts.extension;
        parts.extension = added;
    }
    m_path = makePath(parts.drive, parts.folder, parts.title, parts.extension);
}

void CFilePath::SetToModuleFile()
{
    m_path = programFile();
}

bool CFilePath::CreateDirectories(bool recursive) const
{
    QString folder = m_path;
    // One trailing separator is dropped, so "/a/b/" creates the folder "/a/b".
    RemoveTrailingBackslash(folder);
    return createFolder(folder, recursive);
}

bool CFilePath::MakeUniqueFileTitle(bool mustBeNew, int tries)
{
    for (int taken = 1;; ++taken) {
        SetFileTitle(MakeRandomName(8));
        // Without mustBeNew the first random title is kept. Otherwise at most `tries` titles are
        // drawn, and a tries of 1 or less means one draw. The folder and extension stay as they
        // were.
        if (!mustBeNew || !QFileInfo::exists(m_path))
            return true;
        if (taken >= tries)
            return false;
    }
}

QString CFilePath::GetRelativePath(const QString& baseFolder) const
{
    QString result = m_path;
    // No message id is passed and parent steps are allowed; when no relative path exists, the full
    // path comes back unchanged.
    MakeRelativePath(result, baseFolder, 0, true);
    return result;
}

bool CFilePath::IsFolderWithoutFiles() const
{
    const QDir folder(m_path);
    // Only files count, not subfolders; a folder that cannot be listed gives an empty list and so
    // counts as without files.
    return folder.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

void AppendBackslash(QString& text)
{
    if (!endsWithSeparator(text))
        text += kSeparator;
}

void RemoveLeadingBackslash(QString& text)
{
    if (text.size() > 1 && (text.startsWith(u'/') || text.startsWith(u'\\')))
        text.remove(0, 1);
}

void RemoveTrailingBackslash(QString& text)
{
    if (text.size() > 1 && endsWithSeparator(text))
        text.chop(1);
}

namespace {
std::atomic<RandomNumberSource> g_randomNumberSource{&SystemRandomNumber};
}

quint32 SystemRandomNumber()
{
    return QRandomGenerator::system()->generate();
}

RandomNumberSource SetRandomNumberSource(RandomNumberSource source)
{
    // A null source restores the system one; the previous source is returned so the caller can put
    // it back.
    return g_randomNumberSource.exchange(source ? source : &SystemRandomNumber);
}

QString MakeRandomName(int n)
{
    if (n <= 0)
        return QString();
    QString digits;
    const RandomNumberSource source = g_randomNumberSource.load();
    // Five values give twenty hex digits, four from the low 16 bits of each, so an n above 20
    // still yields twenty characters. A value 0x1234ABCD contributes "abcd".
    for (int i = 0; i < 5; ++i) {
        const auto value = static_cast<uint16_t>(source());
        digits += QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
    }
    return digits.left(n);
}

bool MakeRelativePath(QString& path, const QString& baseFolder, uint32_t messageId, bool allowParentSteps)
{
    const QString target = withSlashes(path);
    std::optional<QString> result;
    // A network path on either side takes a plain case-insensitive prefix test against the base
    // with a separator added. "//srv/share/a/b" under "//srv/share" gives "a/b", and ".." steps
    // never arise.
    if (isNetworkPath(target) || isNetworkPath(withSlashes(baseFolder))) {
        QString base = withSlashes(baseFolder);
        AppendBackslash(base);
        if (target.startsWith(base, Qt::CaseInsensitive))
            result = target.mid(base.size());
    } else {
        result = relativePath(target, withSlashes(baseFolder));
        // A result that starts by leaving the base is refused when parent steps are not allowed.
        if (result && !allowParentSteps && (*result == u".." || result->startsWith(u"../")))
            result.reset();
    }
    if (!result) {
        // A message shows only for a nonzero id, and path keeps its old value on failure.
        if (messageId != 0)
            ShowUserMessage(Resources::ResourceLookup::current().text(messageId));
        return false;
    }
    path = *result;
    return true;
}
