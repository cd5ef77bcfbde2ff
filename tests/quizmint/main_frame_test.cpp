// ctest-label: classlib;startup;frames
#include "quizmint/the_app.h"
#include "tests/framework/app/program_checks.h"

TEST(Quizmint, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Quizmint"));
}

TEST(Quizmint, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Quizmint"));
}

TEST(Quizmint, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Quizmint"));
}

TEST(Quizmint, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Quizmint"), /*asksForLanguage*/ true);
}

TEST(Quizmint, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Quizmint"));
}

TEST(Quizmint, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Quizmint"));
}
