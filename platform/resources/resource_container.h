#pragma once

// Resources appended to a program file: the program's own bytes, then a
// container, then a fixed trailer. All numbers are little-endian.
//
//   entry data      each entry starts at an 8-byte boundary from the
//                   container's start
//   directory       per entry: u32 type, u32 numeric name, u16 name length in
//                   UTF-16 units, the name in UTF-16LE, u16 language, u64 data
//                   offset, u64 data size (offsets from the start of the file).
//                   A name length of 0 makes the entry numeric.
//   trailer         the last 32 bytes: "TSLYRSRC", u32 version 1, u32 entry
//                   count, u64 directory offset, u64 container start
//
// An executable stays runnable with the container behind it: the loader reads
// only the program's own headers and segments. Tools that rewrite executables
// (strip, package tools) drop it.
//
// Nothing in the programs' resource look-up reads a container; the setup
// program written by the Editor carries one.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace Resources {

namespace ContainerLayout {
inline constexpr char kMagic[8] = {'T', 'S', 'L', 'Y', 'R', 'S', 'R', 'C'};
inline constexpr uint32_t kVersion = 1;
inline constexpr qint64 kTrailerSize = 32;
inline constexpr qint64 kAlignment = 8;
// Smallest directory record: a numeric entry with no name characters.
inline constexpr qint64 kMinDirectoryRecord = 4 + 4 + 2 + 2 + 8 + 8;
} // namespace ContainerLayout

// Who an entry is: a type, a name that is either a number or a text (texts
// compare without regard to case, as resource names do), and a language.
struct ResourceKey
{
    uint32_t type = 0;
    uint32_t id = 0;   // the numeric name; 0 for a named entry
    QString name;      // empty for a numeric entry
    uint16_t language = 0;

    static ResourceKey numeric(uint32_t type, uint32_t id, uint16_t language = 0);
    static ResourceKey named(uint32_t type, const QString& name, uint16_t language = 0);

    bool isNamed() const { return !name.isEmpty(); }
    bool sameAs(const ResourceKey& other) const;
};

// A container read from a file. A file without a container, or with one that
// does not hold together, has no payload: open() says why and nothing else is
// taken from it. Every offset and size is checked against the file before
// anything is read or allocated.
class ResourceContainer
{
public:
    struct Entry
    {
        ResourceKey key;
        quint64 offset = 0; // from the start of the file
        quint64 size = 0;
    };

    // Reads the trailer and the directory of a random-access device that is
    // open for reading. False, with reason(), when it holds no valid container.
    bool open(QIODevice* device);
    bool open(const QString& path);

    // Why the last open() found no payload; empty after a successful one.
    QString reason() const { return m_reason; }
    bool isOpen() const { return m_open; }

    const QList<Entry>& entries() const { return m_entries; }
    // Where the container begins: the size of the program's own bytes.
    quint64 containerStart() const { return m_containerStart; }

    // Index of the entry with that key, or -1.
    qsizetype find(const ResourceKey& key) const;
    // The entry's bytes, read from the device or file given to open(), which
    // must still be there. Nothing when it cannot be read whole.
    std::optional<QByteArray> read(qsizetype index) const;
    std::optional<QByteArray> read(const ResourceKey& key) const;

private:
    bool fail(const QString& reason);

    QIODevice* m_device = nullptr;
    QString m_path;
    bool m_open = false;
    QString m_reason;
    quint64 m_containerStart = 0;
    QList<Entry> m_entries;
};

} // namespace Resources
