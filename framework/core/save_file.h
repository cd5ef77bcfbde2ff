#pragma once

#include "framework/core/file_exception.h"

#include <QSaveFile>

// Atomic saves: the bytes go to a file beside the target, which replaces the
// target only when everything was written; where the folder cannot take a new
// file but the file itself is writable, the file is written in place.

// Opens the save file for its target (set with setFileName). False, with the
// error in *error, when it cannot be opened.
bool OpenSaveFile(QSaveFile& file, CFileException* error = nullptr);

// Commits the save file unless a write failed. False, with the error in
// *error, when anything failed; the old target then stays as it was.
bool CommitSaveFile(QSaveFile& file, CFileException* error = nullptr);

// The file error that matches the device's last error.
CFileException FileExceptionFromDevice(const QFileDevice& device);
