/*
 * Writes a tree of Node objects as a compound file to a QIODevice, with 512-byte sectors for
 * version 3 and 4096-byte sectors for version 4. writeCompoundFile numbers the directory entries
 * breadth-first and links each storage's children into a red-black tree. It then places every
 * sector in one contiguous run, in this order: large streams, the mini stream, the directory, the
 * mini FAT, the FAT and the DIFAT. The bytes are written through SinkWriter in that same order, so
 * each start value computed earlier matches the stream's actual position in the file. On request,
 * it reports where each stream ended up and which children were dropped as damaged.
 */
#include "platform/storage/cfb_writer.h"

#include <QtEndian>

#include <algorithm>

namespace cfb {
namespace {

constexpr quint64 kMaxFileSize = 0x7FFFFFFFull; // version 3's limit; no caller needs more

// One directory record per kept node. Its index in the entries vector is its directory id. start
// and size are filled only for streams and the root.
struct Entry
{
    const Node* node;
    quint32 left = kNoStream;
    quint32 right = kNoStream;
    quint32 child = kNoStream;
    bool red = false;
    quint32 start = kEndOfChain;
    quint64 size = 0;
};

// Builds a balanced search tree over ids[from, to) and returns its root. The
// deepest level is red (unless it is the tree's root), every other node
// black: all paths then hold the same number of black nodes.
quint32 buildTree(std::vector<Entry>& entries, const std::vector<quint32>& ids, size_t from, size_t to, int depth, int deepest)
{
    if (from >= to)
        return kNoStream;
    // The left half gets (n-1)/2 ids. For four ids, middle is 1: one id goes left, two go right,
    // and the right pair puts its second id at depth 2.
    const size_t middle = from + (to - from - 1) / 2;
    Entry& e = entries[ids[middle]];
    // The root stays black even when it is the only node, since a red root would break the tree
    // rules.
    e.red = depth == deepest && depth > 0;
    e.left = buildTree(entries, ids, from, middle, depth + 1, deepest);
    e.right = buildTree(entries, ids, middle + 1, to, depth + 1, deepest);
    return ids[middle];
}

// Example: treeDepth(4) runs 4→2→1→0 and returns 2, matching the deepest node that buildTree makes
// for four ids. treeDepth(0) returns -1, so nothing is red.
int treeDepth(size_t count)
{
    // Depth of the deepest node when each split gives the left side (n-1)/2.
    int depth = -1;
    while (count > 0) {
        ++depth;
        count = count - 1 - (count - 1) / 2; // the right side is the larger
    }
    return depth;
}

// Collects output in 64 KiB blocks and writes each full block to the sink. After the first failed
// write, every later put is discarded and ok() stays false.
class SinkWriter
{
public:
    explicit SinkWriter(QIODevice& sink) : m_sink(sink) { m_buffer.reserve(kChunk); }

