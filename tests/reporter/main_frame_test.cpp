// ctest-label: classlib
#include "reporter/the_app.h"
#include "tests/framework/appstart/program_checks.h"

TEST(Ziveraro, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Ziveraro"));
}

TEST(Ziveraro, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Ziveraro"));
}
