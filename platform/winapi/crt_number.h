#pragma once

#include <QStringView>

#include <cstdint>

// Number parsing of the Windows C run-time, where long is 32 bits wide, and
// the system's rounded multiply-divide. Only ASCII digits and letters count
// as digits; leading white space is space, tab, line feed, vertical tab, form
// feed and carriage return.
namespace WinApi {

// wcstol: optional white space and one sign, then digits in the base. Base 0
// reads a "0x"/"0X" prefix as hexadecimal, a leading "0" as octal, else
// decimal; base 16 allows the "0x" prefix too. On overflow the result is
// INT32_MAX or INT32_MIN and *rangeError is set. *end is the index after the
// last digit used, or 0 when nothing was converted (result 0, as for an
// unsupported base: neither 0 nor 2 to 36).
int32_t wcstol(QStringView text, qsizetype* end, int base, bool* rangeError = nullptr);

// wcstoul: as wcstol, but a minus sign gives the two's complement of the
// value read ("-1" gives 0xFFFFFFFF), and a magnitude beyond 32 bits gives
// UINT32_MAX with *rangeError set.
uint32_t wcstoul(QStringView text, qsizetype* end, int base, bool* rangeError = nullptr);

// _wtoi: wcstol in base 10 without end position; text without leading digits
// gives 0, digits followed by other characters give the number of the digits,
// an overflow clamps to INT32_MAX or INT32_MIN.
int32_t wtoi(QStringView text);

// MulDiv: number * numerator / denominator with a 64-bit intermediate, rounded
// to the nearest integer, halves away from zero; -1 when the denominator is 0
// or the result does not fit in 32 bits.
int32_t mulDiv(int32_t number, int32_t numerator, int32_t denominator);

} // namespace WinApi
