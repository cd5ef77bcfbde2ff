// Saves a compound file over and over until it is killed: the stream "Data"
// holds 3 MB of one byte value, alternating between 'A' and 'B'. The save
// tests kill it at random moments and check that the file still holds one
// whole content.
#include "platform/storage/compound_file.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
