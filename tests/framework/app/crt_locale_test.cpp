// ctest-label: startup
#include "framework/app/crt_locale.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(CrtLocaleName, NamesTheRunTimeAccepts)
{
    struct Case { QString name; QLocale::Language language; QLocale::Territory territory; };
    const Case cases[] = {
        {u"german"_s, QLocale::German, QLocale::Germany},
        {u"English"_s, QLocale::English, QLocale::UnitedStates},
        {u"spanish"_s, QLocale::Spanish, QLocale::Spain},
        {u"German_Austria.1252"_s, QLocale::German, QLocale::Austria},
        {u"english_united kingdom"_s, QLocale::English, QLocale::UnitedKingdom},
        {u"deu"_s, QLocale::German, QLocale::Germany},
        {u"de-AT"_s, QLocale::German, QLocale::Austria},
        {u"pt_BR.UTF-8"_s, QLocale::Portuguese, QLocale::Brazil},
        {u" C "_s, QLocale::C, QLocale::AnyTerritory},
    };
    for (const Case& c : cases) {
        const auto locale = LocaleFromCrtName(c.name);
        ASSERT_TRUE(locale) << c.name.toStdString();
        EXPECT_EQ(locale->language(), c.language) << c.name.toStdString();
        if (c.territory != QLocale::AnyTerritory) {
            EXPECT_EQ(locale->territory(), c.territory) << c.name.toStdString();
        }
    }
    // A German locale reads a decimal comma.
    EXPECT_EQ(LocaleFromCrtName(u"german"_s)->toDouble(u"1,5"), 1.5);
}

TEST(CrtLocaleName, NamesTheRunTimeRefuses)
{
    for (const QString& name : {u""_s, u"klingon"_s, u"German_Atlantis"_s, u"xyz"_s, u"12"_s})
        EXPECT_FALSE(LocaleFromCrtName(name)) << name.toStdString();
}

} // namespace
