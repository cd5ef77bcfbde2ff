/*
 * Implements the run-time's wcstol, wcstoul and _wtoi and the system's MulDiv. Both parsers share
 * parse, which skips white space, reads one sign and any base prefix, and accumulates ASCII digits
 * into a 64-bit magnitude clamped once it passes 32 bits. Each caller then fits that magnitude and
 * sign into its own result type and reports range errors through an optional flag.
 */
#include "platform/winapi/crt_number.h"

#include <limits>

namespace WinApi {

namespace {

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    // 99 is above the largest base, 36, so any other character stops the digit loop.
    return 99;
}

struct Parsed {
    uint64_t magnitude = 0; // saturates just above UINT32_MAX
    bool negative = false;
    bool overflow = false;  // the magnitude exceeds 32 bits
    qsizetype end = 0;      // 0 when nothing was converted
};

Parsed parse(QStringView text, int base)
{
    Parsed result;
    if (base != 0 && (base < 2 || base > 36))
        return result;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && isSpace(text[i].unicode()))
        ++i;
    if (i < size && (text[i] == u'-' || text[i] == u'+')) {
        result.negative = text[i] == u'-';
        ++i;
    }
    const bool hexPrefix = i + 1 < size && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X');
    if (base == 0)
        base = hexPrefix ? 16 : (i < size && text[i] == u'0') ? 8 : 10;
    if (base == 16 && hexPrefix) {
        // "0x" without a hexadecimal digit after it converts just the "0".
        if (i + 2 < size && digitValue(text[i + 2].unicode()) < 16)
            i += 2;
    }
    const qsizetype firstDigit = i;
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    for (; i < size; ++i) {
        const int digit = digitValue(text[i].unicode());
        if (digit >= base)
            break;
        // Past 32 bits the magnitude is pinned at UINT32_MAX + 1, which keeps the next multiply
        // within 64 bits; the remaining digits are still consumed, so end covers them all.
        result.magnitude = result.magnitude * base + digit;
        if (result.magnitude > kLimit) {
            result.overflow = true;
            result.magnitude = kLimit + 1;
        }
    }
    // When no digit was read, as for "-" or " x", everything is reset, the sign included, and end
    // stays 0.
    if (i == firstDigit)
        return Parsed();
    result.end = i;
    return result;
}

void report(bool* flag, bool value)
{
    if (flag)
        *flag = value;
}

} // namespace

int32_t wcstol(QStringView text, qsizetype* end, int base, bool* rangeError)
{
    const Parsed parsed = parse(text, base);
    if (end)
        *end = parsed.end;
    constexpr uint64_t kMaxPositive = std::numeric_limits<int32_t>::max();
    // A negative value may reach 2^31: "-2147483648" fits, while "2147483648" clamps to INT32_MAX
    // with the flag set.
    const uint64_t limit = parsed.negative ? kMaxPositive + 1 : kMaxPositive;
    if (parsed.overflow || parsed.magnitude > limit) {
        report(rangeError, true);
        return parsed.negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    report(rangeError, false);
    const int64_t value = static_cast<int64_t>(parsed.magnitude);
    return static_cast<int32_t>(parsed.negative ? -value : value);
}

uint32_t wcstoul(QStringView text, qsizetype* end, int base, bool* rangeError)
{
    const Parsed parsed = parse(text, base);
    if (end)
        *end = parsed.end;
    // Only a magnitude beyond 32 bits counts as a range error here, so "-4294967295" gives 1 with
    // the flag cleared.
    report(rangeError, parsed.overflow);
    if (parsed.overflow)
        return std::numeric_limits<uint32_t>::max();
    const auto value = static_cast<uint32_t>(parsed.magnitude);
    return parsed.negative ? 0u - value : value;
}

int32_t wtoi(QStringView text)
{
    return wcstol(text, nullptr, 10);
}

int32_t mulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    // Each factor is at most 2^31 in size, so the product stays within 2^62. The divisor's sign
    // moves onto the product so that one positive divisor serves both signs.
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const int64_t half = divisor / 2;
    // Division truncates toward zero, so adding or subtracting half the divisor rounds halves away
    // from zero: mulDiv(5, 1, 2) is (5 + 1) / 2 = 3, and mulDiv(-5, 1, 2) is -3.
    const int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(result);
}

} // namespace WinApi
