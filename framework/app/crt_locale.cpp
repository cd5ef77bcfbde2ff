#include "framework/app/crt_locale.h"

#include "platform/winapi/lang_id.h"

namespace {

std::optional<QLocale::Language> languageByEnglishName(QStringView name)
{
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0)
            return language;
    }
    return std::nullopt;
}

std::optional<QLocale::Territory> territoryByEnglishName(QStringView name)
{
    for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
        const auto territory = QLocale::Territory(t);
        if (QLocale::territoryToString(territory).compare(name, Qt::CaseInsensitive) == 0)
            return territory;
    }
    return std::nullopt;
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

    if (languagePart.size() == 3 && countryPart.isEmpty()) {
        const WinApi::LanguageInfo info = WinApi::languageByAbbreviation(languagePart);
        if (info.isValid())
            return QLocale(info.localeName);
    }
    const WinApi::LanguageInfo info = WinApi::languageByLocaleName(name);
    if (info.isValid())
        return QLocale(info.localeName);
    return std::nullopt;
}
