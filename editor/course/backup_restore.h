#pragma once

// The files the save backup kept in the project's "__BACKUP__/Backup.zip":
// every entry listed in archive order, and chosen entries written back over
// the project's files. An entry whose name is absolute or leads out of the
// project folder (".." steps, or a link on the way) is never written.

#include "model/course/zip_file_reader.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CBackupRestore
{
public:
    struct Entry
    {
        uint64_t index = 0; // in the archive
        QString name;       // as stored
        QDateTime modified; // local time; invalid when the stored date is not a date
    };

    // What a restore did: the entries written (their names, in the order
    // written), the entries refused for their names, and the failure that
    // stopped it (the path and the reason), empty when none did.
    struct Report
    {
        QStringList restored;
        QStringList refused;
        QString failure;
    };

    explicit CBackupRestore(const QString& projectFolder);

    QString GetArchivePath() const;

    // Opens the archive and lists its entries. False when it is missing or
    // no ZIP archive. Entries that cannot be listed (a cut or damaged
    // directory) are left out and counted in GetUnlisted.
    bool Open();
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    uint64_t GetUnlisted() const { return m_unlisted; }

    // Writes the entries at the given archive indexes, in the given order,
    // into the project folder under their stored paths, folders made as
    // needed and files overwritten, each file written whole or not at all.
    // An entry whose name is unsafe, or that is a symbolic link, is refused
    // and the rest go on; an entry that cannot be read or written stops the
    // restore.
    Report Restore(const std::vector<uint64_t>& indexes);

    // The absolute path an entry name is restored to; empty when the name is
    // absolute or leaves the project folder.
    QString TargetPath(const QString& entryName) const;

private:
    QString m_projectFolder; // ends in "/"
    CZipFileReader m_reader;
    std::vector<Entry> m_entries;
    uint64_t m_unlisted = 0;
};
