#include "model/config/config_file_sync.h"

#include "platform/registry/file_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {



bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool writeInPlace(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

ConfigFileStamp ConfigFileStamp::Of(const QString& path)
{
    struct stat st{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool CConfigFileSync::WriteKeepingMode(const QString& path, const QByteArray& bytes)
{
    // A link stays a link: its target is what gets written.
    const QFileInfo info(path);
    const QString real = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QByteArray target = QFile::encodeName(real);
    struct stat old{};
    const bool existed = ::stat(target.constData(), &old) == 0;

    const QFileInfo realInfo(real);
    QByteArray temp = QFile::encodeName(realInfo.absolutePath() + QStringLiteral("/.") + realInfo.fileName())
                      + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return existed && writeInPlace(target, bytes); // a folder that takes no new file

    bool keeps = true;
    if (existed) {
        // The new file must keep the old one's owner, group and mode; where
        // the process may not give it those, the file is written in place,
        // which keeps them by nature.
        struct stat made{};
        keeps = ::fstat(fd, &made) == 0;
        if (keeps && made.st_uid != old.st_uid)
            keeps = ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) == 0;
        else if (keeps && made.st_gid != old.st_gid)
            keeps = ::fchown(fd, uid_t(-1), old.st_gid) == 0;
        // After fchown, which may clear the set-id bits.
        keeps = keeps && ::fchmod(fd, old.st_mode & 07777) == 0;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (!keeps) {
        ::close(fd);
        ::unlink(temp.constData());
        return writeInPlace(target, bytes);
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

CConfigFileSync::Result CConfigFileSync::Save(const std::function<bool()>& mergeFresh,
                                              const std::function<std::optional<QByteArray>()>& content)
{
    FileLock lock(m_path, CConfigFileSync::kLockTimeoutMs);
    if (!lock.locked())
        return Result::LockFailed;
    const ConfigFileStamp current = ConfigFileStamp::Of(m_path);
    if (current != m_loaded) {
        if (!mergeFresh())
            return Result::Conflict;
        m_loaded = current;
    }
    const std::optional<QByteArray> bytes = content();
    if (!bytes || !WriteKeepingMode(m_path, *bytes))
        return Result::WriteFailed;
    m_loaded = ConfigFileStamp::Of(m_path);
    return Result::Saved;
}
