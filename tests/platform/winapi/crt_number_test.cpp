// ctest-label: platform
#include "platform/winapi/crt_number.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>

using namespace WinApi;

namespace {

// Checks WinApi's C run-time style number readers wcstol, wcstoul and wtoi on QString, and mulDiv.
// For the strtol-style functions, each table row gives the text, the base, the expected value, the
// index where reading stopped, and whether a range error is reported. Overflowing input must clamp
// to the type's limit and report the error, while the end index still moves past every digit.
// mulDiv takes 32-bit operands through a wider product, rounds, and returns -1 on failure.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr uint32_t kUIntMax = std::numeric_limits<uint32_t>::max();

// end is the index just after the last character read, or 0 when nothing could be converted.
template <typename T>
struct ParseCase {
    const char16_t* text;
    int base;
    T value;
    qsizetype end;
    bool rangeError;
};

TEST(Wcstol, ReadsLikeTheRunTime)
{
    // "0x" with base 0 reads only the zero, so end is 1. Bases other than 0 and 2..36 convert
    // nothing. "0xFFFFFFFF" exceeds int32 and clamps to kIntMax with an error, while "-0x80000000"
    // is exactly kIntMin and fits. A 23-digit overflow still ends at 23.
    const ParseCase<int32_t> cases[] = {
        {u"123", 10, 123, 3, false},
        {u"  -42xyz", 10, -42, 5, false},
        {u"\t\n\v\f\r+7", 10, 7, 7, false},
        {u"0x1A", 0, 26, 4, false},
        {u"0X1a", 16, 26, 4, false},
        {u"1A", 16, 26, 2, false},
        {u"-0x10", 0, -16, 5, false},
        {u"017", 0, 15, 3, false},
        {u"019", 0, 1, 2, false},        // octal stops at 9
        {u"0x", 0, 0, 1, false},          // just the zero
        {u"0xg", 16, 0, 1, false},
        {u"101", 2, 5, 3, false},
        {u"zZ", 36, 35 * 36 + 35, 2, false},
        {u"abc", 10, 0, 0, false},         // nothing converted
        {u"", 10, 0, 0, false},
        {u"- 1", 10, 0, 0, false},
        {u"+", 0, 0, 0, false},
        {u"12", 1, 0, 0, false},           // bases outside 2..36
        {u"12", 37, 0, 0, false},
        {u"12", -1, 0, 0, false},
        {u"2147483647", 10, kIntMax, 10, false},
        {u"-2147483648", 10, kIntMin, 11, false},
        {u"2147483648", 10, kIntMax, 10, true},
        {u"-2147483649", 10, kIntMin, 11, true},
        {u"99999999999999999999999", 10, kIntMax, 23, true},
        {u"0xFFFFFFFF", 0, kIntMax, 10, true},
        {u"-0x80000000", 0, kIntMin, 11, false},
    };
    for (const auto& c : cases) {
        const QString text = QStringView(c.text).toString();
        SCOPED_TRACE(text.toStdString() + " base " + std::to_string(c.base));
        // end and rangeError start at values the function must overwrite, so a call that leaves
        // them untouched fails.
        qsizetype end = -1;
        bool rangeError = !c.rangeError;
        EXPECT_EQ(wcstol(text, &end, c.base, &rangeError), c.value);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(rangeError, c.rangeError);
    }
}

TEST(Wcstoul, ReadsLikeTheRunTime)
{
    // A minus sign negates modulo 2^32: "-1" gives 4294967295 and "-4294967295" gives 1. A
    // magnitude above 4294967295 clamps to the maximum with an error, even when negated.
    const ParseCase<uint32_t> cases[] = {
        {u"4294967295", 10, kUIntMax, 10, false},
        {u"4294967296", 10, kUIntMax, 10, true},
        {u"-1", 10, kUIntMax, 2, false},          // two's complement
        {u"-4294967295", 10, 1, 11, false},
        {u"-4294967296", 10, kUIntMax, 11, true},
        {u"0x80000000", 0, 0x80000000u, 10, false},
        {u"  +010", 0, 8, 6, false},                // octal
        {u"ffffffff", 16, kUIntMax, 8, false},
        {u"1ffffffff", 16, kUIntMax, 9, true},
        {u"x", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const QString text = QStringView(c.text).toString();
        SCOPED_TRACE(text.toStdString() + " base " + std::to_string(c.base));
        qsizetype end = -1;
        bool rangeError = !c.rangeError;
        EXPECT_EQ(wcstoul(text, &end, c.base, &rangeError), c.value);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(rangeError, c.rangeError);
    }
}

TEST(Wtoi, ReadsLeadingDecimalDigitsAndClamps)
{
    // Only decimal is read: "0x10" stops at x and gives 0, and "010" gives 10, not octal 8. Values
    // outside int32 clamp to its limits.
    const std::pair<const char16_t*, int32_t> cases[] = {
        {u"42", 42},           {u"  -17abc", -17},        {u"abc", 0},    {u"", 0},
        {u"0x10", 0},          {u"010", 10},              {u"1031", 1031}, {u"3000000000", kIntMax},
        {u"-3000000000", kIntMin}, {u"+2147483647", kIntMax},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(QStringView(text).toString().toStdString());
        EXPECT_EQ(wtoi(QStringView(text).toString()), value);
    }
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsOutOfRange)
{
    struct Case {
        int32_t number, numerator, denominator, result;
    };
    // The product is formed in 64 bits and then divided, with halves rounded away from zero:
    // 10·3/4 = 7.5 gives 8, -10·3/4 gives -8, 100·96/72 = 133.3 gives 133, 2·1/3 = 0.67 gives 1. A
    // zero denominator, or a result outside int32 such as kIntMin·1/-1 = 2^31, gives -1.
    const Case cases[] = {
        {10, 3, 4, 8},   {-10, 3, 4, -8},  {10, -3, 4, -8}, {10, 3, -4, -8}, {-10, -3, -4, -8}, {-10, 3, -4, 8},
        {1, 1, 3, 0},    {2, 1, 3, 1},     {5, 1, 4, 1},    {-5, 1, 4, -1},  {100, 96, 72, 133}, {0, 5, 7, 0},
        {12, 120, 96, 15},
        {kIntMax, kIntMax, kIntMax, kIntMax}, // the product needs 64 bits
        {kIntMin, kIntMin, kIntMin, kIntMin},
        {1, 1, 0, -1},                         // division by zero
        {kIntMax, 2, 1, -1},                   // result beyond 32 bits
        {kIntMin, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(mulDiv(c.number, c.numerator, c.denominator), c.result);
    }
}

} // namespace
