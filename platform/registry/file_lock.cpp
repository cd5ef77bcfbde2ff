/*
 * Holds an exclusive lock on a file while a FileLock lives. The constructor tries flock on
 * "<path>.lock", then on the file itself, and retries every 2 ms until the timeout. When the file
 * system refuses flock, it falls back to an exclusively created owner file holding this host's
 * name and process id; a dead owner's file is taken over. The destructor closes the descriptor,
 * which releases any flock, and removes the owner file only if it still holds this process's text.
 * Every attempt reads the process-wide flock hook.
 */
#include "platform/registry/file_lock.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The hook is atomic because a test may set it while another thread takes a lock.
std::atomic<FileLock::FlockFunction> g_flock{nullptr};

int callFlock(int fd, int operation)
{
    const FileLock::FlockFunction hook = g_flock.load();
    return hook ? hook(fd, operation) : ::flock(fd, operation);
}

QByteArray hostName()
{
    // The buffer starts zeroed and gethostname gets one byte less, so the name stays terminated
    // even if it is cut short.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QByteArrayLiteral("localhost");
    return QByteArray(name);
}

// A single read of at most 512 bytes is enough for the host and pid lines. An unopenable or empty
// file gives empty bytes.
QByteArray readSmallFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? QByteArray(buffer, static_cast<int>(n)) : QByteArray();
}

// An owner file whose process no longer runs on this host.
bool isStale(const QByteArray& text)
{
    // Owner text is the host line followed by the pid line: "box\n4242\n" splits into "box",
    // "4242" and "".
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2 || lines[0] != hostName())
        return false; // another host's process cannot be checked
    bool ok = false;
    const long pid = lines[1].toLong(&ok);
    if (!ok || pid <= 0)
        return false;
    // Signal 0 only tests whether the process exists. Only ESRCH counts as dead, so a live process
    // of another user (EPERM) keeps its owner file.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

void FileLock::setFlockFunctionForTesting(FlockFunction function)
{
    g_flock.store(function);
}

FileLock::FileLock(const QString& path, int timeoutMs) : m_path(path)
{
    const QByteArray lockPath = QFile::encodeName(path + QStringLiteral(".lock"));
    // The fallbacks run in order: create or open the lock file for writing, then open it
    // read-only, then open the file itself read-only. flock works on read-only descriptors too.
    m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) // a lock file made by another user can still be locked for reading
        m_fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // waited grows by 2 for each 2 ms sleep, so a 30000 ms timeout allows about 15000 retries, not
    // counting the time spent in the attempts themselves.
    for (int waited = 0;; waited += 2) {
        if (m_fd >= 0) {
            if (callFlock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_status = Status::Locked;
                return;
            }
            // EWOULDBLOCK means another holder, and EINTR is simply retried. Any other error gives
            // up flock for good and leaves the decision to the owner file.
            if (errno != EWOULDBLOCK && errno != EINTR) {
                // The file system refuses flock: the owner file decides.
                ::close(m_fd);
                m_fd = -1;
            } else {
                m_status = Status::HeldElsewhere;
            }
        }
        if (m_fd < 0) {
            if (tryOwnerFile())
                return;
        }
        // Unavailable stops at once. An owner file held by a live process is retried until the
        // timeout, just like a held flock.
        if (m_status == Status::Unavailable || waited >= timeoutMs)
            return;
        QThread::msleep(2);
    }
}

FileLock::FileLock(const QString& path, OwnerFileOnly) : m_path(path)
{
    tryOwnerFile();
}

bool FileLock::tryOwnerFile()
{
    const QString ownerPath = m_path + QStringLiteral(".owner");
    const QByteArray encoded = QFile::encodeName(ownerPath);
    const QByteArray text = hostName() + '\n' + QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
    // The second attempt exists only for the case where the first one removed a dead owner's file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
            ::close(fd);
            // An incomplete owner file would never read as stale, so it is removed rather than
            // left blocking every later opener.
            if (!written) {
                ::unlink(encoded.constData());
                m_status = Status::Unavailable;
                return false;
            }
            m_ownerPath = ownerPath;
            m_ownerText = text;
            m_status = Status::Locked;
            return true;
        }
        if (errno != EEXIST) {
            m_status = Status::Unavailable;
            return false;
        }
        m_status = Status::HeldElsewhere;
        const QByteArray current = readSmallFile(encoded);
        if (!isStale(current))
            return false;
        // Take the dead owner's file aside under a name of our own; should
        // another opener have replaced it meanwhile, put theirs back.
        const QByteArray aside = encoded + ".stale." + QByteArray::number(static_cast<qlonglong>(::getpid()));
        // rename is atomic, so only one opener moves the file aside; any other opener fails here
        // and returns.
        if (::rename(encoded.constData(), aside.constData()) != 0)
            return false;
        // If the moved file differs from what was judged stale, another opener had already
        // replaced it. link puts that file back, but only when the name is still free.
        if (readSmallFile(aside) != current) {
            if (::link(aside.constData(), encoded.constData()) == 0)
                ::unlink(aside.constData());
            return false;
        }
        ::unlink(aside.constData());
    }
    return false;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
    if (!m_ownerPath.isEmpty()) {
        const QByteArray encoded = QFile::encodeName(m_ownerPath);
        // The file is removed only if its text is still this process's, because after a takeover
        // it may belong to another process.
        if (readSmallFile(encoded) == m_ownerText)
            ::unlink(encoded.constData());
    }
}
