#include "model/course/zip_file_reader.h"

#include "platform/winapi/code_page.h"

#include <QVarLengthArray>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr int64_t kZip64LocatorSize = 20;
constexpr int64_t kZip64EndSize = 56;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kFlagEncrypted = 1u << 0;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr int64_t kEndRecordSize = 22;
constexpr int64_t kCentralRecordSize = 46;
constexpr int64_t kLocalHeaderSize = 30;
constexpr int64_t kSearchLimit = 0xFFFF;
constexpr int64_t kSearchStep = 1024;
constexpr int64_t kSearchBuffer = kSearchStep + 4;
constexpr uint32_t kReadBufferSize = 16384;
constexpr qsizetype kWindowSize = 65536;
constexpr uint16_t kFlagDataDescriptor = 1u << 3;
constexpr uint16_t kFlagUtf8Name = 1u << 11;
constexpr uint16_t kUnicodePathExtraId = 0x7075;
constexpr uint16_t kHostUnix = 3;
constexpr uint32_t kUnixFileTypeMask = 0170000;
constexpr uint32_t kUnixSymbolicLink = 0120000;

uint32_t le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

uint16_t le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(u[0] | u[1] << 8);
}

uint64_t le64(const char* p)
{
    return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
}

// The data of the first extra field with the id, or none; a field that runs
// past the extra data ends the search.
std::optional<QByteArrayView> extraField(const char* extra, qsizetype length, uint16_t wanted)
{
    for (qsizetype at = 0; at + 4 <= length;) {
        const uint16_t id = le16(extra + at);
        const qsizetype size = le16(extra + at + 2);
        const char* data = extra + at + 4;
        at += 4 + size;
        if (at > length)
            break;
        if (id == wanted)
            return QByteArrayView(data, size);
    }
    return std::nullopt;
}

// Fills the values a record defers to the ZIP64 extra field (those written as
// all ones), in the field's order: uncompressed size, compressed size, local
// header offset, disk. A value without its place in the field stays as written.
void applyZip64Extra(const char* extra, qsizetype length, uint64_t* uncompressed, uint64_t* compressed,
                     uint64_t* offset, uint32_t* disk)
{
    const std::optional<QByteArrayView> field = extraField(extra, length, kZip64ExtraId);
    if (!field)
        return;
    const char* data = field->data();
    const qsizetype size = field->size();
    qsizetype used = 0;
    for (uint64_t* value : {uncompressed, compressed, offset}) {
        if (value && *value == 0xFFFFFFFFu && used + 8 <= size) {
            *value = le64(data + used);
            used += 8;
        }
    }
    if (disk && *disk == 0xFFFFu && used + 4 <= size)
        *disk = le32(data + used);
}

// The name of a central record: UTF-8 with the UTF-8 flag; else the UTF-8
// name of a Unicode path extra field (version 1) whose CRC-32 is that of the
// record's own name bytes, which tells that the field was written for this
// name and not left behind by a tool that renamed the entry; else code page
// 437.
QString decodeName(const char* raw, uint16_t length, uint16_t flags, const char* extra, qsizetype extraLength)
{
    if (flags & kFlagUtf8Name)
        return QString::fromUtf8(raw, length);
    const std::optional<QByteArrayView> field = extraField(extra, extraLength, kUnicodePathExtraId);
    if (field && field->size() >= 5 && field->at(0) == 1
        && le32(field->data() + 1) == uint32_t(crc32(0, reinterpret_cast<const Bytef*>(raw), length)))
        return QString::fromUtf8(field->sliced(5));
    return WinApi::multiByteToWide(WinApi::CodePage::OemUnitedStates, QByteArray(raw, length));
}

} // namespace

struct CZipFileReader::OpenEntry
{
    ~OpenEntry()
    {
        if (inflateReady)
            inflateEnd(&stream);
    }

