// Saves a compound file over and over until it is killed: the stream "Data"
// holds 3 MB of one byte value, alternating between 'A' and 'B'. The save
// tests kill it at random moments and check that the file still holds one
// whole content.
//
// With "count N" after the path it adds one to the number in the stream
// "Counter" N times, each in an open, read, write and save of its own,
// trying again while another opener holds the file: two of them at once
// lose no addition when the lock keeps them apart.
#include "platform/storage/compound_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int count(const QString& path, int times)
{
    for (int done = 0; done < times;) {
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        if (!file.ok()) {
            if (file.error().hr != StorageHr::ShareViolation)
                return 3;
            continue;
        }
        const Storage root = file.value()->root();
        qlonglong value = 0;
        if (auto old = root.openStream(QStringLiteral("Counter"), StorageAccess::ReadOnly); old.ok())
            value = old.value()->readAll().toLongLong();
        root.createStream(QStringLiteral("Counter"), CreateMode::Replace).value()->write(QByteArray::number(value + 1));
        if (!file.value()->close().ok())
            return 1;
        ++done;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[2], "count") == 0)
        return count(QString::fromLocal8Bit(argv[1]), std::atoi(argv[3]));
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    for (char value = 'A';; value = value == 'A' ? 'B' : 'A') {
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        if (!file.ok())
            continue; // the killed parent's test may still hold it for a moment
        auto stream = file.value()->root().createStream(QStringLiteral("Data"), CreateMode::Replace);
        stream.value()->write(QByteArray(3 << 20, value));
        auto marker = file.value()->root().createStream(QStringLiteral("Marker"), CreateMode::Replace);
        marker.value()->write(QByteArray(1, value));
        if (!file.value()->close().ok())
            return 1;
        std::fputc(value, stdout);
        std::fflush(stdout);
    }
}
