/*
 * Reads a container appended to a program file, checks it and reads entries back from it. open()
 * checks the trailer, then each directory record, then that no two entries' data overlap, and
 * stores the parsed list only after every check passes; fail() resets all state, so a refused
 * container leaves no entries. read() returns to the device given to open(), or reopens the file
 * by path, so that device or file must outlive the reader. find() and the key-based read() match
 * keys with ResourceKey::sameAs.
 */
#include "platform/resources/resource_container.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace Resources {

ResourceKey ResourceKey::numeric(uint32_t type, uint32_t id, uint16_t language)
{
    ResourceKey key;
    key.type = type;
    key.id = id;
    key.language = language;
    return key;
}

ResourceKey ResourceKey::named(uint32_t type, const QString& name, uint16_t language)
{
    ResourceKey key;
    key.type = type;
    key.name = name;
    key.language = language;
    return key;
}

// A named key never matches a numeric one, whatever their ids; names compare case-insensitively,
// ids exactly.
bool ResourceKey::sameAs(const ResourceKey& other) const
{
    if (type != other.type || language != other.language || isNamed() != other.isNamed())
        return false;
    return isNamed() ? name.compare(other.name, Qt::CaseInsensitive) == 0 : id == other.id;
}

namespace {

// Reads exactly n bytes at the device's position; n is always small here.
bool readExact(QIODevice* device, char* out, qint64 n)
{
    return device->read(out, n) == n;
}

template <typename T>
T littleEndianAt(const char* p)
{
    return qFromLittleEndian<T>(p);
}

} // namespace

// Always returns false, so each check can end with "return fail(...)".
bool ResourceContainer::fail(const QString& reason)
{
    m_open = false;
    m_reason = reason;
    m_entries.clear();
    m_containerStart = 0;
    return false;
}

// The QFile dies with this call, so the device pointer is dropped and the path kept: read()
// reopens the file by path. m_path is set after open(&file) because that call clears it.
bool ResourceContainer::open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the file cannot be read: %1").arg(file.errorString()));
    const bool ok = open(&file);
    m_device = nullptr;
    m_path = path;
    return ok;
}

