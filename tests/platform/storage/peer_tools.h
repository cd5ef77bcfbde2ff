#pragma once

// Helpers of the compound-file tests: the tree of a file as a flat map, and
// the same map as the independent peers (olefile, gsf) see it.

#include "platform/storage/compound_file.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
// Readable values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace StorageTest {

// "path" -> "storage", or "<size>:<sha1 of the bytes>" for a stream. Paths
// join names with '/'.
using TreeDump = QMap<QString, QString>;

QString streamDigest(const QByteArray& bytes);
TreeDump dumpTree(const Storage& root);

struct ProcessResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ProcessResult run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

// The tree as Debian's olefile reads it, with raise_defects=DEFECT_UNSURE;
// an empty map and a message in *error when it refuses the file.
TreeDump olefileTree(const QString& path, QString* error);
// Names and sizes as "gsf list" shows them (streams "<size>", storages "storage").
TreeDump gsfList(const QString& path, QString* error);
QByteArray gsfCat(const QString& path, const QString& element);

// Fixture of tests/data/storage.
QString fixture(const QString& relative);
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// Content that is different for every tag and position.
QByteArray pattern(int tag, qsizetype size);

} // namespace StorageTest
