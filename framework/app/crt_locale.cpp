/*
 * Turns a C run-time locale name into a QLocale by trying several readings in turn. It first tries
 * English language and country names matched against QLocale's own English names. Next it tries a
 * bare three-letter abbreviation, and last the whole text as a locale name through the platform's
 * language table. Each reading that fails passes on to the next, and nothing is returned when none
 * fits.
 */
#include "framework/app/crt_locale.h"

#include "platform/winapi/lang_id.h"

namespace {

// The value of an enumeration of QLocale whose English name (as toString
// gives it) is the text, compared without regard to case.
template<typename Enum>
std::optional<Enum> byEnglishName(QStringView name, int first, int last, QString (*toString)(Enum))
{
    // A linear scan over every enumeration value, comparing names without regard to case.
    for (int v = first; v <= last; ++v) {
        if (toString(Enum(v)).compare(name, Qt::CaseInsensitive) == 0)
            return Enum(v);
    }
    return std::nullopt;
}

std::optional<QLocale::Language> languageByEnglishName(QStringView name)
{
    return byEnglishName<QLocale::Language>(name, QLocale::AnyLanguage + 1, QLocale::LastLanguage,
                                            &QLocale::languageToString);
}

std::optional<QLocale::Territory> territoryByEnglishName(QStringView name)
{
    return byEnglishName<QLocale::Territory>(name, QLocale::AnyTerritory + 1, QLocale::LastTerritory,
                                             &QLocale::territoryToString);
}

} // namespace

std::optional<QLocale> LocaleFromCrtName(QStringView name)
{
    name = name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    if (name == u"C" || name == u"POSIX")
        return QLocale::c();

    // "Language[_Country][.codepage]"
    QStringView base = name;
    // The code page plays no part in the name lookup. For example, "English_United Kingdom.1252"
    // becomes "English" and "United Kingdom".
    if (const qsizetype dot = base.indexOf(u'.'); dot >= 0)
        base = base.left(dot);
    QStringView languagePart = base;
    QStringView countryPart;
    if (const qsizetype underscore = base.indexOf(u'_'); underscore >= 0) {
        languagePart = base.left(underscore);
        countryPart = base.mid(underscore + 1);
    }
    if (const auto language = languageByEnglishName(languagePart)) {
        if (countryPart.isEmpty())
            return QLocale(*language);
        if (const auto territory = territoryByEnglishName(countryPart))
            return QLocale(*language, *territory);
        // Not a country name: "de_DE" and the like are locale names, below.
    }

    // The abbreviation form is tried only for exactly three letters with no country part.
    if (languagePart.size() == 3 && countryPart.isEmpty()) {
        const WinApi::LanguageInfo info = WinApi::languageByAbbreviation(languagePart);
        if (info.isValid())
            return QLocale(info.localeName);
    }
    // The whole trimmed name, code page included, is tried as a locale name. This also covers
    // "de_DE" after the country lookup failed.
    const WinApi::LanguageInfo info = WinApi::languageByLocaleName(name);
    if (info.isValid())
        return QLocale(info.localeName);
    return std::nullopt;
}