    QByteArray readBuffer;
    z_stream stream{};
    bool inflateReady = false;
    int64_t nextCompressed = 0; // from the start of the archive
    uint64_t localExtraOffset = 0;
    uint32_t localExtraSize = 0;
    uint32_t localExtraRead = 0;
    uint32_t crc = 0;
    uint32_t expectedCrc = 0;
    uint64_t compressedLeft = 0;
    uint64_t uncompressedLeft = 0;
    uint16_t method = 0;
    uint32_t buffered = 0;     // bytes of readBuffer not consumed yet
    uint32_t bufferStart = 0;  // index of the first unconsumed byte
};

CZipFileReader::CZipFileReader() = default;

CZipFileReader::~CZipFileReader()
{
    Close();
}

bool CZipFileReader::fail(int32_t code)
{
    m_error = code;
    return false;
}

bool CZipFileReader::seek(int64_t position)
{
    return position >= 0 && (m_file.pos() == position || m_file.seek(position));
}

bool CZipFileReader::readAt(int64_t position, char* out, qsizetype length)
{
    if (position < 0 || length < 0 || position > m_fileSize || length > m_fileSize - position)
        return false;
    if (position >= m_windowStart && position - m_windowStart + length <= m_windowLength) {
        std::memcpy(out, m_window.constData() + (position - m_windowStart), size_t(length));
        return true;
    }
    if (length >= kWindowSize)
        return seek(position) && m_file.read(out, length) == length;
    const qsizetype fill = qsizetype(std::min<int64_t>(kWindowSize, m_fileSize - position));
    m_windowLength = 0;
    if (!seek(position) || m_file.read(m_window.data(), fill) != fill)
        return false;
    m_windowStart = position;
    m_windowLength = fill;
    std::memcpy(out, m_window.constData(), size_t(length));
    return true;
}

bool CZipFileReader::ReadUInt16(uint16_t& value)
{
    char b[2];
    if (m_file.read(b, 2) != 2)
        return false;
    value = uint16_t(uint8_t(b[0]) | uint8_t(b[1]) << 8);
    return true;
}

bool CZipFileReader::ReadUInt32(uint32_t& value)
{
    char b[4];
    if (m_file.read(b, 4) != 4)
        return false;
    value = le32(b);
    return true;
}

void CZipFileReader::requireOpenFile() const
{
    if (!m_file.isOpen())
        throw std::invalid_argument("CZipFileReader: no archive is open");
}

bool CZipFileReader::findEndRecord(int64_t& position)
{
    const int64_t fileSize = m_file.size();
    const int64_t searchFloor = std::max<int64_t>(0, fileSize - kSearchLimit);
    QByteArray buffer(kSearchBuffer, Qt::Uninitialized);
    // Stretches of 1028 bytes stepping back 1024 at a time, so that a
    // signature crossing a stretch boundary is still seen.
    for (int64_t back = 0;; back += kSearchStep) {
        const int64_t end = fileSize - back;
        const int64_t start = std::max(searchFloor, end - kSearchBuffer);
        if (end - start < 4)
            break;
        if (!seek(start) || m_file.read(buffer.data(), end - start) != end - start)
            return false;
        for (int64_t i = end - start - 4; i >= 0; --i) {
            // At the very start of the file it is the record of an empty archive.
            if (le32(buffer.constData() + i) == kEndSignature) {
                position = start + i;
                return true;
            }
        }
        if (start == searchFloor)
            break;
    }
    return false;
}

