// ctest-label: usertools
#include "framework/core/ini_info.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/process_start.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Registry path passed to every CLessonInfo in this file and used by SetEntry as the parent key;
// sections such as UserMenuENU are subkeys below it.
const QString kProfile = u"Software\\Orbelin\\Fixture"_s;

// Fixture that sets a known interface locale and replaces the process launcher with a recorder, so
// Execute never starts a real program and the tests can compare the argument lists it would have
// passed.
class LessonInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetLocale returns the locale it replaces, which is kept so TearDown can restore it; with
        // 1033 LoadAll reads the UserMenuENU section, as the first test shows.
        previousLocale = GetLangResourceManager().SetLocale(1033);
        // The recording launcher ignores its bool argument, appends each argument list to started
        // and reports a start; the launcher it replaces is kept for TearDown.
        previousLauncher = SetProcessLauncher([this](const QStringList& args, bool) {
            started.append(args);
            return StartedProcess{true, 7, -1};
        });
    }
    void TearDown() override
    {
        // Restores in the reverse order of SetUp, so the next test sees the launcher and locale it
        // had before.
        SetProcessLauncher(previousLauncher);
        GetLangResourceManager().SetLocale(previousLocale);
    }

    // Stores one entry as a string value named by CIniInfo::EntryName(n) under kProfile\section;
    // the save test shows that name is "User1" for n = 1.
    void SetEntry(const QString& section, int n, const QString& text)
    {
        Registry::setValue(Registry::Hive::CurrentUser, kProfile + u'\\' + section, CIniInfo::EntryName(n),
                           Registry::Value::fromString(text));
    }

    // Loads entries numbered from 1 and stops at the first LoadEntry that fails, so a gap ends the
    // list: with entries 1, 2, 3 and 5 present, only three are returned.
    QList<CLessonInfo> LoadAll()
    {
        QList<CLessonInfo> entries;
        for (int n = 1;; ++n) {
            CLessonInfo info(kProfile);
            if (!info.LoadEntry(n))
                return entries;
            entries.append(info);
        }
    }

    TestSupport::ScopedRegistry registry;
    uint32_t previousLocale = 0;
    ProcessLauncher previousLauncher;
    // One argument list for each program start requested through the launcher installed in SetUp.
    QList<QStringList> started;
};

TEST_F(LessonInfoTest, ReadsEntriesOfTheInterfaceLanguage)
{
    SetEntry(u"UserMenuENU"_s, 1, u"&Intro,/courses/intro.html"_s);
    SetEntry(u"UserMenuENU"_s, 2, u"No comma"_s);
    // The backslash escapes the first comma, so it stays in the title; the next comma splits title
    // from command, the blanks after it are dropped and ",y" is not part of the command, giving
    // title "A, B" and command "/x".
    SetEntry(u"UserMenuENU"_s, 3, u"A\\, B,  /x,y"_s);
    // Entry 4 is missing, so LoadAll stops after entry 3 and never reads this one.
    SetEntry(u"UserMenuENU"_s, 5, u"After a gap,/y"_s);
    // Only read after the switch to locale 1031, which makes LoadAll use the UserMenuDEU section
    // instead.
    SetEntry(u"UserMenuDEU"_s, 1, u"Einführung,/kurse/a.html"_s);

    QList<CLessonInfo> entries = LoadAll();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].m_strTitle, u"&Intro"_s);
    EXPECT_EQ(entries[0].m_strCommand, u"/courses/intro.html"_s);
    EXPECT_EQ(entries[1].m_strTitle, u"No comma"_s);
    EXPECT_TRUE(entries[1].m_strCommand.isEmpty());
    // An entry with an empty command makes Execute return false even though the opener passed here
    // would report success.
    EXPECT_FALSE(entries[1].Execute({}, [](const QString&) { return true; }));
    EXPECT_EQ(entries[2].m_strTitle, u"A, B"_s);
    EXPECT_EQ(entries[2].m_strCommand, u"/x"_s);

    GetLangResourceManager().SetLocale(1031);
    entries = LoadAll();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].GetSectionName(), u"UserMenuDEU"_s);
    EXPECT_EQ(entries[0].m_strTitle, u"Einführung"_s);
}

