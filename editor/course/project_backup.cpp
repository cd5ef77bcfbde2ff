/*
 * Keeps the unchanged copy of a file before it is overwritten. BackupFile reads the file and any
 * existing archive, appendEntry rebuilds the archive bytes with one more deflated entry, and the
 * result goes to disk through SafeSave::SaveBytes. readLayout finds the end record and the central
 * directory, while deflateRaw and dosDateTime give the entry's data and timestamp. Every read,
 * parse or write failure makes BackupFile return SaveOptionEnquire.
 */
#include "editor/course/project_backup.h"

#include "editor/course/save_option.h"
#include "platform/save/safe_save.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <optional>

// The archive is extended by hand rather than through a ZIP library: the
// libraries refuse a second entry of a name that is already there, and the
// backup keeps one entry per save. The old bytes stay as they are; the new
// entry goes between the last entry and the central directory, and the whole
// archive is written anew through the one save function, so a failed backup
// never cuts the archive.

namespace {

const QString kBackupFolder = QStringLiteral("__BACKUP__");
const QString kBackupArchive = QStringLiteral("Backup.zip");

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
// The fixed part of the end-of-central-directory record, before its variable comment.
constexpr int kEndSize = 22;
constexpr uint16_t kUtf8Flag = 0x0800;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kVersionNeeded = 20;
// A Unix host byte tells readers that the high half of the external attributes holds a Unix file
// mode, which appendEntry fills.
constexpr uint16_t kVersionMadeBy = (3 << 8) | 30; // Unix, 3.0

// ZIP fields are little-endian; the callers keep at + 1 (at + 3 for read32) inside the array.
uint16_t read16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t read32(const QByteArray& bytes, qsizetype at)
{
    return static_cast<uint32_t>(read16(bytes, at)) | (static_cast<uint32_t>(read16(bytes, at + 2)) << 16);
}

void put16(QByteArray& out, uint32_t value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void put32(QByteArray& out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// The parts of an archive that a new entry is put between.
struct ArchiveLayout
{
    // centralOffset and centralSize mark the central directory's bytes, entries is its entry count
    // and comment is the archive comment, carried over unchanged.
    qsizetype centralOffset = 0;
    qsizetype centralSize = 0;
    uint16_t entries = 0;
    QByteArray comment;
};

// The layout of an archive without a ZIP64 record or a prefix; none for
// anything else (the caller then reports a failed backup).
std::optional<ArchiveLayout> readLayout(const QByteArray& archive)
{
    // A missing archive reads as empty: a layout with the directory at 0 and no entries, so the
    // first entry starts the file.
    if (archive.isEmpty())
        return ArchiveLayout();
    if (archive.size() < kEndSize)
        return std::nullopt;
    // The end record's comment is at most 0xffff bytes, so the record starts no earlier than that
    // far before the last 22 bytes; scanning from the end finds the last signature first.
    const qsizetype lowest = std::max<qsizetype>(0, archive.size() - kEndSize - 0xffff);
    for (qsizetype at = archive.size() - kEndSize; at >= lowest; --at) {
        if (read32(archive, at) != kEndSignature)
            continue;
        const uint16_t commentLength = read16(archive, at + 20);
        // A signature only counts when its comment length reaches exactly the end of the data,
        // which skips the same four bytes turning up inside a comment or in entry data.
        if (at + kEndSize + commentLength != archive.size())
            continue;
        ArchiveLayout layout;
        const uint16_t entriesHere = read16(archive, at + 8);
        layout.entries = read16(archive, at + 10);
        const uint32_t size = read32(archive, at + 12);
        const uint32_t offset = read32(archive, at + 16);
        if (read16(archive, at + 4) != 0 || read16(archive, at + 6) != 0 || entriesHere != layout.entries)
            return std::nullopt; // split archive
        if (layout.entries == 0xffff || size == 0xffffffff || offset == 0xffffffff)
            return std::nullopt; // ZIP64
        // The directory must end exactly where the end record starts, so an archive with bytes
        // before it (shifted offsets) or a gap is refused.
        if (static_cast<qsizetype>(offset) + static_cast<qsizetype>(size) != at)
            return std::nullopt;
        if (layout.entries > 0 && read32(archive, offset) != kCentralSignature)
            return std::nullopt;
        layout.centralOffset = offset;
        layout.centralSize = size;
        layout.comment = archive.mid(at + kEndSize, commentLength);
        return layout;
    }
    return std::nullopt;
}

std::optional<QByteArray> deflateRaw(const QByteArray& data)
{
    z_stream stream{};
    // Negative window bits make zlib write raw deflate data without its header and checksum, which
    // is what a ZIP entry of method 8 holds.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound leaves room for the whole output, so one deflate call with Z_FINISH must reach
    // Z_STREAM_END; any other result is a failure.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    out.truncate(written);
    return out;
}

// MS-DOS date and time of the file's local date; before 1980 as 1980-01-01.
std::pair<uint16_t, uint16_t> dosDateTime(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const QDate date = local.date();
    if (!date.isValid() || date.year() < 1980)
        return {static_cast<uint16_t>((0 << 9) | (1 << 5) | 1), 0};
    const QTime time = local.time();
    // The year is stored as its offset from 1980 in 7 bits, so later years are held at 2107;
    // seconds are stored halved, so an odd second rounds down to the even one before it.
    const uint16_t dosDate = static_cast<uint16_t>(((std::min(date.year(), 2107) - 1980) << 9) | (date.month() << 5) | date.day());
    const uint16_t dosTime = static_cast<uint16_t>((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    return {dosDate, dosTime};
}

// The archive with one more entry; none when it cannot be read or grows
// past what a plain ZIP holds.
std::optional<QByteArray> appendEntry(const QByteArray& archive, const QString& name, const QByteArray& content,
                                      const QDateTime& modified, uint32_t mode)
{
    const std::optional<ArchiveLayout> layout = readLayout(archive);
    // Refusing 0xfffe keeps the new count below 0xffff, the value readLayout treats as ZIP64.
    if (!layout || layout->entries >= 0xfffe)
        return std::nullopt;
    const std::optional<QByteArray> packed = deflateRaw(content);
    if (!packed)
        return std::nullopt;
    const QByteArray encodedName = name.toUtf8();
    // Sizes and offsets are 32-bit and 0xffffffff marks ZIP64, so the result must stay within
    // 0xfffffffe; 200 bytes plus the name twice cover both new headers and the end record with
    // room to spare.
    const qint64 limit = 0xfffffffeLL;
    if (content.size() > limit || encodedName.size() > 0xffff
        || static_cast<qint64>(archive.size()) + packed->size() + 2 * encodedName.size() + 200 > limit)
        return std::nullopt;
    // The CRC is taken over the uncompressed content, as ZIP stores it.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(content.constData()), static_cast<uInt>(content.size())));
    const auto [dosDate, dosTime] = dosDateTime(modified);

    QByteArray local;
    put32(local, kLocalSignature);
    put16(local, kVersionNeeded);
    // The UTF-8 flag tells readers that the name bytes are UTF-8.
    put16(local, kUtf8Flag);
    put16(local, kDeflated);
    put16(local, dosTime);
    put16(local, dosDate);
    put32(local, crc);
    put32(local, static_cast<uint32_t>(packed->size()));
    put32(local, static_cast<uint32_t>(content.size()));
    put16(local, static_cast<uint32_t>(encodedName.size()));
    put16(local, 0);
    local += encodedName;
    local += *packed;

    QByteArray central;
    put32(central, kCentralSignature);
    put16(central, kVersionMadeBy);
    put16(central, kVersionNeeded);
    put16(central, kUtf8Flag);
    put16(central, kDeflated);
    put16(central, dosTime);
    put16(central, dosDate);
    put32(central, crc);
    put32(central, static_cast<uint32_t>(packed->size()));
    put32(central, static_cast<uint32_t>(content.size()));
    put16(central, static_cast<uint32_t>(encodedName.size()));
    put16(central, 0); // extra
    put16(central, 0); // comment
    put16(central, 0); // disk
    put16(central, 0); // internal attributes
    // The Unix mode goes in the high 16 bits of the external attributes.
    put32(central, mode << 16);
    // The new local header takes the place where the old central directory began, so its offset is
    // the old centralOffset.
    put32(central, static_cast<uint32_t>(layout->centralOffset));
    central += encodedName;

    // Old entries, then the new local entry, then the old central directory unchanged, the new
    // central header and a fresh end record; the old headers keep their offsets because no bytes
    // before them move.
    QByteArray out;
    out.reserve(archive.size() + local.size() + central.size() + kEndSize);
    out += archive.left(layout->centralOffset);
    out += local;
    out += archive.mid(layout->centralOffset, layout->centralSize);
    out += central;
    put32(out, kEndSignature);
    put16(out, 0);
    put16(out, 0);
    put16(out, layout->entries + 1u);
    put16(out, layout->entries + 1u);
    put32(out, static_cast<uint32_t>(layout->centralSize + central.size()));
    // The directory now starts after the inserted local entry: a directory at 1000 behind a
    // 300-byte local entry moves to 1300.
    put32(out, static_cast<uint32_t>(layout->centralOffset + local.size()));
    put16(out, static_cast<uint32_t>(layout->comment.size()));
    out += layout->comment;
    return out;
}

QString entryName(const QString& projectFolder, const QString& filePath)
{
    // The project folder is clean, absolute and ends in "/", so a file under it gets a relative
    // name such as "pages/a.html".
    const QString absolute = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    if (absolute.startsWith(projectFolder))
        return absolute.mid(projectFolder.size());
    // A file outside the project keeps its full path, without the leading
    // "/" that would make an absolute entry name.
    QString name = absolute;
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name;
}

} // namespace

// Backslashes become slashes and a trailing "/" is added, so the prefix test in entryName only
// matches whole folder names.
CProjectBackup::CProjectBackup(const QString& projectFolder)
    : m_projectFolder(QDir::cleanPath(QFileInfo(QString(projectFolder).replace(QLatin1Char('\\'), QLatin1Char('/'))).absoluteFilePath()))
{
    if (!m_projectFolder.endsWith(QLatin1Char('/')))
        m_projectFolder += QLatin1Char('/');
}

QString CProjectBackup::GetArchivePath() const
{
    return m_projectFolder + kBackupFolder + QLatin1Char('/') + kBackupArchive;
}

int32_t CProjectBackup::BackupFile(const QString& filePath) const
{
    return BackupFile(filePath, GetSaveOption());
}

int32_t CProjectBackup::BackupFile(const QString& filePath, int32_t saveOption) const
{
    // An empty path gives SaveOptionNever, and any other option than SaveOptionBackupUnchanged is
    // returned as it is without touching the file or the archive.
    if (filePath.isEmpty())
        return SaveOptionNever;
    if (saveOption != SaveOptionBackupUnchanged)
        return saveOption;
    const QString path = QString(filePath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    if (!info.exists())
        return SaveOptionBackupUnchanged; // a new file: nothing unchanged to keep
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return SaveOptionEnquire;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return SaveOptionEnquire;
    file.close();

    // The backup folder is made on demand; each failure from here on leaves the archive file as it
    // was and returns SaveOptionEnquire.
    if (!QDir().mkpath(m_projectFolder + kBackupFolder))
        return SaveOptionEnquire;
    const QString archivePath = GetArchivePath();
    QByteArray archive;
    // Without an archive the bytes stay empty, and appendEntry turns them into a one-entry
    // archive.
    if (QFileInfo::exists(archivePath)) {
        QFile old(archivePath);
        if (!old.open(QIODevice::ReadOnly))
            return SaveOptionEnquire;
        archive = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return SaveOptionEnquire;
    }
    const uint32_t mode = 0100644u; // a regular file, read and write for its owner
    const std::optional<QByteArray> extended =
        appendEntry(archive, entryName(m_projectFolder, path), content, info.lastModified(), mode);
    if (!extended)
        return SaveOptionEnquire;
    // The whole rebuilt archive is written in one call; a failed write also returns
    // SaveOptionEnquire.
    if (SafeSave::SaveBytes(archivePath, *extended).failed())
        return SaveOptionEnquire;
    return SaveOptionBackupUnchanged;
}
