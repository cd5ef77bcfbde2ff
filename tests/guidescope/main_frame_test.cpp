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

TEST(Guidescope, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Guidescope"), /*asksForLanguage*/ false);
}

TEST(Guidescope, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Guidescope"), /*asksForLanguage*/ false);
}

TEST(Guidescope, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Guidescope"));
}
