// ctest-label: classlib;startup;frames
#include "reporter/the_app.h"
#include "tests/framework/app/program_checks.h"

TEST(Ziveraro, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Ziveraro"));
}

TEST(Ziveraro, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Ziveraro"));
}

TEST(Ziveraro, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Ziveraro"));
}

TEST(Ziveraro, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Ziveraro"), /*asksForLanguage*/ true);
}

TEST(Ziveraro, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Ziveraro"));
}

TEST(Ziveraro, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Ziveraro"));
}
