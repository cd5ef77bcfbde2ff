// ctest-label: platform
#include "platform/winapi/lang_id.h"

#include "platform/winapi/code_page.h"
#include "tests/platform/winapi/locale_environment.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace WinApi;
using namespace Qt::StringLiterals;

namespace {

// The values follow the Windows language id layout: the low ten bits are the primary language and
// the upper six bits are the sublanguage.
TEST(LangId, SplitsAndBuildsIdentifiers)
{
    // 3082 is 0x0C0A: the low ten bits give 0x00A, and 0x0C0A >> 10 gives sublanguage 3.
    EXPECT_EQ(primaryLangId(3082), 0x0A);
    EXPECT_EQ(subLangId(3082), 3);
    // Building reverses the split: (3 << 10) | 0x0A = 0x0C0A = 3082, and (1 << 10) | 0x07 = 0x0407
    // = 1031.
    EXPECT_EQ(makeLangId(0x0A, 3), 3082);
    EXPECT_EQ(makeLangId(0x07, 1), 1031);
    // Only the low word of an LCID is the language id, so the sort bits in 0x00010000 are dropped.
    EXPECT_EQ(langIdFromLcid(0x00010407), 0x0407);
}

TEST(LanguageTable, LooksUpById)
{
    // One expected table row, with the native texts as UTF-16 literals so the non-ASCII names
    // compare exactly.
    struct Case {
        uint16_t langId;
        const char* abbreviation;
        const char* localeName;
        const char16_t* nativeLanguage;
        const char16_t* nativeCountry;
        bool rightToLeft;
    };
    // 3082 and 1034 share the locale name es-ES but keep separate abbreviations, Hebrew is the
    // only right-to-left row, and Lao is listed under 84 (0x0054), whose sublanguage is 0.
    const Case cases[] = {
        {1031, "DEU", "de-DE", u"Deutsch", u"Deutschland", false},
        {1033, "ENU", "en-US", u"English", u"United States", false},
        {3082, "ESN", "es-ES", u"espa\u00F1ol", u"Espa\u00F1a", false},
        {1034, "ESP", "es-ES", u"espa\u00F1ol", u"Espa\u00F1a", false},
        {1029, "CSY", "cs-CZ", u"\u010De\u0161tina", u"\u010Cesk\u00E1 republika", false},
        {1046, "PTB", "pt-BR", u"portugu\u00EAs", u"Brasil", false},
        {2070, "PTG", "pt-PT", u"portugu\u00EAs", u"Portugal", false},
        {1037, "HEB", "he-IL", u"\u05E2\u05D1\u05E8\u05D9\u05EA", u"\u05D9\u05E9\u05E8\u05D0\u05DC", true},
        {2052, "CHS", "zh-CN", u"\u4E2D\u6587(\u7B80\u4F53)", u"\u4E2D\u534E\u4EBA\u6C11\u5171\u548C\u56FD", false},
        {84, "LAO", "lo-LA", u"\u0EA5\u0EB2\u0EA7", u"\u0EAA.\u0E9B.\u0E9B. \u0EA5\u0EB2\u0EA7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.langId);
        const LanguageInfo info = languageInfo(c.langId);
        // ASSERT returns from the whole test body, so a missing row stops the loop before the
        // field checks read an empty entry.
        ASSERT_TRUE(info.isValid());
        EXPECT_EQ(info.langId, c.langId);
        EXPECT_EQ(info.abbreviation, QLatin1String(c.abbreviation));
        EXPECT_EQ(info.localeName, QLatin1String(c.localeName));
        EXPECT_EQ(info.nativeLanguage, QStringView(c.nativeLanguage).toString());
        EXPECT_EQ(info.nativeCountry, QStringView(c.nativeCountry).toString());
        EXPECT_EQ(info.rightToLeft, c.rightToLeft);
        // The member primaryLanguage() must agree with the free primaryLangId() on the same id.
        EXPECT_EQ(info.primaryLanguage(), primaryLangId(c.langId));
    }
}

TEST(LanguageTable, UnknownIdentifiersGiveAnEmptyEntry)
{
    // The placeholders 0x0000, 0x0400 and 0x0800 and the neutral 0x0007 all resolve through
    // convertDefaultLocale, yet languageInfo does no such resolution and finds no row for them.
    for (const uint16_t langId : {0x0000, 0x0007, 0x0400, 0x0800, 0x7C07, 0xFFFF}) {
        SCOPED_TRACE(langId);
        const LanguageInfo info = languageInfo(langId);
        EXPECT_FALSE(info.isValid());
        EXPECT_TRUE(info.abbreviation.isEmpty());
        EXPECT_TRUE(info.nativeLanguage.isEmpty());
        // The empty entry also carries code page 0, which callers can test for.
        EXPECT_EQ(info.ansiCodePage, 0u);
    }
}

TEST(LanguageTable, LooksUpByAbbreviation)
{
    // The lookup ignores case ("deu", "esp") but needs the whole three letters, so "DE" and "DEUT"
    // fail below.
    const std::pair<const char*, uint16_t> cases[] = {
        {"DEU", 1031}, {"deu", 1031}, {"ENU", 1033}, {"ESN", 3082}, {"esp", 1034}, {"CSY", 1029}, {"CHT", 1028},
    };
    for (const auto& [abbreviation, langId] : cases) {
        SCOPED_TRACE(abbreviation);
        EXPECT_EQ(languageByAbbreviation(QString::fromLatin1(abbreviation)).langId, langId);
    }
    for (const char* unknown : {"", "XYZ", "DE", "DEUT"})
        EXPECT_FALSE(languageByAbbreviation(QString::fromLatin1(unknown)).isValid()) << unknown;
}

// Guards the table itself: every row is reachable by its abbreviation, its
// locale name leads to a row of the same name, its code page converts, and
// the first row of each primary language has that language's default form.
TEST(LanguageTable, RowsAreConsistent)
{
    QSet<uint16_t> ids;
    QSet<QString> abbreviations;
    for (const LanguageInfo& info : allLanguages()) {
        SCOPED_TRACE(info.abbreviation.toStdString());
        // Each row is checked against the earlier rows before it is inserted, so a repeated id or
        // abbreviation fails here without the row matching itself.
        EXPECT_FALSE(ids.contains(info.langId));
        EXPECT_FALSE(abbreviations.contains(info.abbreviation));
        ids.insert(info.langId);
        abbreviations.insert(info.abbreviation);
        EXPECT_EQ(info.abbreviation.size(), 3);
        // Because the lookup ignores case, two abbreviations that differ only in case would also
        // fail here.
        EXPECT_EQ(languageByAbbreviation(info.abbreviation).langId, info.langId);
        // Only the locale name is compared, because several rows can share one: es-ES is both 3082
        // and 1034, and the lookup returns only one of them.
        EXPECT_EQ(languageByLocaleName(info.localeName).localeName, info.localeName);
        EXPECT_FALSE(info.nativeLanguage.isEmpty());
        EXPECT_FALSE(info.nativeCountry.isEmpty());
        EXPECT_TRUE(isCodePageSupported(info.ansiCodePage));
        EXPECT_EQ(ansiCodePageOf(info.langId), info.ansiCodePage);
        // The neutral primary id is turned into its default variant, for example 0x0A becomes
        // 0x0C0A, and that result has to be a row of the same primary language.
        const uint32_t primaryDefault = convertDefaultLocale(info.primaryLanguage());
        EXPECT_TRUE(languageInfo(static_cast<uint16_t>(primaryDefault)).isValid());
        EXPECT_EQ(primaryLangId(static_cast<uint16_t>(primaryDefault)), info.primaryLanguage());
    }
    // The languages the suite ships.
    for (const uint16_t shipped : {Lang::EnglishUS, Lang::German, Lang::Spanish, uint16_t(84), uint16_t(1029),
                                   uint16_t(1036), uint16_t(1049), uint16_t(2052), uint16_t(2070)})
        EXPECT_TRUE(ids.contains(shipped)) << shipped;
}

TEST(LanguageTable, LooksUpByLocaleName)
{
    // Both '_' and '-' separate the parts, a codeset after '.' and a modifier after '@' are
    // ignored, and case is ignored ("DE_de"). A language alone, or a country with no row of its
    // own (en_IN), falls back to that language's default variant.
    const std::pair<const char*, uint16_t> cases[] = {
        {"de_DE.UTF-8", 1031},  {"de_AT", 3079},       {"de-CH", 2055},     {"de", 1031},
        {"DE_de", 1031},        {"en_US.UTF-8", 1033}, {"en_GB", 2057},     {"en_IN", 1033},
        {"es_ES.UTF-8", 3082},  {"es", 3082},          {"es_MX", 2058},     {"pt_BR", 1046},
        {"pt_PT@euro", 2070},   {"zh_TW.Big5", 1028},  {"zh_CN.GB18030", 2052}, {"zh-Hant-TW", 1028},
        {"cs_CZ", 1029},        {"sr_RS", 3098}, {"nb_NO", 1044},     {"he_IL", 1037},
    };
    for (const auto& [name, langId] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(languageByLocaleName(QString::fromLatin1(name)).langId, langId);
    }
    // The C and POSIX locales, an empty name, an unknown language, or a name without a language
    // part all give the empty entry.
    for (const char* none : {"", "C", "C.UTF-8", "POSIX", "xx_YY", ".UTF-8", "_DE"})
        EXPECT_FALSE(languageByLocaleName(QString::fromLatin1(none)).isValid()) << none;
}

TEST(InterfaceLanguage, ComesFromTheLocaleVariables)
{
    struct Case {
        const char* what;
        std::initializer_list<ScopedLocaleEnvironment::Setting> settings;
        uint16_t langId;
    };
    // The order is LC_ALL, then LC_MESSAGES, then LANG. The first known entry of the
    // colon-separated LANGUAGE list wins unless the effective locale is C. Empty values count as
    // unset, and the fallback is 1033.
    const Case cases[] = {
        {"nothing set", {}, 1033},
        {"LANG", {{"LANG", "de_DE.UTF-8"}}, 1031},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "cs_CZ.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, 1029},
        {"LC_ALL over LC_MESSAGES", {{"LC_ALL", "es_ES.UTF-8"}, {"LC_MESSAGES", "de_DE"}}, 3082},
        {"LANGUAGE first known entry", {{"LANGUAGE", "xx:fr_FR:de"}, {"LANG", "de_DE.UTF-8"}}, 1036},
        {"LANGUAGE of unknown entries only", {{"LANGUAGE", "xx:yy"}, {"LANG", "pl_PL.UTF-8"}}, 1045},
        {"LANGUAGE ignored in the C locale", {{"LANGUAGE", "de"}, {"LANG", "C.UTF-8"}}, 1033},
        {"LC_ALL=C wins over LANG", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, 1033},
        {"empty LC_ALL does not count", {{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, 1041},
        {"unknown language", {{"LANG", "xx_YY.UTF-8"}}, 1033},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pure function gets the variables through an explicit QProcessEnvironment, while the
        // two system calls below read the real process environment.
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.settings)
            environment.insert(QLatin1String(name), QLatin1String(value));
        EXPECT_EQ(uiLanguageFromEnvironment(environment), c.langId);

        // The scoped object clears all four variables before applying the case, so the runner's
        // own LANG cannot leak into the "nothing set" case.
        ScopedLocaleEnvironment scoped(c.settings);
        EXPECT_EQ(userDefaultUILanguage(), c.langId);
        EXPECT_EQ(systemDefaultUILanguage(), c.langId);
    }
}

TEST(ConvertDefaultLocale, ResolvesPlaceholdersAndNeutralLanguages)
{
    // With LANG set to cs_CZ, the placeholder ids resolve to 0x0405, the id the earlier table maps
    // to cs-CZ.
    ScopedLocaleEnvironment env({{"LANG", "cs_CZ.UTF-8"}});
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x0000, 0x0405},     {0x0400, 0x0405},     {0x0800, 0x0405}, // placeholders: the environment's language
        {0x0007, 0x0407},     {0x000A, 0x0C0A},     {0x0009, 0x0409}, // neutral: the default variant
        {0x0016, 0x0416},     {0x001A, 0x041A},     {0x0004, 0x0804},
        {0x0407, 0x0407},     {0x0C07, 0x0C07},     {0x7C07, 0x7C07}, // specific ids stay
        {0x00010007, 0x00010407},                                   // the sort bits stay
        {0x03FF, 0x03FF},                                           // unknown neutral language stays
    };
    for (const auto& [lcid, expected] : cases) {
        SCOPED_TRACE(lcid);
        EXPECT_EQ(convertDefaultLocale(lcid), expected);
    }
    // localeInfo converts before it looks up: 0x0400 becomes 0x0405 (CSY) and 0x0007 becomes
    // 0x0407 (DEU), while 0x03FF stays as it is and has no row.
    EXPECT_EQ(localeInfo(0x0400).abbreviation, u"CSY"_s);
    EXPECT_EQ(localeInfo(0x0007).abbreviation, u"DEU"_s);
    EXPECT_FALSE(localeInfo(0x03FF).isValid());
}

} // namespace