bool ResourceContainer::open(QIODevice* device)
{
    using namespace ContainerLayout;
    m_device = device;
    m_path.clear();
    m_entries.clear();
    // A sequential device is refused because the trailer is found by seeking to the end.
    if (!device || !device->isReadable() || device->isSequential())
        return fail(QStringLiteral("the file cannot be read"));

    const qint64 fileSize = device->size();
    if (fileSize < kTrailerSize)
        return fail(QStringLiteral("the file is shorter than a trailer"));
    char trailer[kTrailerSize];
    if (!device->seek(fileSize - kTrailerSize) || !readExact(device, trailer, kTrailerSize))
        return fail(QStringLiteral("the trailer cannot be read"));
    if (!std::equal(trailer, trailer + 8, kMagic))
        return fail(QStringLiteral("no container trailer"));
    const uint32_t version = littleEndianAt<uint32_t>(trailer + 8);
    if (version != kVersion)
        return fail(QStringLiteral("container version %1 is not known").arg(version));
    const uint32_t count = littleEndianAt<uint32_t>(trailer + 12);
    const quint64 directoryOffset = littleEndianAt<quint64>(trailer + 16);
    const quint64 containerStart = littleEndianAt<quint64>(trailer + 24);

    const quint64 trailerOffset = quint64(fileSize - kTrailerSize);
    if (containerStart > trailerOffset)
        return fail(QStringLiteral("the container starts past the end of the file"));
    if (directoryOffset < containerStart || directoryOffset > trailerOffset)
        return fail(QStringLiteral("the directory lies outside the container"));
    // The directory runs from its offset to the trailer. With a 100-byte directory and 28-byte
    // minimal records, a count of 4 needs 112 bytes and is refused.
    const quint64 directorySize = trailerOffset - directoryOffset;
    // Each record takes at least kMinDirectoryRecord bytes, so the count is
    // bounded by the directory's real size before anything is reserved.
    if (quint64(count) * quint64(kMinDirectoryRecord) > directorySize)
        return fail(QStringLiteral("%1 entries do not fit in the directory").arg(count));

    if (!device->seek(qint64(directoryOffset)))
        return fail(QStringLiteral("the directory cannot be read"));
    quint64 position = directoryOffset;
    QList<Entry> entries;
    entries.reserve(qsizetype(count));
    for (uint32_t i = 0; i < count; ++i) {
        char head[10];
        // Each record is read as a 10-byte head (type, id, name length), the name, and an 18-byte
        // tail (language, offset, size); position counts the bytes taken so each part is checked
        // against the trailer first.
        if (position + 10 > trailerOffset || !readExact(device, head, 10))
            return fail(QStringLiteral("directory record %1 is cut off").arg(i));
        position += 10;
        Entry entry;
        entry.key.type = littleEndianAt<uint32_t>(head);
        const uint32_t id = littleEndianAt<uint32_t>(head + 4);
        const uint16_t nameLength = littleEndianAt<uint16_t>(head + 8);
        const quint64 nameBytes = quint64(nameLength) * 2;
        // The name and the tail are checked together: a 5-unit name needs 10 + 18 bytes before the
        // trailer.
        if (position + nameBytes + 18 > trailerOffset)
            return fail(QStringLiteral("the name of directory record %1 runs past the directory").arg(i));
        // With a name, the id read from the head is dropped and key.id stays 0.
        if (nameLength == 0) {
            entry.key.id = id;
        } else {
            QByteArray raw(qsizetype(nameBytes), Qt::Uninitialized);
            if (!readExact(device, raw.data(), qint64(nameBytes)))
                return fail(QStringLiteral("directory record %1 is cut off").arg(i));
            QString name(nameLength, Qt::Uninitialized);
            for (uint16_t c = 0; c < nameLength; ++c)
                name[c] = QChar(littleEndianAt<uint16_t>(raw.constData() + 2 * c));
            entry.key.name = name;
        }
        position += nameBytes;
        char tail[18];
        if (!readExact(device, tail, 18))
            return fail(QStringLiteral("directory record %1 is cut off").arg(i));
        position += 18;
        entry.key.language = littleEndianAt<uint16_t>(tail);
        entry.offset = littleEndianAt<quint64>(tail + 2);
        entry.size = littleEndianAt<quint64>(tail + 10);
        // Data lies between the container's start and the directory; checked
        // without overflow.
        if (entry.offset < containerStart || entry.offset > directoryOffset
            || entry.size > directoryOffset - entry.offset)
            return fail(QStringLiteral("the data of entry %1 lies outside the container").arg(i));
        entries.append(entry);
    }

    // Ties on offset sort by size, so a zero-size entry at offset 8 comes before a 16-byte one
    // there; in the other order 8 + 16 > 8 would count as an overlap.
    QList<const Entry*> byOffset;
    byOffset.reserve(entries.size());
    for (const Entry& e : entries)
        byOffset.append(&e);
    std::sort(byOffset.begin(), byOffset.end(), [](const Entry* a, const Entry* b) {
        return a->offset != b->offset ? a->offset < b->offset : a->size < b->size;
    });
    for (qsizetype i = 1; i < byOffset.size(); ++i) {
        // Each entry must end at or before the next one starts: offset 8 with size 16 ends at 24,
        // so an entry at 20 overlaps.
        if (byOffset[i - 1]->offset + byOffset[i - 1]->size > byOffset[i]->offset)
            return fail(QStringLiteral("entries overlap"));
    }

    // State changes only here, so a failure part-way leaves what fail() set.
    m_entries = std::move(entries);
    m_containerStart = containerStart;
    m_reason.clear();
    m_open = true;
    return true;
}

qsizetype ResourceContainer::find(const ResourceKey& key) const
{
    // Duplicate keys are not refused by open(); the first match in directory order is returned.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key.sameAs(key))
            return i;
    }
    return -1;
}

std::optional<QByteArray> ResourceContainer::read(qsizetype index) const
{
    // The -1 that find() gives for a missing key lands here, so read(key) needs no check of its
    // own.
    if (!m_open || index < 0 || index >= m_entries.size())
        return std::nullopt;
    const Entry& entry = m_entries[index];
    // Declared outside the branch so the reopened file stays open through the read.
    QFile file;
    QIODevice* device = m_device;
    if (!device) {
        file.setFileName(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        device = &file;
    }
    // The size was checked against the file when it was opened; a file that
    // shrank since gives nothing rather than a short entry.
    if (quint64(device->size()) < entry.offset + entry.size || !device->seek(qint64(entry.offset)))
        return std::nullopt;
    QByteArray bytes(qsizetype(entry.size), Qt::Uninitialized);
    // A zero-size entry skips the read and gives an empty array.
    if (entry.size > 0 && !readExact(device, bytes.data(), qint64(entry.size)))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> ResourceContainer::read(const ResourceKey& key) const
{
    return read(find(key));
}

} // namespace Resources
