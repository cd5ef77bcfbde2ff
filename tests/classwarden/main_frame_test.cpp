// ctest-label: classlib
#include "classwarden/the_app.h"
#include "tests/framework/appstart/program_checks.h"

TEST(Classwarden, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Classwarden"));
}

TEST(Classwarden, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Classwarden"));
}
