/*
 * Records a file's identity and change state with stat, and saves under a lock file, merging first
 * when the file changed since it was last seen.
 */
#include "model/config/config_file_sync.h"

#include "platform/registry/file_lock.h"

#include <QFile>

#include <sys/stat.h>

ConfigFileStamp ConfigFileStamp::Of(const QString& path)
{
    struct stat st{};
    // An empty path or a failed stat gives the default stamp, so two missing files compare equal
    // and a file appearing counts as a change.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // The change time is combined into nanoseconds: 5 s and 7 ns gives 5000000007.
    return {true, uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

CConfigFileSync::Result CConfigFileSync::Save(const std::function<bool()>& mergeFresh,
                                              const std::function<std::optional<QByteArray>()>& content)
{
    m_lastError = {};
    FileLock lock(m_path, CConfigFileSync::kLockTimeoutMs);
    if (!lock.locked()) {
        m_lastError = {SafeSave::Reason::LockHeld, 0, m_path};
        return Result::LockFailed;
    }
    const ConfigFileStamp current = ConfigFileStamp::Of(m_path);
    // Any difference in existence, device, inode, size or time counts as a change, including a
    // file replaced under the same name.
    if (current != m_loaded) {
        if (!mergeFresh())
            return Result::Conflict;
        m_loaded = current;
    }
    const std::optional<QByteArray> bytes = content();
    if (!bytes) {
        m_lastError = {SafeSave::Reason::Cancelled, 0, m_path};
        return Result::WriteFailed;
    }
    m_lastError = SafeSave::SaveBytes(m_path, *bytes);
    if (m_lastError.failed())
        return Result::WriteFailed;
    // The stamp is taken again after the write, so this program's own save is not seen as another
    // program's change next time.
    m_loaded = ConfigFileStamp::Of(m_path);
    return Result::Saved;
}
