// ctest-label: framework
#include "framework/core/data_exchange_checks.h"

#include "framework/core/interface_locale.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace DataExchangeChecks;

namespace {

TEST(DataExchangeChecks, DoubleRange)
{
    // The locale is fixed so that numbers are read and written with a decimal point; Reset at the
    // end returns to the default for later tests.
    CInterfaceLocale::SetNumbers(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case
    {
        double value, minimum, maximum;
        unsigned flags;
        unsigned message;
        const char* insertion;
    };
    // A failing check gives a message id and the broken bound as its insertion text; a passing one
    // gives id 0 and no text. With MinimumExclusive, 0 against a minimum of 0 fails, while without
    // the flag the bound itself passes. The 1e20 maximum shows a bound far from the value is
    // accepted.
    const Case cases[] = {
        {0, 0, 10, MinimumExclusive, 1015, "0"},
        {0.5, 0, 10, MinimumExclusive, 0, ""},
        {-0.5, 0, 10, 0, 1016, "0"},
        {0, 0, 10, 0, 0, ""},
        {10, 0, 10, 0, 0, ""},
        {10, 0, 10, MaximumExclusive, 1013, "10"},
        {10.5, 0, 10, 0, 1014, "10"},
        {1, 0.25, 1e20, MinimumExclusive | MaximumExclusive, 0, ""},
    };
    for (const Case& c : cases) {
        const Verdict v = CheckDoubleRange(c.value, c.minimum, c.maximum, c.flags);
        EXPECT_EQ(v.messageId, c.message) << c.value;
        EXPECT_EQ(v.insertion, QLatin1String(c.insertion)) << c.value;
    }
    CInterfaceLocale::Reset();
}

TEST(DataExchangeChecks, TypedNumbers)
{
    CInterfaceLocale::SetNumbers(QLocale(QLocale::English, QLocale::UnitedStates));
    // Trailing blanks are accepted, but trailing letters, words and out-of-range exponents are
    // not. On failure the output stays at -1, and blank text reads as 0.
    const std::tuple<QString, unsigned, double> cases[] = {
        {u"1.5"_s, 0, 1.5}, {u"1.5  "_s, 0, 1.5}, {u"1.5x"_s, 1012, -1},
        {u"abc"_s, 1012, -1}, {u"1e999"_s, 1012, -1}, {u"  "_s, 0, 0},
    };
    for (const auto& [text, message, value] : cases) {
        double v = -1;
        EXPECT_EQ(ParseDoubleText(text, v).messageId, message) << text.toStdString();
        EXPECT_EQ(v, value) << text.toStdString();
    }
    CInterfaceLocale::Reset();
}

TEST(DataExchangeChecks, FileNames)
{
    QTemporaryDir dir;
    // Names are trimmed in place, and blank text ends as an empty string. Names containing ; " [
    // or ] are reported but kept unchanged. A missing path fails only with mustExist, and an
    // existing folder passes.
    const std::tuple<QString, bool, unsigned, QString> cases[] = {
        {u"  a.txt  "_s, false, 0, u"a.txt"_s},
        {u"   "_s, false, 1040, QString()},
        {u"a;b.txt"_s, false, 61696, u"a;b.txt"_s},
        {u"a\"b"_s, false, 61696, u"a\"b"_s},
        {u"x[1].txt"_s, false, 61696, u"x[1].txt"_s},
        {dir.filePath(u"missing.txt"_s), true, 1041, dir.filePath(u"missing.txt"_s)},
        {dir.path(), true, 0, dir.path()},
    };
    for (const auto& [input, mustExist, message, trimmed] : cases) {
        QString name = input;
        EXPECT_EQ(CheckFileName(name, mustExist).messageId, message) << input.toStdString();
        EXPECT_EQ(name, trimmed) << input.toStdString();
    }
}

} // namespace
