#pragma once

// Small helpers of the fuzz targets: the input as a file, messages dropped,
// and a round-trip check that stops the run when it fails.

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzInput {

class Discard final : public IErrorReporter
{
public:
    void Report(const QString&) override {}
};

// Messages the code under test would show go nowhere.
inline void DropMessages()
{
    static Discard discard;
    SetErrorReporter(&discard);
    SetUserMessageReporter(&discard);
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes the input to the relative path below one temporary folder for the
// whole run and gives the file's full path.
inline QString AsFile(const uint8_t* data, size_t size, const QString& relative)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    return path;
}

// Written, read and written again, the bytes must not change.
inline void RequireSame(const QByteArray& first, const QByteArray& second, const char* what)
{
    if (first != second) {
        std::fprintf(stderr, "%s: round trip changed %lld bytes into %lld\n", what,
                     static_cast<long long>(first.size()), static_cast<long long>(second.size()));
        std::abort();
    }
}

} // namespace FuzzInput
