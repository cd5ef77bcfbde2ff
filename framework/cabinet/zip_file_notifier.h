#pragma once

// What archive writers ask while they pack a folder tree: whether a folder
// (with everything in it) belongs in the archive, whether a file does, and
// that a folder is done. The course packing implements it as its filter.

#include <QString>

class IZipFileNotifier
{
public:
    virtual ~IZipFileNotifier() = default;
    // False leaves the file out. (The cabinet writer does not ask this.)
    virtual bool OnFile(const QString& filePath) = 0;
    // folderPath: the folder's path, ending in "/"; folderName: its name.
    // False leaves the folder out with everything in it.
    virtual bool AcceptFolder(const QString& folderPath, const QString& folderName) = 0;
    // Called after an accepted folder was added.
    virtual void OnFolderDone(const QString& folderPath) = 0;
};
