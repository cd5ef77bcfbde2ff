// ctest-label: classlib;startup;frames
#include "gridwright/the_app.h"
#include "tests/framework/app/program_checks.h"

TEST(Gridwright, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Gridwright"));
}

TEST(Gridwright, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Gridwright"));
}

TEST(Gridwright, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Gridwright"));
}

TEST(Gridwright, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Gridwright"), /*asksForLanguage*/ true);
}

TEST(Gridwright, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Gridwright"));
}

TEST(Gridwright, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Gridwright"));
}
