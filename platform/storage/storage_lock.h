#pragma once

#include <QString>

#include <memory>

class FileLock;

// The lock that keeps a compound file to one opener at a time, in this
// process and in others: an exclusive flock on the open descriptor of the file
// itself, which is also the descriptor the file is read through. Nothing is
// made beside the file. Since a save puts a new file in place by rename, the
// saver locks the new file before the rename (adopt), and a locker checks that
// the file it locked is still the one at the path. Where the file system
// refuses flock, the owner file of FileLock stands in.
class StorageLock
{
public:
    enum class Status {
        Locked,
        HeldElsewhere, // another opener, in this process or another, holds it
        Unavailable,   // the file opened, but no lock can be taken on it
        Failed,        // the file cannot be opened (errorNumber() says why)
    };
    enum class Missing { Fail, MakeEmpty };

    // Opens the file at path read-only and locks it, at once or not at all.
    // With Missing::MakeEmpty a missing file is made empty first; should it
    // still be that empty file when the lock is released, it is removed again.
    explicit StorageLock(const QString& path, Missing missing = Missing::Fail);
    // Takes over a descriptor of the file that a save is about to put at the
    // path (open for reading), locks it and keeps the owner file of the lock
    // it replaces. The caller renames it into place afterwards.
    StorageLock(int newFile, StorageLock& replaced);
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    Status status() const { return m_status; }
    bool locked() const { return m_status == Status::Locked; }
    // The open file: valid unless the status is Failed.
    int descriptor() const { return m_fd; }
    // errno of a failed open (Failed), or of a refused lock (Unavailable).
    int errorNumber() const { return m_errno; }
    // The size of the open file when it was locked.
    qint64 size() const { return m_size; }
    QString path() const { return m_path; }

    // Test seam: replaces flock() for locks made afterwards; nullptr restores it.
    using FlockFunction = int (*)(int fd, int operation);
    static void setFlockFunctionForTesting(FlockFunction function);

private:
    void lockOpenFile();

    QString m_path;
    int m_fd = -1;
    Status m_status = Status::Failed;
    int m_errno = 0;
    qint64 m_size = 0;
    bool m_madeEmpty = false;
    std::unique_ptr<FileLock> m_ownerFile;
};
