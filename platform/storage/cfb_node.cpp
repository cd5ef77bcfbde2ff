/*
 * Holds the shared pieces of the in-memory compound-file tree: Source reads the file's bytes by
 * offset, Node keeps one storage or stream, and the free functions order, check and place names. A
 * stream node either holds its bytes in data or reads them lazily through a shared Source and its
 * chain; materialize moves it into memory for good and drops its share of the Source. A storage's
 * children stay sorted by compareNames, which findChild's binary search and insertChild rely on.
 */
#include "platform/storage/cfb_node.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <limits>
#include <cerrno>
#include <unistd.h>

namespace cfb {

namespace {
// What one read ahead takes: a user's file whole, a larger file's tables a
// run of sectors at a time.
constexpr qint64 kWindow = 64 * 1024;
} // namespace

Source::~Source() = default;

// With the file gone, readAt has only device left, which a file-backed source never set, so every
// later read fails.
std::unique_ptr<StorageLock> Source::release()
{
    m_window.clear();
    return std::move(file);
}

bool Source::readRaw(qint64 offset, char* data, qint64 len) const
{
    if (file) {
        const int fd = file->descriptor();
        qint64 done = 0;
        // pread leaves the descriptor's offset alone; EINTR is retried, and end of file (0) counts
        // as failure, since readAt asks only for bytes below size.
        while (done < len) {
            const ssize_t got = ::pread(fd, data + done, static_cast<size_t>(len - done), offset + done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += got;
        }
        return true;
    }
    if (!device || !device->seek(offset))
        return false;
    qint64 done = 0;
    while (done < len) {
        const qint64 got = device->read(data + done, len - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool Source::readAt(qint64 offset, char* data, qint64 len) const
{
    if (len <= 0)
        return true;
    if (!file && !device)
        return false;
    // Bytes past size are zero-filled rather than read: a 512-byte read at offset size - 100
    // copies 100 bytes and zeroes 412.
    qint64 available = size - offset;
    if (available < 0)
        available = 0;
    const qint64 fromFile = std::min(available, len);
    if (fromFile > 0) {
        const qint64 windowEnd = m_windowStart + m_window.size();
        if (offset < m_windowStart || offset + fromFile > windowEnd) {
            // A read of kWindow or more goes straight into data and leaves the cached window as it
            // was.
            if (fromFile >= kWindow) {
                if (!readRaw(offset, data, fromFile))
                    return false;
                if (fromFile < len)
                    std::memset(data + fromFile, 0, static_cast<size_t>(len - fromFile));
                return true;
            }
            // The window starts at offset but is pulled back so that it ends at the end of the
            // file: in a 1048576-byte file a read at 1040000 loads 983040 to the end, and in a
            // 10000-byte file any read loads all 10000 bytes from 0.
            const qint64 start = std::min(offset, std::max<qint64>(0, size - kWindow));
            m_window.resize(static_cast<qsizetype>(std::min(kWindow, size - start)));
            m_windowStart = start;
            if (!readRaw(start, m_window.data(), m_window.size())) {
                m_window.clear();
                return false;
            }
        }
        std::memcpy(data, m_window.constData() + (offset - m_windowStart), static_cast<size_t>(fromFile));
    }
    if (fromFile < len)
        std::memset(data + fromFile, 0, static_cast<size_t>(len - fromFile));
    return true;
}

bool Node::read(quint64 pos, char* out, qint64 len) const
{
    if (inMemory) {
        std::memcpy(out, data.constData() + pos, static_cast<size_t>(len));
        return true;
    }
    // Positions are split by the chain's unit: 64-byte mini sectors or the file's sector size.
    const quint64 unit = mini ? kMiniSectorSize : source->sectorSize;
    while (len > 0) {
        const quint64 index = pos / unit;
        const quint64 within = pos % unit;
        if (index >= chain.size())
            return false;
        qint64 piece = static_cast<qint64>(unit - within);
        if (mini) {
            // A mini sector lies inside one sector of the mini stream, since 64 divides both sizes.
            const quint64 miniOffset = static_cast<quint64>(chain[index]) * kMiniSectorSize + within;
            const quint64 streamIndex = miniOffset / source->sectorSize;
            if (streamIndex >= source->miniStreamChain.size())
                return false;
            const qint64 fileOffset = (static_cast<qint64>(source->miniStreamChain[streamIndex]) + 1) * source->sectorSize
                + static_cast<qint64>(miniOffset % source->sectorSize);
            piece = std::min(piece, len);
            if (!source->readAt(fileOffset, out, piece))
                return false;
        } else {
            // Runs of consecutive sectors are read at once.
            quint64 last = index;
            // E.g. chain 7,8,9,20 with 512-byte sectors, pos 100 and len 1200: the run grows over
            // sectors 7 to 9, whose 1436 bytes from within cover len, so one read of 1200 bytes
            // starts at 8 * 512 + 100 = 4196.
            while (static_cast<qint64>((last - index + 1) * unit - within) < len && last + 1 < chain.size()
                   && chain[last + 1] == chain[last] + 1)
                ++last;
            piece = std::min(static_cast<qint64>((last - index + 1) * unit - within), len);
            const qint64 fileOffset = (static_cast<qint64>(chain[index]) + 1) * source->sectorSize + static_cast<qint64>(within);
            if (!source->readAt(fileOffset, out, piece))
                return false;
        }
        out += piece;
        pos += static_cast<quint64>(piece);
        len -= piece;
    }
    return true;
}

bool Node::materialize()
{
    if (inMemory)
        return true;
    QByteArray bytes;
    // The byte array is sized with an int here, so a larger stream cannot be brought into memory
    // and materialize fails.
    if (size > static_cast<quint64>(std::numeric_limits<int>::max()))
        return false;
    bytes.resize(static_cast<qsizetype>(size));
    if (!read(0, bytes.data(), static_cast<qint64>(size)))
        return false;
    data = std::move(bytes);
    inMemory = true;
    // Once the content is in memory the node no longer reads through the Source, so it drops its
    // share and its chain.
    source.reset();
    chain.clear();
    chain.shrink_to_fit();
    return true;
}

static char16_t upperUnit(char16_t unit)
{
    // Surrogates stay as they are; other units take their simple upper case
    // when that is one unit too. Names are mostly ASCII, which needs no table.
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    // An upper case that would need two units is not used, so each unit maps to exactly one unit.
    return static_cast<char16_t>(QChar::toUpper(static_cast<char32_t>(unit)) <= 0xFFFF
                                     ? QChar::toUpper(static_cast<char32_t>(unit))
                                     : unit);
}

int compareNames(const QString& a, const QString& b)
{
    // Length decides first, so "Zz" sorts before "abc"; at equal length upper-cased units compare,
    // so "abc" and "ABC" are the same name and "abc" sorts before "ABD".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t ua = upperUnit(a.at(i).unicode());
        const char16_t ub = upperUnit(b.at(i).unicode());
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return 0;
}

bool isValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameUnits)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == 0 || u == u'/' || u == u'\\' || u == u':' || u == u'!')
            return false;
    }
    return true;
}

void revertTree(Node& node)
{
    std::vector<Node*> pending{&node};
    while (!pending.empty()) {
        Node* current = pending.back();
        pending.pop_back();
        current->alive = false;
        for (const auto& child : current->children)
            pending.push_back(child.get());
    }
}

int findChild(const Node& storage, const QString& name)
{
    // lower_bound needs the children sorted by compareNames; the hit is checked, since lower_bound
    // also stops at the first larger name.
    const auto it = std::lower_bound(storage.children.begin(), storage.children.end(), name,
                                     [](const std::shared_ptr<Node>& child, const QString& key) {
                                         return compareNames(child->name, key) < 0;
                                     });
    if (it != storage.children.end() && sameName((*it)->name, name))
        return static_cast<int>(it - storage.children.begin());
    return -1;
}

void insertChild(Node& storage, std::shared_ptr<Node> child)
{
    child->parent = &storage;
    // The child goes before any child with an equal name; no duplicate check is made here.
    const auto it = std::lower_bound(storage.children.begin(), storage.children.end(), child->name,
                                     [](const std::shared_ptr<Node>& c, const QString& key) {
                                         return compareNames(c->name, key) < 0;
                                     });
    storage.children.insert(it, std::move(child));
}

} // namespace cfb
