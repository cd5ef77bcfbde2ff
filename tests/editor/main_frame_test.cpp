// ctest-label: classlib
#include "editor/the_app.h"
#include "tests/framework/appstart/program_checks.h"

TEST(Editor, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Editor"));
}

TEST(Editor, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Editor"));
}
