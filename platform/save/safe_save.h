#pragma once

// The one way the suite saves a file.
//
// A save writes the new bytes to a file beside the target, syncs it, gives it
// the old file's owner, group and mode (decided before anything replaces the
// target) and renames it over the target. Only where the folder refuses a new
// file (EACCES, EPERM) or the new file cannot keep the old owner and group is
// the file written in place, and then never cut: a complete copy of the new
// and the old content goes to the user's state folder first, synced; an
// interrupted overwrite is finished from that copy by the next load
// (RestoreInterruptedSave). Every other failure fails the save and leaves the
// old file as it was. A failed save says why (SaveError); nothing here shows
// anything to the user.
//
// The temporary files of a save that was killed are removed by the next save
// of the same file.

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace SafeSave {

enum class Reason {
    None,
    NoNewFile,          // the folder takes no new file, and the file cannot be written in place
    AccessDenied,       // the file itself may not be written
    OwnerNotKept,       // a new file cannot keep the owner and group, and the file cannot be written in place
    DiskFull,           // no free block or no free inode (ENOSPC)
    QuotaExceeded,      // EDQUOT
    TooManyOpenFiles,   // EMFILE, ENFILE
    ReadOnlyFileSystem, // EROFS
    NoFolder,           // the folder does not exist, or a parent is a file
    IsFolder,           // the target is a folder
    LockHeld,           // another program holds the file's lock (set by callers that lock)
    NoStateCopy,        // the copy an in-place write needs cannot be kept in the state folder
    Cancelled,          // the caller gave up (a write of its own failed)
    IoError,            // anything else
};

struct Error
{
    Reason reason = Reason::None;
    int errorNumber = 0; // errno where one applies
    QString path;        // the target

    bool failed() const { return reason != Reason::None; }
    // A short English sentence naming the reason, for a message that shows
    // the path and the reason, e.g. "no space left on the disk (No space left on device)".
    QString text() const;
};

// The reason an errno value stands for.
Reason ReasonOfErrno(int errorNumber);

// A file being saved, written as a device; nothing reaches the target until
// commit(). Reading is not supported.
class SaveFile : public QIODevice
{
    Q_OBJECT
public:
    explicit SaveFile(const QString& path, QObject* parent = nullptr);
    ~SaveFile() override; // an uncommitted save is cancelled

    QString fileName() const { return m_path; }

    // Only QIODevice::WriteOnly (with Text, which changes nothing, allowed).
    bool open(OpenMode mode) override;
    // Syncs and puts the new content in place. False, with the reason in
    // error(), when the save failed; the old file then stays as it was.
    bool commit();
    // Drops what was written; the target stays as it was. Later writes fail.
    void cancelWriting();

    // A new descriptor of the file that commit() renames into place, open
    // for reading and writing, for a caller that keeps the file open (or
    // locked) beyond the save; the caller closes it. -1 when the save writes
    // in place (the target keeps its own file) or the file is not open.
    int duplicateNewFile() const;

    const Error& saveError() const { return m_error; }
    // True when the save goes (or went) in place rather than by rename.
    bool writesInPlace() const { return m_inPlace; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool fail(Reason reason, int errorNumber);
    void discard();

    QString m_path;       // as given
    QByteArray m_target;  // the file actually written: links followed
    QByteArray m_temp;    // the file beside it, or the state copy of an in-place write
    int m_fd = -1;
    int m_copyLockFd = -1; // an in-place write holds its copy folder from open to commit
    bool m_inPlace = false;
    bool m_existed = false;
    bool m_committed = false;
    Error m_error;
};

// Saves the bytes in one go as described above.
Error SaveBytes(const QString& path, const QByteArray& bytes);

enum class Recovery {
    Nothing,   // no interrupted in-place write of this file
    Restored,  // the file was cut by an interrupted save and now holds that save's complete content
    Failed,    // a complete copy exists but could not be written back
};

// Finishes an in-place write of the file that was interrupted (killed
// program, lost power, full disk) from its complete copy in the user's state
// folder. Loaders call it before they read a file that may have been
// written in place; a restored file is worth telling the user about.
Recovery RestoreInterruptedSave(const QString& path);

// The folder that keeps the copies of in-place writes:
// "$XDG_STATE_HOME/Orbelin/saves" (default "~/.local/state/Orbelin/saves").
QString StateFolder();

// Failures that root, or a test, cannot bring about with permissions alone.
namespace Testing {
struct Faults
{
    int createErrno = 0; // creating the file beside the target fails with this errno
    int chownErrno = 0;  // giving it another owner or group fails with this errno
    // Each in-place overwrite of the target writes at most this many bytes per call.
    qint64 inPlaceChunk = 0;
};
void InjectFaults(const Faults& faults);
void ClearFaults();
} // namespace Testing

} // namespace SafeSave
