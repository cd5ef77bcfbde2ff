#include "platform/storage/cfb_node.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <limits>

namespace cfb {

bool Source::readAt(qint64 offset, char* data, qint64 len) const
{
    if (len <= 0)
        return true;
    qint64 available = size - offset;
    if (available < 0)
        available = 0;
    const qint64 fromDevice = std::min(available, len);
    if (fromDevice > 0) {
        if (!device->seek(offset))
            return false;
        qint64 done = 0;
        while (done < fromDevice) {
            const qint64 got = device->read(data + done, fromDevice - done);
            if (got <= 0)
                return false;
            done += got;
        }
    }
    if (fromDevice < len)
        std::memset(data + fromDevice, 0, static_cast<size_t>(len - fromDevice));
    return true;
}

bool Node::read(quint64 pos, char* out, qint64 len) const
{
    if (inMemory) {
        std::memcpy(out, data.constData() + pos, static_cast<size_t>(len));
        return true;
    }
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
    if (size > static_cast<quint64>(std::numeric_limits<int>::max()))
        return false;
    bytes.resize(static_cast<qsizetype>(size));
    if (!read(0, bytes.data(), static_cast<qint64>(size)))
        return false;
    data = std::move(bytes);
    inMemory = true;
    source.reset();
    chain.clear();
    chain.shrink_to_fit();
    return true;
}

static char16_t upperUnit(char16_t unit)
{
    // Surrogates stay as they are; other units take their simple upper case
    // when that is one unit too.
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    return static_cast<char16_t>(QChar::toUpper(static_cast<char32_t>(unit)) <= 0xFFFF
                                     ? QChar::toUpper(static_cast<char32_t>(unit))
                                     : unit);
}

int compareNames(const QString& a, const QString& b)
{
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
    const auto it = std::lower_bound(storage.children.begin(), storage.children.end(), child->name,
                                     [](const std::shared_ptr<Node>& c, const QString& key) {
                                         return compareNames(c->name, key) < 0;
                                     });
    storage.children.insert(it, std::move(child));
}

} // namespace cfb
