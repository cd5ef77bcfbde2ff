// ctest-label: classlib
#include "duzedorivu/the_app.h"
#include "tests/framework/appstart/program_checks.h"

TEST(Duzedorivu, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Duzedorivu"));
}

TEST(Duzedorivu, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Duzedorivu"));
}