TEST_F(LessonInfoTest, SavesInListOrderAfterClearing)
{
    for (int n = 1; n <= 3; ++n)
        SetEntry(u"UserMenuENU"_s, n, u"T%1,c%1"_s.arg(n));
    QList<CLessonInfo> entries = LoadAll();
    entries.removeAt(1);
    entries[0].m_strTitle = u"With, comma"_s;
    // ClearSection removes the values already in the section, so the old User3 does not linger
    // once the list has shrunk to two; SaveEntry then numbers the remaining entries from 1 in list
    // order.
    entries[0].ClearSection();
    for (int i = 0; i < entries.size(); ++i)
        entries[i].SaveEntry(i + 1);
    const QString key = kProfile + u"\\UserMenuENU"_s;
    EXPECT_EQ(Registry::valueNames(Registry::Hive::CurrentUser, key), QStringList({u"User1"_s, u"User2"_s}));
    // Saving escapes the comma in the title with a backslash, the reverse of the rule LoadEntry
    // applies.
    EXPECT_EQ(Registry::stringValue(Registry::Hive::CurrentUser, key, u"User1"_s), u"With\\, comma,c1"_s);
    entries = LoadAll();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].m_strTitle, u"With, comma"_s);
    EXPECT_EQ(entries[1].m_strCommand, u"c3"_s);
}

TEST_F(LessonInfoTest, StartsCommandLinesAndOpensDocuments)
{
    QStringList documents;
    const auto open = [&documents](const QString& path) {
        documents.append(path);
        return true;
    };
    const QString doc = u"/home/u/My Course/page.html"_s;
    // "/C" or "/c" at the start, followed by blanks or a tab, marks a command line that is split
    // into program and arguments; $(DocNameExt) becomes the whole document path and $(DocDir) its
    // folder without a trailing slash, and quotes keep the path with its blank as one argument.
    // Any other command, including one with "/c" later on, goes to the opener after the same
    // replacement.
    const struct
    {
        QString command;
        QStringList start;    // empty: opened as a document
        QString document;
    } cases[] = {
        {u"/C  prog a"_s, {u"prog"_s, u"a"_s}, {}},
        {u"/c\tviewer \"$(DocNameExt)\" x$(DocDir)"_s, {u"viewer"_s, doc, u"x/home/u/My Course"_s}, {}},
        {u"/courses/x.html"_s, {}, u"/courses/x.html"_s},
        {u"$(DocDir)/next.html"_s, {}, u"/home/u/My Course/next.html"_s},
        {u"notes /c x"_s, {}, u"notes /c x"_s},
    };
    for (const auto& c : cases) {
        started.clear();
        documents.clear();
        CLessonInfo info(kProfile);
        info.m_strCommand = c.command;
        EXPECT_TRUE(info.Execute(doc, open)) << c.command.toStdString();
        if (c.start.isEmpty()) {
            EXPECT_TRUE(started.isEmpty()) << c.command.toStdString();
            EXPECT_EQ(documents, QStringList{c.document}) << c.command.toStdString();
        } else {
            EXPECT_EQ(started, QList<QStringList>{c.start}) << c.command.toStdString();
            EXPECT_TRUE(documents.isEmpty()) << c.command.toStdString();
        }
    }
}

// Plain test without the fixture: IsSeparator only looks at the title, where exactly "/s" in
// either case counts and "/sx" does not.
TEST(LessonInfo, SeparatorTitle)
{
    CLessonInfo info(kProfile);
    for (const char* title : {"/s", "/S"}) {
        info.m_strTitle = QLatin1String(title);
        EXPECT_TRUE(info.IsSeparator());
    }
    info.m_strTitle = u"/sx"_s;
    EXPECT_FALSE(info.IsSeparator());
}

} // namespace
