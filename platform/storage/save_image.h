#pragma once

#include "platform/storage/storage_error.h"

#include <QByteArray>

// Puts a whole new image of a compound file in place of the file at path
// through the suite's one save helper; the old file stays on failure.
StorageError saveImage(const QString& path, const QByteArray& image);
