/*
 * Reduces a compound file to a TreeDump, a map from slash-joined path to "storage", "damaged" or
 * "size:sha1hex". The dump comes from our reader (dumpTree), from olefile through python3
 * (olefileTree), or from gsf (gsfList, sizes only), so tests can compare readers by map equality.
 * run starts the external tools and collects the exit code and output. pattern makes repeatable
 * test bytes, and readAll, writeAll and fixture are small file helpers.
 */
#include "tests/platform/storage/peer_tools.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace StorageTest {

QString streamDigest(const QByteArray& bytes)
{
    // For example, 100 bytes give "100:" followed by 40 hex characters. The olefile script prints
    // values in this same form.
    return QStringLiteral("%1:%2").arg(bytes.size()).arg(
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
}

TreeDump dumpTree(const Storage& root)
{
    TreeDump dump;
    // A stack of (storage, path prefix) pairs replaces recursion. The root's empty prefix keeps a
    // leading slash off top-level names.
    std::vector<std::pair<Storage, QString>> pending{{root, QString()}};
    while (!pending.empty()) {
        auto [storage, prefix] = pending.back();
        pending.pop_back();
        auto list = storage.entries();
        if (!list.ok()) {
            // A non-fatal failure, so the rest of the tree is still dumped.
            ADD_FAILURE() << qPrintable(list.error().describe());
            continue;
        }
        for (const StorageEntry& e : list.value()) {
            const QString path = prefix.isEmpty() ? e.name : prefix + QLatin1Char('/') + e.name;
            // A damaged entry is recorded but never opened.
            if (e.damaged) {
                dump[path] = QStringLiteral("damaged");
            } else if (e.kind == StorageEntry::Kind::Storage) {
                dump[path] = QStringLiteral("storage");
                auto sub = storage.openStorage(e.name, StorageAccess::ReadOnly);
                if (sub.ok())
                    pending.push_back({sub.value(), path});
                else
                    ADD_FAILURE() << qPrintable(sub.error().describe());
            } else {
                auto stream = storage.openStream(e.name, StorageAccess::ReadOnly);
                if (!stream.ok()) {
                    ADD_FAILURE() << qPrintable(stream.error().describe());
                    continue;
                }
                const QByteArray bytes = stream.value()->readAll();
                // The bytes read must match the size stored in the directory entry.
                EXPECT_EQ(static_cast<quint64>(bytes.size()), e.size) << qPrintable(path);
                dump[path] = streamDigest(bytes);
            }
        }
    }
    return dump;
}

ProcessResult run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    ProcessResult result;
    // Waits 30 s to start and 300 s to finish. If the tool never starts, its error string goes to
    // err.
    if (!process.waitForStarted(30000)) {
        result.err = process.errorString().toUtf8();
        return result;
    }
    if (!input.isEmpty())
        process.write(input);
    // Closing stdin gives a tool that reads input an end of file, even when no input is sent.
    process.closeWriteChannel();
    process.waitForFinished(300000);
    // A crash or kill gives -1, so it can never pass as exit code 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

TreeDump olefileTree(const QString& path, QString* error)
{
    // Prints one "name<TAB>value" line per entry, with the value matching streamDigest or
    // "storage", so the parsed map compares directly with dumpTree's.
    static const QByteArray script = R"(
import hashlib, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_UNSURE)
for parts in ole.listdir(streams=True, storages=True):
    name = '/'.join(parts)
    if ole.get_type(parts) == olefile.STGTY_STORAGE:
        print(name + '\tstorage')
    else:
        data = ole.openstream(parts).read()
        print('%s\t%d:%s' % (name, len(data), hashlib.sha1(data).hexdigest()))
)";
    const ProcessResult r = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    TreeDump dump;
    // error is written only on failure, and it is dereferenced without a check.
    if (r.exitCode != 0) {
        *error = QString::fromUtf8(r.err);
        return dump;
    }
    for (const QByteArray& line : r.out.split('\n')) {
        const int tab = line.indexOf('\t');
        // tab > 0 skips the empty last line and any line without a name before a tab.
        if (tab > 0)
            dump[QString::fromUtf8(line.left(tab))] = QString::fromUtf8(line.mid(tab + 1));
    }
    return dump;
}

TreeDump gsfList(const QString& path, QString* error)
{
    const ProcessResult r = run(QStringLiteral("gsf"), {QStringLiteral("list"), path});
    TreeDump dump;
    if (r.exitCode != 0) {
        *error = QString::fromUtf8(r.err + r.out);
        return dump;
    }
    // Lines: "<type> [<date> <time>] <size> <name>", after a line naming the file.
    static const QRegularExpression shape(QStringLiteral(R"(^([df]) +(?:\d{4}-\d\d-\d\d \d\d:\d\d:\d\d +)?(\d+) (.*)$)"));
    for (const QByteArray& raw : r.out.split('\n')) {
        const QRegularExpressionMatch m = shape.match(QString::fromUtf8(raw));
        // Skips the line naming the file and the root entry.
        if (!m.hasMatch() || m.captured(3) == QStringLiteral("*root*"))
            continue;
        // "f 100 a.txt" becomes a.txt → "100", and "d …" becomes "storage".
        dump[m.captured(3)] = m.captured(1) == QStringLiteral("d") ? QStringLiteral("storage") : m.captured(2);
    }
    return dump;
}

QByteArray gsfCat(const QString& path, const QString& element)
{
    // The exit code is ignored. A failed cat gives output whose digest will not match.
    return run(QStringLiteral("gsf"), {QStringLiteral("cat"), path, element}).out;
}

QString fixture(const QString& relative)
{
    return QStringLiteral(TESSALY_SOURCE_DIR "/tests/data/storage/") + relative;
}

QByteArray readAll(const QString& path)
{
    // An open failure returns an empty array, the same as an empty file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT returns only from writeAll, and the caller keeps going.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Byte i is (31·tag + 7i + i/251) mod 256. For tag 1: i = 0 → 31, i = 1 → 38, i = 251 → 253. Byte
// i + 256 always differs from byte i, because the i/251 term has grown by 1 or 2.
QByteArray pattern(int tag, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((tag * 31 + i * 7 + i / 251) & 0xFF);
    return bytes;
}

} // namespace StorageTest
