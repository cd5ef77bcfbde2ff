#pragma once

// The store's in-memory tree, shared by the reader, the writer and the
// handles. Not part of the public interface.

#include "platform/storage/storage_lock.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace cfb {

inline constexpr quint32 kMaxRegSect = 0xFFFFFFFAu;
inline constexpr quint32 kDifSect = 0xFFFFFFFCu;
inline constexpr quint32 kFatSect = 0xFFFFFFFDu;
inline constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
inline constexpr quint32 kFreeSect = 0xFFFFFFFFu;
inline constexpr quint32 kNoStream = 0xFFFFFFFFu;
inline constexpr quint32 kMiniCutoff = 4096;
inline constexpr quint32 kMiniSectorSize = 64;
inline constexpr int kMaxDepth = 1000;
inline constexpr int kMaxNameUnits = 31;
inline constexpr int kEntrySize = 128; // bytes of one directory entry

// The bytes a file's streams are read from: the open file, read with pread
// (whose descriptor carries the file's lock, see StorageLock), or a device
// handed in by the caller. Reads past the end give zeros (a short last
// sector). Small reads are served from a window read ahead in one piece, so
// that the header, tables and directory of a small file take one read. Not
// for use from several threads at once.
struct Source
{
    Source() = default;
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::unique_ptr<StorageLock> file; // the locked file, when read from one
    QIODevice* device = nullptr;       // otherwise
    qint64 size = 0;
    quint32 sectorSize = 512;
    std::vector<quint32> miniStreamChain;

    // Reads len bytes at offset; false when the file fails or was closed.
    bool readAt(qint64 offset, char* data, qint64 len) const;
    // Gives up the file (and with it the lock); later reads fail.
    std::unique_ptr<StorageLock> release();

private:
    bool readRaw(qint64 offset, char* data, qint64 len) const;

    mutable QByteArray m_window;
    mutable qint64 m_windowStart = 0;
};

struct Node
{
    enum class Kind { Storage, Stream };

    QString name;
    Kind kind = Kind::Stream;
    QByteArray clsid = QByteArray(16, '\0');
    quint32 stateBits = 0;
    quint64 created = 0;
    quint64 modified = 0;

    bool alive = true;   // false once destroyed or replaced: handles then answer "reverted"
    bool damaged = false;
    QString damage;      // what is wrong, for the damaged mark
    qint64 damageOffset = -1;

    Node* parent = nullptr;
    std::vector<std::shared_ptr<Node>> children; // in the file's order (compareNames)

    // Streams: their content lives either in memory or in the source.
    quint64 size = 0;
    bool inMemory = true;
    QByteArray data;
    std::shared_ptr<Source> source;
    std::vector<quint32> chain; // sectors, or mini sectors when mini
    bool mini = false;

    bool isStorage() const { return kind == Kind::Storage; }
    // Copies len bytes at pos (pos + len <= size) into data.
    bool read(quint64 pos, char* out, qint64 len) const;
    // Brings the content into memory so that it can change; false when it cannot be read.
    bool materialize();
};

// MS-CFB's order of names: shorter first, then unit by unit upper-cased.
int compareNames(const QString& a, const QString& b);
inline bool sameName(const QString& a, const QString& b) { return compareNames(a, b) == 0; }
// 1 to 31 UTF-16 units without '/', '\\', ':', '!' or U+0000.
bool isValidName(const QString& name);

// Marks the node and everything below it as gone.
void revertTree(Node& node);
// Index of the child called name, or -1.
int findChild(const Node& storage, const QString& name);
// Inserts child at its place in the order.
void insertChild(Node& storage, std::shared_ptr<Node> child);

} // namespace cfb
