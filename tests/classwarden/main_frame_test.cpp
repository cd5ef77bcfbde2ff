// ctest-label: classlib;startup;frames;classwarden
#include "classwarden/the_app.h"
#include "tests/framework/app/program_checks.h"

// The caption names the program only; each page's menu has Edit and Options
// beside the suite's own menus.
TEST(Classwarden, FrameInEnglishAndGerman)
{
    const QString program = QStringLiteral("Classwarden");
    ProgramChecks::FrameTexts english{1033, program,
                                      {QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Options"),
                                       QStringLiteral("&Tools"), QStringLiteral("&Lessons"), QStringLiteral("&Help")},
                                      QStringLiteral("E&xit"), QStringLiteral("&About Classwarden...")};
    english.documentInTitle = false;
    ProgramChecks::CheckFrame<CTheApp>(program, english);
    ProgramChecks::FrameTexts german{1031, program,
                                     {QStringLiteral("&Datei"), QStringLiteral("&Ansicht"), QStringLiteral("&Optionen"),
                                      QStringLiteral("E&xtras"), QStringLiteral("&Lektionen"), QStringLiteral("&Hilfe")},
                                     QStringLiteral("&Beenden"), QStringLiteral("&Info über Classwarden...")};
    german.documentInTitle = false;
    ProgramChecks::CheckFrame<CTheApp>(program, german);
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
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Classwarden"), /*asksForLanguage*/ true, /*documentInTitle*/ false);
}

TEST(Classwarden, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Classwarden"));
}
