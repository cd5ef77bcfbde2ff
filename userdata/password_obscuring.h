#pragma once

// The per-unit transformation that obscures a password in the user record.
// Every program that reads or writes user files uses this one: each UTF-16
// unit u other than 0 and 0x005A becomes u XOR 0x005A. It is its own inverse
// and never makes a unit zero, so a stored password is never cut short.

#include <QString>

inline char16_t ObscurePasswordUnit(char16_t unit)
{
    return unit == 0 || unit == 0x005A ? unit : char16_t(unit ^ 0x005A);
}

// Applies the transformation to every unit before the first zero unit;
// applying it twice gives the text back.
inline QString ObscurePassword(const QString& text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result.at(i).unicode() == 0)
            break;
        result[i] = QChar(ObscurePasswordUnit(result.at(i).unicode()));
    }
    return result;
}
