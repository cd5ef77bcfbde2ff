#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

// The user-interface locale of the process: the language the person reads
// (its identifier and three-letter abbreviation, "ENU", "DEU") and the number
// locale for what the person types and reads (ParseDouble, dialog data
// exchange). Files never use it. English (1033) until the start-up sets the
// chosen language.
class CInterfaceLocale
{
public:
    static uint16_t LanguageId();
    static QString LanguageAbbreviation();
    static QLocale NumberLocale();

    // Sets the language; the number locale follows it unless set separately.
    static void SetLanguage(uint16_t languageId, const QString& abbreviation, const QLocale& numberLocale);
    static void SetNumberLocale(const QLocale& numberLocale);
    // Back to English; for tests.
    static void Reset();
};
