#pragma once

// Saving a configuration file that several programs write. The program
// remembers the file's state when it loads it; a save takes a lock file
// beside the configuration file ("<file>.lock", the same kind of lock the
// registry emulation takes), and when the file changed since it was loaded
// (modification time, size or the file itself), lets the caller merge its
// changes into the fresh file before it writes. The write goes through the
// suite's save helper (platform/save), which replaces the file atomically,
// keeping owner, group and mode, and writes it in place only where it must.

#include "platform/save/safe_save.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// What tells whether a file was changed.
struct ConfigFileStamp
{
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;

    static ConfigFileStamp Of(const QString& path);
    bool operator==(const ConfigFileStamp&) const = default;
};

class CConfigFileSync
{
public:
    enum class Result {
        Saved,
        Conflict,     // the file changed and the caller's merge refused
        LockFailed,   // no lock within the waiting time
        WriteFailed,  // nothing written; the old file is as it was
    };

    CConfigFileSync() = default;
    explicit CConfigFileSync(const QString& path) : m_path(path) {}

    const QString& GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

    // Call right before reading the file: the state that later saves compare with.
    void Remember() { m_loaded = ConfigFileStamp::Of(m_path); }
    const ConfigFileStamp& GetLoadedStamp() const { return m_loaded; }

    // Under the lock: when the file changed since Remember, mergeFresh
    // loads it and reapplies the caller's changes (false: they cannot be
    // merged, nothing is written); then content gives the bytes to write
    // (none: nothing is written). After a merge the fresh file counts as
    // loaded, and after a write the written one.
    Result Save(const std::function<bool()>& mergeFresh, const std::function<std::optional<QByteArray>()>& content);

    // Why the last Save failed: LockHeld for LockFailed, the save helper's
    // reason for WriteFailed, None otherwise.
    const SafeSave::Error& GetLastError() const { return m_lastError; }

    // How long a save waits for another program's lock.
    static constexpr int kLockTimeoutMs = 30000;

private:
    QString m_path;
    ConfigFileStamp m_loaded;
    SafeSave::Error m_lastError;
};
