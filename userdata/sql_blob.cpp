/*
 * Serves a QByteArray as a seekable QIODevice. readData and writeData copy bytes at the current
 * position, writeData grows the array as needed, and seek bounds the positions. Read, Write and
 * Seek go through QIODevice read, write and seek, so both interfaces share one position, and
 * LoadFromStream appends from another device in the same way.
 */
#include "userdata/sql_blob.h"

#include "platform/storage/storage_error.h"

#include <cstring>
#include <limits>

namespace {
constexpr qint64 kBlockSize = 4096;
} // namespace

// Unbuffered: the bytes are in memory already, and a read-ahead copy could
// outlive a write through the stream calls.
CSqlBlob::CSqlBlob()
{
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

CSqlBlob::CSqlBlob(const QByteArray& bytes) : m_data(bytes)
{
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

// The cap at half the largest qsizetype keeps a position plus a write length from overflowing in
// writeData. Example: on 4 bytes, seek(10) followed by a 2-byte write leaves 12 bytes.
bool CSqlBlob::seek(qint64 pos)
{
    // Past the end is allowed: a write there fills the gap with zeros.
    if (pos < 0 || pos > std::numeric_limits<qsizetype>::max() / 2)
        return false;
    return QIODevice::seek(pos);
}

qint64 CSqlBlob::readData(char* data, qint64 maxSize)
{
    const qint64 at = pos();
    // At or past the end there is nothing to copy, so 0 bytes come back.
    if (at >= m_data.size())
        return 0;
    const qint64 count = std::min(maxSize, m_data.size() - at);
    std::memcpy(data, m_data.constData() + at, size_t(count));
    return count;
}

qint64 CSqlBlob::writeData(const char* data, qint64 maxSize)
{
    const qint64 at = pos();
    if (maxSize > std::numeric_limits<qsizetype>::max() / 2 - at)
        return -1;
    if (at + maxSize > m_data.size())
        m_data.resize(at + maxSize, '\0');
    std::memcpy(m_data.data() + at, data, size_t(maxSize));
    return maxSize;
}

HRESULT CSqlBlob::Read(void* buffer, uint32_t size, uint32_t* read)
{
    if (!buffer)
        return StorageHr::InvalidPointer;
    if (size == 0) {
        if (read)
            *read = 0;
        return WinApi::Hr::Ok;
    }
    const qint64 count = QIODevice::read(static_cast<char*>(buffer), size);
    if (read)
        *read = count > 0 ? uint32_t(count) : 0;
    return count == qint64(size) ? WinApi::Hr::Ok : WinApi::Hr::False;
}

HRESULT CSqlBlob::Write(const void* buffer, uint32_t size, uint32_t* written)
{
    if (!buffer)
        return StorageHr::InvalidPointer;
    // Set to zero first, so a failed write reports 0 bytes.
    if (written)
        *written = 0;
    if (size == 0)
        return WinApi::Hr::Ok;
    if (QIODevice::write(static_cast<const char*>(buffer), size) != qint64(size))
        return WinApi::Hr::False;
    if (written)
        *written = size;
    return WinApi::Hr::Ok;
}

HRESULT CSqlBlob::Seek(int64_t offset, Origin origin, uint64_t* newPosition)
{
    qint64 base = 0;
    if (origin == Origin::Current)
        base = pos();
    else if (origin == Origin::End)
        base = m_data.size();
    // Only a positive offset can overflow; a negative target is turned down by seek. Example:
    // Origin::End with -2 on 10 bytes moves to 8.
    const bool overflows = (offset > 0 && base > std::numeric_limits<qint64>::max() - offset);
    const bool moved = !overflows && seek(base + offset);
    // When the move fails, the position reported is the unchanged one.
    if (newPosition)
        *newPosition = uint64_t(pos());
    return moved ? WinApi::Hr::Ok : WinApi::Hr::False;
}

HRESULT CSqlBlob::LoadFromStream(QIODevice& source)
{
    seek(m_data.size());
    char block[kBlockSize];
    for (;;) {
        const qint64 count = source.read(block, kBlockSize);
        if (count < 0) {
            SeekToBegin();
            return StorageHr::ReadFault;
        }
        if (count > 0)
            QIODevice::write(block, count);
        // A count below 4096, 0 included, ends the loop.
        if (count < kBlockSize)
            break;
    }
    SeekToBegin();
    return WinApi::Hr::Ok;
}
