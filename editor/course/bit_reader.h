#pragma once

// Reads bit fields of a byte buffer, most significant bit of each byte first
// (the frame rectangle of a Flash file). Bits past the end read as 0; the
// reader never advances by itself: the caller adds the count to the position.

#include <QByteArray>

#include <cstdint>

class CBitReader
{
public:
    CBitReader() = default;
    ~CBitReader() { Clear(); }

    // Replaces the buffer by a copy of the bytes (zeros when none are given)
    // and starts at bit 0. Returns the length.
    uint32_t SetData(uint32_t length, const uint8_t* bytes = nullptr);
    void Clear();

    uint32_t GetLength() const { return static_cast<uint32_t>(m_data.size()); }
    uint64_t GetPosition() const { return m_position; }
    void SetPosition(uint64_t position) { m_position = position; }
    void Advance(uint32_t count) { m_position += count; }

    // The count bits at the position as an unsigned number, the first bit the
    // most significant; 0 for a count of 0. A count above 32 gives the low 32
    // bits of the value.
    uint32_t GetBits(uint32_t count) const;
    // The same with bit count-1 as the sign, extended to 32 bits; counts 0
    // and 1 are not extended.
    int32_t GetSignedBits(uint32_t count) const;

private:
    bool bitAt(uint64_t index) const;

    QByteArray m_data;
    uint64_t m_position = 0;
};
