#pragma once

// Keeps the unchanged version of a project file in "__BACKUP__/Backup.zip" of
// the project folder before the file is overwritten, when the save option asks
// for it. Every backup adds an entry, so a file saved three times has three
// entries of one name, each dated with the file's date.

#include <QString>

#include <cstdint>

class CProjectBackup
{
public:
    explicit CProjectBackup(const QString& projectFolder);

    const QString& GetProjectFolder() const { return m_projectFolder; }
    QString GetArchivePath() const;

    // The save option that applies to this save: 0 for an empty path; the
    // option itself when it is not 3; with 3, 3 when the file's content on
    // disk was added to the archive (or there is no file yet, so nothing
    // unchanged to keep) and 1 when it could not be (the caller then asks).
    int32_t BackupFile(const QString& filePath) const;
    // The same with the option given rather than the program's.
    int32_t BackupFile(const QString& filePath, int32_t saveOption) const;

private:
    QString m_projectFolder; // ends in "/"
};
