#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "framework/core/mapped_file.h"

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

// Copies one file, atomically; false when the source cannot be read or the
// target cannot be written, and when the target exists and overwrite is off.
// The target's folder must exist.
bool CopyOneFile(const QString& from, const QString& to, bool overwrite);

// What became of a file that stored data names relative to a folder.
enum class ContainedCopy {
    Copied,
    Kept,    // the target exists and overwrite is off
    Refused, // absolute, or leaving the source or the target folder
    Failed   // no such file, not a file, or not readable or writable
};

// Copies the file that a stored relative path ("/" or "\" between steps)
// names below the source folder to the same relative place below the target
// folder, creating the folders between. The name is taken literally, never
// as a pattern; a missing source is looked up without regard to case. Both
// ends are checked at their real locations (links resolved, also a link at
// the target that does not lead anywhere yet), so that no path from a file
// reads or writes outside its folder.
ContainedCopy CopyContainedFile(const QString& sourceFolder, const QString& relativePath,
                                const QString& targetFolder, bool overwrite);

// True when the path names an existing folder (a link to a folder counts).
bool PathIsDirectory(const QString& path);

// True when the path is a shortcut: a symbolic link.
bool IsShortcut(const QString& path);

// Replaces the path of a symbolic link by the path of its target (made
// absolute against the link's folder; one level, so a loop of links ends).
// False, leaving the path, when it is not a link.
bool ResolveShortcut(QString& path);

// One block of a string table as resource files hold it: for each of the 16
// slots a 16-bit length and that many UTF-16 code units, no terminator; a
// slot without a string has length 0. Strings past the 16th are not written.
QByteArray BuildStringTableBlock(const QStringList& strings);
