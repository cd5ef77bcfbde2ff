// ctest-label: classlib;startup;frames;ziveraro
#include "framework/app/app_frame_wnd.h"
#include "reporter/reporter_ids.h"
#include "reporter/the_app.h"
#include "tests/framework/app/program_checks.h"
#include "tests/reporter/reporter_fixture.h"

#include <QMenuBar>
#include <QProcess>

using namespace ProgramChecks;

namespace {

// Ziveraro's menu bar: its own Settings menu after File, and a frame title
// without the document's name; the rest as every program of the suite has it.
void CheckZiveraroFrame(uint16_t language, const QStringList& menus, const QString& exportText)
{
    // The function runs once per language, so each failure is tagged with the language id.
    SCOPED_TRACE(language);
    // A new seeded registry per call. The language is seeded into it before the app is built, so
    // InitInstance reads that language.
    SeededRegistry registry;
    SeedLanguage(QStringLiteral("Ziveraro"), language);
    CTheApp app;
    ASSERT_TRUE(app.InitInstance());
    CFrameWnd* frame = app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    // The frame title is the program name alone.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Ziveraro"));
    QStringList shown;
    for (QAction* action : frame->menuBar()->actions())
        shown << action->text();
    EXPECT_EQ(shown, menus);
    const QList<QAction*> top = frame->menuBar()->actions();
    // Exactly six top-level menus. The index checks below rely on that order: File, Settings,
    // View, the fourth and fifth menus, then Help.
    ASSERT_EQ(top.size(), 6);
    EXPECT_NE(FindCommand(top[0]->menu(), kExitCommand), nullptr);
    // Only the Export entry's text differs between the languages; the caller passes the expected
    // text.
    QAction* exportEntry = FindCommand(top[0]->menu(), ID_FILE_EXPORT);
    ASSERT_NE(exportEntry, nullptr);
    EXPECT_EQ(exportEntry->text(), exportText);
    EXPECT_NE(FindCommand(top[1]->menu(), ID_DISPLAY_SETTINGS), nullptr);
    EXPECT_NE(FindCommand(top[2]->menu(), ID_VIEW_CONFIGURATION), nullptr);
    EXPECT_NE(FindCommand(top[2]->menu(), ID_VIEW_TOUCH_MODE), nullptr);
    EXPECT_NE(FindCommand(top[3]->menu(), 12000), nullptr);
    EXPECT_NE(FindCommand(top[4]->menu(), 25857), nullptr);
    EXPECT_NE(FindCommand(top[5]->menu(), kAboutCommand), nullptr);
    EXPECT_EQ(frame->objectName(), QStringLiteral("FRM:Ziveraro"));
}

TEST(Ziveraro, FrameInEnglishAndGerman)
{
    // 1033 gives the English menu names, 1031 the German ones.
    CheckZiveraroFrame(1033,
                       {QStringLiteral("&File"), QStringLiteral("&Settings"), QStringLiteral("&View"),
                        QStringLiteral("&Tools"), QStringLiteral("&Lessons"), QStringLiteral("&Help")},
                       QStringLiteral("&Export..."));
    CheckZiveraroFrame(1031,
                       {QStringLiteral("&Datei"), QStringLiteral("&Einstellungen"), QStringLiteral("&Ansicht"),
                        QStringLiteral("E&xtras"), QStringLiteral("&Lektionen"), QStringLiteral("&Hilfe")},
                       QStringLiteral("&Exportieren..."));
}

TEST(Ziveraro, AsksForTheLanguageAtTheFirstStart)
{
    CheckAsksForLanguage<CTheApp>(QStringLiteral("Ziveraro"));
}

TEST(Ziveraro, AboutBoxShowsTheVersionRecord)
{
    CheckAboutBox<CTheApp>(QStringLiteral("Ziveraro"));
}

TEST(Ziveraro, FirstStartOfANewUser)
{
    CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Ziveraro"), /*asksForLanguage*/ true);
}

// The executable on a fresh profile, with and without "/lang 1031": it opens
// its frame (whose title has no document name), keeps running and ends on Exit.
TEST(Ziveraro, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    // Two runs, each with its own seeded registry: one with the "/lang 1031" switch, one without
    // it.
    for (const bool withLang : {true, false}) {
        SCOPED_TRACE(withLang);
        SeededRegistry registry;
        if (!withLang) {
            // The run without the switch first writes ChooseLanguage as 0 into the program's
            // settings key.
            ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, SettingsKey(QStringLiteral("Ziveraro")),
                                         QStringLiteral("ChooseLanguage"), Registry::Value::fromDWord(0)),
                      Registry::Status::Ok);
        }
        QProcess process;
        const QStringList arguments =
            withLang ? QStringList{QStringLiteral("/lang"), QStringLiteral("1031")} : QStringList{};
        // StartUntilReady is expected to return the window title, which again has no document
        // name.
        EXPECT_EQ(StartUntilReady(process, QStringLiteral("Ziveraro"), registry.path(), arguments),
                  QStringLiteral("Ziveraro"));
        // If the process has not finished after half a second, it is still running on its own.
        EXPECT_FALSE(process.waitForFinished(500));
        // The exit command id is sent as a decimal line on the process's standard input.
        process.write(QByteArray::number(kExitCommand) + '\n');
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // Standard error is printed with the failure so a crash message is visible.
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    }
}

// The executable with an installation registered: it reads it at the start
// and records it as the last configuration.
TEST(Ziveraro, StartsOnTheRegisteredInstallation)
{
    SeededRegistry registry;
    SeedLanguage(QStringLiteral("Ziveraro"), 1033);
    // The installation's constructor registers its configuration in the seeded registry before the
    // process starts.
    ReporterInstallation installation;
    ASSERT_TRUE(installation.ok());
    QProcess process;
    EXPECT_EQ(StartUntilReady(process, QStringLiteral("Ziveraro"), registry.path(), {}), QStringLiteral("Ziveraro"));
    process.write(QByteArray::number(kExitCommand) + '\n');
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // After a normal exit, ConfigFile in the settings key must hold the installation's
    // configuration path.
    const auto stored = Registry::value(Registry::Hive::CurrentUser, SettingsKey(QStringLiteral("Ziveraro")),
                                        QStringLiteral("ConfigFile"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text, installation.configPath());
}

TEST(Ziveraro, ReopensWithItsStoredSize)
{
    CheckReopensWithStoredSize(QStringLiteral("Ziveraro"));
}

} // namespace
