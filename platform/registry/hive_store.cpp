/*
 * Serves hive files to every caller in the process through a cache keyed by path, guarded by
 * cacheMutex; parsing runs outside that mutex. read simply loads. modify creates the folder, takes
 * a FileLock, reloads under it, applies the caller's change to a copy, saves the result with
 * SafeSave, and caches the new tree under the identity of the saved file.
 */
#include "platform/registry/hive_store.h"

#include "platform/registry/file_lock.h"
#include "platform/registry/reg_file.h"
#include "platform/save/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Registry::HiveStore {

namespace {

// A registry file far beyond any real hive is refused rather than loaded.
constexpr qint64 kMaxHiveSize = 64 * 1024 * 1024;
// How long a writer waits for another process's write before giving up.
constexpr int kLockTimeoutMs = 30000;

// Any difference in device, inode, size or nanosecond modification time forces a reparse.
struct FileId
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileId& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileId idOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

struct CacheEntry
{
    FileId id;
    Snapshot snapshot;
};

QMutex cacheMutex;
QHash<QString, CacheEntry>& cache()
{
    static QHash<QString, CacheEntry> entries;
    return entries;
}

// Failures still carry an empty root, so a Snapshot's root is never null.
Snapshot emptySnapshot(Status status = Status::Ok, const QString& message = {})
{
    return {std::make_shared<const RegKey>(), status, message};
}

Snapshot load(const QString& path, Hive hive)
{
    // A hive written in place (its folder takes no new file) whose write was
    // cut off is finished first.
    if (SafeSave::RestoreInterruptedSave(path) == SafeSave::Recovery::Restored)
        qWarning("%s: an interrupted save was completed from its safety copy", qPrintable(path));
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat st{};
    // A missing file or folder is an empty hive with status Ok, not an error.
    if (::stat(nativePath.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return emptySnapshot();
        return emptySnapshot(Status::IoError, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
    {
        QMutexLocker lock(&cacheMutex);
        const auto it = cache().constFind(path);
        if (it != cache().constEnd() && it->id == idOf(st))
            return it->snapshot;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return emptySnapshot();
        return emptySnapshot(Status::IoError, QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    // The identity of what is actually read: the file may have been replaced since the stat above.
    if (::fstat(file.handle(), &st) != 0)
        return emptySnapshot(Status::IoError, QStringLiteral("%1: cannot query the file").arg(path));
    Snapshot snapshot;
    // A hive that is too large or cannot be parsed is cached like a good one, so it is not read
    // again until the file changes. I/O errors return before caching and are tried again on the
    // next load.
    if (st.st_size > kMaxHiveSize) {
        snapshot = emptySnapshot(Status::ParseError,
                                 QStringLiteral("%1: %2 bytes is too large for a registry file").arg(path).arg(st.st_size));
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return emptySnapshot(Status::IoError, QStringLiteral("%1: %2").arg(path, file.errorString()));
        RegFileReadResult parsed = readRegFile(bytes, hive);
        if (parsed.ok)
            snapshot = {std::make_shared<const RegKey>(std::move(parsed.root)), Status::Ok, {}};
        else
            snapshot = emptySnapshot(Status::ParseError, path + QLatin1String(": ") + parsed.message);
    }
    QMutexLocker lock(&cacheMutex);
    // The key is the fstat identity of the bytes actually read, not the earlier stat.
    cache().insert(path, {idOf(st), snapshot});
    return snapshot;
}



} // namespace

Snapshot read(const QString& path, Hive hive)
{
    return load(path, hive);
}

Status modify(const QString& path, Hive hive, const Change& change)
{
    // The lock file lives beside the hive, so the folder must exist before locking.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Status::IoError;
    FileLock lock(path, kLockTimeoutMs);
    if (!lock.locked())
        return Status::IoError;

    // Loading again under the lock picks up writes other processes made since this process last
    // read the file.
    const Snapshot current = load(path, hive);
    if (current.status != Status::Ok)
        return current.status;

    // The change works on a copy, so snapshots already handed to readers stay unchanged.
    RegKey root = *current.root;
    bool changed = false;
    const Status status = change(root, &changed);
    // A change that alters nothing, or that fails, writes nothing.
    if (status != Status::Ok || !changed)
        return status;

    const QByteArray bytes = writeRegFile(root, hive);
    if (SafeSave::SaveBytes(path, bytes).failed())
        return Status::IoError;

    struct stat st{};
    // If stat fails, the old cache entry stays; its identity no longer matches the file, so the
    // next load reparses.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        QMutexLocker cacheLock(&cacheMutex);
        cache().insert(path, {idOf(st), {std::make_shared<const RegKey>(std::move(root)), Status::Ok, {}}});
    }
    return Status::Ok;
}

} // namespace Registry::HiveStore
