#pragma once

// Compound files (structured storage, versions 3 and 4): a tree of storages
// and streams in one file. Opening reads and checks the whole structure and
// locks the file itself (StorageLock) until close() or discard(); stream
// content is read from the file when asked; a save writes a whole new,
// compact file, streamed into the save helper. Nothing throws:
// every call answers with a StorageError.

#include "platform/storage/backup_file.h"
#include "platform/storage/storage_error.h"
#include "platform/storage/storage_lock.h"

#include <QByteArray>
#include <QIODevice>
#include <QLoggingCategory>
#include <QStringList>

#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcCompoundFile)

namespace cfb {
struct Node;
}
struct CompoundFileState;
class StorageStream;

enum class StorageAccess { ReadOnly, ReadWrite };
// Create with Replace replaces any element of that name; FailIfExists fails on one.
enum class CreateMode { Replace, FailIfExists };
enum class TransferMode { Move, Copy };
// Strict reading refuses what lenient reading tolerates; tests use it on our own output.
enum class ReadMode { Lenient, Strict };

struct StorageEntry
{
    enum class Kind { Storage, Stream };

    QString name;
    Kind kind = Kind::Stream;
    quint64 size = 0;
    QByteArray clsid;
    quint32 stateBits = 0;
    quint64 created = 0;  // FILETIME
    quint64 modified = 0; // FILETIME
    bool damaged = false;
    QString damage;       // what is wrong with a damaged element
};

// What a save did: its error, the backup it kept of a file with damaged
// elements, and the elements it left out.
struct SaveResult
{
    StorageError error;
    bool saved = false; // false also when there was nothing to save
    QString backupPath;
    QStringList dropped;

    bool ok() const { return error.ok(); }
};

// A storage of an open file. A default-constructed or stale handle answers
// STG_E_REVERTED: its element was destroyed or replaced, or its file closed.
class Storage
{
public:
    Storage() = default;

    bool isValid() const;
    StorageAccess access() const { return m_access; }

    StorageResult<Storage> openStorage(const QString& name, StorageAccess access) const;
    StorageResult<std::unique_ptr<StorageStream>> openStream(const QString& name, StorageAccess access) const;
    StorageResult<Storage> createStorage(const QString& name, CreateMode mode) const;
    StorageResult<std::unique_ptr<StorageStream>> createStream(const QString& name, CreateMode mode) const;

    // The children in the file's order (shorter name first, then by upper-case units).
    StorageResult<std::vector<StorageEntry>> entries() const;
    StorageResult<StorageEntry> entry() const;

    // Destroys the element with all it holds.
    StorageError destroy(const QString& name) const;
    // Renames an element; fails onto another element's name, allows a change of case.
    StorageError rename(const QString& oldName, const QString& newName) const;
    // Moves or copies one element into target under newName (also into another file).
    StorageError moveElement(const QString& name, const Storage& target, const QString& newName, TransferMode mode) const;
    // Copies everything but the excluded names into target: a stream replaces
    // a stream of the same name, a storage merges recursively.
    StorageError copyTo(const Storage& target, const QStringList& excluded = {}) const;

    // Saves the whole file when something changed.
    SaveResult commit() const;

private:
    friend class CompoundFile;
    Storage(std::weak_ptr<CompoundFileState> file, std::shared_ptr<cfb::Node> node, StorageAccess access)
        : m_file(std::move(file)), m_node(std::move(node)), m_access(access)
    {
    }
    StorageError check(bool writing) const;
    StorageResult<std::shared_ptr<cfb::Node>> child(const QString& name) const;

    std::weak_ptr<CompoundFileState> m_file;
    std::shared_ptr<cfb::Node> m_node;
    StorageAccess m_access = StorageAccess::ReadOnly;
};

// A stream of an open file as a random-access device: reading stops at the
// end, writing past it fills the gap with zeros. CArchive reads and writes
// through it.
class StorageStream : public QIODevice
{
    Q_OBJECT
public:
    ~StorageStream() override;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    // Changes the size; a larger stream ends in zeros.
    bool resize(qint64 newSize);
    StorageResult<StorageEntry> entry() const;
    // A stream's commit changes nothing on disk; the storages save.
    StorageError commit() const;
    // The error of the last failed call on this stream.
    const StorageError& lastError() const { return m_error; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    friend class Storage;
    StorageStream(std::weak_ptr<CompoundFileState> file, std::shared_ptr<cfb::Node> node, StorageAccess access);
    bool usable(bool writing);

    std::weak_ptr<CompoundFileState> m_file;
    std::shared_ptr<cfb::Node> m_node;
    StorageError m_error;
};

class CompoundFile
{
public:
    // Whether the file begins with the compound-file signature (nothing more is checked).
    static bool isCompoundFile(const QString& path);
    static StorageResult<std::unique_ptr<CompoundFile>> open(const QString& path, StorageAccess access,
                                                             ReadMode mode = ReadMode::Lenient);
    // Replaces any existing file with an empty one of the version (3 or 4) at once.
    static StorageResult<std::unique_ptr<CompoundFile>> create(const QString& path, int version = 3);
    // The same under a lock the caller already holds on the path (taken with
    // StorageLock before it looked at what the path holds); the file keeps it.
    static StorageResult<std::unique_ptr<CompoundFile>> create(const QString& path, int version,
                                                               std::unique_ptr<StorageLock> heldLock);
    // Reads from a random-access device without a lock, read-only; the device
    // must outlive the object.
    static StorageResult<std::unique_ptr<CompoundFile>> open(QIODevice* device, ReadMode mode = ReadMode::Lenient);

    // A file still open when destroyed is closed, saving its changes (a failure is logged).
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    Storage root() const;
    QString path() const;
    int version() const;
    StorageAccess access() const;
    bool isOpen() const;
    bool hasChanges() const;

    // Saves the whole file when something changed (any storage's commit() does the same).
    SaveResult save();
    // Saves what changed, then closes and releases the lock, also when the save failed.
    SaveResult close();
    // Closes without saving: changes since the last save are dropped.
    void discard();
    // Writes the whole file, as a save would, into sink.
    StorageError saveCopyTo(QIODevice& sink) const;

    // Test seam for the backup of a file with damaged elements.
    void setBackupHooksForTesting(const BackupHooks& hooks);

private:
    explicit CompoundFile(std::shared_ptr<CompoundFileState> state);
    std::shared_ptr<CompoundFileState> m_state;
};
