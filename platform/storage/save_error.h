#pragma once

#include "platform/save/safe_save.h"
#include "platform/storage/storage_error.h"

// The store's status code and text for a save of the file at path that the
// suite's save helper failed; the old file stays as it was.
StorageError storageErrorOfSave(const QString& path, const SafeSave::Error& error);
