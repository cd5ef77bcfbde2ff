/*
 * Lists and restores entries of the project's backup archive. Open reads the entry table through
 * CZipFileReader into m_entries. Restore then uses the same opened reader to reach entries by
 * index. TargetPath maps each stored name to a path under the project folder, and the Report
 * gathers the restored names, the refused names and the first failure.
 */
#include "editor/course/backup_restore.h"

#include "editor/course/project_backup.h"
#include "platform/files/path_containment.h"
#include "platform/save/safe_save.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The local date and time of a ZIP entry's MS-DOS stamp.
QDateTime localTimeOfDosStamp(uint32_t stamp)
{
    // The high 16 bits are the date: years since 1980 in bits 9 to 15, month in bits 5 to 8, day
    // in bits 0 to 4. The low 16 bits are the time: hour, minute, and seconds counted in
    // two-second units. A date field of 0 gives month 0 and day 0, which QDate rejects, so the
    // entry's time comes back invalid.
    const uint32_t date = stamp >> 16;
    const uint32_t time = stamp & 0xFFFF;
    const QDate day(int(date >> 9) + 1980, int(date >> 5 & 15), int(date & 31));
    const QTime clock(int(time >> 11), int(time >> 5 & 63), int(time & 31) * 2);
    if (!day.isValid() || !clock.isValid())
        return {};
    return QDateTime(day, clock);
}

QString readFailure(const QString& name, int32_t code)
{
    switch (code) {
    case CZipFileReader::ZipInternalError:
        return QStringLiteral("%1: the entry is too large to be restored").arg(name);
    case CZipFileReader::ZipCrcError:
        return QStringLiteral("%1: the entry's data are damaged (checksum mismatch)").arg(name);
    case CZipFileReader::ZipEncrypted:
        return QStringLiteral("%1: the entry is encrypted").arg(name);
    default:
        return QStringLiteral("%1: the entry cannot be read from the archive (error %2)").arg(name).arg(code);
    }
}

} // namespace

// The folder is normalised and given one trailing slash, so TargetPath can append an entry name
// directly and test containment against that prefix.
CBackupRestore::CBackupRestore(const QString& projectFolder)
    : m_projectFolder(QDir::cleanPath(projectFolder) + QLatin1Char('/'))
{
}

QString CBackupRestore::GetArchivePath() const
{
    return CProjectBackup(m_projectFolder).GetArchivePath();
}

bool CBackupRestore::Open()
{
    // Everything is reset first, so a failed or repeated Open never keeps entries from an earlier
    // archive.
    m_entries.clear();
    m_unlisted = 0;
    if (!m_reader.Open(GetArchivePath()))
        return false;
    const uint64_t count = m_reader.GetEntryCount();
    for (uint64_t i = 0; i < count; ++i) {
        // A symbolic link is listed too; restoring it is refused.
        if (!m_reader.GoToEntry(i) && m_reader.GetError() != CZipFileReader::ZipSymbolicLink) {
            m_unlisted = count - i;
            break;
        }
        const CZipFileReader::EntryInfo& info = m_reader.GetCurrentEntry();
        m_entries.push_back({i, info.name, localTimeOfDosStamp(info.dosDateTime)});
    }
    return true;
}

QString CBackupRestore::TargetPath(const QString& entryName) const
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "/x", "C:/x" and "//server/x" are absolute wherever the archive was made.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name[1] == u':'))
        return {};
    const QString path = QDir::cleanPath(m_projectFolder + name);
    // cleanPath has already folded any ".." steps, so a name that climbs above the folder yields a
    // path that fails this test and is refused.
    if (!IsPathInsideFolder(path, m_projectFolder))
        return {};
    return path;
}

CBackupRestore::Report CBackupRestore::Restore(const std::vector<uint64_t>& indexes)
{
    Report report;
    for (const uint64_t index : indexes) {
        // The name is read even when the entry was not reached, so a refused link is reported by
        // its name; other failures are reported as "#" followed by the index.
        const bool reached = m_reader.GoToEntry(index);
        const QString name = m_reader.GetCurrentEntry().name;
        if (!reached) {
            if (m_reader.GetError() == CZipFileReader::ZipSymbolicLink) {
                report.refused << name;
                continue;
            }
            report.failure = readFailure(QStringLiteral("#%1").arg(index), m_reader.GetError());
            break;
        }
        const QString target = TargetPath(name);
        if (target.isEmpty()) {
            report.refused << name;
            continue;
        }
        // A name ending in a slash or backslash is a folder entry: only the folder is made and no
        // data is read.
        if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) {
            if (!QDir().mkpath(target)) {
                report.failure = QStringLiteral("%1: the folder cannot be made").arg(target);
                break;
            }
            report.restored << name;
            continue;
        }
        const std::optional<QByteArray> data = m_reader.ReadCurrentFile();
        if (!data) {
            report.failure = readFailure(name, m_reader.GetError());
            break;
        }
        // The file's parent folders are made before the save.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A save failure is reported as the native path followed by the error's text, and it stops
        // the loop.
        const SafeSave::Error saved = SafeSave::SaveBytes(target, *data);
        if (saved.failed()) {
            report.failure = QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(target), saved.text());
            break;
        }
        report.restored << name;
    }
    return report;
}
