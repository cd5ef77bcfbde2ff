/*
 * Saves a file so the target holds either its old content or the complete new content. On the
 * usual path, open follows symlinks to the real target and creates a temporary file beside it with
 * the old owner and mode. That file is flock-held under one of a few fixed names, writeData
 * appends to it, and commit fsyncs it and renames it over the target. When the folder refuses a
 * new file or the owner cannot be kept, the save goes in place instead: data goes to a "new" copy
 * in a per-target folder under StateFolder. Commit then saves the old content and a pending marker
 * before copying over the target, and RestoreInterruptedSave or the next in-place open finishes a
 * killed write. Testing functions set the globals that inject errnos and write limits.
 */
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeSave {

namespace {

// Set through Testing::InjectFaults; read when the temporary file is created, when the owner is
// changed, and by the in-place copy's write chunk size.
Testing::Faults g_faults;
// The disk that fills up part-way (save_write_fault.h): the errno, the bytes
// a save may write, and what the save being written has written so far.
int g_writeErrno = 0;
// g_writtenInSave is reset by each open and counts bytes across writeData calls, so the limit
// applies to a whole save, not to one write.
qint64 g_writeLimit = 0;
qint64 g_writtenInSave = 0;

// How many fixed names a target's temporary files may take at once; a
// temporary file gets one of them so that the next save finds a killed
// save's leftover without listing the folder.
constexpr int kTempSlots = 8;
// 64 KiB, used as the stack buffer in copyInto.
constexpr size_t kCopyChunk = 1 << 16;

// Owns one descriptor and closes it on reset or destruction; it cannot be copied, so a descriptor
// is closed only once.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes and reports close's own failure (deferred write errors on some file systems).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd = -1;
};

// Example: "/a/b" gives "/a". "/b" has its slash at 0 and gives "/", and a string without a slash
// (-1) also gives "/".
QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : file.left(slash);
}

// No slash: lastIndexOf gives -1, so the whole string is returned.
QByteArray nameOf(const QByteArray& file)
{
    return file.mid(file.lastIndexOf('/') + 1);
}

// The file a write of the path reaches: links followed, made absolute.
QByteArray resolveTarget(const QString& path)
{
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // Stops after 40 hops, or as soon as readlink fails because the path is no link or does not
    // exist. Example: /home/u/x linking to "../y" becomes /home/u/../y, cleaned to /home/y.
    for (int depth = 0; depth < 40; ++depth) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.constData(), buffer, sizeof buffer - 1);
        if (n <= 0)
            break;
        const QByteArray link(buffer, n);
        current = link.startsWith('/') ? link : folderOf(current) + '/' + link;
        current = QFile::encodeName(QDir::cleanPath(QFile::decodeName(current)));
    }
    return current;
}

// Retries after EINTR and resumes after short writes. A nonzero chunk caps each write call, e.g.
// 10 bytes with chunk 4 go as 4, 4, 2.
bool writeAll(int fd, const char* data, size_t size, size_t chunk = 0)
{
    while (size > 0) {
        const size_t now = chunk > 0 && chunk < size ? chunk : size;
        const ssize_t n = ::write(fd, data, now);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// An fsync on the folder makes a rename or unlink in it durable; its failures are ignored.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

mode_t currentUmask()
{
    // Reading it from /proc leaves the process's mask alone for other threads.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The field is octal, e.g. "Umask:\t0022" parses to 022 (18).
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(value);
            }
        }
    }
    // Without /proc the mask can only be read by setting it, so it is put back right away.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Example: "/d/f.txt" with slot 3 gives "/d/.f.txt.saving-3".
QByteArray tempSlot(const QByteArray& target, int slot)
{
    return folderOf(target) + "/." + nameOf(target) + ".saving-" + QByteArray::number(slot);
}

