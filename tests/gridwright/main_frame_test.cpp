// ctest-label: classlib
#include "gridwright/the_app.h"
#include "tests/framework/appstart/program_checks.h"

TEST(Gridwright, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Gridwright"));
}

TEST(Gridwright, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Gridwright"));
}
