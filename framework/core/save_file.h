#pragma once

#include "framework/core/file_exception.h"
#include "platform/save/safe_save.h"

// The framework's side of the suite's save helper (platform/save): opening and
// committing a save with the framework's file errors.

// Opens the save file for its target. False, with the error in *error, when it
// cannot be opened.
bool OpenSaveFile(SafeSave::SaveFile& file, CFileException* error = nullptr);

// Commits the save file unless a write failed. False, with the error in
// *error, when anything failed; the old target then stays as it was.
bool CommitSaveFile(SafeSave::SaveFile& file, CFileException* error = nullptr);

// The file error that stands for a failed save.
CFileException FileExceptionFromSave(const SafeSave::Error& error);

// The file error that matches the device's last error: a save file's reason,
// or a file's own error.
CFileException FileExceptionFromDevice(const QIODevice& device);

// Finishes an interrupted in-place save of the file (see
// SafeSave::RestoreInterruptedSave) before a loader reads it, and tells the
// user once when the file had been cut and was restored, or could not be.
// True unless a restore was needed and failed.
bool FinishInterruptedSave(const QString& path);
