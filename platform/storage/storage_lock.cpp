#include "platform/storage/storage_lock.h"

#include "platform/registry/file_lock.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<StorageLock::FlockFunction> g_flock{nullptr};

int callFlock(int fd, int operation)
{
    const StorageLock::FlockFunction hook = g_flock.load();
    for (;;) {
        const int result = hook ? hook(fd, operation) : ::flock(fd, operation);
        if (result == 0 || errno != EINTR)
            return result;
    }
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// How often a locker starts again because saves keep replacing the file under it.
constexpr int kAttempts = 32;

} // namespace

void StorageLock::setFlockFunctionForTesting(FlockFunction function)
{
    g_flock.store(function);
}

StorageLock::StorageLock(const QString& path, Missing missing) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0 && errno == ENOENT && missing == Missing::MakeEmpty) {
            m_fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (m_fd < 0 && errno == EEXIST)
                continue; // made by another opener meanwhile
            m_madeEmpty = m_fd >= 0;
        }
        if (m_fd < 0) {
            m_errno = errno;
            m_status = Status::Failed;
            return;
        }
        struct stat held{};
        if (::fstat(m_fd, &held) != 0 || S_ISDIR(held.st_mode)) {
            m_errno = S_ISDIR(held.st_mode) ? EISDIR : errno;
            ::close(m_fd);
            m_fd = -1;
            m_status = Status::Failed;
            return;
        }
        m_size = held.st_size;
        lockOpenFile();
        if (m_status != Status::Locked)
            return;
        // What was locked must still be the file at the path: a save that
        // renamed a new file into place meanwhile released the old one.
        struct stat now{};
        if (::stat(name.constData(), &now) == 0 && sameFile(now, held))
            return;
        m_ownerFile.reset();
        m_madeEmpty = false;
        ::close(m_fd);
        m_fd = -1;
    }
    m_status = Status::HeldElsewhere;
}

StorageLock::StorageLock(int newFile, StorageLock& replaced) : m_path(replaced.m_path), m_fd(newFile)
{
    struct stat st{};
    if (::fstat(m_fd, &st) == 0)
        m_size = st.st_size;
    if (replaced.m_ownerFile) {
        // The owner file names the path, so it goes on standing for the new file.
        m_ownerFile = std::move(replaced.m_ownerFile);
        m_status = Status::Locked;
    } else if (replaced.m_status != Status::Locked) {
        m_status = replaced.m_status;
    } else if (callFlock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_status = Status::Locked;
    } else {
        m_errno = errno;
        m_status = Status::Unavailable;
    }
}

void StorageLock::lockOpenFile()
{
    if (callFlock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_status = Status::Locked;
        return;
    }
    if (errno == EWOULDBLOCK) {
        m_status = Status::HeldElsewhere;
        return;
    }
    // The file system refuses flock (some network shares): the owner file decides.
    m_errno = errno;
    m_ownerFile = std::make_unique<FileLock>(m_path, FileLock::OwnerFileOnly{});
    switch (m_ownerFile->status()) {
    case FileLock::Status::Locked:
        m_status = Status::Locked;
        return;
    case FileLock::Status::HeldElsewhere:
        m_status = Status::HeldElsewhere;
        break;
    case FileLock::Status::Unavailable:
        m_status = Status::Unavailable;
        break;
    }
    m_ownerFile.reset();
}

StorageLock::~StorageLock()
{
    if (m_madeEmpty && m_status == Status::Locked && m_fd >= 0) {
        // A file made only to be locked, into which nothing was saved, goes again.
        const QByteArray name = QFile::encodeName(m_path);
        struct stat held{};
        struct stat now{};
        if (::fstat(m_fd, &held) == 0 && held.st_size == 0 && ::stat(name.constData(), &now) == 0 && sameFile(now, held))
            ::unlink(name.constData());
    }
    if (m_fd >= 0)
        ::close(m_fd); // releases the flock
    m_ownerFile.reset();
}
