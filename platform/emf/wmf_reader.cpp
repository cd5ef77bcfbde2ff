/*
 * Walks a metafile held in memory. ReadHeader checks the optional placeable header and the
 * metafile header and sets the position of the first record. Next then hands out one record at a
 * time, as a view into the held data, until the end record, a damaged record or the end of the
 * data. Every WmfRecord parameter read is checked against the record's own bytes.
 */
#include "platform/emf/wmf_reader.h"

#include <QtEndian>

namespace Emf {

uint16_t WmfRecord::u16(uint64_t at) const
{
    if (!fits(at, 2))
        return 0;
    // The 6 skips the record's size and function.
    return qFromLittleEndian<uint16_t>(bytes.data() + 6 + at);
}

uint32_t WmfRecord::u32(uint64_t at) const
{
    if (!fits(at, 4))
        return 0;
    return qFromLittleEndian<uint32_t>(bytes.data() + 6 + at);
}

uint8_t WmfRecord::u8(uint64_t at) const
{
    if (!fits(at, 1))
        return 0;
    return uint8_t(bytes[qsizetype(6 + at)]);
}

WmfReader::WmfReader(QByteArray data) : m_data(std::move(data)) {}

bool WmfReader::ReadHeader()
{
    // State is reset first, so a failed call leaves nothing to walk, even after an earlier
    // success.
    m_headerRead = false;
    m_header = WmfHeader();
    qsizetype at = 0;
    const char* data = m_data.constData();
    // The placeable header is recognised by its key, and its box is four 16-bit values from offset
    // 6.
    if (m_data.size() >= qsizetype(kPlaceableHeaderSize) && qFromLittleEndian<uint32_t>(data) == kPlaceableKey) {
        m_header.placeable = true;
        for (int i = 0; i < 4; ++i)
            m_header.box[i] = qFromLittleEndian<int16_t>(data + 6 + 2 * i);
        at = kPlaceableHeaderSize;
    }
    if (m_data.size() - at < qsizetype(kWmfHeaderSize))
        return false;
    const char* h = data + at;
    m_header.type = qFromLittleEndian<uint16_t>(h);
    const uint16_t headerWords = qFromLittleEndian<uint16_t>(h + 2);
    m_header.version = qFromLittleEndian<uint16_t>(h + 4);
    m_header.objects = qFromLittleEndian<uint16_t>(h + 10);
    // Only types 1 and 2, a header size field of 9 words, and versions 0x0100 or 0x0300 pass.
    if ((m_header.type != 1 && m_header.type != 2) || headerWords != kWmfHeaderSize / 2
        || (m_header.version != 0x0100 && m_header.version != 0x0300))
        return false;
    m_position = at + kWmfHeaderSize;
    m_headerRead = true;
    m_damaged = false;
    m_atEnd = false;
    return true;
}

bool WmfReader::Next(WmfRecord* record)
{
    if (!m_headerRead || m_damaged || m_atEnd)
        return false;
    const qsizetype left = m_data.size() - m_position;
    if (left < 6) {
        // The data ends without an end-of-file record.
        m_damaged = true;
        return false;
    }
    const char* at = m_data.constData() + m_position;
    // The size counts 16-bit words and is doubled in 64 bits, so it cannot overflow; a size field
    // of 3 gives the 6-byte minimum.
    const uint64_t size = uint64_t(qFromLittleEndian<uint32_t>(at)) * 2;
    const uint16_t function = qFromLittleEndian<uint16_t>(at + 4);
    if (size < 6 || size > uint64_t(left)) {
        m_damaged = true;
        return false;
    }
    *record = WmfRecord{function, uint32_t(m_position), QByteArrayView(at, qsizetype(size))};
    // The position also moves past the end record, so Position() points after the last record
    // given.
    m_position += qsizetype(size);
    if (function == META_EOF)
        m_atEnd = true;
    return true;
}

} // namespace Emf
