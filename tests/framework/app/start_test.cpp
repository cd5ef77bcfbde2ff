// ctest-label: startup
#include "tests/framework/app/fixture_app.h"

#include "framework/app/app_ids.h"
#include "framework/core/error_reporter.h"
#include "framework/core/system_utilities.h"
#include "framework/core/user_message.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/recent_file_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

#include <clocale>

using namespace Qt::Literals::StringLiterals;
using Registry::Hive;

namespace {

QString CurrentString(uint32_t id)
{
    // An id that has no string in the current language gives an empty QString, so the comparison
    // fails instead of reading an empty optional.
    return GetLangResourceManager().FindLangString(id).value_or(QString());
}

// An answer to the start-up dialog: choose the language, tick the box or not.
std::function<void(CDialog&)> Choose(uint16_t language, bool doNotAskAgain)
{
    // The callback runs when the recorder shows the queued dialog. It asserts that the list exists
    // and holds the language, so a missing entry fails the test instead of silently keeping the
    // preselection.
    return [=](CDialog& dialog) {
        auto* list = dialog.Item<QComboBox>(IDC_LANGUAGE_LIST);
        ASSERT_NE(list, nullptr);
        const int index = list->findData(uint(language));
        ASSERT_GE(index, 0) << language;
        list->setCurrentIndex(index);
        dialog.Item<QCheckBox>(IDC_DO_NOT_ASK_AGAIN)->setChecked(doNotAskAgain);
    };
}

TEST_F(StartTest, LangSwitchDecidesWithoutAskingOrWriting)
{
    struct Case { QStringList arguments; uint16_t language; };
    // The switch is accepted with a slash or a dash and in any case, and it may be followed by a
    // file. Its value is read as far as its leading digits go. A value that has no digits, is
    // negative or is beyond 16 bits becomes 0, and the stored locale 1024 decides.
    const Case cases[] = {
        {{u"/lang"_s, u"1031"_s}, 1031},
        {{u"-LANG"_s, u"1033"_s, u"/home/u/course.qadb"_s}, 1033},
        {{u"/lang"_s, u"1031x"_s}, 1031}, // read as far as it is a number
        // No number, or no language id: 0, and the manager's stored locale
        // (the user's default, 1024) decides.
        {{u"/lang"_s, u"german"_s}, 1024},
        {{u"/lang"_s, u"70000"_s}, 1024},
        {{u"/lang"_s, u"-1031"_s}, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Each case starts from a reset language, an empty registry and ChooseLanguage set to 1,
        // and shift is held too, so the dialog would be shown if the switch did not decide the
        // language.
        ResetLanguageState();
        TestSupport::ScopedRegistry fresh;
        FixtureProfile::SetInt(Hive::CurrentUser, u"ChooseLanguage"_s, 1);
        const qsizetype asked = recorder.dialogs().size();
        FixtureApp app(c.arguments, /*shift*/ true);
        ASSERT_TRUE(app.InitInstance());
        // No dialog is added and LangID stays unwritten: the switch decides for this run only and
        // leaves the profile as it was.
        EXPECT_EQ(recorder.dialogs().size(), asked);
        EXPECT_EQ(GetLangResourceManager().GetLanguage(), c.language);
        EXPECT_FALSE(FixtureProfile::Int(u"LangID"_s));
        EXPECT_EQ(FixtureProfile::Int(u"ChooseLanguage"_s), 1u);
    }
}

// The blocks run in order on one registry, and each depends on what the previous start stored.
TEST_F(StartTest, FreshProfileAsksUntilTheBoxIsTicked)
{
    {
        // The start-up form cannot be cancelled: an answer other than OK
        // keeps the language and stores nothing.
        recorder.QueueDialog(IDCANCEL);
        FixtureApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_FALSE(FixtureProfile::Int(u"LangID"_s));
        EXPECT_FALSE(FixtureProfile::Int(u"ChooseLanguage"_s));
    }
    {
        // OK with the box clear stores the language but keeps ChooseLanguage at 1, so the next
        // start asks again.
        recorder.QueueDialog(IDOK, Choose(1031, false));
        FixtureApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(FixtureProfile::Int(u"LangID"_s), 1031u);
        EXPECT_EQ(FixtureProfile::Int(u"ChooseLanguage"_s), 1u);
        EXPECT_EQ(CurrentString(IDS_CRT_LOCALE), u"german"_s);
        EXPECT_EQ(app.GetTitle(), u"Startprobe"_s);
    }
    {
        // Asked again; this time the box is ticked.
        recorder.QueueDialog(IDOK, Choose(1033, true));
        FixtureApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(FixtureProfile::Int(u"LangID"_s), 1033u);
        EXPECT_EQ(FixtureProfile::Int(u"ChooseLanguage"_s), 0u);
        EXPECT_EQ(app.GetTitle(), u"Start Fixture"_s);
    }
    // All three starts showed the start-up form of the dialog, never the menu form.
    ASSERT_EQ(recorder.dialogs().size(), 3);
    for (const auto& dialog : recorder.dialogs())
        EXPECT_EQ(dialog.id, IDD_SELECT_LANGUAGE_START);
    {
        FixtureApp app;
        ASSERT_TRUE(app.InitInstance());
        // Once ChooseLanguage is 0, the stored LangID is taken without a dialog.
        EXPECT_EQ(recorder.dialogs().size(), 3); // not asked
        EXPECT_EQ(GetLangResourceManager().GetLanguage(), 1033);
    }
    {
        // Shift brings the dialog back, preselected to the stored language.
        int preselected = -1;
        recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
            preselected = dialog.Item<QComboBox>(IDC_LANGUAGE_LIST)->currentData().toInt();
        });
        // Holding shift overrides ChooseLanguage 0 and shows the dialog again.
        FixtureApp app({}, /*shift*/ true);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(recorder.dialogs().size(), 4);
        EXPECT_EQ(preselected, 1033);
    }
}

