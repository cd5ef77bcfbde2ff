#include "model/course/zip_file_reader.h"

#include "platform/winapi/code_page.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr int64_t kEndRecordSize = 22;
constexpr int64_t kCentralRecordSize = 46;
constexpr int64_t kLocalHeaderSize = 30;
constexpr int64_t kSearchLimit = 0xFFFF;
constexpr int64_t kSearchStep = 1024;
constexpr int64_t kSearchBuffer = kSearchStep + 4;
constexpr uint32_t kReadBufferSize = 16384;
constexpr uint16_t kFlagDataDescriptor = 1u << 3;
constexpr uint16_t kFlagUtf8Name = 1u << 11;

uint32_t le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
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
    uint32_t localExtraOffset = 0;
    uint32_t localExtraSize = 0;
    uint32_t localExtraRead = 0;
    uint32_t crc = 0;
    uint32_t expectedCrc = 0;
    uint32_t compressedLeft = 0;
    uint32_t uncompressedLeft = 0;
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
    return position >= 0 && m_file.seek(position);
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

QString CZipFileReader::decodeName(const QByteArray& raw, uint16_t flags) const
{
    if (flags & kFlagUtf8Name)
        return QString::fromUtf8(raw);
    return WinApi::multiByteToWide(m_codePage, raw);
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
            if (le32(buffer.constData() + i) == kEndSignature && start + i > 0) {
                position = start + i;
                return true;
            }
        }
        if (start == searchFloor)
            break;
    }
    return false;
}

bool CZipFileReader::Open(const QString& path)
{
    Close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(ZipBadZipFile);

    int64_t endPosition = 0;
    if (!findEndRecord(endPosition) || endPosition + kEndRecordSize > m_file.size()) {
        m_file.close();
        return fail(ZipBadZipFile);
    }
    uint32_t signature = 0;
    uint16_t thisDisk = 0, centralDisk = 0, entriesHere = 0, entriesTotal = 0;
    if (!seek(endPosition) || !ReadUInt32(signature) || !ReadUInt16(thisDisk) || !ReadUInt16(centralDisk)
        || !ReadUInt16(entriesHere) || !ReadUInt16(entriesTotal) || !ReadUInt32(m_centralSize)
        || !ReadUInt32(m_centralOffset) || !ReadUInt16(m_commentLength)) {
        m_file.close();
        return fail(ZipIoError);
    }
    if (entriesHere != entriesTotal || thisDisk != 0 || centralDisk != 0
        || endPosition < int64_t(m_centralOffset) + int64_t(m_centralSize)) {
        m_file.close();
        return fail(ZipBadZipFile);
    }
    m_entryCount = entriesHere;
    m_archiveOffset = endPosition - int64_t(m_centralOffset) - int64_t(m_centralSize);
    m_currentValid = false;
    m_error = ZipOk;
    return true;
}

bool CZipFileReader::readCentralRecord()
{
    m_currentValid = false;
    if (!seek(m_archiveOffset + m_currentPosition))
        return fail(ZipIoError);
    uint32_t signature = 0;
    if (!ReadUInt32(signature))
        return fail(ZipIoError);
    if (signature != kCentralSignature)
        return fail(ZipBadZipFile);
    EntryInfo e;
    bool ok = ReadUInt16(e.versionMadeBy) && ReadUInt16(e.versionNeeded) && ReadUInt16(e.flags)
        && ReadUInt16(e.compressionMethod) && ReadUInt32(e.dosDateTime) && ReadUInt32(e.crc32)
        && ReadUInt32(e.compressedSize) && ReadUInt32(e.uncompressedSize) && ReadUInt16(e.nameLength)
        && ReadUInt16(e.extraLength) && ReadUInt16(e.commentLength) && ReadUInt16(e.diskNumberStart)
        && ReadUInt16(e.internalAttributes) && ReadUInt32(e.externalAttributes)
        && ReadUInt32(e.localHeaderOffset);
    if (!ok)
        return fail(ZipIoError);
    const QByteArray rawName = m_file.read(e.nameLength);
    if (rawName.size() != e.nameLength)
        return fail(ZipIoError);
    // The extra field is skipped; the comment must still be there.
    if (!seek(m_file.pos() + e.extraLength) || m_file.read(e.commentLength).size() != e.commentLength)
        return fail(ZipIoError);
    e.name = decodeName(rawName, e.flags);
    m_current = std::move(e);
    m_currentValid = true;
    return true;
}

