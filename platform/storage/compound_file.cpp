/*
 * Keeps an opened compound file as an in-memory tree of Node objects and serves it through
 * CompoundFile, Storage and StorageStream handles. CompoundFile owns a shared CompoundFileState;
 * the handles hold it weakly, and every operation first checks that the file is still open and its
 * node still alive. Edits change the tree in memory and set dirty, while unchanged streams keep
 * reading through the Source that holds the locked file. saveState writes the whole tree into a
 * SafeSave file, locks the new file before commit, and then adoptLayout points the streams into
 * it. Copies and moves build detached deep copies and check the merge before touching the target.
 */
#include "platform/storage/compound_file.h"

#include "platform/save/safe_save.h"
#include "platform/storage/cfb_node.h"
#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"
#include "platform/storage/save_error.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCompoundFile, "tessaly.storage")

using cfb::Node;

// Owned through a shared pointer by one CompoundFile, while its Storage and StorageStream handles
// keep only weak pointers, so a handle finds the state gone once the file object is destroyed, or
// finds open false after discard.
struct CompoundFileState
{
    QString path; // empty when read from a device
    // Either the version read from the file or 3 or 4 as accepted by create; saves write this same
    // version again.
    int version = 3;
    StorageAccess access = StorageAccess::ReadOnly;
    // Cleared only by discard, and never set again; every handle check and saveState test it
    // first.
    bool open = true;
    // Set by every edit through any handle and cleared only after a save has committed; close
    // saves only while it is set.
    bool dirty = false;
    // Holds the locked file (or the device) that unchanged streams are read from.
    std::shared_ptr<cfb::Source> source;
    // Replaced by a fresh empty node on discard, so that no old subtree stays reachable through
    // the state.
    std::shared_ptr<Node> root;
    // Passed to makeBackup when a save must drop damaged elements; only setBackupHooksForTesting
    // changes it.
    BackupHooks backupHooks;
};

namespace {

// Largest stream accepted, 2^31 - 1 bytes; both writeData and resize refuse anything past it.
constexpr quint64 kMaxStreamSize = 0x7FFFFFFFull;

// Converts Unix milliseconds to the file time format: 11644473600000 ms separate 1970 from 1601,
// and each ms is 10000 intervals, so a clock at 0 ms gives 116444736000000000.
quint64 fileTimeNow()
{
    // 100-nanosecond intervals since 1601-01-01 UTC.
    return (static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) + 11644473600000ull) * 10000ull;
}

// Returned by any handle whose file was closed or destroyed, or whose node is no longer alive.
StorageError reverted()
{
    return StorageError::make(StorageHr::Reverted, QStringLiteral("The element was destroyed or replaced, or its file was closed"));
}

StorageError invalidName(const QString& name)
{
    return StorageError::make(StorageHr::InvalidName, QStringLiteral("\"%1\" is not a valid element name").arg(name));
}

// Carries the node's own damage text and offset, as recorded for it in the tree.
StorageError damagedError(const Node& node)
{
    return StorageError::make(StorageHr::DocfileCorrupt, node.damage, node.damageOffset);
}

// The root has no parent and gets a fixed name instead of its stored one; storages always report
// size 0.
StorageEntry toEntry(const Node& node)
{
    StorageEntry e;
    e.name = node.parent ? node.name : QStringLiteral("Root Entry");
    e.kind = node.isStorage() ? StorageEntry::Kind::Storage : StorageEntry::Kind::Stream;
    e.size = node.isStorage() ? 0 : node.size;
    e.clsid = node.clsid;
    e.stateBits = node.stateBits;
    e.created = node.created;
    e.modified = node.modified;
    e.damaged = node.damaged;
    e.damage = node.damage;
    return e;
}

// Depth-first over the whole tree, stopping at the first damaged node; saveState uses it to decide
// whether a backup is needed.
bool hasDamage(const Node& root)
{
    std::vector<const Node*> pending{&root};
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (n->damaged)
            return true;
        for (const auto& child : n->children)
            pending.push_back(child.get());
    }
    return false;
}

// Counts parent links, so the root is at depth 0 and a child of the root at depth 1.
int depthOf(const Node& node)
{
    int depth = 0;
    for (const Node* n = &node; n->parent; n = n->parent)
        ++depth;
    return depth;
}

// Counts storage levels below node, ignoring streams: a storage holding only streams has height 0,
// one holding a storage of streams has height 1.
int heightOf(const Node& node)
{
    int height = 0;
    std::vector<std::pair<const Node*, int>> pending{{&node, 0}};
    while (!pending.empty()) {
        const auto [n, level] = pending.back();
        pending.pop_back();
        height = std::max(height, level);
        for (const auto& child : n->children)
            if (child->isStorage())
                pending.push_back({child.get(), level + 1});
    }
    return height;
}

// Walks up from node, so a node counts as below itself; this is how copies into oneself are
// refused.
bool isSameOrBelow(const Node& node, const Node& ancestor)
{
    for (const Node* n = &node; n; n = n->parent)
        if (n == &ancestor)
            return true;
    return false;
}

