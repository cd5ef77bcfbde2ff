// ctest-label: classlib
#include "guidescope/the_app.h"
#include "tests/framework/appstart/program_checks.h"

using namespace Qt::Literals::StringLiterals;

TEST(GuidescopeFrame, TitleAndMenusInEnglishAndGerman)
{
    ProgramChecks::CheckFrame<CTheApp>(u"Guidescope"_s, {1033, u"Guidescope"_s, {u"&File"_s, u"&Help"_s}, u"E&xit"_s, u"&About Guidescope..."_s});
    ProgramChecks::CheckFrame<CTheApp>(u"Guidescope"_s, {1031, u"Guidescope"_s, {u"&Datei"_s, u"&Hilfe"_s}, u"&Beenden"_s, u"&Info über Guidescope..."_s});
}

TEST(GuidescopeProgram, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(u"Guidescope"_s);
}
