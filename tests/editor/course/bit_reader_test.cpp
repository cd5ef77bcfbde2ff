// ctest-label: editorapp
#include "editor/course/bit_reader.h"

#include <gtest/gtest.h>

namespace {

// One read: the bytes, the starting bit, the number of bits, and the expected unsigned and
// sign-extended results.
struct BitCase
{
    std::vector<uint8_t> bytes;
    uint64_t position;
    uint32_t count;
    uint32_t bits;
    int32_t signedBits;
};

class BitReaderTest : public ::testing::TestWithParam<BitCase>
{
};

TEST_P(BitReaderTest, ReadsBitsMostSignificantFirst)
{
    const BitCase& c = GetParam();
    CBitReader reader;
    reader.SetData(static_cast<uint32_t>(c.bytes.size()), c.bytes.data());
    reader.SetPosition(c.position);
    EXPECT_EQ(reader.GetBits(c.count), c.bits);
    EXPECT_EQ(reader.GetSignedBits(c.count), c.signedBits);
    // GetBits and GetSignedBits both read at the same position, so neither may move it.
    EXPECT_EQ(reader.GetPosition(), c.position) << "reading must not advance";
}

// Worked cases: 0x50 is 01010000, its first five bits 01010 give 10; 0xF8's first five bits 11111
// give 31 or -1; 0x01 from bit 7 for 4 bits is its last bit 1 then three zeros past the end, 1000,
// giving 8 or -8.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitReaderTest,
    ::testing::Values(
        BitCase{{0x50, 0x00}, 0, 5, 10, 10},
        BitCase{{0xF8}, 0, 5, 31, -1},
        BitCase{{0xF8}, 0, 0, 0, 0},
        BitCase{{0xF8}, 0, 1, 1, 1}, // a single bit is not sign-extended
        BitCase{{0x0F, 0xF0}, 4, 8, 0xFF, -1},         // across a byte boundary
        BitCase{{0x12, 0x34, 0x56, 0x78}, 0, 32, 0x12345678u, 0x12345678},
        BitCase{{0x80}, 6, 4, 0, 0},                    // past the end reads as 0
        BitCase{{0x01}, 7, 4, 8, -8},                   // the last bit, then zeros
        BitCase{{0xFF, 0x12, 0x34, 0x56, 0x78}, 0, 40, 0x12345678u, 0x12345678}, // the low 32 bits
        BitCase{{0xAB, 0xCD}, 0, 255, 0, 0}));

// SetData returns the length, copies the given bytes and, with no bytes given, supplies zeros and
// resets the position; Clear returns length and position to 0.
TEST(BitReaderTest, SetDataCopiesAndClearEmpties)
{
    CBitReader reader;
    EXPECT_EQ(reader.GetLength(), 0u);
    EXPECT_EQ(reader.GetBits(8), 0u);

    uint8_t bytes[] = {0xC0};
    EXPECT_EQ(reader.SetData(1, bytes), 1u);
    bytes[0] = 0;
    EXPECT_EQ(reader.GetBits(2), 3u) << "the reader keeps its own copy";

    reader.Advance(2);
    EXPECT_EQ(reader.SetData(3), 3u);
    EXPECT_EQ(reader.GetPosition(), 0u);
    EXPECT_EQ(reader.GetBits(24), 0u) << "no bytes given gives zeros";

    reader.Clear();
    EXPECT_EQ(reader.GetLength(), 0u);
    EXPECT_EQ(reader.GetPosition(), 0u);
}

} // namespace
