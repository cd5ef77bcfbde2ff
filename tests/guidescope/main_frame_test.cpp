// ctest-label: classlib
#include "guidescope/the_app.h"
#include "tests/framework/appstart/program_checks.h"

TEST(Guidescope, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Guidescope"));
}

TEST(Guidescope, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Guidescope"));
}