TEST_F(StartTest, FirstStartPreselectsTheUsersInterfaceLanguage)
{
    struct Case { const char* lang; int preselected; };
    // Another German is still German; a language the program lacks is English.
    const Case cases[] = {{"en_US.UTF-8", 1033}, {"de_DE.UTF-8", 1031}, {"C", 1033}, {"de_AT.UTF-8", 1031},
                          {"it_IT.UTF-8", 1033}};
    // These variables take precedence over LANG when the messages language is looked up, so they
    // are cleared to let LANG alone decide.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        qputenv("LANG", c.lang);
        // The test expects the user default to follow the LANG just set, so the locale is put back
        // to it before each case.
        GetLangResourceManager().SetLocale(WinApi::Locale::UserDefault);
        TestSupport::ScopedRegistry fresh;
        int preselected = -1;
        recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
            preselected = dialog.Item<QComboBox>(IDC_LANGUAGE_LIST)->currentData().toInt();
        });
        FixtureApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(preselected, c.preselected);
        // Enter takes what was preselected.
        EXPECT_EQ(FixtureProfile::Int(u"LangID"_s), uint32_t(c.preselected));
    }
    // LANG is removed so that later tests do not inherit the last case's locale.
    qunsetenv("LANG");
}

// Started from the desktop there is no console to read: a response file
// that cannot be read is shown in a message box, and the start goes on.
TEST_F(StartTest, ABadCommandLineIsShownInAMessageBox)
{
    // The directory exists, so a missing file inside it and the directory itself give two
    // different read failures.
    QTemporaryDir dir;
    struct Case
    {
        QString argument;
        QString says;
    };
    const Case cases[] = {
        {u"@"_s + dir.filePath(u"missing.rsp"_s), u"was not found"_s},
        {u"@"_s + dir.path(), u"Is a directory"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        TestSupport::ScopedRegistry fresh;
        MessageBoxRecorder answers;
        // Two answers are queued, one for the error message box and one for the language dialog.
        // unanswered() of 0 checks that both were used.
        answers.QueueAnswer(IDOK);
        answers.QueueDialog(IDOK); // no language came through, so it is asked for
        {
            FixtureApp app({c.argument});
            ASSERT_TRUE(app.InitInstance());
        }
        ASSERT_EQ(answers.messages().size(), 1);
        const QString text = answers.messages()[0].text;
        // mid(1) drops the leading @, so the message must name the path itself.
        EXPECT_TRUE(text.contains(c.argument.mid(1))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        EXPECT_EQ(answers.dialogs().size(), 1);
        EXPECT_EQ(answers.unanswered(), 0);
    }
    // Without the application the console is in force again.
    EXPECT_EQ(&GetUserMessageReporter(), &IErrorReporterConsole::Instance());
}

// A reporter put in place before the application (a test's, a tool's) keeps
// the messages.
TEST_F(StartTest, AReporterInPlaceBeforeTheApplicationStays)
{
    struct Messages final : IErrorReporter
    {
        QStringList texts;
        void Report(const QString& text) override { texts << text; }
    } messages;
    // The reporter is set before the application exists. The application must leave it in place
    // through InitInstance and its own destruction, and it is cleared after the check.
    SetUserMessageReporter(&messages);
    recorder.QueueDialog(IDOK);
    {
        FixtureApp app({u"@/nonexistent/folder/a.rsp"_s});
        ASSERT_TRUE(app.InitInstance());
    }
    EXPECT_EQ(&GetUserMessageReporter(), &messages);
    SetUserMessageReporter(nullptr);
    // The single unreadable response file reaches this reporter and no message box is shown.
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(StartTest, WithoutAStoredLanguageTheUsersDefaultDecides)
{
    // With ChooseLanguage 0 and no LangID stored, no dialog appears, the user's default language
    // is used and nothing is written.
    FixtureProfile::SetInt(Hive::CurrentUser, u"ChooseLanguage"_s, 0);
    FixtureApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(recorder.dialogs().isEmpty());
    EXPECT_EQ(GetLangResourceManager().GetLanguage(), WinApi::Locale::UserDefault);
    EXPECT_FALSE(FixtureProfile::Int(u"LangID"_s));
}

// Without SetRegistryKey the key comes from the resources. A key set before InitInstance is kept.
TEST_F(StartTest, RegistryKeyComesFromTheResourcesUnlessSet)
{
    {
        FixtureApp app({u"/lang"_s, u"1033"_s});
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.GetRegistryKey(), u"Orbelin"_s);
    }
    {
        FixtureApp app({u"/lang"_s, u"1033"_s});
        app.SetRegistryKey(u"Elsewhere"_s);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.GetRegistryKey(), u"Elsewhere"_s);
    }
}

TEST_F(StartTest, RecentFileListSize)
{
    struct Case { std::optional<Registry::Value> stored; int size; };
    // An unset value gives 8, 0 gives no list at all, a value above the maximum is clamped to
    // kMaxSize, and a string value is ignored in favour of the default.
    const Case cases[] = {
        {std::nullopt, 8},
        {Registry::Value::fromDWord(3), 3},
        {Registry::Value::fromDWord(0), -1},                // no list at all
        {Registry::Value::fromDWord(40), CRecentFileList::kMaxSize},
        {Registry::Value::fromString(u"many"_s), 8},        // unreadable: the default
    };
    for (const Case& c : cases) {
        TestSupport::ScopedRegistry fresh;
        if (c.stored) {
            ASSERT_EQ(Registry::setValue(Hive::CurrentUser, FixtureProfile::SettingsKey(), u"MaxRecentFiles"_s, *c.stored),
                      Registry::Status::Ok);
        }
        FixtureApp app({u"/lang"_s, u"1033"_s});
        ASSERT_TRUE(app.InitInstance());
        // A negative expected size marks the case where the application must create no list.
        if (c.size < 0) {
            EXPECT_EQ(app.GetRecentFileList(), nullptr);
        } else {
            ASSERT_NE(app.GetRecentFileList(), nullptr) << c.size;
            EXPECT_EQ(app.GetRecentFileList()->GetSize(), c.size);
        }
    }
}

TEST_F(StartTest, NumberLocaleFromLanguageValueElseString1007)
{
    struct Case { std::optional<Registry::Value> language; QString lang; QLocale::Language numbers; };
    // A readable Language value sets the number locale even against the interface language.
    // Without one, or with a DWORD, string 1007 of the interface language decides. An unknown name
    // leaves the locale as it was.
    const Case cases[] = {
        {Registry::Value::fromString(u"german"_s), u"1033"_s, QLocale::German},
        {std::nullopt, u"1031"_s, QLocale::German},
        {std::nullopt, u"1033"_s, QLocale::English},
        {Registry::Value::fromString(u"English_United Kingdom.1252"_s), u"1031"_s, QLocale::English},
        // Unreadable or unknown: string 1007, or the locale stays as it was (French).
        {Registry::Value::fromDWord(7), u"1031"_s, QLocale::German},
        {Registry::Value::fromString(u"klingon"_s), u"1031"_s, QLocale::French},
    };
    for (const Case& c : cases) {
        TestSupport::ScopedRegistry fresh;
        // French is set first so that a case where start-up changes nothing shows up as French.
        CInterfaceLocale::SetNumbers(QLocale(QLocale::French, QLocale::France));
        if (c.language) {
            ASSERT_EQ(Registry::setValue(Hive::CurrentUser, FixtureProfile::SettingsKey(), u"Language"_s, *c.language),
                      Registry::Status::Ok);
        }
        FixtureApp app({u"/lang"_s, c.lang});
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(CInterfaceLocale::Numbers().language(), c.numbers) << c.lang.toStdString();
    }
}

TEST_F(StartTest, GermanNumbersUnderAnEnglishInterface)
{
    FixtureProfile::SetText(Hive::CurrentUser, u"Language"_s, u"german"_s);
    // The C locale is recorded before start so it can be compared after the application has set
    // its number locale.
    const QByteArray cLocale = std::setlocale(LC_ALL, nullptr);
    FixtureApp app({u"/lang"_s, u"1033"_s});
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.GetTitle(), u"Start Fixture"_s);
    EXPECT_EQ(CurrentString(IDS_CRT_LOCALE), u"english"_s);
    double value = 0;
    bool overflow = false;
    // "1,5" parsing as 1.5 shows that the German number locale applies under the English
    // interface.
    ParseDouble(u"1,5"_s, value, overflow);
    EXPECT_EQ(value, 1.5);
    // The process's own C locale is not touched.
    EXPECT_EQ(QByteArray(std::setlocale(LC_ALL, nullptr)), cLocale);
}

} // namespace
