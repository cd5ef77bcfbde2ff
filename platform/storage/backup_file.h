#pragma once

#include "platform/storage/storage_error.h"

#include <functional>

// Keeps an older copy of a file beside it without ever replacing an existing
// one: the first free name of "<file>.bak", "<file>.1.bak", "<file>.2.bak", ...
// is taken without a race (a copy is created exclusively, a rename refuses an
// existing target), and a name that turns up meanwhile moves on to the next.
enum class BackupMode { Copy, Rename };

struct BackupHooks
{
    // Called with each free-looking name just before it is taken.
    std::function<void(const QString& name)> beforeTake;
    // A copy fails after this many bytes (negative: never).
    qint64 failCopyAfter = -1;
};

// The name used, or the error; on failure no partial copy is left behind.
StorageResult<QString> makeBackup(const QString& path, BackupMode mode, const BackupHooks& hooks = {});