// Removes a temporary file whose save is over: its writer held an flock on it
// as long as it lived.
void removeIfStale(const QByteArray& temp)
{
    // Only a regular file is considered; lstat means a symlink under that name is left alone.
    struct stat st{};
    if (::lstat(temp.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // A non-blocking exclusive flock succeeds only when no live writer still holds the lock taken
    // in open.
    Fd fd(::open(temp.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat held{};
    // Still the same file under that name: another save may have removed it and taken the name meanwhile.
    if (::fstat(fd.get(), &held) == 0 && ::lstat(temp.constData(), &st) == 0 && held.st_ino == st.st_ino
        && held.st_dev == st.st_dev)
        ::unlink(temp.constData());
}

// The state folder's place for the copies of one target's in-place writes.
QByteArray copyFolderOf(const QByteArray& target)
{
    // One folder per target, named by the SHA-1 hex of the resolved path, so different paths to
    // the same file share it.
    return QFile::encodeName(StateFolder()) + '/'
        + QCryptographicHash::hash(target, QCryptographicHash::Sha1).toHex();
}

// With a limit, at most that many bytes are read; restoreLocked passes size + 1 to catch a longer
// target without reading all of it.
bool readFileBytes(const QByteArray& path, QByteArray* out, qint64 limit = -1)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *out = limit < 0 ? file.readAll() : file.read(limit);
    return file.error() == QFileDevice::NoError;
}

// Copies the whole of one file into another, truncating it to the copied
// size, and syncs. Without O_TRUNC: until the copy is complete the target
// keeps its length, and its old bytes beyond what was written.
bool copyInto(const QByteArray& from, const QByteArray& to, bool create, int* errorNumber)
{
    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    // O_CREAT is passed only for the old copy; the target is never created here.
    Fd out(::open(to.constData(), O_WRONLY | O_CLOEXEC | (create ? O_CREAT : 0), 0600));
    if (!in.valid() || !out.valid()) {
        *errorNumber = errno;
        return false;
    }
    char buffer[kCopyChunk];
    off_t total = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *errorNumber = errno;
            return false;
        }
        if (n == 0)
            break;
        if (!writeAll(out.get(), buffer, size_t(n), size_t(g_faults.inPlaceChunk))) {
            *errorNumber = errno;
            return false;
        }
        total += n;
    }
    // ftruncate to the copied total drops the tail of a longer old file, and the close result is
    // checked as well as fsync.
    if (::ftruncate(out.get(), total) != 0 || ::fsync(out.get()) != 0 || !out.close()) {
        *errorNumber = errno;
        return false;
    }
    return true;
}

// Names three files in a target's copy folder: "new" holds the complete new content, "old" the
// target's content before overwriting, and "pending" the marker "target\nsize\n".
struct CopyFolder
{
    QByteArray folder;
    QByteArray newCopy() const { return folder + "/new"; }
    QByteArray oldCopy() const { return folder + "/old"; }
    QByteArray pending() const { return folder + "/pending"; }

    // The marker is removed and synced before the copies, so a crash here never leaves a marker
    // pointing at a missing new copy.
    void clear() const
    {
        ::unlink(pending().constData());
        syncFolder(folder);
        ::unlink(newCopy().constData());
        ::unlink(oldCopy().constData());
    }
};

// Under the copy folder's lock: writes the pending copy back into the target.
Recovery restoreLocked(const CopyFolder& copies, const QByteArray& target)
{
    QByteArray marker;
    if (!readFileBytes(copies.pending(), &marker))
        return Recovery::Nothing;
    const QList<QByteArray> fields = marker.split('\n');
    struct stat st{};
    // Failed when the marker names another path or the new copy's size differs from the recorded
    // one; the marker is written only after the new copy is complete.
    if (fields.size() < 2 || fields[0] != target || ::stat(copies.newCopy().constData(), &st) != 0
        || st.st_size != fields[1].toLongLong())
        return Recovery::Failed;
    QByteArray now;
    QByteArray wanted;
    if (readFileBytes(target, &now, st.st_size + 1) && readFileBytes(copies.newCopy(), &wanted) && now == wanted) {
        copies.clear(); // the write had ended; only the cleaning up was missed
        return Recovery::Nothing;
    }
    int error = 0;
    // Without O_CREAT: a target that has vanished makes this fail instead of recreating it.
    if (!copyInto(copies.newCopy(), target, false, &error))
        return Recovery::Failed;
    copies.clear();
    return Recovery::Restored;
}

// An exclusive lock on the copy folder, made on demand.
int lockCopyFolder(const QByteArray& folder)
{
    // The folder is made on demand and restricted to its owner by 0700. The returned descriptor
    // holds the lock until the caller closes it.
    if (!QDir().mkpath(QFile::decodeName(folder)))
        return -1;
    ::chmod(folder.constData(), 0700);
    const int fd = ::open((folder + "/lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Blocks until the lock is free, retrying only when a signal interrupts the wait.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

} // namespace

// 0 maps to None, and any errno not listed maps to IoError.
Reason ReasonOfErrno(int errorNumber)
{
    switch (errorNumber) {
    case 0:
        return Reason::None;
    case EACCES:
    case EPERM:
        return Reason::AccessDenied;
    case ENOSPC:
        return Reason::DiskFull;
    case EDQUOT:
        return Reason::QuotaExceeded;
    case EMFILE:
    case ENFILE:
        return Reason::TooManyOpenFiles;
    case EROFS:
        return Reason::ReadOnlyFileSystem;
    case ENOENT:
    case ENOTDIR:
        return Reason::NoFolder;
    case EISDIR:
        return Reason::IsFolder;
    default:
        return Reason::IoError;
    }
}

QString Error::text() const
{
    QString what;
    switch (reason) {
    case Reason::None:
        return {};
    case Reason::NoNewFile:
        what = QStringLiteral("the folder does not allow a new file, and the file cannot be written in place");
        break;
    case Reason::AccessDenied:
        what = QStringLiteral("access denied");
        break;
    case Reason::OwnerNotKept:
        what = QStringLiteral("the file's owner and group cannot be kept");
        break;
    case Reason::DiskFull:
        what = QStringLiteral("no space left on the disk");
        break;
    case Reason::QuotaExceeded:
        what = QStringLiteral("the disk quota is exhausted");
        break;
    case Reason::TooManyOpenFiles:
        what = QStringLiteral("too many open files");
        break;
    case Reason::ReadOnlyFileSystem:
        what = QStringLiteral("the disk is read-only");
        break;
    case Reason::NoFolder:
        what = QStringLiteral("the folder does not exist");
        break;
    case Reason::IsFolder:
        what = QStringLiteral("a folder of that name exists");
        break;
    case Reason::LockHeld:
        what = QStringLiteral("another program is saving the file");
        break;
    case Reason::NoStateCopy:
        what = QStringLiteral("no safety copy can be kept for writing the file in place");
        break;
    case Reason::Cancelled:
        what = QStringLiteral("the save was cancelled");
        break;
    case Reason::IoError:
        what = QStringLiteral("input/output error");
        break;
    }
    // Appends the system text, e.g. "access denied (Permission denied)".
    if (errorNumber != 0)
        what += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    return what;
}

QString StateFolder()
{
    // XDG_STATE_HOME counts only when it is an absolute path; otherwise ~/.local/state is used,
    // with a fixed subfolder.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!base.startsWith(u'/'))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Orbelin/saves");
}

SaveFile::SaveFile(const QString& path, QObject* parent) : QIODevice(parent), m_path(path) {}

SaveFile::~SaveFile()
{
    if (!m_committed)
        discard();
}

// Only the first failure is recorded, so later steps such as commit after a cancel keep the
// original reason. It returns false in every case, so callers can write return fail(...).
bool SaveFile::fail(Reason reason, int errorNumber)
{
    if (!m_error.failed()) {
        m_error = {reason, errorNumber, m_path};
        setErrorString(m_error.text());
    }
    return false;
}

// Releases the copy lock, then closes and unlinks the temporary file or in-place new copy; m_temp
// is removed only while its descriptor is still open.
void SaveFile::discard()
{
    if (m_copyLockFd >= 0) {
        ::close(m_copyLockFd);
        m_copyLockFd = -1;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        if (!m_temp.isEmpty())
            ::unlink(m_temp.constData());
    }
}

bool SaveFile::open(OpenMode mode)
{
    // Only write modes are accepted: ReadOnly, Append or a second open fail with EINVAL.
    if (isOpen() || (mode & ~(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) != 0
        || !(mode & QIODevice::WriteOnly))
        return fail(Reason::IoError, EINVAL);
    // Resets every field set by a previous save, so a reopened SaveFile starts clean.
    m_error = {};
    g_writtenInSave = 0;
    m_committed = false;
    m_inPlace = false;
    m_target = resolveTarget(m_path);
    struct stat old{};
    m_existed = ::stat(m_target.constData(), &old) == 0;
    // ENOENT only means the file is new; any other stat failure stops the save.
    if (!m_existed && errno != ENOENT)
        return fail(ReasonOfErrno(errno), errno);
    if (m_existed && S_ISDIR(old.st_mode))
        return fail(Reason::IsFolder, EISDIR);

    // Clears temporary files left by saves that were killed.
    for (int slot = 0; slot < kTempSlots; ++slot)
        removeIfStale(tempSlot(m_target, slot));

    Reason inPlaceWhy = Reason::None;
    // mkostemp replaces XXXXXX. The file lies in the target's folder, so the later rename stays on
    // one file system.
    QByteArray temp = folderOf(m_target) + "/." + nameOf(m_target) + ".saving-XXXXXX";
    int fd = -1;
    if (g_faults.createErrno != 0)
        errno = g_faults.createErrno;
    else
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Denial for an existing target falls back to writing in place; for a new file it fails
        // with NoNewFile, and other errors keep their own reason.
        if ((error != EACCES && error != EPERM) || !m_existed)
            return fail(error == EACCES || error == EPERM ? Reason::NoNewFile : ReasonOfErrno(error), error);
        inPlaceWhy = Reason::NoNewFile;
    } else {
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        // Give it a fixed name, which the next save looks at when this one is killed.
        for (int slot = 0; slot < kTempSlots; ++slot) {
            const QByteArray fixed = tempSlot(m_target, slot);
            // Takes the first free slot: EEXIST moves on to the next one, and when all are taken
            // or linking is unsupported, the random name remains.
            if (::link(temp.constData(), fixed.constData()) == 0) {
                ::unlink(temp.constData());
                temp = fixed;
                break;
            }
            if (errno != EEXIST)
                break; // no hard links here: the random name serves
        }
        m_fd = fd;
        m_temp = temp;
        bool keeps = true;
        if (m_existed) {
            struct stat made{};
            keeps = ::fstat(fd, &made) == 0;
            // chown is attempted only when the new file's owner or group differs; when it cannot
            // be kept, the save goes in place.
            if (keeps && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
                if (g_faults.chownErrno != 0) {
                    errno = g_faults.chownErrno;
                    keeps = false;
                } else {
                    keeps = ::fchown(fd, old.st_uid, old.st_gid) == 0;
                }
            }
            // After the owner, whose change may clear the set-id bits.
            if (keeps && ::fchmod(fd, old.st_mode & 07777) != 0)
                return fail(ReasonOfErrno(errno), errno);
        } else if (::fchmod(fd, 0666 & ~currentUmask()) != 0) {
            const int error = errno;
            discard();
            return fail(ReasonOfErrno(error), error);
        }
        if (!keeps) {
            discard();
            inPlaceWhy = Reason::OwnerNotKept;
        }
    }

    if (inPlaceWhy != Reason::None) {
        // The file itself must be writable, or nothing can be saved.
        Fd probe(::open(m_target.constData(), O_WRONLY | O_CLOEXEC));
        if (!probe.valid()) {
            const int error = errno;
            return fail(error == EACCES || error == EPERM ? inPlaceWhy : ReasonOfErrno(error), error);
        }
        const CopyFolder copies{copyFolderOf(m_target)};
        // The copy folder's lock is kept from open until commit or discard.
        m_copyLockFd = lockCopyFolder(copies.folder);
        if (m_copyLockFd < 0)
            return fail(Reason::NoStateCopy, errno);
        // An earlier interrupted write is finished first, so that its copy is not lost.
        if (restoreLocked(copies, m_target) == Recovery::Failed)
            return fail(Reason::NoStateCopy, 0);
        m_temp = copies.newCopy();
        // In place, every write goes to the new copy, not yet to the target.
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return fail(Reason::NoStateCopy, errno);
        m_inPlace = true;
    }
    // Unbuffered, so each write reaches writeData straight away and its errors surface at once.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SaveFile::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_error.failed())
        return -1;
    // Emulates a disk filling part-way. Example: limit 100, written 80, size 50 gives room 20;
    // those 20 bytes are written, then the save fails.
    if (g_writeErrno != 0 && g_writtenInSave + size > g_writeLimit) {
        const qint64 room = std::max<qint64>(0, g_writeLimit - g_writtenInSave);
        if (room > 0 && writeAll(m_fd, data, size_t(room)))
            g_writtenInSave += room;
        fail(ReasonOfErrno(g_writeErrno), g_writeErrno);
        return -1;
    }
    if (!writeAll(m_fd, data, size_t(size))) {
        // In place the bytes go to the state copy, so failures other than a full disk or quota are
        // reported as NoStateCopy.
        fail(m_inPlace && errno != ENOSPC && errno != EDQUOT ? Reason::NoStateCopy : ReasonOfErrno(errno), errno);
        return -1;
    }
    g_writtenInSave += size;
    return size;
}

// Returns a duplicate of the temporary file's descriptor, or -1 when writing in place or not open.
int SaveFile::duplicateNewFile() const
{
    if (m_inPlace || m_fd < 0)
        return -1;
    return ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
}

void SaveFile::cancelWriting()
{
    if (!isOpen())
        return;
    // Only marks the failure; commit or the destructor then discards the output.
    fail(Reason::Cancelled, 0);
}

bool SaveFile::commit()
{
    if (!isOpen())
        return false;
    // The QIODevice is closed first, so every path below leaves it closed.
    QIODevice::close();
    if (m_error.failed() || m_fd < 0) {
        discard();
        return false;
    }
    if (::fsync(m_fd) != 0) {
        const int error = errno;
        discard();
        return fail(ReasonOfErrno(error), error);
    }
    const int fd = m_fd;
    m_fd = -1;
    // A close failure can report deferred write errors, so the temporary file is removed instead
    // of being renamed.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(m_temp.constData());
        return fail(ReasonOfErrno(error), error);
    }

    if (!m_inPlace) {
        // rename replaces the target in one step, so a reader sees the old file or the whole new
        // one.
        if (::rename(m_temp.constData(), m_target.constData()) != 0) {
            const int error = errno;
            ::unlink(m_temp.constData());
            return fail(ReasonOfErrno(error), error);
        }
        syncFolder(folderOf(m_target));
        m_committed = true;
        return true;
    }

    // In place: the old content is kept beside the complete new one, then a
    // marker says both are complete; only then is the target overwritten.
    const CopyFolder copies{copyFolderOf(m_target)};
    // Fd takes ownership of the lock descriptor, which is released on every return below.
    Fd lock(m_copyLockFd);
    m_copyLockFd = -1;
    int error = 0;
    struct stat st{};
    // Before the target is touched, its current content is saved to the old copy.
    if (!lock.valid() || ::stat(copies.newCopy().constData(), &st) != 0
        || !copyInto(m_target, copies.oldCopy(), true, &error)) {
        copies.clear();
        return fail(Reason::NoStateCopy, error ? error : errno);
    }
    {
        // Records the target and the new copy's size. It is written to pending.new, synced and
        // renamed, so "pending" is either absent or complete.
        const QByteArray marker = m_target + '\n' + QByteArray::number(qint64(st.st_size)) + '\n';
        const QByteArray pendingTemp = copies.pending() + ".new";
        Fd out(::open(pendingTemp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (!out.valid() || !writeAll(out.get(), marker.constData(), size_t(marker.size())) || ::fsync(out.get()) != 0
            || !out.close() || ::rename(pendingTemp.constData(), copies.pending().constData()) != 0) {
            error = errno;
            ::unlink(pendingTemp.constData());
            copies.clear();
            return fail(Reason::NoStateCopy, error);
        }
        syncFolder(copies.folder);
    }
    // When copying back the old content fails too, the marker remains and RestoreInterruptedSave
    // or the next in-place save completes the new content.
    if (!copyInto(copies.newCopy(), m_target, false, &error)) {
        // Put the old content back; when even that fails, the next load finishes the new one.
        int ignored = 0;
        if (copyInto(copies.oldCopy(), m_target, false, &ignored))
            copies.clear();
        return fail(ReasonOfErrno(error), error);
    }
    copies.clear();
    m_committed = true;
    return true;
}

Error SaveBytes(const QString& path, const QByteArray& bytes)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.saveError();
    // On a failed write, commit discards the temporary file, and saveError keeps the first
    // failure.
    if (file.write(bytes) != bytes.size()) {
        file.commit();
        return file.saveError();
    }
    file.commit();
    return file.saveError();
}

Recovery RestoreInterruptedSave(const QString& path)
{
    const QByteArray target = resolveTarget(path);
    const CopyFolder copies{copyFolderOf(target)};
    struct stat st{};
    // A first stat without the lock skips locking when no marker exists; restoreLocked checks
    // again under the lock.
    if (::stat(copies.pending().constData(), &st) != 0)
        return Recovery::Nothing;
    Fd lock(lockCopyFolder(copies.folder));
    if (!lock.valid())
        return Recovery::Failed;
    return restoreLocked(copies, target);
}

namespace Testing {
void InjectFaults(const Faults& faults)
{
    g_faults = faults;
}
void ClearFaults()
{
    // g_writtenInSave is left as it is; the next open resets it.
    g_faults = {};
    g_writeErrno = 0;
    g_writeLimit = 0;
}
void InjectWriteFault(int errorNumber, qint64 limit)
{
    g_writeErrno = errorNumber;
    g_writeLimit = limit;
}
} // namespace Testing

} // namespace SafeSave
