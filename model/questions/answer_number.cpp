/*
 * Reads decimal numbers by copying the accepted ASCII characters into a narrow string and
 * converting it with std::from_chars, which ignores the locale. NumberText prepares a text so that
 * a comma can stand for the decimal point; ReadDouble and IsNumber run it and ScanDecimal, and
 * differ in what they allow after the number and whether overflow counts.
 */
#include "model/questions/answer_number.h"

#include <charconv>
#include <cmath>
#include <string>

namespace AnswerNumber {

namespace {
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 9 && u <= 13);
}
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
} // namespace

Scan ScanDecimal(QStringView text, qsizetype pos)
{
    Scan scan;
    scan.end = pos;
    qsizetype i = pos;
    const qsizetype n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    std::string ascii;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        // A "+" is consumed but not copied, since std::from_chars does not take a leading plus.
        if (text[i] == u'-')
            ascii += '-';
        ++i;
    }
    qsizetype digits = 0;
    qsizetype intDigits = 0;
    while (i < n && isDigit(text[i])) {
        ascii += char(text[i].unicode());
        ++i;
        ++digits;
        ++intDigits;
    }
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        qsizetype frac = 0;
        std::string fraction;
        while (j < n && isDigit(text[j])) {
            fraction += char(text[j].unicode());
            ++j;
            ++frac;
        }
        // A "." counts only with a digit on either side: ".5" and "5." are taken, a lone "." is
        // not, and then scan.end stays at pos.
        if (digits + frac > 0) {
            ascii += '.';
            ascii += fraction;
            digits += frac;
            i = j;
        }
    }
    if (digits == 0)
        return scan;
    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        bool negative = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            negative = text[j] == u'-';
            if (negative)
                exp += '-';
            ++j;
        }
        // An "e" without digits after it, as in "2e" or "2e+", is not consumed, so the number ends
        // before it.
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j])) {
                exp += char(text[j].unicode());
                // The cap keeps the exponent from overflowing; it only tells overflow from
                // underflow below.
                if (exponent < 100000)
                    exponent = exponent * 10 + (text[j].unicode() - u'0');
                ++j;
            }
            if (negative)
                exponent = -exponent;
            ascii += exp;
            i = j;
        }
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large, or so small that it reads as zero.
        const bool huge = exponent + intDigits > 0;
        scan.overflow = huge;
        value = huge ? (ascii[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
    }
    scan.found = true;
    scan.end = i;
    scan.value = value;
    return scan;
}

QString NumberText(const QString& value)
{
    QString copy = value;
    qsizetype end = copy.size();
    while (end > 0 && isSpace(copy[end - 1]))
        --end;
    copy.truncate(end);
    const Scan scan = ScanDecimal(copy);
    // Without a number the scan stops at the very start, as the C library's
    // reader reports it.
    const qsizetype stop = scan.found ? scan.end : 0;
    // ",5" reads no number, so stop is 0 and it becomes ".5"; "3,5" stops at 1 and becomes "3.5";
    // "1.2.3" becomes "1.2,3".
    if (stop < copy.size()) {
        if (copy[stop] == u',')
            copy[stop] = u'.';
        else if (copy[stop] == u'.')
            copy[stop] = u',';
    }
    return copy;
}

bool ReadDouble(const QString& value, double* result)
{
    const QString text = NumberText(value);
    const Scan scan = ScanDecimal(text);
    if (!scan.found || scan.overflow)
        return false;
    // Any character after the number other than a blank or tab makes the text no number.
    for (qsizetype i = scan.end; i < text.size(); ++i) {
        if (text[i] != u' ' && text[i] != u'\t')
            return false;
    }
    *result = scan.value;
    return true;
}

bool IsNumber(const QString& value)
{
    if (value.isEmpty())
        return false;
    const QString text = NumberText(value);
    const Scan scan = ScanDecimal(text);
    // Overflow is not checked here, so "1e400" is a number for IsNumber but not for ReadDouble.
    return scan.found && scan.end == text.size();
}

} // namespace AnswerNumber
