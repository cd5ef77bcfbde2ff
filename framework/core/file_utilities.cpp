/*
 * Copies files and folder trees through save files, answers simple questions about paths and
 * links, and builds string-table blocks. CopyFolder turns the pattern into a case-insensitive
 * expression and walks the source with copyFolder, which hands each file to CopyOneFile.
 * CopyContainedFile cleans a stored relative path and checks both ends against their folders,
 * before and after creating the target's folders, then also copies through CopyOneFile. Folders
 * are always created through CreateDirectoryPath.
 */
#include "framework/core/file_utilities.h"

#include "framework/core/path_containment.h"
#include "framework/core/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

QRegularExpression patternExpression(const QString& pattern)
{
    // "*.*" matches every name on Windows, also names without a dot.
    const QString wildcard = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    // fromWildcard matches the whole name, so "*.htm" takes "a.HTM" but not "a.html".
    return QRegularExpression::fromWildcard(wildcard, Qt::CaseInsensitive);
}

} // namespace

bool CopyOneFile(const QString& from, const QString& to, bool overwrite)
{
    // A file kept because overwrite is off is a file not copied.
    if (QFileInfo::exists(to) && !overwrite)
        return false;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    SafeSave::SaveFile out(to);
    if (!OpenSaveFile(out))
        return false;
    char buffer[64 * 1024];
    while (true) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            // On a read error, writing is cancelled before the commit, and false is returned
            // whatever the commit does.
            out.cancelWriting();
            out.commit();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            break; // the save file's error makes the commit fail
    }
    if (!CommitSaveFile(out))
        return false;
    // Permissions are set only after a successful commit, so they land on the finished target.
    QFile::setPermissions(to, in.permissions());
    return true;
}

namespace {

bool copyFolder(const QString& source, const QString& target, const QRegularExpression& pattern, bool subFolders,
                bool overwrite, const QString& targetRoot)
{
    // Each level creates its own target folder, so a matching sub-folder is copied even when it
    // holds no file.
    if (!CreateDirectoryPath(target))
        return false;
    bool all = true;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!pattern.match(entry.fileName()).hasMatch())
            continue;
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isDir()) {
            // Never follow a link, nor walk into the copy being made.
            if (!subFolders || entry.isSymLink() || entry.canonicalFilePath() == targetRoot)
                continue;
            // The recursive call comes before "&& all", so it runs even after an earlier failure;
            // once all is false it stays false.
            all = copyFolder(entry.filePath(), to, pattern, subFolders, overwrite, targetRoot) && all;
        } else {
            all = CopyOneFile(entry.filePath(), to, overwrite) && all;
        }
    }
    return all;
}

} // namespace

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool CreateDirectoryPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

bool CopyFolder(const QString& source, const QString& target, const QString& pattern, bool subFolders,
                bool overwrite)
{
    if (!QFileInfo(source).isDir() || !CreateDirectoryPath(target))
        return false;
    // This is taken only after the target has been created, because the canonical path of a
    // missing folder is empty. copyFolder skips a source folder with this path, so a target inside
    // the source is not copied into itself without end.
    const QString targetRoot = QFileInfo(target).canonicalFilePath();
    return copyFolder(source, target, patternExpression(pattern.isEmpty() ? QStringLiteral("*") : pattern),
                      subFolders, overwrite, targetRoot);
}

bool PathIsDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsShortcut(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isSymLink();
}

bool ResolveShortcut(QString& path)
{
    if (!IsShortcut(path))
        return false;
    const QString target = QFileInfo(path).symLinkTarget();
    if (target.isEmpty())
        return false;
    path = target;
    return true;
}

QByteArray BuildStringTableBlock(const QStringList& strings)
{
    QByteArray block;
    // Each word is written low byte first.
    auto appendWord = [&block](char16_t word) {
        block.append(char(word & 0xFF));
        block.append(char(word >> 8));
    };
    for (int slot = 0; slot < 16; ++slot) {
        const QString text = slot < strings.size() ? strings.at(slot) : QString();
        // A string longer than 0xFFFF units is cut to that many, so the length word always matches
        // the units that follow. Example: {"ab"} gives 02 00 61 00 62 00, then fifteen 00 00
        // pairs, 36 bytes in all.
        const auto length = char16_t(std::min<qsizetype>(text.size(), 0xFFFF));
        appendWord(length);
        for (qsizetype i = 0; i < length; ++i)
            appendWord(text.at(i).unicode());
    }
    return block;
}

namespace {

// Where a write to the path lands: the save follows a link even when its
// target does not exist yet, which the containment check cannot see.
QString writtenLocation(const QString& path)
{
    QFileInfo info(path);
    // At most 64 hops, so a loop of links ends; the last location reached is taken.
    for (int hops = 0; hops < 64 && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

bool isRootedPath(const QString& path)
{
    return path.startsWith(u'/') || (path.size() >= 2 && path[1] == u':' && path[0].isLetter());
}

} // namespace

ContainedCopy CopyContainedFile(const QString& sourceFolder, const QString& relativePath,
                                const QString& targetFolder, bool overwrite)
{
    QString relative = relativePath.trimmed();
    relative.replace(u'\\', u'/');
    // Backslashes are turned into "/" first, so "\x" is also refused as rooted.
    if (relative.isEmpty() || isRootedPath(relative))
        return ContainedCopy::Refused;
    const QString source = QDir::cleanPath(sourceFolder + u'/' + relative);
    const QString target = QDir::cleanPath(targetFolder + u'/' + relative);
    // cleanPath has already folded the ".." steps, so "a/../../x" ends outside its folder and is
    // refused here.
    if (!IsPathInsideFolder(source, sourceFolder) || !IsPathInsideFolder(target, targetFolder))
        return ContainedCopy::Refused;
    const QString found = ResolvePathIgnoringCase(source);
    // The name found without regard to case is a different path from the one checked above, so it
    // is checked again.
    if (!IsPathInsideFolder(found, sourceFolder))
        return ContainedCopy::Refused;
    if (!CreateDirectoryPath(QFileInfo(target).absolutePath()))
        return ContainedCopy::Failed;
    // The folders made just now may be links made by someone else meanwhile.
    if (!IsPathInsideFolder(target, targetFolder) || !IsPathInsideFolder(writtenLocation(target), targetFolder))
        return ContainedCopy::Refused;
    // This test comes before the source is checked, so an existing target with overwrite off is
    // Kept even when the source is missing.
    if (QFileInfo::exists(target) && !overwrite)
        return ContainedCopy::Kept;
    if (!QFileInfo(found).isFile())
        return ContainedCopy::Failed;
    return CopyOneFile(found, target, overwrite) ? ContainedCopy::Copied : ContainedCopy::Failed;
}
