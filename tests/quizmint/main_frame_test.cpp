// ctest-label: classlib
#include "quizmint/the_app.h"
#include "tests/framework/appstart/program_checks.h"

TEST(Quizmint, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Quizmint"));
}

TEST(Quizmint, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Quizmint"));
}
