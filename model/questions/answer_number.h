#pragma once

#include <QString>
#include <QStringView>

// Decimal numbers in answers, read the same way whatever the person's or
// the process's locale: optional sign, digits with at most one "." and an
// optional exponent. "nan", "inf" and hexadecimal forms are no numbers.
namespace AnswerNumber {

struct Scan
{
    bool found = false;    // a number was read
    qsizetype end = 0;     // position after the number (pos when none was read)
    double value = 0;
    bool overflow = false; // too large for a double
};

// Reads a number at pos after leading white space.
Scan ScanDecimal(QStringView text, qsizetype pos = 0);

// The value with trailing white space cut and the one character that ended
// the number swapped between "," and ".", so that either decimal sign reads.
QString NumberText(const QString& value);

// The number of the whole text (after NumberText), followed by nothing but
// blanks and tabs and not overflowing; nullopt-like false otherwise.
bool ReadDouble(const QString& value, double* result);

// True when a non-empty text reads wholly as a number (after NumberText).
bool IsNumber(const QString& value);

} // namespace AnswerNumber