// The ZIP64 end record that the locator in front of the end record points to.
// Its numbers replace the end record's; directoryEnd becomes its position,
// which the central directory ends at. True without a locator too.
bool CZipFileReader::readZip64End(int64_t endPosition, int64_t& directoryEnd)
{
    const int64_t locator = endPosition - kZip64LocatorSize;
    char buffer[kZip64EndSize];
    if (locator < 0 || !seek(locator) || m_file.read(buffer, kZip64LocatorSize) != kZip64LocatorSize
        || le32(buffer) != kZip64LocatorSignature)
        return true;
    const uint32_t recordDisk = le32(buffer + 4);
    const uint64_t statedOffset = le64(buffer + 8);
    const uint32_t disks = le32(buffer + 16);
    if (recordDisk != 0 || disks > 1)
        return false;
    // Right in front of the locator, or where the locator says when nothing
    // lies in front of the archive.
    int64_t position = -1;
    for (const int64_t candidate : {locator - kZip64EndSize, int64_t(std::min<uint64_t>(statedOffset, INT64_MAX))}) {
        if (candidate >= 0 && seek(candidate) && m_file.read(buffer, kZip64EndSize) == kZip64EndSize
            && le32(buffer) == kZip64EndSignature && le64(buffer + 4) >= kZip64EndSize - 12
            && uint64_t(candidate) + 12 + le64(buffer + 4) <= uint64_t(locator)) {
            position = candidate;
            break;
        }
    }
    if (position < 0)
        return false;
    const uint32_t thisDisk = le32(buffer + 16);
    const uint32_t centralDisk = le32(buffer + 20);
    const uint64_t entriesHere = le64(buffer + 24);
    const uint64_t entriesTotal = le64(buffer + 32);
    if (thisDisk != 0 || centralDisk != 0 || entriesHere != entriesTotal)
        return false;
    m_entryCount = entriesHere;
    m_centralSize = le64(buffer + 40);
    m_centralOffset = le64(buffer + 48);
    directoryEnd = position;
    return true;
}

bool CZipFileReader::Open(const QString& path)
{
    Close();
    m_file.setFileName(path);
    // The reader does its own read-ahead (readAt).
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(ZipBadZipFile);
    m_fileSize = m_file.size();
    m_windowLength = 0;
    if (m_window.size() != kWindowSize)
        m_window.resize(kWindowSize);

    int64_t endPosition = 0;
    if (!findEndRecord(endPosition) || endPosition + kEndRecordSize > m_fileSize) {
        m_file.close();
        return fail(ZipBadZipFile);
    }
    uint32_t signature = 0, centralSize = 0, centralOffset = 0;
    uint16_t thisDisk = 0, centralDisk = 0, entriesHere = 0, entriesTotal = 0;
    if (!seek(endPosition) || !ReadUInt32(signature) || !ReadUInt16(thisDisk) || !ReadUInt16(centralDisk)
        || !ReadUInt16(entriesHere) || !ReadUInt16(entriesTotal) || !ReadUInt32(centralSize)
        || !ReadUInt32(centralOffset) || !ReadUInt16(m_commentLength)) {
        m_file.close();
        return fail(ZipIoError);
    }
    m_entryCount = entriesHere;
    m_centralSize = centralSize;
    m_centralOffset = centralOffset;
    int64_t directoryEnd = endPosition;
    // A ZIP64 archive may keep the 16-bit disk numbers all ones too.
    const bool zip64 = readZip64End(endPosition, directoryEnd);
    if (!zip64 || (directoryEnd == endPosition && (entriesHere != entriesTotal || thisDisk != 0 || centralDisk != 0))
        || m_centralOffset > uint64_t(directoryEnd) || m_centralSize > uint64_t(directoryEnd) - m_centralOffset) {
        m_file.close();
        return fail(ZipBadZipFile);
    }
    m_archiveOffset = directoryEnd - int64_t(m_centralOffset) - int64_t(m_centralSize);
    m_currentValid = false;
    readDirectory();
    m_error = ZipOk;
    return true;
}

