/*
 * Rebuilds a program file with a new container behind it. update() gathers pending entries in
 * memory; commit() keeps each old entry in directory order, swapping in pending data where keys
 * match, appends the unmatched pending entries, then writes program bytes, aligned entry data,
 * directory and trailer through a SafeSave::SaveFile and commits only after every write succeeded.
 * Kept entries are copied from the input file, so it stays open until the trailer is written.
 */
#include "platform/resources/resource_container_writer.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <optional>

namespace Resources {

ResourceContainerWriter::ResourceContainerWriter(const QString& programPath)
    : m_path(programPath)
{
}

void ResourceContainerWriter::update(const ResourceKey& key, const QByteArray& data)
{
    // A later update for the same key replaces the data but keeps the key as first given.
    for (Pending& p : m_pending) {
        if (p.key.sameAs(key)) {
            p.data = data;
            return;
        }
    }
    m_pending.append({key, data});
}

namespace {

// One entry of the new container: its bytes come either from the old file
// (an entry kept) or from memory (an entry added or replaced).
struct OutEntry
{
    ResourceKey key;
    quint64 sourceOffset = 0;
    quint64 size = 0;
    // Null means the bytes are copied from sourceOffset in the old file.
    const QByteArray* data = nullptr;
    quint64 offset = 0; // in the new file
};

template <typename T>
void appendLittleEndian(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

// Copies size bytes from the input at offset to the output in pieces.
bool copyRange(QFile& in, QIODevice& out, quint64 offset, quint64 size)
{
    // Copying in 1 MiB pieces bounds the memory used, however large the program or entry.
    constexpr qint64 kPiece = 1 << 20;
    if (!in.seek(qint64(offset)))
        return false;
    QByteArray buffer;
    quint64 left = size;
    while (left > 0) {
        const qint64 n = qint64(std::min<quint64>(left, kPiece));
        buffer = in.read(n);
        if (buffer.size() != n || out.write(buffer) != n)
            return false;
        left -= quint64(n);
    }
    return true;
}

} // namespace

SafeSave::Error ResourceContainerWriter::commit()
{
    using namespace ContainerLayout;
    SafeSave::Error error;
    error.path = m_path;

    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly)) {
        // A file that exists but cannot be opened counts as access denied, a missing one as a
        // missing folder.
        error.reason = in.exists() ? SafeSave::Reason::AccessDenied : SafeSave::Reason::NoFolder;
        error.errorNumber = in.exists() ? EACCES : ENOENT;
        return error;
    }
    ResourceContainer existing;
    const bool hasContainer = existing.open(&in);
    // Without a container that opens, the whole file counts as the program's bytes.
    const quint64 programSize = hasContainer ? existing.containerStart() : quint64(in.size());

    QList<OutEntry> entries;
    // Marks pending entries matched to an old entry, so each replaces at most one and is not
    // appended again.
    QList<bool> used(m_pending.size(), false);
    if (hasContainer) {
        for (const ResourceContainer::Entry& old : existing.entries()) {
            OutEntry e{old.key, old.offset, old.size, nullptr, 0};
            for (qsizetype i = 0; i < m_pending.size(); ++i) {
                if (!used[i] && m_pending[i].key.sameAs(old.key)) {
                    used[i] = true;
                    // The pending key replaces the old one, so a name's new spelling of case is
                    // written.
                    e.key = m_pending[i].key;
                    e.data = &m_pending[i].data;
                    e.size = quint64(m_pending[i].data.size());
                    break;
                }
            }
            entries.append(e);
        }
    }
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (!used[i])
            entries.append({m_pending[i].key, 0, quint64(m_pending[i].data.size()), &m_pending[i].data, 0});
    }

    SafeSave::SaveFile out(m_path);
    // A short write may leave no error in the save file, so a generic I/O error is filled in;
    // cancelWriting() drops the output and the program file stays as it was.
    auto failed = [&]() {
        SafeSave::Error e = out.saveError();
        if (!e.failed()) {
            e.reason = SafeSave::Reason::IoError;
            e.errorNumber = EIO;
            e.path = m_path;
        }
        out.cancelWriting();
        return e;
    };
    if (!out.open(QIODevice::WriteOnly) || !copyRange(in, out, 0, programSize))
        return failed();

    const QByteArray padding(kAlignment, '\0');
    quint64 position = programSize;
    for (OutEntry& e : entries) {
        // Alignment counts from the container's start: with programSize 1001 and a 13-byte first
        // entry, position is 1014, misalign 5, pad 3, so the next entry starts 16 bytes in.
        const quint64 misalign = (position - programSize) % quint64(kAlignment);
        if (misalign != 0) {
            const qint64 pad = kAlignment - qint64(misalign);
            if (out.write(padding.constData(), pad) != pad)
                return failed();
            position += quint64(pad);
        }
        e.offset = position;
        const bool written = e.data ? out.write(*e.data) == e.data->size()
                                    : copyRange(in, out, e.sourceOffset, e.size);
        if (!written)
            return failed();
        position += e.size;
    }

    QByteArray directory;
    for (const OutEntry& e : entries) {
        appendLittleEndian<uint32_t>(directory, e.key.type);
        appendLittleEndian<uint32_t>(directory, e.key.isNamed() ? 0 : e.key.id);
        // Cut to 65535 units so the length fits the u16 field.
        const QString name = e.key.name.left(0xFFFF);
        appendLittleEndian<uint16_t>(directory, uint16_t(name.size()));
        for (QChar c : name)
            appendLittleEndian<uint16_t>(directory, c.unicode());
        appendLittleEndian<uint16_t>(directory, e.key.language);
        appendLittleEndian<quint64>(directory, e.offset);
        appendLittleEndian<quint64>(directory, e.size);
    }
    QByteArray trailer(kMagic, sizeof(kMagic));
    appendLittleEndian<uint32_t>(trailer, kVersion);
    appendLittleEndian<uint32_t>(trailer, uint32_t(entries.size()));
    // The directory begins where the last entry's data ends.
    appendLittleEndian<quint64>(trailer, position);
    appendLittleEndian<quint64>(trailer, programSize);
    if (out.write(directory) != directory.size() || out.write(trailer) != trailer.size())
        return failed();
    // The input is closed before the save replaces the file it reads from.
    in.close();
    if (!out.commit())
        return out.saveError();
    return {};
}

} // namespace Resources
