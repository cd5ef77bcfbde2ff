// ctest-label: classlib;startup;frames
#include "classwarden/the_app.h"
#include "tests/framework/app/program_checks.h"

TEST(Classwarden, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Classwarden"));
}

TEST(Classwarden, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Classwarden"));
}

TEST(Classwarden, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Classwarden"));
}

TEST(Classwarden, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Classwarden"), /*asksForLanguage*/ true);
}

TEST(Classwarden, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Classwarden"));
}

TEST(Classwarden, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Classwarden"));
}
