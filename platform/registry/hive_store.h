#pragma once

#include "platform/registry/reg_key.h"

#include <QString>

#include <functional>
#include <memory>

namespace Registry {

// Reads and writes hive files for every caller of the process. A read serves
// the file's last parsed content while the file (device, inode, size and
// modification time) is unchanged. A write locks "<file>.lock" with flock, so
// writers of all processes take turns, re-reads the file, applies the change
// and saves it atomically.
namespace HiveStore {

struct Snapshot
{
    std::shared_ptr<const RegKey> root; // never null; empty when the file is missing or unreadable
    Status status = Status::Ok;         // Ok, ParseError or IoError
    QString message;
};

Snapshot read(const QString& path, Hive hive);

// change returns the status of the operation and sets *changed when the key
// tree must be saved. A file that cannot be parsed is never written.
using Change = std::function<Status(RegKey& root, bool* changed)>;
Status modify(const QString& path, Hive hive, const Change& change);

} // namespace HiveStore

} // namespace Registry
