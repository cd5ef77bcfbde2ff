// Opens arbitrary bytes as a compound file from memory, strictly and
// leniently; lists everything and reads every readable stream; writes the
// file anew (in memory, and through a copy into a new file on disk), reads
// that back strictly and checks that it holds the same tree.
#include "platform/storage/compound_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// path -> content ("/" ends a storage's path); damaged elements are left out.
using Tree = QMap<QString, QByteArray>;

Tree walk(const Storage& root)
{
    Tree tree;
    std::vector<std::pair<Storage, QString>> pending{{root, QString()}};
    while (!pending.empty()) {
        auto [storage, prefix] = pending.back();
        pending.pop_back();
        auto list = storage.entries();
        if (!list.ok())
            continue;
        for (const StorageEntry& e : list.value()) {
            const QString path = prefix + e.name;
            if (e.damaged) {
                // Damaged elements never open.
                if (storage.openStream(e.name, StorageAccess::ReadOnly).ok() || storage.openStorage(e.name, StorageAccess::ReadOnly).ok())
                    std::abort();
                continue;
            }
            if (e.kind == StorageEntry::Kind::Storage) {
                tree[path + QLatin1Char('/')] = QByteArray();
                auto sub = storage.openStorage(e.name, StorageAccess::ReadOnly);
                if (!sub.ok())
                    std::abort();
                pending.push_back({sub.value(), path + QLatin1Char('/')});
            } else {
                auto stream = storage.openStream(e.name, StorageAccess::ReadOnly);
                if (!stream.ok())
                    std::abort();
                const QByteArray bytes = stream.value()->readAll();
                if (static_cast<quint64>(bytes.size()) != e.size)
                    std::abort();
                tree[path] = bytes;
            }
        }
    }
    return tree;
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "compound-file fuzz check failed: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&input);
    device.open(QIODevice::ReadOnly);

    auto strict = CompoundFile::open(&device, ReadMode::Strict);
    auto lenient = CompoundFile::open(&device, ReadMode::Lenient);
    // Whatever strict reading takes, lenient reading takes too, with the same tree.
    if (strict.ok()) {
        check(lenient.ok(), "strict accepts what lenient refuses");
        check(walk(strict.value()->root()) == walk(lenient.value()->root()), "strict and lenient differ");
    }
    if (!lenient.ok())
        return 0;
    CompoundFile& file = *lenient.value();
    const Tree tree = walk(file.root());

    // The whole file written anew reads back strictly with the same tree.
    QByteArray image;
    QBuffer sink(&image);
    sink.open(QIODevice::WriteOnly);
    if (!file.saveCopyTo(sink).ok())
        return 0; // too large to write
    QBuffer copy(&image);
    copy.open(QIODevice::ReadOnly);
    auto reread = CompoundFile::open(&copy, ReadMode::Strict);
    check(reread.ok(), "our own output fails strict reading");
    check(reread.value()->version() == file.version(), "the version changed");
    check(walk(reread.value()->root()) == tree, "the written tree differs");

    // A copy into a new file on disk, saved and reopened.
    const QString path = dir.filePath(QStringLiteral("copy.dat"));
    {
        auto target = CompoundFile::create(path, file.version());
        check(target.ok(), "cannot create the copy");
        if (!file.root().copyTo(target.value()->root()).ok()) {
            target.value()->discard();
            return 0; // a damaged element stops a copy
        }
        check(target.value()->close().ok(), "the copy does not save");
    }
    auto saved = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    check(saved.ok(), "the saved copy fails strict reading");
    check(walk(saved.value()->root()) == tree, "the saved copy differs");
    return 0;
}
