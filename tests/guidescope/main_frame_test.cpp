// ctest-label: classlib;startup;frames
#include "guidescope/the_app.h"
#include "tests/framework/app/program_checks.h"

TEST(Guidescope, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Guidescope"));
}

TEST(Guidescope, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Guidescope"));
}

TEST(Guidescope, RunsInGermanWithTheLangSwitchUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Guidescope"));
}

TEST(Guidescope, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Guidescope"));
}

// A new user: no "/lang", nothing stored. Guidescope asks nothing and still
// opens with File > Exit and Help > About.
TEST(Guidescope, FreshProfileOpensWithItsMenus)
{
    TestSupport::ScopedRegistry registry;
    CTheApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetMainWnd(), nullptr);
    const QList<QAction*> top = app.GetMainWnd()->menuBar()->actions();
    ASSERT_GE(top.size(), 2);
    EXPECT_NE(ProgramChecks::FindCommand(top.first()->menu(), 57697), nullptr);
    EXPECT_NE(ProgramChecks::FindCommand(top.last()->menu(), 57696), nullptr);
}
