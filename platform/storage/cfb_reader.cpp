/*
 * Turns a compound file read through a Source into a tree of Nodes. readHeaderAndTables runs
 * first: it checks the header, follows the DIFAT to the FAT sectors, then reads the directory, the
 * mini stream's chain and the mini FAT, recording in m_claims which chain owns each sector.
 * walkTree then walks each storage's tree of directory entries, building nodes and giving streams
 * their chains without reading their content. Strict reading refuses any departure from the
 * expected layout; otherwise faults below the root storage mark an element damaged and reading
 * goes on.
 */
#include "platform/storage/cfb_reader.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace cfb {
namespace {

// Compared with the first eight header bytes; any difference fails the read as not a compound
// file.
constexpr std::array<uchar, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint64 u64(const char* p) { return qFromLittleEndian<quint64>(p); }

bool allBytes(const char* p, qsizetype n, char value)
{
    return std::all_of(p, p + n, [value](char c) { return c == value; });
}

class Reader
{
public:
    Reader(const std::shared_ptr<Source>& source, Strictness strictness)
        : m_source(source), m_strict(strictness == Strictness::Strict)
    {
    }

    ReadResult run();

private:
    struct ChainFault
    {
        QString text;
        qint64 offset = -1;
    };

    static StorageError fail(HRESULT hr, const QString& text, qint64 offset = -1)
    {
        return StorageError::make(hr, text, offset);
    }
    static StorageError corrupt(const QString& text, qint64 offset = -1) { return fail(StorageHr::DocfileCorrupt, text, offset); }
    static StorageError refuse(const QString& what, qint64 offset = -1)
    {
        return fail(StorageHr::InvalidHeader, QStringLiteral("Strict reading refuses %1").arg(what), offset);
    }

    // Sector n starts n + 1 sector sizes in, because the header takes the first sector-sized
    // block: sector 0 of a file with 512-byte sectors is at 512.
    qint64 sectorOffset(quint32 sector) const { return (static_cast<qint64>(sector) + 1) * m_sectorSize; }
    bool readSector(quint32 sector, char* out) const { return m_source->readAt(sectorOffset(sector), out, m_sectorSize); }

    // Follows a chain through table from start, claiming every sector in
    // claims under a fresh owner id; releases them again on a fault.
    bool followChain(quint32 start, const std::vector<quint32>& table, quint64 count, std::vector<quint32>& claims,
                     std::vector<quint32>& out, ChainFault& fault, bool mini);
    StorageError readHeaderAndTables();
    StorageError walkTree(Node& root);
    bool parseEntry(quint32 id, Node& node, quint32& left, quint32& right, quint32& child, quint32& start,
                    quint64& size, int& type, int& colour) const;
    qint64 entryOffset(quint32 id) const
    {
        // Entries are 128 bytes, so a 512-byte sector holds 4: entry 9 is the second entry of the
        // third directory sector.
        const quint32 perSector = m_sectorSize / kEntrySize;
        return sectorOffset(m_dirChain[id / perSector]) + static_cast<qint64>(id % perSector) * kEntrySize;
    }
    const char* entry(quint32 id) const { return m_dir.constData() + static_cast<qsizetype>(id) * kEntrySize; }
    void loadStream(Node& node, quint32 start, quint64 size);
    bool strictTreeCheck(quint32 treeRoot, QString& why) const;
    StorageError strictUnusedEntries(const std::vector<uchar>& visited) const;

