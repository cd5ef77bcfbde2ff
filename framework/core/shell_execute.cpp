/*
 * Emulates a shell open on a POSIX system. ResolveShellFile turns a name into a path.
 * ShellExecuteOpen then either starts the file as a program through StartProcess or hands it to
 * the desktop opener, mapping each failure onto the shell-style codes. The opener lives in one
 * process-wide slot set by SetDesktopFileOpener.
 */
#include "framework/core/shell_execute.h"

#include "framework/core/process_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

DesktopFileOpener& desktopOpener()
{
    static DesktopFileOpener opener;
    return opener;
}

bool HasExecuteBit(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Any of the owner, group or other execute bits counts, whoever the caller is; MayAccess then
    // checks the caller's own right.
    return (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

bool MayAccess(const QString& path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// ELF images and scripts with an interpreter line are what the system runs.
// A file that may be executed but not read cannot be told apart here; the
// start says whether it runs.
bool IsExecutableFormat(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.read(4);
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

QString BaseFolder(const QString& initialFolder)
{
    return initialFolder.isEmpty() ? QDir::currentPath() : initialFolder;
}

} // namespace

DesktopFileOpener SetDesktopFileOpener(DesktopFileOpener opener)
{
    return std::exchange(desktopOpener(), std::move(opener));
}

QString ResolveShellFile(const QString& file, const QString& initialFolder)
{
    if (file.isEmpty())
        return QString();
    // Example: "gedit" is searched on the path, while "bin/gedit" is not and is taken in the
    // initial folder.
    if (!file.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(file);
        if (!found.isEmpty())
            return found;
    }
    if (QFileInfo(file).isAbsolute())
        return file;
    return QDir(BaseFolder(initialFolder)).filePath(file);
}

int ShellExecuteOpen(const QString& file, const QStringList& arguments, const QString& initialFolder)
{
    using namespace ShellExecuteResult;
    if (file.isEmpty())
        return FileNotFound;
    if (!initialFolder.isEmpty() && !QFileInfo(initialFolder).isDir())
        return PathNotFound;

    const QString path = ResolveShellFile(file, initialFolder);
    const QFileInfo info(path);
    if (!info.exists())
        return info.dir().exists() ? FileNotFound : PathNotFound;

    // A folder, or a file without any execute bit, goes to the desktop handler below.
    if (info.isFile() && HasExecuteBit(path)) {
        if (!MayAccess(path, X_OK))
            return AccessDenied;
        if (!IsExecutableFormat(path))
            return BadFormat;
        // A detached start, so Opened says only that the process started, not how it ended.
        return StartProcess(QStringList{path} + arguments, false, initialFolder) ? Opened : Unknown;
    }

    if (!MayAccess(path, R_OK))
        return AccessDenied;
    if (!desktopOpener() || !desktopOpener()(path))
        return NoAssociation;
    return Opened;
}