    void put(const char* data, qint64 len)
    {
        while (len > 0 && m_ok) {
            const qint64 room = kChunk - m_buffer.size();
            const qint64 piece = std::min(room, len);
            m_buffer.append(data, piece);
            data += piece;
            len -= piece;
            if (m_buffer.size() == kChunk)
                flush();
        }
    }
    void zeros(qint64 len)
    {
        static const QByteArray block(4096, '\0');
        while (len > 0) {
            const qint64 piece = std::min<qint64>(len, block.size());
            put(block.constData(), piece);
            len -= piece;
        }
    }
    void put32(quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        put(bytes, 4);
    }
    bool flush()
    {
        if (m_ok && !m_buffer.isEmpty()) {
            qint64 done = 0;
            while (done < m_buffer.size()) {
                const qint64 n = m_sink.write(m_buffer.constData() + done, m_buffer.size() - done);
                // A zero or negative write count counts as failure, so a stalled device cannot
                // loop forever.
                if (n <= 0) {
                    m_ok = false;
                    break;
                }
                done += n;
            }
        }
        // The buffer is cleared even after a failure, so discarded bytes are never written later.
        m_buffer.clear();
        return m_ok;
    }
    bool ok() const { return m_ok; }

private:
    static constexpr qsizetype kChunk = 1 << 16;
    QIODevice& m_sink;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Builds the slash-joined path of names below the root. The root itself has no parent, so its name
// is never included.
QString pathOf(const Node& node)
{
    QStringList parts;
    for (const Node* n = &node; n && n->parent; n = n->parent)
        parts.prepend(n->name);
    return parts.join(QLatin1Char('/'));
}

} // namespace

StorageError writeCompoundFile(const Node& root, int version, QIODevice& sink, WrittenLayout* layout, QStringList* dropped)
{
    const quint32 sectorSize = version == 4 ? 4096 : 512;
    const quint32 perSector = sectorSize / 4;

    // Directory entries: the root, then each storage's children in order.
    std::vector<Entry> entries{Entry{&root}};
    // Queue of storage indices. Appending while iterating gives breadth-first order, so every
    // storage's children get consecutive ids.
    std::vector<size_t> storages{0};
    for (size_t at = 0; at < storages.size(); ++at) {
        const size_t index = storages[at];
        std::vector<quint32> ids;
        for (const auto& child : entries[index].node->children) {
            // Damaged children are left out entirely. Their subtrees are never visited, and only
            // their own paths go into dropped.
            if (child->damaged) {
                if (dropped)
                    dropped->append(pathOf(*child));
                continue;
            }
            ids.push_back(static_cast<quint32>(entries.size()));
            entries.push_back(Entry{child.get()});
            if (child->isStorage())
                storages.push_back(entries.size() - 1);
        }
        // Ids stay in the node's child order. buildTree treats that order as sorted, so callers
        // must already keep children in directory comparison order.
        entries[index].child = buildTree(entries, ids, 0, ids.size(), 0, treeDepth(ids.size()));
    }

    // Sectors: large streams, the mini stream, directory, mini FAT, FAT, DIFAT.
    quint64 next = 0;
    quint64 miniNext = 0;
    quint64 total = 0;
    for (Entry& e : entries) {
        if (e.node->isStorage() || e.node == &root)
            continue;
        e.size = e.node->size;
        total += e.size;
        // Checks the running total of stream bytes, so an oversize input fails before any layout
        // is done.
        if (total > kMaxFileSize)
            return StorageError::make(StorageHr::DocfileTooLarge, QStringLiteral("Files above 2 GiB are not written"));
        if (e.size == 0)
            continue;
        // Streams of at least kMiniCutoff bytes get a run of regular sectors. Smaller ones get a
        // run of 64-byte mini sectors inside the mini stream. Each run starts where the previous
        // run ended.
        if (e.size >= kMiniCutoff) {
            e.start = static_cast<quint32>(next);
            next += (e.size + sectorSize - 1) / sectorSize;
        } else {
            e.start = static_cast<quint32>(miniNext);
            miniNext += (e.size + kMiniSectorSize - 1) / kMiniSectorSize;
        }
    }
    const quint64 miniBytes = miniNext * kMiniSectorSize;
    const quint64 miniStreamStart = next;
    const quint64 miniStreamSectors = (miniBytes + sectorSize - 1) / sectorSize;
    next += miniStreamSectors;
    const quint64 dirStart = next;
    const quint64 dirSectors = (entries.size() * kEntrySize + sectorSize - 1) / sectorSize;
    next += dirSectors;
    const quint64 miniFatStart = next;
    const quint64 miniFatSectors = (miniNext * 4 + sectorSize - 1) / sectorSize;
    next += miniFatSectors;
    quint64 fatSectors = 0, difatSectors = 0;
    // The FAT must also map its own sectors and the DIFAT sectors, so the counts are recomputed
    // until they stop changing. They only grow, so the loop ends. Example with 128 ids per sector
    // and next = 14000: 110/1, then 111/1, then 111/1 again, which stops it.
    for (;;) {
        const quint64 all = next + fatSectors + difatSectors;
        const quint64 fatNeeded = (all + perSector - 1) / perSector;
        // The header holds 109 FAT sector ids. Each DIFAT sector holds perSector-1 more, plus a
        // link to the next DIFAT sector; this is a rounded-up division.
        const quint64 difatNeeded = fatNeeded > 109 ? (fatNeeded - 109 + perSector - 2) / (perSector - 1) : 0;
        if (fatNeeded == fatSectors && difatNeeded == difatSectors)
            break;
        fatSectors = fatNeeded;
        difatSectors = difatNeeded;
    }
    const quint64 fatStart = next;
    const quint64 difatStart = fatStart + fatSectors;
    const quint64 sectorCount = difatStart + difatSectors;
    // The +1 accounts for the header, which occupies one full sector ahead of sector 0.
    if ((sectorCount + 1) * sectorSize > kMaxFileSize)
        return StorageError::make(StorageHr::DocfileTooLarge, QStringLiteral("Files above 2 GiB are not written"));

    std::vector<quint32> fat(static_cast<size_t>(fatSectors * perSector), kFreeSect);
    // Every run is contiguous, so each sector simply links to the next and the last one ends the
    // chain.
    auto chainRun = [](std::vector<quint32>& table, quint64 first, quint64 count) {
        for (quint64 i = 0; i < count; ++i)
            table[first + i] = i + 1 < count ? static_cast<quint32>(first + i + 1) : kEndOfChain;
    };
    std::vector<quint32> miniFat(static_cast<size_t>(miniFatSectors * perSector), kFreeSect);
    for (const Entry& e : entries) {
        if (e.node->isStorage() || e.node == &root || e.size == 0)
            continue;
        if (e.size >= kMiniCutoff)
            chainRun(fat, e.start, (e.size + sectorSize - 1) / sectorSize);
        else
            chainRun(miniFat, e.start, (e.size + kMiniSectorSize - 1) / kMiniSectorSize);
    }
    chainRun(fat, miniStreamStart, miniStreamSectors);
    chainRun(fat, dirStart, dirSectors);
    chainRun(fat, miniFatStart, miniFatSectors);
    for (quint64 i = 0; i < fatSectors; ++i)
        fat[fatStart + i] = kFatSect;
    for (quint64 i = 0; i < difatSectors; ++i)
        fat[difatStart + i] = kDifSect;
    // The root entry describes the mini stream: its first sector and its length in whole mini
    // sectors.
    entries[0].start = miniStreamSectors ? static_cast<quint32>(miniStreamStart) : kEndOfChain;
    entries[0].size = miniBytes;

    SinkWriter out(sink);
    // Header.
    QByteArray header(static_cast<qsizetype>(sectorSize), '\0');
    char* h = header.data();
    static const uchar signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(signature, signature + 8, reinterpret_cast<uchar*>(h));
    // These are the minor version, major version, byte-order mark, sector shift (2^12 or 2^9),
    // mini sector shift (64 bytes), directory sector count (kept zero for version 3), FAT size and
    // directory start.
    qToLittleEndian<quint16>(0x3E, h + 24);
    qToLittleEndian<quint16>(static_cast<quint16>(version), h + 26);
    qToLittleEndian<quint16>(0xFFFE, h + 28);
    qToLittleEndian<quint16>(version == 4 ? 12 : 9, h + 30);
    qToLittleEndian<quint16>(6, h + 32);
    qToLittleEndian<quint32>(version == 4 ? static_cast<quint32>(dirSectors) : 0, h + 40);
    qToLittleEndian<quint32>(static_cast<quint32>(fatSectors), h + 44);
    qToLittleEndian<quint32>(static_cast<quint32>(dirStart), h + 48);
    qToLittleEndian<quint32>(kMiniCutoff, h + 56);
    qToLittleEndian<quint32>(miniFatSectors ? static_cast<quint32>(miniFatStart) : kEndOfChain, h + 60);
    qToLittleEndian<quint32>(static_cast<quint32>(miniFatSectors), h + 64);
    qToLittleEndian<quint32>(difatSectors ? static_cast<quint32>(difatStart) : kEndOfChain, h + 68);
    qToLittleEndian<quint32>(static_cast<quint32>(difatSectors), h + 72);
    // The first 109 DIFAT slots sit in the header. Any unused slot is marked free.
    for (quint64 i = 0; i < 109; ++i)
        qToLittleEndian<quint32>(i < fatSectors ? static_cast<quint32>(fatStart + i) : kFreeSect, h + 76 + 4 * i);
    out.put(header.constData(), header.size());

    QByteArray chunk;
    // Reads the stream in 64 KiB pieces and pads it to a multiple of padTo. It returns false on
    // either a read failure or an output failure.
    auto copyStream = [&](const Entry& e, quint64 padTo) -> bool {
        quint64 done = 0;
        while (done < e.size) {
            const qint64 piece = static_cast<qint64>(std::min<quint64>(e.size - done, 1 << 16));
            chunk.resize(piece);
            if (!e.node->read(done, chunk.data(), piece))
                return false;
            out.put(chunk.constData(), piece);
            done += static_cast<quint64>(piece);
        }
        out.zeros(static_cast<qint64>((e.size + padTo - 1) / padTo * padTo - e.size));
        return out.ok();
    };
    auto readFailed = [&](const Entry& e) {
        return StorageError::make(StorageHr::ReadFault, QStringLiteral("Stream \"%1\" cannot be read").arg(pathOf(*e.node)));
    };
    // The out.ok() test keeps a failing sink from being reported as a read fault. In that case
    // writing continues, puts are discarded, and the final flush reports WriteFault.
    for (const Entry& e : entries)
        if (!e.node->isStorage() && e.node != &root && e.size >= kMiniCutoff && !copyStream(e, sectorSize) && out.ok())
            return readFailed(e);
    // Small streams are written in entry order, which matches their mini-sector starts, and
    // together they form the mini stream.
    for (const Entry& e : entries)
        if (!e.node->isStorage() && e.node != &root && e.size > 0 && e.size < kMiniCutoff
            && !copyStream(e, kMiniSectorSize) && out.ok())
            return readFailed(e);
    // Pads the mini stream up to a whole number of sectors, as counted in miniStreamSectors.
    out.zeros(static_cast<qint64>(miniStreamSectors * sectorSize - miniBytes));

    // Directory.
    QByteArray record(kEntrySize, '\0');
    for (const Entry& e : entries) {
        record.fill('\0');
        char* r = record.data();
        const Node& n = *e.node;
        const bool isRoot = &n == &root;
        const QString name = isRoot ? QStringLiteral("Root Entry") : n.name;
        for (qsizetype i = 0; i < name.size(); ++i)
            qToLittleEndian<quint16>(name.at(i).unicode(), r + 2 * i);
        // The name length is stored in bytes and includes the terminating zero: a 5-character name
        // stores 12.
        qToLittleEndian<quint16>(static_cast<quint16>((name.size() + 1) * 2), r + 64);
        // The type byte is 5 for the root, 1 for a storage and 2 for a stream. The next byte holds
        // the colour, 0 for red and 1 for black.
        r[66] = static_cast<char>(isRoot ? 5 : n.isStorage() ? 1 : 2);
        r[67] = e.red ? 0 : 1;
        qToLittleEndian<quint32>(e.left, r + 68);
        qToLittleEndian<quint32>(e.right, r + 72);
        qToLittleEndian<quint32>(e.child, r + 76);
        std::copy(n.clsid.constBegin(), n.clsid.constBegin() + std::min<qsizetype>(16, n.clsid.size()), r + 80);
        qToLittleEndian<quint32>(n.stateBits, r + 96);
        if (n.isStorage() && !isRoot) {
            qToLittleEndian<quint64>(n.created, r + 100);
            qToLittleEndian<quint64>(n.modified, r + 108);
        }
        if (isRoot || !n.isStorage()) {
            // An empty stream records the end-of-chain marker as its start, because it owns no
            // sector.
            qToLittleEndian<quint32>(e.size ? e.start : kEndOfChain, r + 116);
            qToLittleEndian<quint64>(e.size, r + 120);
        }
        out.put(r, kEntrySize);
    }
    // Fills the rest of the last directory sector with unused entries whose left, right and child
    // ids are all 0xFFFFFFFF.
    for (quint64 i = entries.size(); i < dirSectors * sectorSize / kEntrySize; ++i) {
        record.fill('\0');
        std::fill(record.data() + 68, record.data() + 80, '\xFF');
        out.put(record.constData(), kEntrySize);
    }
    // Both tables were sized to whole sectors, so no padding follows them.
    for (const quint32 v : miniFat)
        out.put32(v);
    for (const quint32 v : fat)
        out.put32(v);
    // DIFAT sectors: the FAT sectors after the first 109, then the next DIFAT sector.
    for (quint64 d = 0; d < difatSectors; ++d) {
        for (quint64 i = 0; i < perSector - 1; ++i) {
            const quint64 index = 109 + d * (perSector - 1) + i;
            out.put32(index < fatSectors ? static_cast<quint32>(fatStart + index) : kFreeSect);
        }
        // The last slot of each DIFAT sector links to the next DIFAT sector; the final one ends
        // the chain.
        out.put32(d + 1 < difatSectors ? static_cast<quint32>(difatStart + d + 1) : kEndOfChain);
    }
    if (!out.flush())
        return StorageError::make(StorageHr::WriteFault, QStringLiteral("The file cannot be written: %1").arg(sink.errorString()));

    // The layout is filled only after a successful flush. It gives each non-empty stream's first
    // sector, its sector count in its own unit, and whether it lives in the mini stream.
    if (layout) {
        layout->sectorSize = sectorSize;
        layout->streams.clear();
        for (const Entry& e : entries)
            if (!e.node->isStorage() && e.node != &root && e.size > 0) {
                const bool mini = e.size < kMiniCutoff;
                const quint64 unit = mini ? kMiniSectorSize : sectorSize;
                layout->streams.push_back({const_cast<Node*>(e.node), e.start,
                                           static_cast<quint32>((e.size + unit - 1) / unit), mini});
            }
        layout->miniStreamChain.clear();
        for (quint64 i = 0; i < miniStreamSectors; ++i)
            layout->miniStreamChain.push_back(static_cast<quint32>(miniStreamStart + i));
    }
    return StorageError::success();
}

} // namespace cfb
