#pragma once

#include <QLocale>

#include <cstdint>

// The user-interface number locale: how numbers that a person types and reads
// are written (ParseDouble, dialog data exchange, FormatDoubleG). Files and
// models never use it. Until the start-up sets it, it follows the user's
// interface language.
class CInterfaceLocale
{
public:
    static QLocale Numbers();
    static void SetNumbers(const QLocale& locale);
    // The number locale of a Windows language identifier (1031 gives German).
    static void SetLanguage(uint16_t languageId);
    // Back to the default; for tests.
    static void Reset();
};
