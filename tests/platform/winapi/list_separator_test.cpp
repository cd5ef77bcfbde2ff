// ctest-label: results
#include "platform/winapi/list_separator.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

// A null pointer means the variable is removed, while "" sets it to an empty value.
struct SeparatorCase
{
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* separator;
};

// Saves the three numeric-locale variables before each case and restores them afterwards, so the
// parameterised cases do not leak into each other or into later tests.
class ListSeparator : public ::testing::TestWithParam<SeparatorCase>
{
protected:
    void SetUp() override
    {
        // The set flag is kept apart from the value because qgetenv gives an empty array both for
        // an unset variable and for an empty one.
        for (const char* name : kNames)
            m_saved.push_back({qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    void TearDown() override
    {
        // m_saved was filled in kNames order, so index i pairs each name with its own saved state.
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i].first)
                qputenv(kNames[i], m_saved[i].second);
            else
                qunsetenv(kNames[i]);
        }
    }
    static void set(const char* name, const char* value)
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::pair<bool, QByteArray>> m_saved;
};

} // namespace

TEST_P(ListSeparator, FollowsTheDecimalSeparatorOfTheNumericLocale)
{
    const SeparatorCase& c = GetParam();
    set("LC_ALL", c.lcAll);
    set("LC_NUMERIC", c.lcNumeric);
    set("LANG", c.lang);
    // The expected separator is ';' where the numeric locale writes decimals with a comma (de, fr)
    // and ',' otherwise. LC_ALL beats LC_NUMERIC, which beats LANG, as the fourth and fifth cases
    // show.
    EXPECT_EQ(WinApi::ListSeparator(), QString::fromUtf8(c.separator));
}

INSTANTIATE_TEST_SUITE_P(Locales, ListSeparator,
                         ::testing::Values(SeparatorCase{nullptr, nullptr, "de_DE.UTF-8", ";"},
                                           SeparatorCase{nullptr, nullptr, "en_US.UTF-8", ","},
                                           SeparatorCase{nullptr, nullptr, "C", ","},
                                           SeparatorCase{nullptr, "de_DE.UTF-8", "en_US.UTF-8", ";"},
                                           SeparatorCase{"en_US.UTF-8", "de_DE.UTF-8", nullptr, ","},
                                           SeparatorCase{"fr_FR.UTF-8@euro", nullptr, nullptr, ";"},
                                           SeparatorCase{"", "", "POSIX", ","}));