// Walks the central directory from its start, as a lookup would, keeping
// every record it reads; the walk ends after the stated number of entries or
// at the first record that cannot be read, whose code later lookups of
// other names end with.
void CZipFileReader::readDirectory()
{
    m_directory.clear();
    m_entries.clear();
    m_byName.clear();
    m_byFoldedName.clear();
    m_directoryEnd = ZipEndOfList;
    if (m_entryCount == 0)
        return;
    const int64_t start = m_archiveOffset + int64_t(m_centralOffset);
    if (!seek(start)) {
        m_directoryEnd = ZipIoError;
        return;
    }
    // The directory and what follows it up to the end of the file, which is
    // no more than the directory's stated size and the end records.
    m_directory = m_file.read(m_fileSize - start);
    const char* data = m_directory.constData();
    const int64_t size = m_directory.size();
    for (int64_t at = 0;;) {
        if (at + 4 > size) {
            m_directoryEnd = ZipIoError;
            return;
        }
        if (le32(data + at) != kCentralSignature) {
            m_directoryEnd = ZipBadZipFile;
            return;
        }
        if (at + kCentralRecordSize > size) {
            m_directoryEnd = ZipIoError;
            return;
        }
        const char* r = data + at;
        EntryInfo e;
        e.versionMadeBy = le16(r + 4);
        e.versionNeeded = le16(r + 6);
        e.flags = le16(r + 8);
        e.compressionMethod = le16(r + 10);
        e.dosDateTime = le32(r + 12);
        e.crc32 = le32(r + 16);
        e.compressedSize = le32(r + 20);
        e.uncompressedSize = le32(r + 24);
        e.nameLength = le16(r + 28);
        e.extraLength = le16(r + 30);
        e.commentLength = le16(r + 32);
        e.diskNumberStart = le16(r + 34);
        e.internalAttributes = le16(r + 36);
        e.externalAttributes = le32(r + 38);
        e.localHeaderOffset = le32(r + 42);
        const int64_t next = at + kCentralRecordSize + e.nameLength + e.extraLength + e.commentLength;
        if (next > size) {
            m_directoryEnd = ZipIoError;
            return;
        }
        const char* extra = r + kCentralRecordSize + e.nameLength;
        applyZip64Extra(extra, e.extraLength, &e.uncompressedSize, &e.compressedSize, &e.localHeaderOffset,
                        &e.diskNumberStart);
        e.name = decodeName(r + kCentralRecordSize, e.nameLength, e.flags, extra, e.extraLength);
        const qsizetype index = qsizetype(m_entries.size());
        // A name that comes again is found at its first place, as a walk from the start finds it.
        if (!m_byName.contains(e.name))
            m_byName.insert(e.name, index);
        const QString folded = e.name.toCaseFolded();
        if (!m_byFoldedName.contains(folded))
            m_byFoldedName.insert(folded, index);
        m_entries.push_back({int64_t(m_centralOffset) + at, std::move(e), qsizetype(at + kCentralRecordSize)});
        if (uint64_t(m_entries.size()) >= m_entryCount)
            return;
        at = next;
    }
}

bool CZipFileReader::LocateFile(const QString& name, bool ignoreCase)
{
    requireOpenFile();
    const QHash<QString, qsizetype>& index = ignoreCase ? m_byFoldedName : m_byName;
    const auto found = index.constFind(ignoreCase ? name.toCaseFolded() : name);
    if (found == index.constEnd()) {
        m_currentValid = false;
        return fail(m_directoryEnd);
    }
    m_currentNumber = uint64_t(*found);
    m_currentPosition = m_entries[size_t(*found)].position;
    m_current = m_entries[size_t(*found)].info;
    m_currentValid = true;
    m_error = ZipOk;
    return true;
}

bool CZipFileReader::GoToEntry(uint64_t index)
{
    requireOpenFile();
    m_currentValid = false;
    if (index >= m_entryCount)
        return fail(ZipParamError);
    if (index >= uint64_t(m_entries.size()))
        return fail(m_directoryEnd);
    const EntryInfo& info = m_entries[size_t(index)].info;
    m_current = info;
    // The mode of a Unix archiver sits in the upper half of the external attributes.
    if (info.versionMadeBy >> 8 == kHostUnix && (info.externalAttributes >> 16 & kUnixFileTypeMask) == kUnixSymbolicLink)
        return fail(ZipSymbolicLink);
    m_currentNumber = index;
    m_currentPosition = m_entries[size_t(index)].position;
    m_currentValid = true;
    m_error = ZipOk;
    return true;
}

