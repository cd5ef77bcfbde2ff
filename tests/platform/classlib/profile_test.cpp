// ctest-label: classlib
#include "platform/classlib/recent_file_list.h"
#include "platform/classlib/win_app.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto HKCU = Registry::Hive::CurrentUser;

// The registry scope is built before the app. The registry key and the app name place values under
// Software\Orbelin\Quizmint\<section>.
class Profile : public ::testing::Test
{
protected:
    Profile() { app.SetRegistryKey(u"Orbelin"_s); }
    TestSupport::ScopedRegistry registry;
    CWinApp app{u"Quizmint"_s};
};

TEST_F(Profile, ValuesRoundTripUnderTheProgramsKey)
{
    // The zero and 0xff bytes check that a binary value keeps all four bytes.
    const QByteArray blob("\x00\x01\xfe\xff", 4);
    EXPECT_TRUE(app.WriteProfileInt(u"Settings"_s, u"LangID"_s, 1031));
    EXPECT_TRUE(app.WriteProfileInt(u"Settings"_s, u"Negative"_s, -5));
    EXPECT_TRUE(app.WriteProfileString(u"Settings"_s, u"Language"_s, u"german"_s));
    EXPECT_TRUE(app.WriteProfileBinary(u"Settings"_s, u"FormEdit"_s, blob));

    EXPECT_EQ(app.GetProfileInt(u"Settings"_s, u"LangID"_s, 0), 1031);
    EXPECT_EQ(app.GetProfileInt(u"Settings"_s, u"Negative"_s, 0), -5);
    EXPECT_EQ(app.GetProfileString(u"Settings"_s, u"Language"_s), u"german"_s);
    QByteArray read;
    EXPECT_TRUE(app.GetProfileBinary(u"Settings"_s, u"FormEdit"_s, read));
    EXPECT_EQ(read, blob);

    // Where other programs and the registry files see them.
    const QString key = u"Software\\Orbelin\\Quizmint\\Settings"_s;
    // The value name is looked up in lower case, and the test expects it to match "LangID".
    EXPECT_EQ(Registry::dwordValue(HKCU, key, u"langid"_s), 1031u);
    EXPECT_EQ(Registry::stringValue(HKCU, key, u"Language"_s), u"german"_s);
    EXPECT_EQ(Registry::value(HKCU, key, u"FormEdit"_s)->type, Registry::ValueType::Binary);
}

