// ctest-label: classlib
#include "reporter/the_app.h"
#include "tests/framework/appstart/program_checks.h"

using namespace Qt::Literals::StringLiterals;

TEST(ZiveraroFrame, TitleAndMenusInEnglishAndGerman)
{
    ProgramChecks::CheckFrame<CTheApp>(u"Ziveraro"_s, {1033, u"Ziveraro"_s, {u"&File"_s, u"&Help"_s}, u"E&xit"_s, u"&About Ziveraro..."_s});
    ProgramChecks::CheckFrame<CTheApp>(u"Ziveraro"_s, {1031, u"Ziveraro"_s, {u"&Datei"_s, u"&Hilfe"_s}, u"&Beenden"_s, u"&Info über Ziveraro..."_s});
}

TEST(ZiveraroProgram, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(u"Ziveraro"_s);
}
