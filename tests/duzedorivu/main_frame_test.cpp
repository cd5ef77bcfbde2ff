// ctest-label: classlib;startup;frames
#include "duzedorivu/the_app.h"
#include "tests/framework/app/program_checks.h"

TEST(Duzedorivu, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Duzedorivu"));
}

TEST(Duzedorivu, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Duzedorivu"));
}

TEST(Duzedorivu, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Duzedorivu"));
}

TEST(Duzedorivu, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Duzedorivu"), /*asksForLanguage*/ true);
}

TEST(Duzedorivu, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Duzedorivu"));
}

TEST(Duzedorivu, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Duzedorivu"));
}
