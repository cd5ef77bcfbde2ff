#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringView>

#include <cstdint>

// Windows language identifiers (LANGID, the low 16 bits of an LCID): bits 0-9
// the primary language, bits 10-15 the sub-language.
namespace WinApi {

namespace Locale {
inline constexpr uint32_t Neutral = 0x0000;
inline constexpr uint32_t UserDefault = 0x0400;
inline constexpr uint32_t SystemDefault = 0x0800;
} // namespace Locale

namespace Lang {
inline constexpr uint16_t EnglishUS = 1033;
inline constexpr uint16_t German = 1031;
inline constexpr uint16_t Spanish = 3082; // modern sort, "ESN": the suite's Spanish
} // namespace Lang

constexpr uint16_t makeLangId(uint16_t primary, uint16_t sub)
{
    return static_cast<uint16_t>((sub << 10) | (primary & 0x3FF));
}
constexpr uint16_t primaryLangId(uint16_t langId) { return langId & 0x3FF; }
constexpr uint16_t subLangId(uint16_t langId) { return langId >> 10; }
constexpr uint16_t langIdFromLcid(uint32_t lcid) { return static_cast<uint16_t>(lcid & 0xFFFF); }

// One row of the language table. A default-constructed entry (langId 0)
// stands for an unknown language.
struct LanguageInfo {
    uint16_t langId = 0;
    QString abbreviation;   // three letters as LOCALE_SABBREVLANGNAME gives them: "DEU", "ENU", "ESN"
    QString localeName;     // "de-DE"
    QString nativeLanguage; // LOCALE_SNATIVELANGNAME: "Deutsch"
    QString nativeCountry;  // LOCALE_SNATIVECTRYNAME: "Deutschland"
    uint32_t ansiCodePage = 0;
    bool rightToLeft = false;

    bool isValid() const { return langId != 0; }
    uint16_t primaryLanguage() const { return primaryLangId(langId); }
    uint16_t subLanguage() const { return subLangId(langId); }
};

// The entry of exactly this identifier; invalid when the table lacks it.
LanguageInfo languageInfo(uint16_t langId);

// The entry whose abbreviation is this text, compared without regard to case.
LanguageInfo languageByAbbreviation(QStringView abbreviation);

// The entry of a POSIX or BCP 47 locale name ("de_DE.UTF-8", "pt_BR@euro",
// "de-AT", "es"): language and territory when the table has both, else the
// language's first entry; invalid for "C", "POSIX" and unknown languages.
LanguageInfo languageByLocaleName(QStringView name);

// Every entry, the default of each language before its other variants.
QList<LanguageInfo> allLanguages();

// Resolves the placeholders of an LCID as the system does: 0 and 0x0400 give
// the user's language, 0x0800 the system's, a primary language alone (sub-
// language 0) its default variant; anything else is returned as it is.
uint32_t convertDefaultLocale(uint32_t lcid);

// languageInfo of convertDefaultLocale(lcid): what the system's locale
// information answers for an LCID, placeholders included.
LanguageInfo localeInfo(uint32_t lcid);

// The interface language that the environment names. The messages locale is
// the first non-empty of LC_ALL, LC_MESSAGES and LANG; when it is "C" or
// "POSIX" the answer is 1033 (English, United States). Otherwise the first
// entry of LANGUAGE (a colon-separated list) that the table knows, else the
// messages locale itself, else 1033.
uint16_t uiLanguageFromEnvironment(const QProcessEnvironment& environment);

// The user's and the system's interface language of this process. Both are
// read from the process environment (uiLanguageFromEnvironment); a Linux
// session has no separate system-wide interface language.
uint16_t userDefaultUILanguage();
uint16_t systemDefaultUILanguage();

} // namespace WinApi
