// ctest-label: classlib
#include "gridwright/the_app.h"
#include "tests/framework/appstart/program_checks.h"

using namespace Qt::Literals::StringLiterals;

TEST(GridwrightFrame, TitleAndMenusInEnglishAndGerman)
{
    ProgramChecks::CheckFrame<CTheApp>(u"Gridwright"_s, {1033, u"Gridwright"_s, {u"&File"_s, u"&Help"_s}, u"E&xit"_s, u"&About Gridwright..."_s});
    ProgramChecks::CheckFrame<CTheApp>(u"Gridwright"_s, {1031, u"Gridwright"_s, {u"&Datei"_s, u"&Hilfe"_s}, u"&Beenden"_s, u"&Info über Gridwright..."_s});
}

TEST(GridwrightProgram, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(u"Gridwright"_s);
}