    std::shared_ptr<Source> m_source;
    bool m_strict;
    int m_version = 3;
    quint32 m_sectorSize = 512;
    quint64 m_sectorCount = 0;
    quint64 m_miniSectorCount = 0;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    // Per sector, the owner id of the chain that claimed it, 0 when unclaimed; it spans every
    // chain of one read, so a sector in two chains is caught. m_miniClaims does the same for mini
    // sectors.
    std::vector<quint32> m_claims;
    std::vector<quint32> m_miniClaims;
    // Owner ids start at 1 so that 0 can mean unclaimed.
    quint32 m_nextOwner = 1;
    std::vector<quint32> m_dirChain;
    QByteArray m_dir;
    quint32 m_entryCount = 0;
};

bool Reader::followChain(quint32 start, const std::vector<quint32>& table, quint64 count, std::vector<quint32>& claims,
                         std::vector<quint32>& out, ChainFault& fault, bool mini)
{
    out.clear();
    // A fresh owner tells a loop (the sector already has this owner) from a sector shared with an
    // earlier chain (another owner).
    const quint32 owner = m_nextOwner++;
    const QString unit = mini ? QStringLiteral("mini sector") : QStringLiteral("sector");
    // On a fault this chain's claims are undone, so a damaged stream's sectors do not make a later
    // sound chain look claimed twice; the faulting sector itself was never claimed.
    auto release = [&] {
        for (const quint32 s : out)
            if (claims[s] == owner)
                claims[s] = 0;
        out.clear();
    };
    quint32 current = start;
    // A start of kEndOfChain yields an empty chain and success; the directory's caller treats
    // empty as corrupt.
    while (current != kEndOfChain) {
        if (current >= count || current >= table.size()) {
            // Numbers above kMaxRegSect are the table's marker values and are shown in hex; others
            // are sector numbers past the file or the table. A mini sector number is no file
            // position, so mini faults carry offset -1.
            fault.text = current > kMaxRegSect ? QStringLiteral("a chain runs into a free or reserved %1 (%2)").arg(unit).arg(current, 0, 16)
                                               : QStringLiteral("%1 %2 lies outside the file").arg(unit).arg(current);
            fault.offset = out.empty() || mini ? -1 : sectorOffset(out.back());
            release();
            return false;
        }
        if (claims[current] != 0) {
            fault.text = claims[current] == owner ? QStringLiteral("a chain loops at %1 %2").arg(unit).arg(current)
                                                  : QStringLiteral("%1 %2 is claimed twice").arg(unit).arg(current);
            fault.offset = mini ? -1 : sectorOffset(current);
            release();
            return false;
        }
        claims[current] = owner;
        out.push_back(current);
        current = table[current];
    }
    return true;
}

StorageError Reader::readHeaderAndTables()
{
    const qint64 fileSize = m_source->size;
    // The header is read as 512 bytes whatever the sector size.
    if (fileSize < 512)
        return fail(StorageHr::InvalidHeader, QStringLiteral("The file is shorter than a compound file's header"));
    QByteArray header(512, '\0');
    if (!m_source->readAt(0, header.data(), 512))
        return fail(StorageHr::ReadFault, QStringLiteral("The header cannot be read"));
    const char* h = header.constData();
    if (!std::equal(kSignature.begin(), kSignature.end(), reinterpret_cast<const uchar*>(h)))
        return fail(StorageHr::InvalidHeader, QStringLiteral("The file is not a compound file"), 0);
    const quint16 major = u16(h + 26);
    if (major != 3 && major != 4)
        return fail(StorageHr::InvalidHeader, QStringLiteral("Unknown compound-file version %1").arg(major), 26);
    m_version = major;
    if (u16(h + 28) != 0xFFFE)
        return fail(StorageHr::InvalidHeader, QStringLiteral("Wrong byte-order mark"), 28);
    const quint16 shift = u16(h + 30);
    if (shift != 9 && shift != 12)
        return fail(StorageHr::InvalidHeader, QStringLiteral("Sectors of 2^%1 bytes are not supported").arg(shift), 30);
    if (u16(h + 32) != 6)
        return fail(StorageHr::InvalidHeader, QStringLiteral("Mini sectors other than 64 bytes are not supported"), 32);
    if (u32(h + 56) != kMiniCutoff)
        return fail(StorageHr::InvalidHeader, QStringLiteral("A mini-stream cutoff other than 4096 is not supported"), 56);
    // Shift 9 gives 512-byte sectors and 12 gives 4096; the source keeps the size too, since
    // Node::read needs it for mini-stream reads.
    m_sectorSize = 1u << shift;
    m_source->sectorSize = m_sectorSize;
    // With 4096-byte sectors the header block takes the whole first sector, so the file must hold
    // at least that.
    if (fileSize < m_sectorSize)
        return fail(StorageHr::InvalidHeader, QStringLiteral("The file is shorter than a compound file's header"));
    if (m_strict) {
        if ((major == 3) != (shift == 9))
            return refuse(QStringLiteral("a sector size that does not match the version"), 30);
        if (u16(h + 24) != 0x3E)
            return refuse(QStringLiteral("minor version %1").arg(u16(h + 24)), 24);
        if (!allBytes(h + 8, 16, 0))
            return refuse(QStringLiteral("a header class identifier"), 8);
        if (!allBytes(h + 34, 6, 0))
            return refuse(QStringLiteral("non-zero reserved header fields"), 34);
        if (u32(h + 52) != 0)
            return refuse(QStringLiteral("a transaction signature"), 52);
        if (major == 3 && u32(h + 40) != 0)
            return refuse(QStringLiteral("a directory-sector count in version 3"), 40);
        if (m_sectorSize > 512) {
            QByteArray rest(static_cast<qsizetype>(m_sectorSize - 512), '\0');
            if (!m_source->readAt(512, rest.data(), rest.size()) || !allBytes(rest.constData(), rest.size(), 0))
                return refuse(QStringLiteral("bytes after the header"), 512);
        }
        if ((fileSize - m_sectorSize) % m_sectorSize != 0)
            return refuse(QStringLiteral("a short last sector"), fileSize);
    }
    // Sectors after the header block, a short last one rounded up (readAt zero-fills it): a
    // 5000-byte file with 512-byte sectors has (4488 + 511) / 512 = 9. The cap keeps every counted
    // sector number at or below kMaxRegSect, so larger numbers stay markers.
    m_sectorCount = static_cast<quint64>((fileSize - m_sectorSize + m_sectorSize - 1) / m_sectorSize);
    if (m_sectorCount > kMaxRegSect)
        m_sectorCount = kMaxRegSect;
    m_claims.assign(static_cast<size_t>(m_sectorCount), 0);

    // DIFAT: the FAT's sectors.
    const quint32 fatCount = u32(h + 44);
    // At least one FAT sector is needed, and more than the file has sectors cannot be right.
    if (fatCount == 0 || fatCount > m_sectorCount)
        return corrupt(QStringLiteral("The header names %1 FAT sectors in a file of %2 sectors").arg(fatCount).arg(m_sectorCount), 44);
    std::vector<quint32> fatSectors;
    fatSectors.reserve(fatCount);
    // The header holds the first 109 FAT sector numbers from offset 76; strict reading wants the
    // slots beyond fatCount free.
    for (int i = 0; i < 109; ++i) {
        const quint32 s = u32(h + 76 + 4 * i);
        if (fatSectors.size() < fatCount)
            fatSectors.push_back(s);
        else if (m_strict && s != kFreeSect)
            return refuse(QStringLiteral("an unused header DIFAT entry that is not free"), 76 + 4 * i);
    }
    const quint32 difatCount = u32(h + 72);
    std::vector<quint32> difatChain;
    QByteArray sector(static_cast<qsizetype>(m_sectorSize), '\0');
    // All DIFAT sectors share one owner, so a DIFAT chain that comes back to one of its own
    // sectors stops with a fault instead of looping forever.
    const quint32 owner = m_nextOwner++;
    quint32 difat = u32(h + 68);
    while (fatSectors.size() < fatCount) {
        if (difat >= m_sectorCount)
            return corrupt(QStringLiteral("The DIFAT chain ends after %1 of %2 FAT sectors").arg(fatSectors.size()).arg(fatCount),
                           difatChain.empty() ? 68 : sectorOffset(difatChain.back()));
        if (m_claims[difat] != 0)
            return corrupt(QStringLiteral("The DIFAT chain loops at sector %1").arg(difat), sectorOffset(difat));
        m_claims[difat] = owner;
        difatChain.push_back(difat);
        if (!readSector(difat, sector.data()))
            return fail(StorageHr::ReadFault, QStringLiteral("A DIFAT sector cannot be read"), sectorOffset(difat));
        // Each DIFAT sector's last four bytes link to the next, so a 512-byte sector adds 127 FAT
        // sector numbers.
        const quint32 perSector = m_sectorSize / 4 - 1;
        for (quint32 i = 0; i < perSector; ++i) {
            const quint32 s = u32(sector.constData() + 4 * i);
            if (fatSectors.size() < fatCount)
                fatSectors.push_back(s);
            else if (m_strict && s != kFreeSect)
                return refuse(QStringLiteral("an unused DIFAT entry that is not free"), sectorOffset(difat) + 4 * i);
        }
        difat = u32(sector.constData() + m_sectorSize - 4);
    }
    // Strict reading also wants the header's DIFAT count to match and the chain to end in
    // kEndOfChain; with no DIFAT sectors the header's start field must already be that marker.
    if (m_strict && (difatCount != difatChain.size() || (difatChain.empty() ? u32(h + 68) : difat) != kEndOfChain))
        return refuse(QStringLiteral("a DIFAT count or end that does not match its chain"), 72);

    // FAT.
    const quint32 perFatSector = m_sectorSize / 4;
    // Each FAT sector gives sectorSize / 4 entries in the order the DIFAT lists them: with
    // 512-byte sectors the second FAT sector holds the entries of sectors 128 to 255.
    m_fat.resize(static_cast<size_t>(fatCount) * perFatSector);
    const quint32 fatOwner = m_nextOwner++;
    for (quint32 i = 0; i < fatCount; ++i) {
        const quint32 s = fatSectors[i];
        if (s >= m_sectorCount)
            return corrupt(QStringLiteral("FAT sector %1 lies outside the file").arg(s), 76 + 4 * std::min<qint64>(i, 108));
        if (m_claims[s] != 0)
            return corrupt(QStringLiteral("Sector %1 is claimed twice by the FAT and DIFAT").arg(s), sectorOffset(s));
        // FAT sectors get their own owner, so one also in the DIFAT chain, or listed twice, fails
        // as claimed twice.
        m_claims[s] = fatOwner;
        if (!readSector(s, sector.data()))
            return fail(StorageHr::ReadFault, QStringLiteral("A FAT sector cannot be read"), sectorOffset(s));
        for (quint32 j = 0; j < perFatSector; ++j)
            m_fat[static_cast<size_t>(i) * perFatSector + j] = u32(sector.constData() + 4 * j);
    }
    if (m_strict) {
        for (const quint32 s : fatSectors)
            if (m_fat[s] != kFatSect)
                return refuse(QStringLiteral("a FAT sector not marked as such"), sectorOffset(s));
        for (const quint32 s : difatChain)
            if (s >= m_fat.size() || m_fat[s] != kDifSect)
                return refuse(QStringLiteral("a DIFAT sector not marked as such"), sectorOffset(s));
    }

    // Directory.
    ChainFault fault;
    // The directory is claimed like any chain, so no stream can share its sectors; an empty chain
    // fails with the text "empty" and header offset 48.
    if (!followChain(u32(h + 48), m_fat, m_sectorCount, m_claims, m_dirChain, fault, false) || m_dirChain.empty())
        return corrupt(QStringLiteral("Directory chain: %1").arg(fault.text.isEmpty() ? QStringLiteral("empty") : fault.text),
                       fault.offset >= 0 ? fault.offset : 48);
    if (m_strict && m_version == 4 && u32(h + 40) != m_dirChain.size())
        return refuse(QStringLiteral("a directory-sector count that does not match its chain"), 40);
    m_dir.resize(static_cast<qsizetype>(m_dirChain.size() * m_sectorSize));
    for (size_t i = 0; i < m_dirChain.size(); ++i)
        if (!readSector(m_dirChain[i], m_dir.data() + i * m_sectorSize))
            return fail(StorageHr::ReadFault, QStringLiteral("A directory sector cannot be read"), sectorOffset(m_dirChain[i]));
    // E.g. two 512-byte directory sectors give 8 entries.
    m_entryCount = static_cast<quint32>(m_dir.size() / kEntrySize);

    // Root entry and mini stream.
    const char* root = entry(0);
    // walkTree starts at entry 0, so a file whose first entry does not have type 5 fails here.
    if (static_cast<uchar>(root[66]) != 5)
        return corrupt(QStringLiteral("The first directory entry is not the root entry"), entryOffset(0) + 66);
    // Version 3 stores the size in 32 bits, version 4 in 64; the mini stream lives in ordinary
    // sectors, so its chain follows the FAT.
    const quint64 miniSize = m_version == 3 ? u32(root + 120) : u64(root + 120);
    std::vector<quint32> miniChain;
    if (!followChain(u32(root + 116), m_fat, m_sectorCount, m_claims, miniChain, fault, false))
        return corrupt(QStringLiteral("Mini stream: %1").arg(fault.text), fault.offset >= 0 ? fault.offset : entryOffset(0) + 116);
    // The chain may be longer than the size but never shorter; strict reading wants the exact
    // count of sectors.
    if (miniSize > static_cast<quint64>(miniChain.size()) * m_sectorSize)
        return corrupt(QStringLiteral("The mini stream is longer than its chain"), entryOffset(0) + 120);
    if (m_strict && (miniSize + m_sectorSize - 1) / m_sectorSize != miniChain.size())
        return refuse(QStringLiteral("a mini-stream chain longer than its size"), entryOffset(0) + 116);
    m_source->miniStreamChain = std::move(miniChain);
    // Only whole 64-byte mini sectors count: a 1000-byte mini stream has 15, so a mini chain that
    // reaches mini sector 15 fails in followChain.
    m_miniSectorCount = miniSize / kMiniSectorSize;
    m_miniClaims.assign(static_cast<size_t>(m_miniSectorCount), 0);

    // Mini FAT.
    std::vector<quint32> miniFatChain;
    if (!followChain(u32(h + 60), m_fat, m_sectorCount, m_claims, miniFatChain, fault, false))
        return corrupt(QStringLiteral("Mini FAT: %1").arg(fault.text), fault.offset >= 0 ? fault.offset : 60);
    if (m_strict && miniFatChain.size() != u32(h + 64))
        return refuse(QStringLiteral("a mini-FAT count that does not match its chain"), 64);
    // The mini FAT's own sectors are ordinary ones; its entries chain mini sectors.
    m_miniFat.resize(miniFatChain.size() * (m_sectorSize / 4));
    for (size_t i = 0; i < miniFatChain.size(); ++i) {
        if (!readSector(miniFatChain[i], sector.data()))
            return fail(StorageHr::ReadFault, QStringLiteral("A mini-FAT sector cannot be read"), sectorOffset(miniFatChain[i]));
        for (quint32 j = 0; j < m_sectorSize / 4; ++j)
            m_miniFat[i * (m_sectorSize / 4) + j] = u32(sector.constData() + 4 * j);
    }
    return StorageError::success();
}

bool Reader::parseEntry(quint32 id, Node& node, quint32& left, quint32& right, quint32& child, quint32& start,
                        quint64& size, int& type, int& colour) const
{
    const char* e = entry(id);
    // The name length counts bytes including a terminating zero unit and must be 4 to 64, even,
    // with that last unit zero, so 12 bytes give a 5-unit name. Links and fields are read before
    // the check so a damaged entry can still be walked.
    const quint16 nameBytes = u16(e + 64);
    type = static_cast<uchar>(e[66]);
    colour = static_cast<uchar>(e[67]);
    left = u32(e + 68);
    right = u32(e + 72);
    child = u32(e + 76);
    node.clsid = QByteArray(e + 80, 16);
    node.stateBits = u32(e + 96);
    node.created = u64(e + 100);
    node.modified = u64(e + 108);
    start = u32(e + 116);
    size = m_version == 3 ? u32(e + 120) : u64(e + 120);
    if (nameBytes < 4 || nameBytes > 64 || nameBytes % 2 != 0 || u16(e + nameBytes - 2) != 0) {
        // The placeholder "#id" keeps the node listable; on false, walkTree neither descends into
        // it nor loads it as a stream.
        node.name = QStringLiteral("#%1").arg(id);
        node.damaged = true;
        node.damage = QStringLiteral("Entry %1 has a bad name length (%2 bytes)").arg(id).arg(nameBytes);
        node.damageOffset = entryOffset(id) + 64;
        return false;
    }
    const int units = nameBytes / 2 - 1;
    node.name.resize(units);
    for (int i = 0; i < units; ++i)
        node.name[i] = QChar(u16(e + 2 * i));
    if (!isValidName(node.name)) {
        // No lookup could reach it: '/', '\\', ':', '!' and zero units are not allowed in names.
        node.damaged = true;
        node.damage = QStringLiteral("Entry %1's name \"%2\" holds a character that names may not have").arg(id).arg(node.name);
        node.damageOffset = entryOffset(id);
        return false;
    }
    return true;
}

void Reader::loadStream(Node& node, quint32 start, quint64 size)
{
    node.size = size;
    // An empty stream needs no chain; its start sector is not looked at.
    if (size == 0) {
        node.inMemory = true;
        return;
    }
    // Streams under 4096 bytes live in mini sectors: a 100-byte stream needs 2 mini sectors, a
    // 5000-byte one 10 sectors of 512 bytes.
    const bool mini = size < kMiniCutoff;
    const quint64 unit = mini ? kMiniSectorSize : m_sectorSize;
    const quint64 needed = size / unit + (size % unit != 0 ? 1 : 0); // no overflow for sizes near 2^64
    std::vector<quint32> chain;
    ChainFault fault;
    const bool ok = mini ? followChain(start, m_miniFat, m_miniSectorCount, m_miniClaims, chain, fault, true)
                         : followChain(start, m_fat, m_sectorCount, m_claims, chain, fault, false);
    QString problem;
    if (!ok)
        problem = fault.text;
    else if (chain.size() < needed)
        problem = QStringLiteral("its size of %1 bytes exceeds its chain of %2 %3").arg(size).arg(chain.size())
                      .arg(mini ? QStringLiteral("mini sectors") : QStringLiteral("sectors"));
    else if (m_strict && chain.size() != needed)
        problem = QStringLiteral("strict reading refuses a chain longer than the stream");
    // A damaged stream keeps its node but with size 0, so nothing reads through its missing chain.
    if (!problem.isEmpty()) {
        node.damaged = true;
        node.damage = QStringLiteral("Stream \"%1\": %2").arg(node.name, problem);
        if (node.damageOffset < 0)
            node.damageOffset = fault.offset;
        node.size = 0;
        return;
    }
    // A longer chain is cut to what the size needs; its extra sectors stay claimed, so no other
    // stream can share them either.
    chain.resize(static_cast<size_t>(needed));
    node.inMemory = false;
    // Sharing the Source keeps it alive for the node's lazy reads after the Reader is gone.
    node.source = m_source;
    node.chain = std::move(chain);
    node.mini = mini;
}

bool Reader::strictTreeCheck(quint32 treeRoot, QString& why) const
{
    if (treeRoot == kNoStream)
        return true;
    // Colour 1 is black and 0 red here; the root of a tree must be black.
    if (static_cast<uchar>(entry(treeRoot)[67]) != 1) {
        why = QStringLiteral("a red tree root");
        return false;
    }
    // Post-order over the (already validated, acyclic) tree: black heights,
    // red-red pairs and the order of the names.
    struct Item
    {
        quint32 id;
        bool expanded;
    };
    // Each entry is met twice: first it pushes its children, then, found expanded, it is checked
    // once both children's heights are in heights.
    std::vector<Item> stack{{treeRoot, false}};
    std::vector<std::pair<quint32, int>> heights; // results, matched by id
    auto heightOf = [&](quint32 id) -> int {
        // An absent child counts as a black leaf of height 1.
        if (id == kNoStream)
            return 1;
        for (auto it = heights.rbegin(); it != heights.rend(); ++it)
            if (it->first == id)
                return it->second;
        return -1;
    };
    auto nameOf = [&](quint32 id) {
        const char* e = entry(id);
        const int units = std::clamp(u16(e + 64) / 2 - 1, 0, kMaxNameUnits);
        QString name(units, QChar());
        for (int i = 0; i < units; ++i)
            name[i] = QChar(u16(e + 2 * i));
        return name;
    };
    while (!stack.empty()) {
        Item item = stack.back();
        const char* e = entry(item.id);
        const quint32 left = u32(e + 68), right = u32(e + 72);
        if (!item.expanded) {
            stack.back().expanded = true;
            if (left != kNoStream)
                stack.push_back({left, false});
            if (right != kNoStream)
                stack.push_back({right, false});
            continue;
        }
        stack.pop_back();
        const int colour = static_cast<uchar>(e[67]);
        if (colour > 1) {
            why = QStringLiteral("a colour value of %1").arg(colour);
            return false;
        }
        for (const quint32 c : {left, right})
            if (c != kNoStream && colour == 0 && static_cast<uchar>(entry(c)[67]) == 0) {
                why = QStringLiteral("a red entry with a red child");
                return false;
            }
        // Only direct children are compared here; the in-order pass below catches a deeper name
        // that sits on the wrong side.
        if (left != kNoStream && compareNames(nameOf(left), nameOf(item.id)) >= 0) {
            why = QStringLiteral("a mis-sorted tree");
            return false;
        }
        if (right != kNoStream && compareNames(nameOf(right), nameOf(item.id)) <= 0) {
            why = QStringLiteral("a mis-sorted tree");
            return false;
        }
        // Both sides must have equal black height, and a black entry adds 1 to it, so a black
        // entry with no children has height 2.
        const int hl = heightOf(left), hr = heightOf(right);
        if (hl != hr) {
            why = QStringLiteral("unequal black heights");
            return false;
        }
        // Keep the list short: children are no longer needed once the parent has its height.
        heights.erase(std::remove_if(heights.begin(), heights.end(),
                                     [&](const auto& p) { return p.first == left || p.first == right; }),
                      heights.end());
        heights.emplace_back(item.id, hl + (colour == 1 ? 1 : 0));
    }
    // A binary search tree needs the whole order: in-order neighbours must rise.
    std::vector<quint32> pending;
    quint32 current = treeRoot;
    QString previous;
    bool first = true;
    // An in-order walk along left then right links; every name must rise strictly over the one
    // before it.
    while (current != kNoStream || !pending.empty()) {
        while (current != kNoStream) {
            pending.push_back(current);
            current = u32(entry(current) + 68);
        }
        current = pending.back();
        pending.pop_back();
        const QString name = nameOf(current);
        if (!first && compareNames(previous, name) >= 0) {
            why = QStringLiteral("a mis-sorted tree");
            return false;
        }
        first = false;
        previous = name;
        current = u32(entry(current) + 72);
    }
    return true;
}

StorageError Reader::strictUnusedEntries(const std::vector<uchar>& visited) const
{
    for (quint32 id = 0; id < m_entryCount; ++id) {
        if (visited[id])
            continue;
        const char* e = entry(id);
        // An unused entry must be zero except its three link fields at 68, which must be all 0xFF
        // bytes; a non-zero type there means an entry that no tree reached.
        const bool clean = allBytes(e, 68, 0) && allBytes(e + 68, 12, '\xFF') && allBytes(e + 80, 48, 0);
        if (!clean)
            return refuse(static_cast<uchar>(e[66]) == 0 ? QStringLiteral("an unzeroed unused entry")
                                                          : QStringLiteral("an entry that no tree reaches"),
                          entryOffset(id));
    }
    return StorageError::success();
}

StorageError Reader::walkTree(Node& root)
{
    // visited spans the whole directory; entry 0 is marked first, so a tree that points back to
    // the root fails as reaching an entry twice.
    std::vector<uchar> visited(m_entryCount, 0);
    visited[0] = 1;
    struct Pending
    {
        Node* storage;
        quint32 treeRoot;
        int depth;
        quint32 id;
    };
    quint32 l, r, c, s;
    quint64 sz;
    int type, colour;
    // The root entry's child field gives the first storage tree; a bad root name would mark the
    // root damaged, which is reset below along with its name.
    parseEntry(0, root, l, r, c, s, sz, type, colour);
    root.kind = Node::Kind::Storage;
    if (m_strict && (root.name != QStringLiteral("Root Entry") || l != kNoStream || r != kNoStream || root.created != 0
                     || root.modified != 0))
        return refuse(QStringLiteral("a root entry with unusual fields"), entryOffset(0));
    root.name.clear();
    root.damaged = false;
    // Each job is one storage: its node, the root entry of its children's tree, its depth, and its
    // own entry id for fault offsets.
    std::vector<Pending> pending{{&root, c, 0, 0}};
    std::vector<quint32> members;
    std::vector<quint32> stack;
    while (!pending.empty()) {
        const Pending job = pending.back();
        pending.pop_back();
        Node& storage = *job.storage;
        members.clear();
        stack.clear();
        QString fault;
        qint64 faultOffset = entryOffset(job.id) + 76;
        if (job.treeRoot != kNoStream)
            stack.push_back(job.treeRoot);
        // Collects the tree's members along left and right links; an id past the directory, or one
        // already visited (a loop, or an entry shared with another tree), ends the collection with
        // a fault.
        while (!stack.empty() && fault.isEmpty()) {
            const quint32 id = stack.back();
            stack.pop_back();
            if (id >= m_entryCount) {
                fault = QStringLiteral("a directory pointer (%1) beyond the %2 entries").arg(id).arg(m_entryCount);
                break;
            }
            if (visited[id]) {
                fault = QStringLiteral("entry %1 is reached twice").arg(id);
                faultOffset = entryOffset(id);
                break;
            }
            visited[id] = 1;
            members.push_back(id);
            const char* e = entry(id);
            for (const quint32 next : {u32(e + 68), u32(e + 72)})
                if (next != kNoStream)
                    stack.push_back(next);
        }
        QString why;
        // The strict check runs only on a tree found acyclic here, which its walks need to end.
        if (fault.isEmpty() && m_strict && !strictTreeCheck(job.treeRoot, why))
            return refuse(QStringLiteral("%1 below \"%2\"").arg(why, storage.name), entryOffset(job.id));
        std::vector<std::shared_ptr<Node>> children;
        std::vector<std::pair<Node*, Pending>> storagesBelow;
        if (fault.isEmpty()) {
            for (const quint32 id : members) {
                auto node = std::make_shared<Node>();
                const bool nameOk = parseEntry(id, *node, l, r, c, s, sz, type, colour);
                if (type == 1) {
                    node->kind = Node::Kind::Storage;
                    if (m_strict && (s != 0 || sz != 0))
                        return refuse(QStringLiteral("a storage with a start sector or size"), entryOffset(id) + 116);
                    // A storage with a damaged name keeps its node but is not descended into; one
                    // reaching kMaxDepth is marked damaged and its contents left unread.
                    if (!nameOk) {
                    } else if (job.depth + 1 >= kMaxDepth) {
                        node->damaged = true;
                        node->damage = QStringLiteral("Storage \"%1\" is nested deeper than %2 levels").arg(node->name).arg(kMaxDepth);
                        node->damageOffset = entryOffset(id);
                    } else {
                        // The Node's address stays valid after its shared_ptr moves into children,
                        // since the Node itself does not move; jobs are queued only once this
                        // level proves free of faults.
                        storagesBelow.push_back({node.get(), Pending{node.get(), c, job.depth + 1, id}});
                    }
                } else if (type == 2) {
                    node->kind = Node::Kind::Stream;
                    if (m_strict && (node->created != 0 || node->modified != 0))
                        return refuse(QStringLiteral("times on a stream"), entryOffset(id) + 100);
                    if (m_strict && c != kNoStream)
                        return refuse(QStringLiteral("a stream with a child"), entryOffset(id) + 76);
                    // In version 3 only the low 32 bits are read as the size, so strict reading
                    // wants the upper ones zero.
                    if (m_strict && m_version == 3 && u32(entry(id) + 124) != 0)
                        return refuse(QStringLiteral("a stream size above 4 GiB in version 3"), entryOffset(id) + 120);
                    if (nameOk)
                        loadStream(*node, s, sz);
                } else if (!node->damaged) {
                    node->damaged = true;
                    node->damage = QStringLiteral("Entry \"%1\" has the unknown type %2").arg(node->name).arg(type);
                    node->damageOffset = entryOffset(id) + 66;
                }
                children.push_back(std::move(node));
            }
            // Sorting puts the children in compareNames order, which findChild relies on, and
            // brings equal names side by side for the duplicate check.
            std::sort(children.begin(), children.end(),
                      [](const auto& a, const auto& b) { return compareNames(a->name, b->name) < 0; });
            for (size_t i = 1; i < children.size() && fault.isEmpty(); ++i)
                if (sameName(children[i - 1]->name, children[i]->name)) {
                    fault = QStringLiteral("two elements are called \"%1\"").arg(children[i]->name);
                    faultOffset = entryOffset(job.id);
                }
        }
        // A fault in the root's own tree fails the read; below it, the storage is marked damaged,
        // gets no children and its sub-storages are not walked.
        if (!fault.isEmpty()) {
            if (&storage == &root)
                return corrupt(QStringLiteral("Root storage: %1").arg(fault), faultOffset);
            storage.damaged = true;
            storage.damage = QStringLiteral("Storage \"%1\": %2").arg(storage.name, fault);
            storage.damageOffset = faultOffset;
            continue;
        }
        for (auto& child : children) {
            child->parent = &storage;
            storage.children.push_back(std::move(child));
        }
        for (auto& below : storagesBelow)
            pending.push_back(below.second);
    }
    // Only strict reading checks that every entry no tree reached is unused and zeroed.
    if (m_strict)
        return strictUnusedEntries(visited);
    return StorageError::success();
}

ReadResult Reader::run()
{
    ReadResult result;
    result.error = readHeaderAndTables();
    // walkTree reads m_dir, the tables and the claims, so it runs only after the header and tables
    // were read without error.
    if (!result.error.ok())
        return result;
    auto root = std::make_shared<Node>();
    result.error = walkTree(*root);
    if (!result.error.ok())
        return result;
    if (m_strict) {
        // Strict reading names a damaged element as an error of the whole file.
        std::vector<const Node*> nodes{root.get()};
        while (!nodes.empty()) {
            const Node* n = nodes.back();
            nodes.pop_back();
            if (n->damaged) {
                result.error = StorageError::make(StorageHr::DocfileCorrupt, n->damage, n->damageOffset);
                return result;
            }
            for (const auto& child : n->children)
                nodes.push_back(child.get());
        }
    }
    result.version = m_version;
    result.root = std::move(root);
    return result;
}

} // namespace

ReadResult readCompoundFile(const std::shared_ptr<Source>& source, Strictness strictness)
{
    // Each call gets a fresh Reader, so claims and owner ids never carry over between reads.
    return Reader(source, strictness).run();
}

} // namespace cfb
