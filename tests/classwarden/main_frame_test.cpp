// ctest-label: classlib;startup;frames;classwarden
#include "classwarden/the_app.h"
#include "tests/framework/app/program_checks.h"

#include <QElapsedTimer>
#include <QProcess>

// The caption names the program only; each page's menu has Edit and Options
// beside the suite's own menus.
TEST(Classwarden, FrameInEnglishAndGerman)
{
    const QString program = QStringLiteral("Classwarden");
    // The same frame checks run once for 1033 with the English texts and once for 1031 with the
    // German ones.
    ProgramChecks::FrameTexts english{1033, program,
                                      {QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Options"),
                                       QStringLiteral("&Tools"), QStringLiteral("&Lessons"), QStringLiteral("&Help")},
                                      QStringLiteral("E&xit"), QStringLiteral("&About Classwarden...")};
    // Set on each language's texts, since the caption holds only the program name.
    english.documentInTitle = false;
    ProgramChecks::CheckFrame<CTheApp>(program, english);
    ProgramChecks::FrameTexts german{1031, program,
                                     {QStringLiteral("&Datei"), QStringLiteral("&Ansicht"), QStringLiteral("&Optionen"),
                                      QStringLiteral("E&xtras"), QStringLiteral("&Lektionen"), QStringLiteral("&Hilfe")},
                                     QStringLiteral("&Beenden"), QStringLiteral("&Info über Classwarden...")};
    german.documentInTitle = false;
    ProgramChecks::CheckFrame<CTheApp>(program, german);
}

TEST(Classwarden, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Classwarden"));
}

TEST(Classwarden, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Classwarden"));
}

TEST(Classwarden, FirstStartOfANewUser)
{
    // The new user's first start is expected to ask for the language.
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Classwarden"), /*asksForLanguage*/ true);
}

TEST(Classwarden, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    // Runs the program until it exits, expecting the language question and a caption without a
    // document.
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Classwarden"), /*asksForLanguage*/ true, /*documentInTitle*/ false);
}

TEST(Classwarden, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Classwarden"));
}

// A second copy of the program hands over to the first one, which comes to
// the front restored, and ends with status 0.
TEST(Classwarden, ASecondCopyRaisesTheFirstAndEnds)
{
    // The second process gets this registry's folder through TESSALY_REGISTRY_DIR, so both copies
    // read the same settings.
    ProgramChecks::SeededRegistry registry;
    // Seeds English so the first copy starts without asking for the language.
    ProgramChecks::SeedLanguage(QStringLiteral("Classwarden"), 1033);
    MessageBoxRecorder recorder;
    CTheApp first;
    first.SetArguments({QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(first.InitInstance());
    CFrameWnd* frame = first.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    // Minimized first, so the second copy's hand-over can be seen as the frame being restored.
    frame->showMinimized();
    ASSERT_TRUE(frame->isMinimized());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSALY_REGISTRY_DIR"), registry.path());
    // Lets the second process start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    // Passes "/lang 1033" to the second copy.
    second.start(QStringLiteral(TESSALY_BINARY_DIR "/bin/Classwarden"), {QStringLiteral("/lang"), QStringLiteral("1033")});
    ASSERT_TRUE(second.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    // The first copy answers from its event loop while the second one waits.
    while (second.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        second.waitForFinished(20);
    }
    // ASSERT so a copy still running after 30 seconds ends the test before its exit code is read.
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // On failure, prints whatever the second copy wrote to its error output.
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());
}