bool CZipFileReader::LocateFile(const QString& name, bool ignoreCase)
{
    requireOpenFile();
    m_currentPosition = m_centralOffset;
    m_currentNumber = 0;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (;;) {
        if (!readCentralRecord())
            return false;
        if (m_current.name.compare(name, cs) == 0) {
            m_error = ZipOk;
            return true;
        }
        if (m_currentNumber + 1 >= m_entryCount) {
            m_currentValid = false;
            return fail(ZipEndOfList);
        }
        m_currentPosition += kCentralRecordSize + m_current.nameLength + m_current.extraLength
            + m_current.commentLength;
        ++m_currentNumber;
    }
}

bool CZipFileReader::checkLocalHeader(uint32_t& localExtraLength)
{
    if (!seek(m_archiveOffset + int64_t(m_current.localHeaderOffset)))
        return fail(ZipBadZipFile);
    uint32_t signature = 0, dateTime = 0, crc = 0, compressed = 0, uncompressed = 0;
    uint16_t version = 0, flags = 0, method = 0, nameLength = 0, extraLength = 0;
    const bool ok = ReadUInt32(signature) && ReadUInt16(version) && ReadUInt16(flags) && ReadUInt16(method)
        && ReadUInt32(dateTime) && ReadUInt32(crc) && ReadUInt32(compressed) && ReadUInt32(uncompressed)
        && ReadUInt16(nameLength) && ReadUInt16(extraLength);
    if (!ok)
        return fail(ZipBadZipFile);
    if (signature != kLocalSignature || method != m_current.compressionMethod || (method != 0 && method != 8)
        || nameLength != m_current.nameLength)
        return fail(ZipBadZipFile);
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

    uint32_t localExtra = 0;
    if (!checkLocalHeader(localExtra))
        return false;
    if (m_current.compressionMethod != 0 && m_current.compressionMethod != 8)
        return fail(ZipBadZipFile);

    std::unique_ptr<OpenEntry> entry(new (std::nothrow) OpenEntry);
    if (!entry)
        return fail(ZipInternalError);
    try {
        entry->readBuffer.resize(kReadBufferSize);
    } catch (const std::bad_alloc&) {
        return fail(ZipInternalError);
    }
    entry->expectedCrc = m_current.crc32;
    entry->compressedLeft = m_current.compressedSize;
    entry->uncompressedLeft = m_current.uncompressedSize;
    entry->method = m_current.compressionMethod;
    entry->localExtraOffset = uint32_t(m_current.localHeaderOffset + kLocalHeaderSize + m_current.nameLength);
    entry->localExtraSize = localExtra;
    entry->nextCompressed = int64_t(m_current.localHeaderOffset) + kLocalHeaderSize + m_current.nameLength + localExtra;
    if (entry->method == 8)
        entry->inflateReady = inflateInit2(&entry->stream, -MAX_WBITS) == Z_OK;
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

    uint32_t room = std::min(length, e.uncompressedLeft);
    int64_t delivered = 0;
    while (room > 0) {
        if (e.buffered == 0 && e.compressedLeft > 0) {
            const uint32_t chunk = std::min<uint32_t>(kReadBufferSize, e.compressedLeft);
            if (!seek(m_archiveOffset + e.nextCompressed) || m_file.read(e.readBuffer.data(), chunk) != chunk)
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
    m_open.reset();
    if (complete && !crcOk)
        return fail(ZipCrcError);
    m_error = ZipOk;
    return true;
}

std::optional<QByteArray> CZipFileReader::ReadCurrentFile()
{
    if (!OpenCurrentFile())
        return std::nullopt;
    const uint32_t size = m_current.uncompressedSize;
    if (size > kMaxWholeEntrySize) {
        m_open.reset();
        m_error = ZipInternalError;
        return std::nullopt;
    }
    QByteArray data;
    try {
        data.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        m_open.reset();
        m_error = ZipInternalError;
        return std::nullopt;
    }
    int64_t total = 0;
    while (total < size) {
        const int64_t n = ReadCurrentData(data.data() + total, uint32_t(size - total));
        if (n <= 0) {
            m_open.reset();
            m_error = n < 0 ? int32_t(n) : int32_t(ZipIoError);
            return std::nullopt;
        }
        total += n;
    }
    if (!CloseCurrentFile())
        return std::nullopt;
    return data;
}

void CZipFileReader::Close()
{
    m_open.reset();
    m_currentValid = false;
    if (m_file.isOpen())
        m_file.close();
}
