#pragma once

// A recursive search for the first file of a name pattern below a folder.
// A folder's own files come first, then its subfolders, depth first; both
// in name order ignoring case, then ordinally, so that the same folder gives
// the same file on every run whatever order the file system lists it in.

#include <QString>
#include <QStringList>

// One folder's entries in search order.
class CDirectory
{
public:
    explicit CDirectory(const QString& path);

    // Names of the files matching the wildcard pattern (case ignored).
    QStringList Files(const QString& pattern) const;
    // Names of the subfolders.
    QStringList Folders() const;

private:
    QString m_path;
};

class CFileFinder
{
public:
    // The full path of the first matching file, or empty. A folder reached
    // twice through links is searched once.
    static QString FindFirst(const QString& folder, const QString& pattern);
};
