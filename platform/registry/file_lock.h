#pragma once

#include <QString>

// An exclusive flock on "<path>.lock" for the object's lifetime, shared by
// every writer of a file that several programs change (registry hives, the
// configuration file): lock, re-read, change, save. When the lock file cannot
// be made (a folder that takes no new file), the file itself is locked.
class FileLock
{
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    explicit FileLock(const QString& path, int timeoutMs = kDefaultTimeoutMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};
