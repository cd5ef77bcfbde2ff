// ctest-label: framework
#include "framework/core/system_utilities.h"

#include "framework/core/interface_locale.h"
#include "framework/core/system_error.h"

#include "fake_resource_lookup.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using Registry::Hive;
using Registry::Value;

namespace {

const QString kKey = u"Software\\Orbelin\\Test"_s;

TEST(Registry, DwordFallsBackToTheMachineOnlyForADword)
{
    TestSupport::ScopedRegistry registry;
    EXPECT_EQ(GetRegistryDword(kKey, u"Size"_s, 7), 7u);
    // A CurrentUser value stored as text is skipped, so the machine DWORD 5 is returned.
    Registry::setValue(Hive::CurrentUser, kKey, u"Size"_s, Value::fromString(u"3"_s));
    Registry::setValue(Hive::LocalMachine, kKey, u"Size"_s, Value::fromDWord(5));
    EXPECT_EQ(GetRegistryDword(kKey, u"Size"_s, 7), 5u);
    Registry::setValue(Hive::CurrentUser, kKey, u"Size"_s, Value::fromDWord(9));
    // A DWORD in CurrentUser takes precedence over the machine's 5.
    EXPECT_EQ(GetRegistryDword(kKey, u"Size"_s, 7), 9u);
    Registry::setValue(Hive::LocalMachine, kKey, u"Other"_s, Value::fromString(u"12"_s));
    // A machine value stored as text is not a DWORD either, so the default 7 comes back.
    EXPECT_EQ(GetRegistryDword(kKey, u"Other"_s, 7), 7u);
}

// GetRegistryString looks only in LocalMachine and only at text values. An expandable string comes
// back with its variable unexpanded, a DWORD gives the default, and text holding a NUL ends at it.
// A value found only in CurrentUser gives the default.
TEST(Registry, StringReadsTheMachineOnly)
{
    TestSupport::ScopedRegistry registry;
    Registry::setValue(Hive::LocalMachine, kKey, u"Path"_s,
                       Value::fromString(u"%APPDATA%\\x"_s, Registry::ValueType::ExpandString));
    Registry::setValue(Hive::LocalMachine, kKey, u"Number"_s, Value::fromDWord(1));
    Registry::setValue(Hive::LocalMachine, kKey, u"Cut"_s, Value::fromString(u"ab"_s + QChar(0) + u"cd"_s));
    Registry::setValue(Hive::CurrentUser, kKey, u"User"_s, Value::fromString(u"u"_s));
    EXPECT_EQ(GetRegistryString(kKey, u"Path"_s, u"d"_s), u"%APPDATA%\\x"_s);
    EXPECT_EQ(GetRegistryString(kKey, u"Number"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(GetRegistryString(kKey, u"Cut"_s, u"d"_s), u"ab"_s);
    EXPECT_EQ(GetRegistryString(kKey, u"User"_s, u"d"_s), u"d"_s);
}

TEST(Registry, ComServerPath)
{
    TestSupport::ScopedRegistry registry;
    const QUuid id(u"{12345678-1234-1234-1234-123456789ABC}"_s);
    // With no LocalServer32 entry under ClassesRoot the lookup throws a long instead of returning
    // a default.
    EXPECT_THROW(GetComServerPath(id, false), long);

    QTemporaryDir dir;
    const QString server = dir.filePath(u"server.so"_s);
    const QString key = u"CLSID\\{12345678-1234-1234-1234-123456789ABC}\\LocalServer32"_s;
    Registry::setValue(Hive::ClassesRoot, key, QString(), Value::fromString(server));
    EXPECT_EQ(GetComServerPath(id, false), server);
    // A true second argument also requires the file to exist; it has not been created yet, so the
    // result is empty.
    EXPECT_EQ(GetComServerPath(id, true), QString()); // the file is gone
    QFile(server).open(QIODevice::WriteOnly);
    EXPECT_EQ(GetComServerPath(id, true), server);
}

TEST(Texts, MakeGuidNameGivesThePrefixAnd32HexDigits)
{
    // Two names with the same prefix must differ, and each is the 5-character prefix plus 32
    // uppercase hex digits, 37 in all.
    const QString a = MakeGuidName(u"ITEM_"_s);
    const QString b = MakeGuidName(u"ITEM_"_s);
    EXPECT_EQ(a.size(), 37);
    EXPECT_TRUE(QRegularExpression(u"^ITEM_[0-9A-F]{32}$"_s).match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

TEST(Texts, FormatWithLanguageAbbrevReplacesOnlyTheFirstPlaceholderAsText)
{
    EXPECT_EQ(FormatWithLanguageAbbrev(u"Help%s.chm"_s, u"DEU"_s), u"HelpDEU.chm"_s);
    // Only the first %s takes the text; %d, %n and the second %s stay as they are.
    EXPECT_EQ(FormatWithLanguageAbbrev(u"%d%n%s%s"_s, u"ENU"_s), u"%d%nENU%s"_s);
    EXPECT_EQ(FormatWithLanguageAbbrev(u"plain"_s, u"ENU"_s), u"plain"_s);
    // The one-argument form still fills in an abbreviation: T%s.fmt has 7 characters, and a result
    // of 8 means a 3-character text replaced the 2-character %s.
    EXPECT_EQ(FormatWithLanguageAbbrev(u"T%s.fmt"_s).size(), 8);
}

TEST(Texts, FormatSeconds)
{
    // Under an hour the text is mm:ss; from 3600 seconds an unpadded hour goes in front, so 3661
    // gives 1:01:01 and 36000 gives 10:00:00.
    const std::pair<int, const char*> cases[] = {{0, "00:00"}, {59, "00:59"},     {61, "01:01"},
                                                  {3599, "59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"},
                                                  {36000, "10:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatSeconds(seconds), QLatin1String(text)) << seconds;
}

// position is the count of characters ParseDouble reports as consumed, and overflow is the flag it
// sets for an out-of-range value.
struct ParseCase
{
    QString text;
    double value;
    qsizetype position;
    bool overflow;
};

TEST(Numbers, ParseDoubleInTheGivenLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Leading and trailing blanks are consumed, so 2.5e3 plus two blanks ends at 7. A dangling
    // exponent is left unread, so 3e stops at 1. Only the locale's own decimal point counts.
    const std::tuple<QLocale, ParseCase> cases[] = {
        {english, {u"2.5e3  x"_s, 2500, 7, false}},
        {english, {u"  -1.5"_s, -1.5, 6, false}},
        {english, {u"1e999"_s, HUGE_VAL, 5, true}},
        {english, {u"x1"_s, 0, 0, false}},
        {english, {u" \tx"_s, 0, 2, false}},
        {english, {u"."_s, 0, 0, false}},
        {english, {u"3e"_s, 3, 1, false}},
        {english, {u"2,5"_s, 2, 1, false}},
        {german, {u"2,5"_s, 2.5, 3, false}},
        {german, {u"2.5"_s, 2, 1, false}},
        // Decimal only: no hexadecimal, no group separators, no words.
        {german, {u"0x1A"_s, 0, 1, false}},
        {german, {u"1.000,5"_s, 1, 1, false}},
        {german, {u"1e3"_s, 1000, 3, false}},
        {german, {u"inf"_s, 0, 0, false}},
        {german, {u"nan"_s, 0, 0, false}},
        {english, {u"0x10"_s, 0, 1, false}},
    };
    for (const auto& [locale, c] : cases) {
        // value starts at -1 so each case shows it is set, to 0 where nothing parses.
        double value = -1;
        bool overflow = false;
        EXPECT_EQ(ParseDouble(c.text, value, overflow, locale), c.position) << c.text.toStdString();
        EXPECT_EQ(value, c.value) << c.text.toStdString();
        // Only 1e999 raises the flag, giving HUGE_VAL after reading all 5 characters.
        EXPECT_EQ(overflow, c.overflow) << c.text.toStdString();
    }
}

TEST(Numbers, InterfaceLocaleDecidesTheDecimalPoint)
{
    // Language 1031 makes the locale-free ParseDouble and FormatDoubleG use a comma as decimal
    // point. The setting is process-wide, so the test resets it at the end.
    CInterfaceLocale::SetLanguage(1031);
    double value = 0;
    bool overflow = false;
    EXPECT_EQ(ParseDouble(u"0,25"_s, value, overflow), 4);
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(FormatDoubleG(0.25), u"0,25"_s);
    CInterfaceLocale::SetNumbers(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatDoubleG(0.1), u"0.1"_s);
    // Large values switch to exponent form with a signed two-digit exponent.
    EXPECT_EQ(FormatDoubleG(1e20), u"1e+20"_s);
    CInterfaceLocale::Reset();
}

TEST(Access, CheckAccessWithTheEffectiveIds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"f.txt"_s);
    // A file that does not exist yet cannot be written; once created it can, and so can its
    // folder.
    EXPECT_FALSE(CanAccessFile(file, FileAccess::FileGenericWrite));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(CanAccessFile(file, FileAccess::FileGenericWrite));
    EXPECT_TRUE(CanAccessFile(dir.path(), FileAccess::FileGenericWrite));
    EXPECT_TRUE(CheckAccess(file, FileAccess::GenericRead));
    // No execute bit for anyone: refused even to root.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(CheckAccess(file, FileAccess::Execute));
    // An empty path is refused.
    EXPECT_FALSE(CheckAccess(QString(), FileAccess::GenericRead));
}

TEST(Resources, MetaFileResourceLosesItsPlaceableHeader)
{
    FakeResourceLookup resources;
    // The header is the 4 signature bytes plus 18 more, 22 in all. Only data that starts with the
    // signature loses them; plain data comes back whole, and an unknown id gives empty data.
    QByteArray placeable("\xD7\xCD\xC6\x9A", 4);
    placeable += QByteArray(18, '\0') + QByteArray("META");
    resources.addCustom(u"300"_s, u"101"_s, placeable);
    resources.addCustom(u"300"_s, u"102"_s, QByteArray("PLAIN"));
    EXPECT_EQ(LoadMetaFileResource(101), QByteArray("META"));
    EXPECT_EQ(LoadMetaFileResource(102), QByteArray("PLAIN"));
    EXPECT_TRUE(LoadMetaFileResource(103).isEmpty());
}

TEST(SystemError, TextOfTheCodeOrItsNumber)
{
    // Known codes give text without trailing whitespace, an unknown code falls back to its number
    // in hex, and the default constructor takes errno.
    EXPECT_FALSE(CSystemError(ENOENT).GetText().isEmpty());
    EXPECT_FALSE(CSystemError(ENOENT).GetText().back().isSpace());
    EXPECT_EQ(CSystemError(0x7FFF1234).GetText(), u"0x7FFF1234"_s);
    errno = EACCES;
    EXPECT_EQ(CSystemError().GetCode(), EACCES);
}

} // namespace