// The root's name is left out, so stream b in storage a gives "a/b" and the root gives an empty
// string.
QString pathOf(const Node& node)
{
    QStringList parts;
    for (const Node* n = &node; n && n->parent; n = n->parent)
        parts.prepend(n->name);
    return parts.join(QLatin1Char('/'));
}

// A detached copy with the content in memory; fails on a damaged element or
// content that cannot be read, before anything changed.
StorageResult<std::shared_ptr<Node>> deepCopy(const Node& source, quint64 stamp)
{
    // The copy's top node has no parent; the caller names it and merges it into the target.
    auto copy = std::make_shared<Node>();
    copy->name = source.name;
    copy->kind = source.kind;
    copy->clsid = source.clsid;
    copy->stateBits = source.stateBits;
    // Each pending pair joins a source node with its still-empty copy, so the tree is copied
    // without recursion.
    std::vector<std::pair<const Node*, Node*>> pending{{&source, copy.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        // Damage anywhere below aborts the whole copy; since the copy is detached, nothing in the
        // model has changed yet.
        if (from->damaged)
            return damagedError(*from);
        if (!from->isStorage()) {
            to->size = from->size;
            // Stream content is read completely into memory, so the copy no longer depends on the
            // source file.
            to->data.resize(static_cast<qsizetype>(from->size));
            if (!from->read(0, to->data.data(), static_cast<qint64>(from->size)))
                return StorageError::make(StorageHr::ReadFault, QStringLiteral("Stream \"%1\" cannot be read").arg(pathOf(*from)));
            continue;
        }
        // Copied storages get the caller's stamp as both times; copied streams keep no times.
        to->created = stamp;
        to->modified = stamp;
        for (const auto& child : from->children) {
            auto c = std::make_shared<Node>();
            c->name = child->name;
            c->kind = child->kind;
            c->clsid = child->clsid;
            c->stateBits = child->stateBits;
            c->parent = to;
            to->children.push_back(c); // already in order
            pending.push_back({child.get(), c.get()});
        }
    }
    return copy;
}

// Checks that copies can be merged into target: a stream meeting a storage
// of the same name fails, as does merging into a damaged storage or nesting
// too deep.
StorageError checkMerge(const Node& target, const std::vector<std::shared_ptr<Node>>& copies)
{
    std::vector<std::pair<const Node*, const Node*>> pending;
    for (const auto& c : copies)
        pending.push_back({&target, c.get()});
    const int base = depthOf(target);
    while (!pending.empty()) {
        const auto [into, copy] = pending.back();
        pending.pop_back();
        // The sum reduces to depthOf(into) + 1 + heightOf(copy), the depth of the deepest storage
        // once placed: into at depth 2 with a copy of height 1 gives 4, refused when kMaxDepth is
        // 4 or less.
        if (copy->isStorage() && base + (depthOf(*into) - base) + 1 + heightOf(*copy) >= cfb::kMaxDepth)
            return StorageError::make(StorageHr::InvalidFunction,
                                      QStringLiteral("Storages are not nested deeper than %1 levels").arg(cfb::kMaxDepth));
        // No element of that name: the copy is inserted whole later, and its height was already
        // checked above.
        const int at = cfb::findChild(*into, copy->name);
        if (at < 0)
            continue;
        const Node& existing = *into->children[static_cast<size_t>(at)];
        if (existing.isStorage() != copy->isStorage())
            return StorageError::make(StorageHr::FileAlreadyExists,
                                      QStringLiteral("\"%1\" meets an element of another kind with that name").arg(pathOf(existing)));
        // Two storages merge, so the copy's children are checked in turn against the existing
        // storage's children; a stream meeting a stream of the same name passes and is replaced
        // later.
        if (existing.isStorage()) {
            if (existing.damaged)
                return damagedError(existing);
            for (const auto& grandchild : copy->children)
                pending.push_back({&existing, grandchild.get()});
        }
    }
    return StorageError::success();
}

// Relies on checkMerge having passed for the same copies; a storage meeting a storage merges into
// it, while any other match is reverted and replaced by the copy.
void applyMerge(Node& target, std::vector<std::shared_ptr<Node>> copies)
{
    std::vector<std::pair<Node*, std::shared_ptr<Node>>> pending;
    for (auto& c : copies)
        pending.push_back({&target, std::move(c)});
    while (!pending.empty()) {
        // The copies are moved out of the vector taken by value, so they end up owned by the
        // target tree.
        auto [into, copy] = std::move(pending.back());
        pending.pop_back();
        const int at = cfb::findChild(*into, copy->name);
        if (at >= 0 && copy->isStorage()) {
            Node& existing = *into->children[static_cast<size_t>(at)];
            // A merged storage takes the copy's class and state bits, while its own children stay
            // unless replaced.
            existing.clsid = copy->clsid;
            existing.stateBits = copy->stateBits;
            for (auto& grandchild : copy->children)
                pending.push_back({&existing, std::move(grandchild)});
            continue;
        }
        if (at >= 0) {
            cfb::revertTree(*into->children[static_cast<size_t>(at)]);
            into->children.erase(into->children.begin() + at);
        }
        // Reached for a new name or for a stream replacing a same-named one; a storage with no
        // match is inserted whole, subtree and all.
        cfb::insertChild(*into, std::move(copy));
    }
}

// The store's error for a lock that could not be taken on path.
StorageError lockError(const StorageLock& lock, const QString& path, bool writing)
{
    switch (lock.status()) {
    case StorageLock::Status::Locked:
        return StorageError::success();
    case StorageLock::Status::HeldElsewhere:
        return StorageError::make(StorageHr::ShareViolation, QStringLiteral("\"%1\" is in use by another program").arg(path));
    // No lock is possible on this file: reading goes on unlocked, but writing is refused.
    case StorageLock::Status::Unavailable:
        if (!writing)
            return StorageError::success();
        return StorageError::make(StorageHr::LockViolation,
                                  QStringLiteral("\"%1\" cannot be locked here, so it is not opened for writing").arg(path));
    case StorageLock::Status::Failed:
        break;
    }
    // For a failed lock the system error number decides: a missing file is PathNotFound when
    // writing and FileNotFound when reading, and every other error is AccessDenied with its text.
    const int error = lock.errorNumber();
    if (error == ENOENT)
        return StorageError::make(writing ? StorageHr::PathNotFound : StorageHr::FileNotFound,
                                  QStringLiteral("\"%1\" does not exist").arg(path));
    return StorageError::make(StorageHr::AccessDenied,
                              QStringLiteral("\"%1\" cannot be opened: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

std::shared_ptr<cfb::Source> sourceOf(std::unique_ptr<StorageLock> lock)
{
    // The size is taken from the lock before the lock is moved into the source.
    auto source = std::make_shared<cfb::Source>();
    source->size = lock->size();
    source->file = std::move(lock);
    return source;
}

// Moves the streams to where the save put them in the new source.
void adoptLayout(Node& root, const cfb::WrittenLayout& layout, const std::shared_ptr<cfb::Source>& source)
{
    source->sectorSize = layout.sectorSize;
    source->miniStreamChain = layout.miniStreamChain;
    // Each placed stream drops its in-memory content and gets a contiguous chain: first 10 and
    // count 3 give sectors 10, 11 and 12, counted in mini sectors when mini is set.
    for (const auto& p : layout.streams) {
        Node& n = *p.node;
        n.inMemory = false;
        n.data = QByteArray();
        n.source = source;
        n.mini = p.mini;
        n.chain.resize(p.count);
        for (quint32 i = 0; i < p.count; ++i)
            n.chain[i] = p.first + i;
    }
    // Damaged elements were left out of the file, so they leave the model too.
    std::vector<Node*> pending{&root};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        for (auto it = n->children.begin(); it != n->children.end();) {
            if ((*it)->damaged) {
                cfb::revertTree(**it);
                it = n->children.erase(it);
            } else {
                pending.push_back(it->get());
                ++it;
            }
        }
    }
}

// Order matters: checks, a backup when damage exists, writing, locking the new file, commit, a new
// source, and only then adopting the layout, so a failure before commit leaves the model and dirty
// flag as they were.
SaveResult saveState(CompoundFileState& state)
{
    SaveResult result;
    if (!state.open) {
        result.error = reverted();
        return result;
    }
    // A file read from a device has an empty path and so can never be saved in place.
    if (state.path.isEmpty() || state.access != StorageAccess::ReadWrite) {
        result.error = StorageError::make(StorageHr::AccessDenied, QStringLiteral("The file is open for reading only"));
        return result;
    }
    // Nothing changed: success with saved left false, and the file is not touched.
    if (!state.dirty)
        return result;
    if (hasDamage(*state.root)) {
        // The damaged elements are left out of the new file, so the old one is kept first.
        auto backup = makeBackup(state.path, BackupMode::Copy, state.backupHooks);
        if (!backup.ok()) {
            result.error = backup.error();
            return result;
        }
        result.backupPath = backup.value();
    }
    // The new file is written straight into the save helper; nothing holds
    // a whole image of it.
    SafeSave::SaveFile sink(state.path);
    if (!sink.open(QIODevice::WriteOnly)) {
        result.error = storageErrorOfSave(state.path, sink.saveError());
        return result;
    }
    cfb::WrittenLayout layout;
    QStringList dropped;
    // Only the writer's return decides success; the sink's own error, when set, is preferred as
    // the more specific cause.
    result.error = cfb::writeCompoundFile(*state.root, state.version, sink, &layout, &dropped);
    if (!result.error.ok()) {
        if (sink.saveError().failed())
            result.error = storageErrorOfSave(state.path, sink.saveError());
        // Writing is cancelled before commit on each failure from here on, so the helper does not
        // put the half-written file in place.
        sink.cancelWriting();
        sink.commit();
        return result;
    }
    // A new file renamed into place is locked before the rename, so that no
    // other opener can take it between the rename and this one's lock; a
    // file written in place keeps its descriptor and lock.
    std::unique_ptr<StorageLock> newLock;
    // Only a source held through a lock needs a new lock; without a descriptor from the helper,
    // the old lock is carried over below.
    if (state.source->file) {
        if (const int fd = sink.duplicateNewFile(); fd >= 0) {
            newLock = std::make_unique<StorageLock>(fd, *state.source->file);
            // The new lock must reach the same status as the old one, for example Locked for
            // Locked; otherwise the save stops before commit.
            if (newLock->status() != state.source->file->status()) {
                sink.cancelWriting();
                sink.commit();
                result.error = StorageError::make(StorageHr::LockViolation,
                                                  QStringLiteral("\"%1\" cannot be saved: its new file cannot be locked").arg(state.path));
                return result;
            }
        }
    }
    if (!sink.commit()) {
        result.error = storageErrorOfSave(state.path, sink.saveError());
        return result;
    }
    auto source = std::make_shared<cfb::Source>();
    // A renamed file uses its new lock; a file written in place keeps the old descriptor and lock
    // taken from the old source.
    source->file = newLock ? std::move(newLock) : state.source->release();
    if (source->file) {
        struct stat st{};
        // The size is read from the descriptor after commit, and falls back to 0 if fstat fails.
        source->size = ::fstat(source->file->descriptor(), &st) == 0 ? st.st_size : 0;
    }
    // The old file, with its lock, is given up: nothing is read from it any more.
    state.source->release();
    // Runs only after the commit succeeded, because it drops the in-memory content that the new
    // file now holds.
    adoptLayout(*state.root, layout, source);
    state.source = source;
    // Cleared only here, after the new file and layout are both in place.
    state.dirty = false;
    result.saved = true;
    result.dropped = dropped;
    // Each dropped element is logged along with the backup path made for it above.
    for (const QString& name : dropped)
        qCWarning(lcCompoundFile).noquote() << "Saving" << state.path << "left out the damaged element" << name
                                            << "; the old file is kept as" << result.backupPath;
    return result;
}

} // namespace

// ---- Storage --------------------------------------------------------------

bool Storage::isValid() const
{
    // Checked with writing false, so a read-only handle is still valid.
    return check(false).ok();
}

StorageError Storage::check(bool writing) const
{
    // The weak pointer is locked first: a destroyed file, a discarded file or a dead node all read
    // as reverted.
    const auto file = m_file.lock();
    if (!file || !file->open || !m_node || !m_node->alive)
        return reverted();
    // Writing needs both the handle and the file open for writing; either alone is not enough.
    if (writing && (m_access != StorageAccess::ReadWrite || file->access != StorageAccess::ReadWrite))
        return StorageError::make(StorageHr::AccessDenied,
                                  QStringLiteral("\"%1\" is open for reading only").arg(toEntry(*m_node).name));
    return StorageError::success();
}

// The name is validated before the lookup, and the node itself is returned shared, not its
// position.
StorageResult<std::shared_ptr<Node>> Storage::child(const QString& name) const
{
    if (!cfb::isValidName(name))
        return invalidName(name);
    const int at = cfb::findChild(*m_node, name);
    if (at < 0)
        return StorageError::make(StorageHr::FileNotFound, QStringLiteral("\"%1\" does not exist").arg(name));
    return m_node->children[static_cast<size_t>(at)];
}

StorageResult<Storage> Storage::openStorage(const QString& name, StorageAccess access) const
{
    // Write access is checked only when a writable handle is asked for.
    if (auto e = check(access == StorageAccess::ReadWrite); !e.ok())
        return e;
    auto found = child(name);
    if (!found.ok())
        return found.error();
    const auto& node = found.value();
    if (!node->isStorage())
        return StorageError::make(StorageHr::FileNotFound, QStringLiteral("\"%1\" is a stream, not a storage").arg(name));
    // A damaged storage is listed by entries but cannot be opened.
    if (node->damaged)
        return damagedError(*node);
    return Storage(m_file, node, access);
}

StorageResult<std::unique_ptr<StorageStream>> Storage::openStream(const QString& name, StorageAccess access) const
{
    if (auto e = check(access == StorageAccess::ReadWrite); !e.ok())
        return e;
    auto found = child(name);
    if (!found.ok())
        return found.error();
    const auto& node = found.value();
    if (node->isStorage())
        return StorageError::make(StorageHr::FileNotFound, QStringLiteral("\"%1\" is a storage, not a stream").arg(name));
    if (node->damaged)
        return damagedError(*node);
    return std::unique_ptr<StorageStream>(new StorageStream(m_file, node, access));
}

StorageResult<Storage> Storage::createStorage(const QString& name, CreateMode mode) const
{
    if (auto e = check(true); !e.ok())
        return e;
    if (!cfb::isValidName(name))
        return invalidName(name);
    // The new storage lands at depthOf + 1, so under the root it is at depth 1; it is refused once
    // that reaches kMaxDepth.
    if (depthOf(*m_node) + 1 >= cfb::kMaxDepth)
        return StorageError::make(StorageHr::InvalidFunction,
                                  QStringLiteral("Storages are not nested deeper than %1 levels").arg(cfb::kMaxDepth));
    const int at = cfb::findChild(*m_node, name);
    if (at >= 0) {
        if (mode == CreateMode::FailIfExists)
            return StorageError::make(StorageHr::FileAlreadyExists, QStringLiteral("\"%1\" exists already").arg(name));
        // Replacing reverts an existing element of either kind, so handles on it then report
        // reverted.
        cfb::revertTree(*m_node->children[static_cast<size_t>(at)]);
        m_node->children.erase(m_node->children.begin() + at);
    }
    auto node = std::make_shared<Node>();
    node->name = name;
    node->kind = Node::Kind::Storage;
    node->created = node->modified = fileTimeNow();
    cfb::insertChild(*m_node, node);
    // The lock cannot fail here: check just found the state open, and this call holds no other
    // step in between.
    m_file.lock()->dirty = true;
    return Storage(m_file, node, StorageAccess::ReadWrite);
}

StorageResult<std::unique_ptr<StorageStream>> Storage::createStream(const QString& name, CreateMode mode) const
{
    if (auto e = check(true); !e.ok())
        return e;
    if (!cfb::isValidName(name))
        return invalidName(name);
    // Streams add no storage level, so unlike createStorage no depth check is needed; the new
    // stream is empty and has no times.
    const int at = cfb::findChild(*m_node, name);
    if (at >= 0) {
        if (mode == CreateMode::FailIfExists)
            return StorageError::make(StorageHr::FileAlreadyExists, QStringLiteral("\"%1\" exists already").arg(name));
        cfb::revertTree(*m_node->children[static_cast<size_t>(at)]);
        m_node->children.erase(m_node->children.begin() + at);
    }
    auto node = std::make_shared<Node>();
    node->name = name;
    node->kind = Node::Kind::Stream;
    cfb::insertChild(*m_node, node);
    m_file.lock()->dirty = true;
    return std::unique_ptr<StorageStream>(new StorageStream(m_file, node, StorageAccess::ReadWrite));
}

StorageResult<std::vector<StorageEntry>> Storage::entries() const
{
    if (auto e = check(false); !e.ok())
        return e;
    // Listed in the order the children are kept in the tree, damaged ones included, each with its
    // flag.
    std::vector<StorageEntry> list;
    list.reserve(m_node->children.size());
    for (const auto& child : m_node->children)
        list.push_back(toEntry(*child));
    return list;
}

StorageResult<StorageEntry> Storage::entry() const
{
    if (auto e = check(false); !e.ok())
        return e;
    return toEntry(*m_node);
}

StorageError Storage::destroy(const QString& name) const
{
    if (auto e = check(true); !e.ok())
        return e;
    auto found = child(name);
    if (!found.ok())
        return found.error();
    // Reverted first and then unlinked; the index is looked up again because child returns the
    // node, not its position.
    cfb::revertTree(*found.value());
    m_node->children.erase(m_node->children.begin() + cfb::findChild(*m_node, name));
    m_file.lock()->dirty = true;
    return StorageError::success();
}

StorageError Storage::rename(const QString& oldName, const QString& newName) const
{
    if (auto e = check(true); !e.ok())
        return e;
    auto found = child(oldName);
    if (!found.ok())
        return found.error();
    if (!cfb::isValidName(newName))
        return invalidName(newName);
    // A match on the node itself, where findChild finds oldName's node under newName, is not a
    // clash.
    const int clash = cfb::findChild(*m_node, newName);
    if (clash >= 0 && m_node->children[static_cast<size_t>(clash)] != found.value())
        return StorageError::make(StorageHr::FileAlreadyExists, QStringLiteral("\"%1\" exists already").arg(newName));
    auto node = found.value();
    // Erased and inserted again so that insertChild places the node by its new name.
    m_node->children.erase(m_node->children.begin() + cfb::findChild(*m_node, oldName));
    node->name = newName;
    cfb::insertChild(*m_node, node);
    m_file.lock()->dirty = true;
    return StorageError::success();
}

StorageError Storage::moveElement(const QString& name, const Storage& target, const QString& newName, TransferMode mode) const
{
    // The source needs write access only when moving; the target always needs it.
    if (auto e = check(mode == TransferMode::Move); !e.ok())
        return e;
    if (auto e = target.check(true); !e.ok())
        return e;
    auto found = child(name);
    if (!found.ok())
        return found.error();
    if (!cfb::isValidName(newName))
        return invalidName(newName);
    const auto& node = found.value();
    // A storage cannot go into itself or any storage below it, which would copy a tree into its
    // own subtree.
    if (node->isStorage() && isSameOrBelow(*target.m_node, *node))
        return StorageError::make(StorageHr::AccessDenied,
                                  QStringLiteral("\"%1\" cannot be moved or copied into itself").arg(name));
    // An existing newName is refused here, so checkMerge below can fail only on depth or damage.
    if (cfb::findChild(*target.m_node, newName) >= 0)
        return StorageError::make(StorageHr::FileAlreadyExists, QStringLiteral("\"%1\" exists already").arg(newName));
    // Even a move copies first, so that a failure leaves both source and target unchanged.
    auto copy = deepCopy(*node, fileTimeNow());
    if (!copy.ok())
        return copy.error();
    copy.value()->name = newName;
    std::vector<std::shared_ptr<Node>> copies{copy.value()};
    if (auto e = checkMerge(*target.m_node, copies); !e.ok())
        return e;
    applyMerge(*target.m_node, std::move(copies));
    target.m_file.lock()->dirty = true;
    // The original is removed only after the target holds the copy; both files are marked dirty,
    // as they may differ.
    if (mode == TransferMode::Move) {
        cfb::revertTree(*node);
        m_node->children.erase(m_node->children.begin() + cfb::findChild(*m_node, name));
        m_file.lock()->dirty = true;
    }
    return StorageError::success();
}

StorageError Storage::copyTo(const Storage& target, const QStringList& excluded) const
{
    if (auto e = check(false); !e.ok())
        return e;
    if (auto e = target.check(true); !e.ok())
        return e;
    // Copying into itself or any storage below it is refused, for the same reason as in
    // moveElement.
    if (isSameOrBelow(*target.m_node, *m_node))
        return StorageError::make(StorageHr::AccessDenied, QStringLiteral("A storage cannot be copied into itself"));
    const quint64 stamp = fileTimeNow();
    std::vector<std::shared_ptr<Node>> copies;
    for (const auto& c : m_node->children) {
        // Exclusions use sameName, the same comparison as lookups, so an excluded name matches as
        // findChild would.
        const bool skip = std::any_of(excluded.begin(), excluded.end(), [&](const QString& x) { return cfb::sameName(x, c->name); });
        if (skip)
            continue;
        // Every copy is made before any change, so a damaged or unreadable child aborts with the
        // target untouched.
        auto copy = deepCopy(*c, stamp);
        if (!copy.ok())
            return copy.error();
        copies.push_back(copy.take());
    }
    // Unlike moveElement, same-named storages in the target merge and same-named streams are
    // replaced.
    if (auto e = checkMerge(*target.m_node, copies); !e.ok())
        return e;
    // A storage copied into another takes its class and state bits along; the root's are the file's own.
    if (m_node->parent && target.m_node->parent) {
        target.m_node->clsid = m_node->clsid;
        target.m_node->stateBits = m_node->stateBits;
    }
    applyMerge(*target.m_node, std::move(copies));
    target.m_file.lock()->dirty = true;
    return StorageError::success();
}

// Saves the whole file, not just this storage, after checking that this handle may write.
SaveResult Storage::commit() const
{
    SaveResult result;
    result.error = check(true);
    if (result.error.ok())
        result = saveState(*m_file.lock());
    return result;
}

// ---- StorageStream ---------------------------------------------------------

StorageStream::StorageStream(std::weak_ptr<CompoundFileState> file, std::shared_ptr<Node> node, StorageAccess access)
    : m_file(std::move(file)), m_node(std::move(node))
{
    // Unbuffered, so every read and write reaches readData and writeData at the current position;
    // ReadWrite only when both the handle and the file allow writing.
    const auto state = m_file.lock();
    const bool writable = access == StorageAccess::ReadWrite && state && state->access == StorageAccess::ReadWrite;
    QIODevice::open((writable ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::Unbuffered);
}

StorageStream::~StorageStream() = default;

// Stores the failure in m_error and in the device's error string, so both QIODevice callers and
// this class can read it.
bool StorageStream::usable(bool writing)
{
    const auto file = m_file.lock();
    if (!file || !file->open || !m_node->alive) {
        m_error = reverted();
    } else if (writing && !(openMode() & QIODevice::WriteOnly)) {
        m_error = StorageError::make(StorageHr::AccessDenied, QStringLiteral("The stream is open for reading only"));
    } else {
        return true;
    }
    setErrorString(m_error.text);
    return false;
}

qint64 StorageStream::size() const
{
    // A reverted stream reports size 0, so readers see it as empty.
    return m_node->alive ? static_cast<qint64>(m_node->size) : 0;
}

qint64 StorageStream::readData(char* data, qint64 maxSize)
{
    if (!usable(false))
        return -1;
    const qint64 at = pos();
    const qint64 size = static_cast<qint64>(m_node->size);
    // At or past the end returns 0, the QIODevice sign of end of data.
    if (at >= size)
        return 0;
    // Reads at most what is left: size 10, position 7 and maxSize 8 read 3 bytes.
    const qint64 n = std::min(maxSize, size - at);
    if (!m_node->read(static_cast<quint64>(at), data, n)) {
        m_error = StorageError::make(StorageHr::ReadFault, QStringLiteral("Stream \"%1\" cannot be read").arg(pathOf(*m_node)));
        setErrorString(m_error.text);
        return -1;
    }
    return n;
}

qint64 StorageStream::writeData(const char* data, qint64 size)
{
    if (!usable(true))
        return -1;
    const qint64 at = pos();
    // Checked in unsigned arithmetic so that position plus length cannot wrap before the
    // comparison.
    if (static_cast<quint64>(at) + static_cast<quint64>(size) > kMaxStreamSize) {
        m_error = StorageError::make(StorageHr::MediumFull, QStringLiteral("Streams above 2 GiB are not written"));
        setErrorString(m_error.text);
        return -1;
    }
    // Brings stream content from the file into memory first, because every write edits the
    // in-memory copy.
    if (!m_node->materialize()) {
        m_error = StorageError::make(StorageHr::ReadFault, QStringLiteral("Stream \"%1\" cannot be read").arg(pathOf(*m_node)));
        setErrorString(m_error.text);
        return -1;
    }
    QByteArray& bytes = m_node->data;
    // Writing past the end fills the gap with zeros: size 10, position 20 and 5 bytes give 25
    // bytes with 10 to 19 zeroed.
    if (at + size > bytes.size()) {
        const qsizetype old = bytes.size();
        bytes.resize(static_cast<qsizetype>(at + size));
        if (at > old)
            std::memset(bytes.data() + old, 0, static_cast<size_t>(at - old));
    }
    std::memcpy(bytes.data() + at, data, static_cast<size_t>(size));
    m_node->size = static_cast<quint64>(bytes.size());
    m_file.lock()->dirty = true;
    return size;
}

bool StorageStream::resize(qint64 newSize)
{
    if (!usable(true))
        return false;
    // A stream whose content cannot be read is refused as well, with the same parameter error.
    if (newSize < 0 || static_cast<quint64>(newSize) > kMaxStreamSize || !m_node->materialize()) {
        m_error = StorageError::make(StorageHr::InvalidParameter, QStringLiteral("The stream cannot take %1 bytes").arg(newSize));
        setErrorString(m_error.text);
        return false;
    }
    QByteArray& bytes = m_node->data;
    const qsizetype old = bytes.size();
    // Shrinking cuts the content; growing zeroes the new bytes, since resize leaves them unset.
    bytes.resize(static_cast<qsizetype>(newSize));
    if (newSize > old)
        std::memset(bytes.data() + old, 0, static_cast<size_t>(newSize - old));
    m_node->size = static_cast<quint64>(newSize);
    m_file.lock()->dirty = true;
    return true;
}

StorageResult<StorageEntry> StorageStream::entry() const
{
    const auto file = m_file.lock();
    if (!file || !file->open || !m_node->alive)
        return reverted();
    return toEntry(*m_node);
}

// Only checks the handle: the content stays in the tree until the whole file is saved.
StorageError StorageStream::commit() const
{
    const auto file = m_file.lock();
    if (!file || !file->open || !m_node->alive)
        return reverted();
    return StorageError::success();
}

// ---- CompoundFile ----------------------------------------------------------

CompoundFile::CompoundFile(std::shared_ptr<CompoundFileState> state) : m_state(std::move(state)) {}

// Closing saves a dirty, writable file; a failure here can only be logged, as a destructor returns
// nothing.
CompoundFile::~CompoundFile()
{
    if (m_state->open) {
        const SaveResult result = close();
        if (!result.ok())
            qCWarning(lcCompoundFile).noquote() << "Closing" << m_state->path << "failed:" << result.error.describe();
    }
}

bool CompoundFile::isCompoundFile(const QString& path)
{
    // Unbuffered: the eight bytes are all that is read, not a buffer's worth.
    QFile file(path);
    // Any file that cannot be opened counts as not a compound file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    static const QByteArray signature = QByteArray::fromHex("d0cf11e0a1b11ae1");
    char head[8];
    // Fewer than eight bytes read also means not a compound file.
    return file.read(head, 8) == 8 && QByteArrayView(head, 8) == signature;
}

// The lock is taken before anything reads the file, and lock errors come before other checks.
StorageResult<std::unique_ptr<CompoundFile>> CompoundFile::open(const QString& path, StorageAccess access, ReadMode mode)
{
    const bool writing = access == StorageAccess::ReadWrite;
    auto lock = std::make_unique<StorageLock>(path);
    if (const StorageError e = lockError(*lock, path, writing); !e.ok())
        return e;
    if (!lock->locked())
        qCInfo(lcCompoundFile).noquote() << "No lock can be taken on" << path << "; reading it unlocked";
    auto source = sourceOf(std::move(lock));
    // A save written in place that was interrupted is finished before anything reads the file.
    if (SafeSave::RestoreInterruptedSave(path) == SafeSave::Recovery::Restored) {
        qCWarning(lcCompoundFile).noquote() << "An interrupted save of" << path << "was completed from its copy";
        struct stat st{};
        if (::fstat(source->file->descriptor(), &st) == 0)
            source->size = st.st_size;
    }
    // Write permission is tested separately, since a lock may be taken on a file the user may not
    // write.
    if (writing && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return StorageError::make(StorageHr::AccessDenied, QStringLiteral("\"%1\" may not be written").arg(path));
    auto read = cfb::readCompoundFile(source, mode == ReadMode::Strict ? cfb::Strictness::Strict : cfb::Strictness::Lenient);
    if (!read.error.ok()) {
        // Read errors are prefixed with the path so the message names the file.
        read.error.text = QStringLiteral("%1: %2").arg(path, read.error.text);
        return read.error;
    }
    auto state = std::make_shared<CompoundFileState>();
    state->path = path;
    state->version = read.version;
    state->access = access;
    state->source = std::move(source);
    state->root = std::move(read.root);
    return std::unique_ptr<CompoundFile>(new CompoundFile(std::move(state)));
}

StorageResult<std::unique_ptr<CompoundFile>> CompoundFile::open(QIODevice* device, ReadMode mode)
{
    // The reader needs random access, so sequential devices are refused before any read.
    if (!device || !device->isReadable() || device->isSequential())
        return StorageError::make(StorageHr::InvalidParameter, QStringLiteral("A compound file is read from an open random-access device"));
    auto source = std::make_shared<cfb::Source>();
    source->device = device;
    source->size = device->size();
    auto read = cfb::readCompoundFile(source, mode == ReadMode::Strict ? cfb::Strictness::Strict : cfb::Strictness::Lenient);
    if (!read.error.ok())
        return read.error;
    // Has no path and keeps the default ReadOnly access, so saves are refused and saveCopyTo is
    // the only way out.
    auto state = std::make_shared<CompoundFileState>();
    state->version = read.version;
    state->source = std::move(source);
    state->root = std::move(read.root);
    return std::unique_ptr<CompoundFile>(new CompoundFile(std::move(state)));
}

StorageResult<std::unique_ptr<CompoundFile>> CompoundFile::create(const QString& path, int version)
{
    // MakeEmpty lets the lock create the file when it is missing.
    auto lock = std::make_unique<StorageLock>(path, StorageLock::Missing::MakeEmpty);
    if (const StorageError e = lockError(*lock, path, true); !e.ok())
        return e;
    return create(path, version, std::move(lock));
}

StorageResult<std::unique_ptr<CompoundFile>> CompoundFile::create(const QString& path, int version,
                                                                   std::unique_ptr<StorageLock> heldLock)
{
    // Checked before the lock, so a bad version fails whatever lock was passed in.
    if (version != 3 && version != 4)
        return StorageError::make(StorageHr::InvalidParameter, QStringLiteral("Compound files have version 3 or 4"));
    // The caller's lock must be held on exactly this path, as the first save writes through it.
    if (!heldLock || !heldLock->locked() || heldLock->path() != path)
        return StorageError::make(StorageHr::LockViolation, QStringLiteral("\"%1\" is not locked by the caller").arg(path));
    auto state = std::make_shared<CompoundFileState>();
    state->path = path;
    state->version = version;
    state->access = StorageAccess::ReadWrite;
    state->source = sourceOf(std::move(heldLock));
    state->root = std::make_shared<Node>();
    state->root->kind = Node::Kind::Storage;
    // Marked dirty so that the save below writes the empty root at once; otherwise the file would
    // have no content.
    state->dirty = true;
    const SaveResult saved = saveState(*state);
    if (!saved.ok())
        return saved.error;
    return std::unique_ptr<CompoundFile>(new CompoundFile(std::move(state)));
}

Storage CompoundFile::root() const
{
    // Every handle from root shares the file's access, so a read-only file gives read-only
    // handles.
    return Storage(m_state, m_state->root, m_state->access);
}

QString CompoundFile::path() const { return m_state->path; }
int CompoundFile::version() const { return m_state->version; }
StorageAccess CompoundFile::access() const { return m_state->access; }
bool CompoundFile::isOpen() const { return m_state->open; }
bool CompoundFile::hasChanges() const { return m_state->dirty; }

SaveResult CompoundFile::save()
{
    return saveState(*m_state);
}

// Saves only a dirty, writable file; discard runs even when the save failed, so the file ends up
// closed anyway.
SaveResult CompoundFile::close()
{
    SaveResult result;
    if (!m_state->open)
        return result;
    if (m_state->dirty && m_state->access == StorageAccess::ReadWrite)
        result = saveState(*m_state);
    discard();
    return result;
}

void CompoundFile::discard()
{
    if (!m_state->open)
        return;
    // Handles test open on every call, so from here on they report reverted.
    m_state->open = false;
    // The tree is reverted before it is dropped, so nodes still held by handles are marked dead.
    cfb::revertTree(*m_state->root);
    m_state->root = std::make_shared<Node>();
    // Handles that outlive the file keep the source alive, but not its file or lock.
    m_state->source->release();
    m_state->source.reset();
}

StorageError CompoundFile::saveCopyTo(QIODevice& sink) const
{
    // Writes the current tree to any sink without a layout, so the open file, its streams and its
    // dirty flag stay as they were.
    if (!m_state->open)
        return reverted();
    return cfb::writeCompoundFile(*m_state->root, m_state->version, sink, nullptr, nullptr);
}

// Only takes effect on the next save that finds damaged elements.
void CompoundFile::setBackupHooksForTesting(const BackupHooks& hooks)
{
    m_state->backupHooks = hooks;
}