// A value of the wrong type gives the default: "12" stored as text is not read as an int, and a
// DWORD is not read as a string.
TEST_F(Profile, MissingOrMistypedValuesGiveTheDefault)
{
    const QString key = u"Software\\Orbelin\\Quizmint\\Settings"_s;
    Registry::setValue(HKCU, key, u"Text"_s, Registry::Value::fromString(u"12"_s));
    Registry::setValue(HKCU, key, u"Number"_s, Registry::Value::fromDWord(3));

    EXPECT_EQ(app.GetProfileInt(u"Settings"_s, u"Missing"_s, 8), 8);
    EXPECT_EQ(app.GetProfileInt(u"Settings"_s, u"Text"_s, 8), 8);
    EXPECT_EQ(app.GetProfileString(u"Settings"_s, u"Number"_s, u"dflt"_s), u"dflt"_s);
    // A section that does not exist gives an empty string.
    EXPECT_EQ(app.GetProfileString(u"Other"_s, u"Text"_s), QString());
    QByteArray untouched("keep");
    // A failed binary read returns false and leaves the output untouched.
    EXPECT_FALSE(app.GetProfileBinary(u"Settings"_s, u"Text"_s, untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST_F(Profile, WithoutRegistryKeyNothingIsStored)
{
    // With no registry key, writes fail, reads give the default, and nothing is created under
    // Software.
    app.SetRegistryKey(QString());
    EXPECT_FALSE(app.WriteProfileInt(u"Settings"_s, u"LangID"_s, 7));
    EXPECT_EQ(app.GetProfileInt(u"Settings"_s, u"LangID"_s, 1), 1);
    EXPECT_TRUE(Registry::subKeys(HKCU, u"Software"_s).isEmpty());
}

TEST(RecentFileList, KeepsTheNewestFirstWithoutDuplicates)
{
    // With room for three, adding a, b, c, a, e gives [a], [b,a], [c,b,a], [a,c,b] and then
    // [e,a,c]. A repeat moves the entry to the front, and the oldest one falls off.
    CRecentFileList list(3);
    for (const char* name : {"/d/a.qadb", "/d/b.qadb", "/d/c.qadb", "/d/a.qadb", "/d/e.qadb"})
        list.Add(QString::fromLatin1(name));
    EXPECT_EQ(list.files(), (QStringList{u"/d/e.qadb"_s, u"/d/a.qadb"_s, u"/d/c.qadb"_s}));
    EXPECT_EQ(list.MenuText(0), u"&1 e.qadb"_s);
    list.Add(u"/other/e.qadb"_s);
    // Menu text shows only the file name unless another entry has the same name, and then it shows
    // the full path.
    EXPECT_EQ(list.MenuText(0), u"&1 /other/e.qadb"_s); // two entries share a name
    list.Remove(5);
    list.Remove(0);
    // The list is now [/other/e, /d/e, /d/a]. Remove(5) changes nothing, and Remove(0) drops one
    // entry, leaving two.
    EXPECT_EQ(list.count(), 2);
}

TEST(RecentFileList, SizeIsClamped)
{
    struct Case { int asked; int size; };
    // The size asked for is clamped to 0..16, and a list of size 0 keeps no files.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{8, 8}, Case{16, 16}, Case{40, 16}}) {
        CRecentFileList list(c.asked);
        EXPECT_EQ(list.GetSize(), c.size) << c.asked;
        for (int i = 0; i < 20; ++i)
            list.Add(u"/f%1"_s.arg(i));
        EXPECT_EQ(list.count(), c.size) << c.asked;
    }
}

TEST_F(Profile, RecentFilesPersistWithTheirProfileSize)
{
    // The profile caps the list at 2, so after three adds only c and b are written, as File1 and
    // File2, newest first.
    app.WriteProfileInt(u"Settings"_s, u"MaxRecentFiles"_s, 2);
    app.LoadStdProfileSettings(app.GetProfileInt(u"Settings"_s, u"MaxRecentFiles"_s, 8));
    for (const char* name : {"/d/a.qadb", "/d/b.qadb", "/d/c.qadb"})
        app.AddToRecentFileList(QString::fromLatin1(name));
    const QString key = u"Software\\Orbelin\\Quizmint\\Recent File List"_s;
    EXPECT_EQ(Registry::stringValue(HKCU, key, u"File1"_s), u"/d/c.qadb"_s);
    EXPECT_EQ(Registry::stringValue(HKCU, key, u"File2"_s), u"/d/b.qadb"_s);
    EXPECT_FALSE(Registry::value(HKCU, key, u"File3"_s).has_value());

    // A later start with a larger list reads what is there.
    app.LoadStdProfileSettings(8);
    EXPECT_EQ(app.GetRecentFileList()->files(), (QStringList{u"/d/c.qadb"_s, u"/d/b.qadb"_s}));
}

TEST_F(Profile, ShrinkingTheListClearsStaleSlots)
{
    app.LoadStdProfileSettings(4);
    for (const char* name : {"/a", "/b", "/c", "/d"})
        app.AddToRecentFileList(QString::fromLatin1(name));
    // Shrinking to 2 keeps the two newest. After the next add only two values remain under the
    // key, so the stale File3 and File4 are gone.
    app.LoadStdProfileSettings(2);
    EXPECT_EQ(app.GetRecentFileList()->files(), (QStringList{u"/d"_s, u"/c"_s}));
    app.AddToRecentFileList(u"/e"_s);
    const QString key = u"Software\\Orbelin\\Quizmint\\Recent File List"_s;
    EXPECT_EQ(Registry::valueNames(HKCU, key).size(), 2);
}

} // namespace
