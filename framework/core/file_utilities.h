#pragma once

#include <QString>

// True when the path names an existing file or folder.
bool FileExists(const QString& path);

// Creates the folder with all missing parents; true when it is a folder
// afterwards (an existing folder counts).
bool CreateDirectoryPath(const QString& path);

// Copies the files of the source folder that match the pattern ("*.*",
// "*.htm", or one file name; compared without regard to case) into the target
// folder, which is created with its parents. An existing target file is
// replaced (atomically) only with overwrite. With subFolders, the folders
// that match the pattern are copied the same way into folders of the same
// name; symbolic links to folders are not followed. True when every matching
// file was copied; a target file kept because overwrite is off was not, and
// makes the result false (the other files are still copied).
bool CopyFolder(const QString& source, const QString& target, const QString& pattern, bool subFolders,
                bool overwrite);
