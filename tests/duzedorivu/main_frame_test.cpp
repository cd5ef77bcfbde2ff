// ctest-label: classlib
#include "duzedorivu/the_app.h"
#include "tests/framework/appstart/program_checks.h"

using namespace Qt::Literals::StringLiterals;

TEST(DuzedorivuFrame, TitleAndMenusInEnglishAndGerman)
{
    ProgramChecks::CheckFrame<CTheApp>(u"Duzedorivu"_s, {1033, u"Duzedorivu"_s, {u"&File"_s, u"&Help"_s}, u"E&xit"_s, u"&About Duzedorivu..."_s});
    ProgramChecks::CheckFrame<CTheApp>(u"Duzedorivu"_s, {1031, u"Duzedorivu"_s, {u"&Datei"_s, u"&Hilfe"_s}, u"&Beenden"_s, u"&Info über Duzedorivu..."_s});
}

TEST(DuzedorivuProgram, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(u"Duzedorivu"_s);
}
