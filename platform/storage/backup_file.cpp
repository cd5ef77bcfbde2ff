/*
 * Makes a backup beside a file under the first free name from candidateName, never replacing an
 * existing file. makeBackup skips names that are already present and hands each free-looking one
 * to copyExclusive or renameNoReplace. Only EEXIST from them, meaning the name was taken
 * meanwhile, moves the loop on to the next index; any other errno ends the search with a
 * WriteFault.
 */
#include "platform/storage/backup_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kMaxCandidates = 10000;

QString candidateName(const QString& path, int index)
{
    // Index 0 gives "<path>.bak" and index 3 gives "<path>.3.bak".
    return index == 0 ? path + QStringLiteral(".bak") : QStringLiteral("%1.%2.bak").arg(path).arg(index);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// 0 when renamed, else errno; EEXIST when the target exists.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these errno values mean the no-replace flag itself is unsupported, so only they fall
    // through to the link; EEXIST and real failures are returned as they are.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // File systems without it: a hard link refuses an existing name too.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

// 0 when copied, EEXIST when the name was taken meanwhile, else errno.
int copyExclusive(const QByteArray& from, const QByteArray& to, const BackupHooks& hooks)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info{};
    ::fstat(in, &info);
    // O_EXCL turns a name taken after makeBackup's check into EEXIST; the copy keeps the source's
    // permission bits.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    char buffer[1 << 16];
    qint64 written = 0;
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0)
            break;
        ssize_t done = 0;
        while (done < n) {
            ssize_t piece = n - done;
            // The hook shortens the write to what is left of its budget and, at zero, reports
            // ENOSPC without writing: a limit of 100 with a 65536-byte read writes 100 bytes, then
            // fails on the next piece.
            if (hooks.failCopyAfter >= 0 && written + piece > hooks.failCopyAfter)
                piece = hooks.failCopyAfter - written;
            const ssize_t w = piece > 0 ? ::write(out, buffer + done, static_cast<size_t>(piece)) : -1;
            if (w <= 0) {
                error = piece > 0 ? errno : ENOSPC;
                break;
            }
            done += w;
            written += w;
        }
        if (error)
            break;
    }
    if (!error && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && !error)
        error = errno;
    ::close(in);
    if (error) {
        ::unlink(to.constData());
        // Once this call has created the file, the name is its own, so a later EEXIST cannot mean
        // a taken name and becomes EIO; makeBackup would otherwise try the next name.
        return error == EEXIST ? EIO : error;
    }
    return 0;
}

} // namespace

StorageResult<QString> makeBackup(const QString& path, BackupMode mode, const BackupHooks& hooks)
{
    const QByteArray from = QFile::encodeName(path);
    for (int index = 0; index < kMaxCandidates; ++index) {
        const QString name = candidateName(path, index);
        // exists follows links, so a dangling link looks absent; isSymLink keeps that name from
        // being taken as well.
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink())
            continue;
        if (hooks.beforeTake)
            hooks.beforeTake(name);
        const QByteArray to = QFile::encodeName(name);
        const int error = mode == BackupMode::Copy ? copyExclusive(from, to, hooks) : renameNoReplace(from, to);
        if (error == 0)
            return name;
        if (error != EEXIST)
            return StorageError::make(StorageHr::WriteFault,
                                      QStringLiteral("The backup \"%1\" cannot be written: %2").arg(name, systemText(error)));
    }
    return StorageError::make(StorageHr::WriteFault, QStringLiteral("No free backup name for \"%1\"").arg(path));
}
