#pragma once

#include <QString>

// An exclusive lock for the object's lifetime, shared by every writer of a
// file that several programs change (registry hives, the configuration file,
// compound files): flock on "<path>.lock", or on the file itself when no lock
// file can be made. Where the file system refuses flock (some network shares),
// an owner file "<path>.owner" made exclusively with the host and process id
// stands in; it is removed on release and taken over when its process no
// longer runs on this host.
class FileLock
{
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    enum class Status {
        Locked,
        HeldElsewhere, // another process, or another opener in this one, holds it
        Unavailable,   // neither a lock nor an owner file can be made here
    };

    explicit FileLock(const QString& path, int timeoutMs = kDefaultTimeoutMs);
    // Only the owner file, at once: for a caller whose own flock on the file
    // itself was refused by the file system.
    struct OwnerFileOnly
    {
    };
    FileLock(const QString& path, OwnerFileOnly);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_status == Status::Locked; }
    Status status() const { return m_status; }
    // Whether the owner file stands in for flock.
    bool usesOwnerFile() const { return !m_ownerPath.isEmpty(); }

    // Test seam: replaces flock() for locks made afterwards; nullptr restores it.
    using FlockFunction = int (*)(int fd, int operation);
    static void setFlockFunctionForTesting(FlockFunction function);

private:
    bool tryOwnerFile();

    QString m_path;
    int m_fd = -1;
    Status m_status = Status::Unavailable;
    QString m_ownerPath;
    QByteArray m_ownerText;
};