bool CZipFileReader::checkLocalHeader(uint32_t& localExtraLength)
{
    if (m_current.localHeaderOffset >= uint64_t(m_fileSize))
        return fail(ZipBadZipFile);
    const int64_t headerPosition = m_archiveOffset + int64_t(m_current.localHeaderOffset);
    // The fixed fields and the name, read at once.
    const uint16_t centralNameLength = m_current.nameLength;
    QVarLengthArray<char, 512> header(kLocalHeaderSize + centralNameLength);
    if (!readAt(headerPosition, header.data(), header.size()))
        return fail(ZipBadZipFile);
    const char* h = header.constData();
    const uint32_t signature = le32(h);
    const uint16_t flags = le16(h + 6);
    const uint16_t method = le16(h + 8);
    const uint32_t crc = le32(h + 14);
    const uint16_t nameLength = le16(h + 26);
    const uint16_t extraLength = le16(h + 28);
    if (signature != kLocalSignature)
        return fail(ZipBadZipFile);
    if (flags & kFlagEncrypted)
        return fail(ZipEncrypted);
    if (method != m_current.compressionMethod || (method != 0 && method != 8) || nameLength != centralNameLength)
        return fail(ZipBadZipFile);
    // The name must be the central record's, byte for byte: a reader that
    // goes by the local headers would see another file than we do.
    const DirectoryEntry& entry = m_entries[size_t(m_currentNumber)];
    if (QByteArrayView(h + kLocalHeaderSize, nameLength)
        != QByteArrayView(m_directory.constData() + entry.nameOffset, nameLength))
        return fail(ZipBadZipFile);
    uint64_t compressed = le32(h + 18), uncompressed = le32(h + 22);
    if (compressed == 0xFFFFFFFFu || uncompressed == 0xFFFFFFFFu) {
        // ZIP64: the local extra field holds both sizes.
        QByteArray extra(extraLength, Qt::Uninitialized);
        if (!readAt(headerPosition + kLocalHeaderSize + nameLength, extra.data(), extraLength))
            return fail(ZipBadZipFile);
        applyZip64Extra(extra.constData(), extra.size(), &uncompressed, &compressed, nullptr, nullptr);
    }
    if (!(flags & kFlagDataDescriptor)
        && (crc != m_current.crc32 || compressed != m_current.compressedSize
            || uncompressed != m_current.uncompressedSize))
        return fail(ZipBadZipFile);
    localExtraLength = extraLength;
    return true;
}

bool CZipFileReader::OpenCurrentFile()
{
    requireOpenFile();
    if (!m_currentValid)
        return fail(ZipParamError);
    if (m_open)
        CloseCurrentFile();
    // Encrypted data would fail later by accident (CRC, inflate) or, when
    // empty, read as a successful empty file.
    if (m_current.flags & kFlagEncrypted)
        return fail(ZipEncrypted);

    uint32_t localExtra = 0;
    if (!checkLocalHeader(localExtra))
        return false;
    if (m_current.compressionMethod != 0 && m_current.compressionMethod != 8)
        return fail(ZipBadZipFile);

    std::unique_ptr<OpenEntry> entry = std::move(m_spare);
    if (!entry) {
        entry.reset(new (std::nothrow) OpenEntry);
        if (!entry)
            return fail(ZipInternalError);
        try {
            entry->readBuffer.resize(kReadBufferSize);
        } catch (const std::bad_alloc&) {
            return fail(ZipInternalError);
        }
    }
    entry->crc = 0;
    entry->localExtraRead = 0;
    entry->buffered = 0;
    entry->bufferStart = 0;
    entry->expectedCrc = m_current.crc32;
    entry->compressedLeft = m_current.compressedSize;
    entry->uncompressedLeft = m_current.uncompressedSize;
    entry->method = m_current.compressionMethod;
    entry->localExtraOffset = m_current.localHeaderOffset + kLocalHeaderSize + m_current.nameLength;
    entry->localExtraSize = localExtra;
    entry->nextCompressed = int64_t(entry->localExtraOffset) + localExtra;
    if (entry->method == 8) {
        // A stream that served an earlier entry starts again where it can.
        if (entry->inflateReady && inflateReset2(&entry->stream, -MAX_WBITS) != Z_OK) {
            inflateEnd(&entry->stream);
            entry->inflateReady = false;
        }
        if (!entry->inflateReady)
            entry->inflateReady = inflateInit2(&entry->stream, -MAX_WBITS) == Z_OK;
    }
    m_open = std::move(entry);
    m_error = ZipOk;
    return true;
}

