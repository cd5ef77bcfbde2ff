// ctest-label: classlib;startup;frames
#include "gridwright/the_app.h"
#include "tests/framework/app/program_checks.h"

using namespace Qt::StringLiterals;

TEST(Gridwright, FrameInEnglishAndGerman)
{
    using ProgramChecks::CheckFrame;
    const QString program = u"Gridwright"_s;
    // For each language id: the window title, the top-level menu texts in order, and the texts of
    // the exit and about items.
    CheckFrame<CTheApp>(program, {1033, program,
                                  QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"T&able"_s, u"&Cells"_s, u"&Tools"_s,
                                              u"&Lessons"_s, u"&Help"_s},
                                  u"E&xit"_s, u"&About Gridwright..."_s});
    // The same program in German. The menu texts change, but the title stays the program name.
    CheckFrame<CTheApp>(program, {1031, program,
                                  QStringList{u"&Datei"_s, u"&Bearbeiten"_s, u"&Ansicht"_s, u"&Tabelle"_s, u"&Zellen"_s,
                                              u"E&xtras"_s, u"&Lektionen"_s, u"&Hilfe"_s},
                                  u"&Beenden"_s, u"&Info über Gridwright..."_s});
}

TEST(Gridwright, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Gridwright"));
}

TEST(Gridwright, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Gridwright"));
}

TEST(Gridwright, FirstStartOfANewUser)
{
    // The last argument states that this program asks for the language on its first start, as the
    // test above also checks.
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Gridwright"), /*asksForLanguage*/ true);
}

TEST(Gridwright, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Gridwright"));
}

TEST(Gridwright, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Gridwright"));
}
