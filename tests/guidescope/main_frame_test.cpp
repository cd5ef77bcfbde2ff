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
