/*
 * Keeps a copy of a byte buffer and reads bit fields from it, most significant bit first, at a
 * position that the caller moves.
 */
#include "editor/course/bit_reader.h"

uint32_t CBitReader::SetData(uint32_t length, const uint8_t* bytes)
{
    if (bytes)
        m_data = QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
    else
        m_data = QByteArray(static_cast<qsizetype>(length), '\0');
    m_position = 0;
    return length;
}

void CBitReader::Clear()
{
    m_data.clear();
    m_data.squeeze();
    m_position = 0;
}

bool CBitReader::bitAt(uint64_t index) const
{
    const uint64_t byte = index / 8;
    if (byte >= static_cast<uint64_t>(m_data.size()))
        return false;
    // Bit 0 of each byte is its top bit: index 10 reads byte 1 shifted right by 5.
    return (static_cast<uint8_t>(m_data[static_cast<qsizetype>(byte)]) >> (7 - index % 8)) & 1u;
}

uint32_t CBitReader::GetBits(uint32_t count) const
{
    // Only the last 32 bits can reach the value; the earlier ones would be
    // shifted out.
    const uint32_t skipped = count > 32 ? count - 32 : 0;
    uint32_t value = 0;
    for (uint32_t i = skipped; i < count; ++i)
        value = (value << 1) | (bitAt(m_position + i) ? 1u : 0u);
    return value;
}

int32_t CBitReader::GetSignedBits(uint32_t count) const
{
    const uint32_t value = GetBits(count);
    // A count of 32 or more already fills the integer, and counts of 0 or 1 are returned as they
    // are.
    if (count < 2 || count >= 32)
        return static_cast<int32_t>(value);
    const uint32_t sign = 1u << (count - 1);
    // XOR followed by subtraction extends the sign: with a count of 4 and a value of 12, the sign
    // is 8 and (12^8)-8 gives -4.
    return static_cast<int32_t>((value ^ sign) - sign);
}
