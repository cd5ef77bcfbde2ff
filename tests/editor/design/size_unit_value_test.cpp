// ctest-label: designedit
#include "editor/design/size_unit_value.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const QString kKeywords = QStringLiteral("auto;inherit;length");

struct SetCase
{
    uint16_t flags;
    bool keywords;
    const char* text;
    const char* value;   // the value field afterwards
    const char* unit;    // the selected unit ("" for none)
    bool unitEnabled;
    const char* result;  // GetText afterwards
};

std::ostream& operator<<(std::ostream& out, const SetCase& c)
{
    return out << "flags " << c.flags << (c.keywords ? " keywords" : "") << " \"" << c.text << '"';
}

class SizeUnitSetTest : public ::testing::TestWithParam<SetCase>
{
};

// Each case starts from a control that shows "7" with the unit "pt" (keyword
// controls from an empty value), so a text that leaves the field as it was is
// told apart from one that empties it.
TEST_P(SizeUnitSetTest, SplitsTheTextIntoValueAndUnit)
{
    const SetCase& c = GetParam();
    SizeUnitValue value(c.flags, c.keywords ? kKeywords : QString());
    if (!c.keywords)
        value.SetText(QStringLiteral("7pt"));
    value.SetText(QString::fromUtf8(c.text));
    EXPECT_EQ(value.ValueText(), QString::fromUtf8(c.value));
    EXPECT_EQ(value.UnitText(), QString::fromUtf8(c.unit));
    EXPECT_EQ(value.UnitEnabled(), c.unitEnabled);
    EXPECT_EQ(value.GetText(), QString::fromUtf8(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SizeUnitSetTest,
    ::testing::Values(
        SetCase{0, false, " 12.5 em ", "12.5", "em", true, "12.5em"},
        SetCase{0, false, "3e", "3", "em", true, "3em"}, // no digit after "e": the unit "e" picks em
        SetCase{0, false, "2E3mm", "2E3", "mm", true, "2E3mm"},
        SetCase{SizeUnitPercent, false, "50", "50", "px", true, "50px"},
        SetCase{SizeUnitPercent, false, "50%", "50", "%", true, "50%"},
        SetCase{SizeUnitPixelsOnly, false, "1.5pt", "1.5", "px", true, "1.5"},
        SetCase{0, true, "auto", "auto", "px", false, "auto"},
        SetCase{0, true, "12pc", "12", "pc", true, "12pc"},
        SetCase{0, true, "", "", "px", false, ""},
        // Bad texts: a lone sign is a number, a unit no entry begins with
        // selects none, a text without a number leaves the field alone.
        SetCase{0, false, "", "", "pt", true, ""},
        SetCase{0, false, "-", "-", "px", true, "-px"},
        SetCase{0, false, "1e", "1", "em", true, "1em"},
        SetCase{0, false, "12.5.3em", "12.5", "", true, "12.5"},
        SetCase{0, false, "100 %", "100", "%", true, "100%"},
        SetCase{0, false, "auto", "7", "pt", true, "7pt"},
        SetCase{0, false, "e5", "7", "pt", true, "7pt"},
        SetCase{0, false, "-.5ex", "-.5", "ex", true, "-.5ex"}));

TEST(SizeUnitValueTest, UnitListsFollowTheFlags)
{
    EXPECT_EQ(SizeUnitList(SizeUnitPixelsOnly | SizeUnitPercent), QStringList{QStringLiteral("px")});
    EXPECT_EQ(SizeUnitList(SizeUnitPercent), (QStringList{QStringLiteral("px"), QStringLiteral("%")}));
    EXPECT_EQ(SizeUnitList(0).join(QLatin1Char(';')), QStringLiteral("px;pt;in;cm;mm;pc;em;rem;ex;%"));
}

TEST(SizeUnitValueTest, KeywordControlEnablesItsUnitsOnlyForALength)
{
    SizeUnitValue value(0, kKeywords);
    EXPECT_TRUE(value.KeywordMode());
    EXPECT_FALSE(value.UnitEnabled()) << "a keyword control starts without units";

    value.ChooseKeyword(0);
    EXPECT_EQ(value.GetText(), QStringLiteral("auto"));
    EXPECT_FALSE(value.UnitEnabled());
    value.ChooseKeyword(2);
    EXPECT_TRUE(value.UnitEnabled()) << "the last keyword takes a unit";

    value.TypeValue(QString());
    EXPECT_FALSE(value.UnitEnabled());
    value.TypeValue(QStringLiteral("4"));
    value.ChooseUnit(1);
    EXPECT_EQ(value.GetText(), QStringLiteral("4pt"));

    value.SetText(QStringLiteral("auto"));
    value.Spin(5000);
    EXPECT_EQ(value.GetText(), QStringLiteral("1000pt")) << "the spin stays in its range";
    value.SetRange(0, 10);
    value.Spin(-3);
    EXPECT_EQ(value.ValueText(), QStringLiteral("0"));
}

TEST(SizeUnitValueTest, DisablingKeepsTheUnitListsOwnState)
{
    SizeUnitValue value(0, kKeywords);
    value.SetText(QStringLiteral("auto"));
    value.SetEnabled(false);
    value.SetEnabled(true);
    EXPECT_FALSE(value.UnitEnabled()) << "a disabled unit list stays disabled";

    value.SetText(QStringLiteral("3em"));
    value.SetEnabled(false);
    EXPECT_FALSE(value.UnitEnabled());
    EXPECT_EQ(value.GetText(), QStringLiteral("3em")) << "a disabled control still gives its unit";
    value.SetEnabled(true);
    EXPECT_TRUE(value.UnitEnabled());
}

} // namespace
