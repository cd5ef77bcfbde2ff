// ctest-label: config
#include "framework/sql/initialization_string.h"

#include <gtest/gtest.h>

namespace {

// One lookup: the initialisation string, the key asked for, whether Has should find it, and the
// value expected.
struct ValueCase
{
    const char* text;
    const char* key;
    bool has;
    const char* value;
};

class InitializationStringValue : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(InitializationStringValue, FindsTheValueAsStored)
{
    const ValueCase& c = GetParam();
    const CInitializationString init = CInitializationString::Parse(QString::fromUtf8(c.text));
    EXPECT_EQ(init.Has(QString::fromUtf8(c.key)), c.has);
    // A missing key yields an empty value, like a key present with an empty value; only Has tells
    // them apart.
    EXPECT_EQ(init.Value(QString::fromUtf8(c.key)), QString::fromUtf8(c.value));
}

// Keys match ignoring case and surrounding spaces; quotes allow ";" inside a value and a doubled
// quote stands for one; the last duplicate wins; "==" in a key stands for "="; a piece without "="
// is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitializationStringValue,
    ::testing::Values(
        ValueCase{"Provider=SQLite;Data Source=/tmp/a.db", "provider", true, "SQLite"},
        ValueCase{"Provider=SQLite;Data Source=/tmp/a.db", "DATA SOURCE", true, "/tmp/a.db"},
        ValueCase{"  Provider = PostgreSQL ; User ID = admin ;", "User ID", true, "admin"},
        ValueCase{"Provider=x;Password=\"a;b\"\"c\";User ID=u", "Password", true, "a;b\"c"},
        ValueCase{"Password='it''s';X=1", "password", true, "it's"},
        ValueCase{"Provider=a;Provider=b", "Provider", true, "b"},
        ValueCase{"odd==key=v", "odd=key", true, "v"},
        ValueCase{"no pair here;Initial Catalog=Main", "Initial Catalog", true, "Main"},
        ValueCase{"Provider=SQLite", "Data Source", false, ""},
        ValueCase{"Data Source=", "Data Source", true, ""},
        ValueCase{"", "Provider", false, ""}));

// Any Password or pwd value, quoted or not and in any case, becomes five asterisks; spacing around
// "=" and the other pairs stay.
TEST(InitializationString, MaskedHidesEveryPasswordAndKeepsTheRest)
{
    EXPECT_EQ(CInitializationString::Masked(QStringLiteral("Provider=PostgreSQL;Password=secret;User ID=u")),
              QStringLiteral("Provider=PostgreSQL;Password=*****;User ID=u"));
    EXPECT_EQ(CInitializationString::Masked(QStringLiteral("pwd=\"a;b\";password = 'x''y'")),
              QStringLiteral("pwd=*****;password = *****"));
    EXPECT_EQ(CInitializationString::Masked(QStringLiteral("Provider=SQLite;Data Source=a.db")),
              QStringLiteral("Provider=SQLite;Data Source=a.db"));
}

} // namespace
