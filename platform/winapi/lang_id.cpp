/*
 * Answers language lookups by language identifier, abbreviation, locale name and LCID from one
 * fixed table of interface languages. Every lookup scans the table in order, so row order decides
 * which variant wins when several rows fit. toInfo copies the chosen row into a LanguageInfo, and
 * a default LanguageInfo stands for "not found". The user's interface language comes from the
 * POSIX locale environment variables, matched through languageByLocaleName. The system default is
 * the same value. ansiCodePageOf, declared with the code pages, reads the same table.
 */
#include "platform/winapi/lang_id.h"

#include "platform/winapi/code_page.h"

#include <algorithm>
#include <array>

namespace WinApi {

namespace {

// One table row, built at compile time from string literals that live for the whole program. It is
// converted to Qt strings only when toInfo is called.
struct Row {
    uint16_t langId;
    const char* abbreviation;
    const char* localeName;
    const char16_t* nativeLanguage;
    const char16_t* nativeCountry;
    uint16_t ansiCodePage;
    bool rightToLeft;
};

// Within one primary language and within one ISO language the default
// variant comes first: lookups by primary language or by a locale name
// without territory take the first row that fits.
constexpr std::array kLanguages{
    Row{0x0409, "ENU", "en-US", u"English", u"United States", 1252, false},
    Row{0x0809, "ENG", "en-GB", u"English", u"United Kingdom", 1252, false},
    Row{0x0C09, "ENA", "en-AU", u"English", u"Australia", 1252, false},
    Row{0x1009, "ENC", "en-CA", u"English", u"Canada", 1252, false},
    Row{0x1409, "ENZ", "en-NZ", u"English", u"New Zealand", 1252, false},
    Row{0x1809, "ENI", "en-IE", u"English", u"Ireland", 1252, false},
    Row{0x1C09, "ENS", "en-ZA", u"English", u"South Africa", 1252, false},
    Row{0x0407, "DEU", "de-DE", u"Deutsch", u"Deutschland", 1252, false},
    Row{0x0807, "DES", "de-CH", u"Deutsch", u"Schweiz", 1252, false},
    Row{0x0C07, "DEA", "de-AT", u"Deutsch", u"\u00D6sterreich", 1252, false},
    Row{0x1007, "DEL", "de-LU", u"Deutsch", u"Luxemburg", 1252, false},
    Row{0x1407, "DEC", "de-LI", u"Deutsch", u"Liechtenstein", 1252, false},
    Row{0x0C0A, "ESN", "es-ES", u"espa\u00F1ol", u"Espa\u00F1a", 1252, false},
    Row{0x040A, "ESP", "es-ES", u"espa\u00F1ol", u"Espa\u00F1a", 1252, false},
    Row{0x080A, "ESM", "es-MX", u"espa\u00F1ol", u"M\u00E9xico", 1252, false},
    Row{0x2C0A, "ESS", "es-AR", u"espa\u00F1ol", u"Argentina", 1252, false},
    Row{0x040C, "FRA", "fr-FR", u"fran\u00E7ais", u"France", 1252, false},
    Row{0x080C, "FRB", "fr-BE", u"fran\u00E7ais", u"Belgique", 1252, false},
    Row{0x0C0C, "FRC", "fr-CA", u"fran\u00E7ais", u"Canada", 1252, false},
    Row{0x100C, "FRS", "fr-CH", u"fran\u00E7ais", u"Suisse", 1252, false},
    Row{0x140C, "FRL", "fr-LU", u"fran\u00E7ais", u"Luxembourg", 1252, false},
    Row{0x0410, "ITA", "it-IT", u"italiano", u"Italia", 1252, false},
    Row{0x0810, "ITS", "it-CH", u"italiano", u"Svizzera", 1252, false},
    Row{0x0413, "NLD", "nl-NL", u"Nederlands", u"Nederland", 1252, false},
    Row{0x0813, "NLB", "nl-BE", u"Nederlands", u"Belgi\u00EB", 1252, false},
    Row{0x0416, "PTB", "pt-BR", u"portugu\u00EAs", u"Brasil", 1252, false},
    Row{0x0816, "PTG", "pt-PT", u"portugu\u00EAs", u"Portugal", 1252, false},
    Row{0x0406, "DAN", "da-DK", u"dansk", u"Danmark", 1252, false},
    Row{0x041D, "SVE", "sv-SE", u"svenska", u"Sverige", 1252, false},
    Row{0x081D, "SVF", "sv-FI", u"svenska", u"Finland", 1252, false},
    Row{0x0414, "NOR", "nb-NO", u"norsk (bokm\u00E5l)", u"Norge", 1252, false},
    Row{0x0814, "NON", "nn-NO", u"norsk (nynorsk)", u"Noreg", 1252, false},
    Row{0x040B, "FIN", "fi-FI", u"suomi", u"Suomi", 1252, false},
    Row{0x040F, "ISL", "is-IS", u"\u00EDslenska", u"\u00CDsland", 1252, false},
    Row{0x0403, "CAT", "ca-ES", u"catal\u00E0", u"Espanya", 1252, false},
    Row{0x042D, "EUQ", "eu-ES", u"euskara", u"Espainia", 1252, false},
    Row{0x0456, "GLC", "gl-ES", u"galego", u"Espa\u00F1a", 1252, false},
    Row{0x0436, "AFK", "af-ZA", u"Afrikaans", u"Suid-Afrika", 1252, false},
    Row{0x0421, "IND", "id-ID", u"Bahasa Indonesia", u"Indonesia", 1252, false},
    Row{0x043E, "MSL", "ms-MY", u"Bahasa Malaysia", u"Malaysia", 1252, false},
    Row{0x0441, "SWK", "sw-KE", u"Kiswahili", u"Kenya", 1252, false},
    Row{0x0405, "CSY", "cs-CZ", u"\u010De\u0161tina", u"\u010Cesk\u00E1 republika", 1250, false},
    Row{0x0415, "PLK", "pl-PL", u"polski", u"Polska", 1250, false},
    Row{0x040E, "HUN", "hu-HU", u"magyar", u"Magyarorsz\u00E1g", 1250, false},
    Row{0x041B, "SKY", "sk-SK", u"sloven\u010Dina", u"Slovensk\u00E1 republika", 1250, false},
    Row{0x0424, "SLV", "sl-SI", u"slovenski", u"Slovenija", 1250, false},
    Row{0x041A, "HRV", "hr-HR", u"hrvatski", u"Hrvatska", 1250, false},
    Row{0x0C1A, "SRB", "sr-CS", u"\u0441\u0440\u043F\u0441\u043A\u0438",
        u"\u0421\u0440\u0431\u0438\u0458\u0430 \u0438 \u0426\u0440\u043D\u0430 \u0413\u043E\u0440\u0430", 1251, false},
    Row{0x081A, "SRL", "sr-CS", u"srpski", u"Srbija i Crna Gora", 1250, false},
    Row{0x0418, "ROM", "ro-RO", u"rom\u00E2n\u0103", u"Rom\u00E2nia", 1250, false},
    Row{0x041C, "SQI", "sq-AL", u"shqipe", u"Shqip\u00EBria", 1250, false},
    Row{0x0419, "RUS", "ru-RU", u"\u0440\u0443\u0441\u0441\u043A\u0438\u0439", u"\u0420\u043E\u0441\u0441\u0438\u044F", 1251,
        false},
    Row{0x0422, "UKR", "uk-UA", u"\u0443\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430",
        u"\u0423\u043A\u0440\u0430\u0457\u043D\u0430", 1251, false},
    Row{0x0423, "BEL", "be-BY", u"\u0431\u0435\u043B\u0430\u0440\u0443\u0441\u043A\u0430\u044F",
        u"\u0411\u0435\u043B\u0430\u0440\u0443\u0441\u044C", 1251, false},
    Row{0x0402, "BGR", "bg-BG", u"\u0431\u044A\u043B\u0433\u0430\u0440\u0441\u043A\u0438",
        u"\u0411\u044A\u043B\u0433\u0430\u0440\u0438\u044F", 1251, false},
    Row{0x042F, "MKI", "mk-MK", u"\u043C\u0430\u043A\u0435\u0434\u043E\u043D\u0441\u043A\u0438 \u0458\u0430\u0437\u0438\u043A",
        u"\u041C\u0430\u043A\u0435\u0434\u043E\u043D\u0438\u0458\u0430", 1251, false},
    Row{0x043F, "KKZ", "kk-KZ", u"\u049A\u0430\u0437\u0430\u049B", u"\u049A\u0430\u0437\u0430\u049B\u0441\u0442\u0430\u043D",
        1251, false},
    Row{0x0408, "ELL", "el-GR", u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1",
        1253, false},
    Row{0x041F, "TRK", "tr-TR", u"T\u00FCrk\u00E7e", u"T\u00FCrkiye", 1254, false},
    Row{0x0425, "ETI", "et-EE", u"eesti", u"Eesti", 1257, false},
    Row{0x0426, "LVI", "lv-LV", u"latvie\u0161u", u"Latvija", 1257, false},
    Row{0x0427, "LTH", "lt-LT", u"lietuvi\u0173", u"Lietuva", 1257, false},
    Row{0x040D, "HEB", "he-IL", u"\u05E2\u05D1\u05E8\u05D9\u05EA", u"\u05D9\u05E9\u05E8\u05D0\u05DC", 1255, true},
    Row{0x0401, "ARA", "ar-SA", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629",
        u"\u0627\u0644\u0645\u0645\u0644\u0643\u0629 \u0627\u0644\u0639\u0631\u0628\u064A\u0629 \u0627\u0644\u0633\u0639\u0648\u062F\u064A\u0629",
        1256, true},
    Row{0x0C01, "ARE", "ar-EG", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629", u"\u0645\u0635\u0631", 1256, true},
    Row{0x0429, "FAR", "fa-IR", u"\u0641\u0627\u0631\u0633\u0649", u"\u0627\u064A\u0631\u0627\u0646", 1256, true},
    Row{0x0420, "URD", "ur-PK", u"\u0627\u064F\u0631\u062F\u0648", u"\u067E\u0627\u06A9\u0633\u062A\u0627\u0646", 1256, true},
    Row{0x042A, "VIT", "vi-VN", u"Ti\u1EBFng Vi\u1EC7t", u"Vi\u1EC7t Nam", 1258, false},
    Row{0x041E, "THA", "th-TH", u"\u0E44\u0E17\u0E22", u"\u0E44\u0E17\u0E22", 874, false},
    // Lao, carried by every program as the language 84 (0x54, the primary
    // language alone). It has no 8-bit code page of its own on the system
    // (Unicode only); 8-bit text of a Lao interface is read as UTF-8 here.
    Row{0x0054, "LAO", "lo-LA", u"\u0EA5\u0EB2\u0EA7", u"\u0EAA.\u0E9B.\u0E9B. \u0EA5\u0EB2\u0EA7", 65001, false},
    Row{0x0411, "JPN", "ja-JP", u"\u65E5\u672C\u8A9E", u"\u65E5\u672C", 932, false},
    Row{0x0412, "KOR", "ko-KR", u"\uD55C\uAD6D\uC5B4", u"\uB300\uD55C\uBBFC\uAD6D", 949, false},
    Row{0x0804, "CHS", "zh-CN", u"\u4E2D\u6587(\u7B80\u4F53)", u"\u4E2D\u534E\u4EBA\u6C11\u5171\u548C\u56FD", 936, false},
    Row{0x0404, "CHT", "zh-TW", u"\u4E2D\u6587(\u7E41\u9AD4)", u"\u53F0\u7063", 950, false},
    Row{0x0C04, "ZHH", "zh-HK", u"\u4E2D\u6587(\u9999\u6E2F\u7279\u5225\u884C\u653F\u5340)",
        u"\u9999\u6E2F\u7279\u5225\u884C\u653F\u5340", 950, false},
    Row{0x1004, "ZHI", "zh-SG", u"\u4E2D\u6587(\u65B0\u52A0\u5761)", u"\u65B0\u52A0\u5761", 936, false},
};

// Abbreviations and locale names are ASCII and are read as Latin-1. The native names are UTF-16
// literals that are copied into the returned strings.
LanguageInfo toInfo(const Row& row)
{
    LanguageInfo info;
    info.langId = row.langId;
    info.abbreviation = QLatin1String(row.abbreviation);
    info.localeName = QLatin1String(row.localeName);
    info.nativeLanguage = QStringView(row.nativeLanguage).toString();
    info.nativeCountry = QStringView(row.nativeCountry).toString();
    info.ansiCodePage = row.ansiCodePage;
    info.rightToLeft = row.rightToLeft;
    return info;
}

// A linear scan in table order that returns the first row that fits, or nullptr when none does.
template <typename Predicate>
const Row* findFirst(Predicate matches)
{
    const auto it = std::find_if(kLanguages.begin(), kLanguages.end(), matches);
    return it == kLanguages.end() ? nullptr : &*it;
}

const Row* findRow(uint16_t langId)
{
    return findFirst([langId](const Row& row) { return row.langId == langId; });
}

// Relies on the default variant being listed first. For Spanish, 0x0C0A comes before 0x040A, so
// the primary language alone resolves to 0x0C0A.
const Row* findDefaultOfPrimary(uint16_t primary)
{
    return findFirst([primary](const Row& row) { return primaryLangId(row.langId) == primary; });
}

// Gives the text before the first dash, or the whole name when there is no dash: "zh-Hant-TW"
// gives "zh".
QStringView languagePart(QStringView localeName)
{
    const qsizetype dash = localeName.indexOf(u'-');
    return dash < 0 ? localeName : localeName.left(dash);
}

// Uses the last dash, so a script in the middle is skipped: "zh-Hant-TW" gives "TW", and "de"
// gives an empty view. A name such as "sr-Latn" yields "Latn", which matches no territory in the
// table.
QStringView territoryPart(QStringView localeName)
{
    const qsizetype dash = localeName.lastIndexOf(u'-');
    return dash < 0 ? QStringView() : localeName.mid(dash + 1);
}

// The messages locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG.
// As with message catalogues, LANGUAGE is a list of preferences that counts
// only when that locale is not the plain "C" one.
template <typename Getter>
uint16_t uiLanguageFrom(Getter variable)
{
    // The first non-empty variable wins. When all three are unset, messagesLocale stays empty and
    // no locale is found from it.
    QString messagesLocale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messagesLocale = variable(name);
        if (!messagesLocale.isEmpty())
            break;
    }
    // The code set is cut off first, so "C.UTF-8" is treated as the plain C locale just as "C" is.
    const QStringView base = QStringView(messagesLocale).left(messagesLocale.indexOf(u'.'));
    if (base == u"C" || base == u"POSIX")
        return Lang::EnglishUS;
    // Entries are tried in order and those that match no row are skipped: with
    // LANGUAGE="xx:fr_CA:de", the result is fr-CA, 0x0C0C.
    const QStringList preferences = variable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    for (const QString& entry : preferences) {
        const LanguageInfo info = languageByLocaleName(entry);
        if (info.isValid())
            return info.langId;
    }
    // This is reached when LANGUAGE is unset or none of its entries match; an empty or unknown
    // messages locale gives English (United States).
    const LanguageInfo info = languageByLocaleName(messagesLocale);
    return info.isValid() ? info.langId : Lang::EnglishUS;
}

} // namespace

LanguageInfo languageInfo(uint16_t langId)
{
    const Row* row = findRow(langId);
    return row ? toInfo(*row) : LanguageInfo();
}

LanguageInfo languageByAbbreviation(QStringView abbreviation)
{
    const Row* row = findFirst([abbreviation](const Row& candidate) {
        return abbreviation.compare(QLatin1String(candidate.abbreviation), Qt::CaseInsensitive) == 0;
    });
    return row ? toInfo(*row) : LanguageInfo();
}

// Example: "de_CH.UTF-8@euro" becomes "de-CH" and finds 0x0807. "de_BE" matches no territory, so
// it falls back to the first German row, 0x0407.
LanguageInfo languageByLocaleName(QStringView name)
{
    // Drop the code set and modifier ("de_DE.UTF-8@euro"), then split
    // language, optional script and territory at "_" or "-".
    qsizetype end = name.size();
    // Cuts at whichever of '.' and '@' comes first, so "sr_RS@latin" and "de_DE.UTF-8@euro" both
    // lose their tails.
    for (const char16_t stop : {u'.', u'@'}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    QString normalised = name.left(end).trimmed().toString();
    // POSIX names separate parts with '_', while the table uses '-'. Converting first lets both
    // forms compare alike.
    normalised.replace(u'_', u'-');
    const QStringView language = languagePart(normalised);
    const QStringView territory = territoryPart(normalised);
    // Empty or blank input, or input that starts with a dash, has no language part, so it matches
    // nothing.
    if (language.isEmpty())
        return {};

    const Row* languageMatch = nullptr;
    for (const Row& row : kLanguages) {
        const QString rowName = QLatin1String(row.localeName);
        if (languagePart(rowName).compare(language, Qt::CaseInsensitive) != 0)
            continue;
        // An exact territory match returns at once. Otherwise the first row of the language is
        // kept, so "pt" gives pt-BR, 0x0416. "sr_RS" matches no territory and so gets the Cyrillic
        // 0x0C1A. Names listed twice, such as es-ES and sr-CS, always resolve to the earlier row.
        if (!territory.isEmpty() && territoryPart(rowName).compare(territory, Qt::CaseInsensitive) == 0)
            return toInfo(row);
        if (!languageMatch)
            languageMatch = &row;
    }
    return languageMatch ? toInfo(*languageMatch) : LanguageInfo();
}

// One LanguageInfo per row, in table order, duplicates of locale names included.
QList<LanguageInfo> allLanguages()
{
    QList<LanguageInfo> list;
    list.reserve(qsizetype(kLanguages.size()));
    for (const Row& row : kLanguages)
        list.append(toInfo(row));
    return list;
}

// Only the low 16 bits of the LCID, the language, are replaced; the upper half is carried over
// unchanged.
uint32_t convertDefaultLocale(uint32_t lcid)
{
    const uint16_t langId = langIdFromLcid(lcid);
    if (langId == Locale::Neutral || langId == Locale::UserDefault)
        return (lcid & 0xFFFF0000u) | userDefaultUILanguage();
    if (langId == Locale::SystemDefault)
        return (lcid & 0xFFFF0000u) | systemDefaultUILanguage();
    // A bare primary language becomes its default variant. 0x0009 becomes 0x0409, and Lao, 0x0054,
    // finds its own row and stays 0x0054. A primary language that is not in the table leaves the
    // LCID unchanged.
    if (subLangId(langId) == 0) {
        if (const Row* row = findDefaultOfPrimary(primaryLangId(langId)))
            return (lcid & 0xFFFF0000u) | row->langId;
    }
    return lcid;
}

// Default and neutral LCIDs are resolved first, so they describe the user's interface language. An
// LCID that still matches no row gives a default LanguageInfo.
LanguageInfo localeInfo(uint32_t lcid)
{
    return languageInfo(langIdFromLcid(convertDefaultLocale(lcid)));
}

// Applies the same rules to the given environment instead of the running process's variables.
uint16_t uiLanguageFromEnvironment(const QProcessEnvironment& environment)
{
    return uiLanguageFrom([&environment](const char* name) { return environment.value(QLatin1String(name)); });
}

// The process environment is read again on every call; nothing is cached.
uint16_t userDefaultUILanguage()
{
    return uiLanguageFrom([](const char* name) { return qEnvironmentVariable(name); });
}

uint16_t systemDefaultUILanguage()
{
    // There is no separate system setting, so this returns whatever the user's environment gives.
    return userDefaultUILanguage();
}

// The exact row is tried first because variants of one primary language can differ: 0x0C1A gives
// 1251 but 0x081A gives 1250. An identifier missing from the table, such as 0x2C09, falls back to
// the first English row and gives 1252. Lao gives 65001.
uint32_t ansiCodePageOf(uint16_t langId)
{
    const Row* row = findRow(langId);
    if (!row)
        row = findDefaultOfPrimary(primaryLangId(langId));
    return row ? row->ansiCodePage : CodePage::Western;
}

} // namespace WinApi