int64_t CZipFileReader::ReadCurrentData(char* buffer, uint32_t length)
{
    requireOpenFile();
    if (!m_open)
        return ZipParamError;
    OpenEntry& e = *m_open;
    if (e.readBuffer.isEmpty())
        return ZipEndOfList;
    if (length == 0)
        return 0;
    if (e.method == 8 && !e.inflateReady)
        return Z_STREAM_ERROR;

    uint32_t room = uint32_t(std::min<uint64_t>(length, e.uncompressedLeft));
    int64_t delivered = 0;
    while (room > 0) {
        if (e.buffered == 0 && e.compressedLeft > 0) {
            const uint32_t chunk = uint32_t(std::min<uint64_t>(kReadBufferSize, e.compressedLeft));
            if (!readAt(m_archiveOffset + e.nextCompressed, e.readBuffer.data(), chunk))
                return ZipIoError;
            e.nextCompressed += chunk;
            e.compressedLeft -= chunk;
            e.buffered = chunk;
            e.bufferStart = 0;
        }
        if (e.method == 0) {
            // Stored data that ends early stops the read; the CRC check then fails.
            if (e.buffered == 0)
                break;
            const uint32_t n = std::min(room, e.buffered);
            std::copy_n(e.readBuffer.constData() + e.bufferStart, n, buffer + delivered);
            e.crc = uint32_t(crc32(e.crc, reinterpret_cast<const Bytef*>(buffer + delivered), n));
            e.bufferStart += n;
            e.buffered -= n;
            e.uncompressedLeft -= n;
            room -= n;
            delivered += n;
        } else {
            e.stream.next_in = reinterpret_cast<Bytef*>(e.readBuffer.data() + e.bufferStart);
            e.stream.avail_in = e.buffered;
            e.stream.next_out = reinterpret_cast<Bytef*>(buffer + delivered);
            e.stream.avail_out = room;
            const int rc = inflate(&e.stream, Z_SYNC_FLUSH);
            const uint32_t consumed = e.buffered - e.stream.avail_in;
            const uint32_t produced = room - e.stream.avail_out;
            e.bufferStart += consumed;
            e.buffered -= consumed;
            e.crc = uint32_t(crc32(e.crc, reinterpret_cast<const Bytef*>(buffer + delivered), produced));
            e.uncompressedLeft -= produced;
            room -= produced;
            delivered += produced;
            if (rc == Z_STREAM_END)
                return delivered;
            if (rc != Z_OK)
                return rc;
        }
    }
    return delivered;
}

bool CZipFileReader::CloseCurrentFile()
{
    if (!m_open)
        return fail(ZipParamError);
    const bool complete = m_open->uncompressedLeft == 0;
    const bool crcOk = m_open->crc == m_open->expectedCrc;
    releaseOpenEntry();
    if (complete && !crcOk)
        return fail(ZipCrcError);
    m_error = ZipOk;
    return true;
}

std::optional<QByteArray> CZipFileReader::ReadCurrentFile()
{
    if (!OpenCurrentFile())
        return std::nullopt;
    const uint64_t size = m_current.uncompressedSize;
    if (size > kMaxWholeEntrySize) {
        releaseOpenEntry();
        m_error = ZipInternalError;
        return std::nullopt;
    }
    QByteArray data;
    try {
        data.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        releaseOpenEntry();
        m_error = ZipInternalError;
        return std::nullopt;
    }
    int64_t total = 0;
    while (uint64_t(total) < size) {
        const int64_t n = ReadCurrentData(data.data() + total, uint32_t(size - total));
        if (n <= 0) {
            releaseOpenEntry();
            m_error = n < 0 ? int32_t(n) : int32_t(ZipIoError);
            return std::nullopt;
        }
        total += n;
    }
    if (!CloseCurrentFile())
        return std::nullopt;
    return data;
}

void CZipFileReader::releaseOpenEntry()
{
    m_spare = std::move(m_open);
}

void CZipFileReader::Close()
{
    m_open.reset();
    m_spare.reset();
    m_currentValid = false;
    if (m_file.isOpen())
        m_file.close();
}
