// ctest-label: classlib
#include "classwarden/the_app.h"
#include "tests/framework/appstart/program_checks.h"

using namespace Qt::Literals::StringLiterals;

TEST(ClasswardenFrame, TitleAndMenusInEnglishAndGerman)
{
    ProgramChecks::CheckFrame<CTheApp>(u"Classwarden"_s, {1033, u"Classwarden"_s, {u"&File"_s, u"&Help"_s}, u"E&xit"_s, u"&About Classwarden..."_s});
    ProgramChecks::CheckFrame<CTheApp>(u"Classwarden"_s, {1031, u"Classwarden"_s, {u"&Datei"_s, u"&Hilfe"_s}, u"&Beenden"_s, u"&Info über Classwarden..."_s});
}

TEST(ClasswardenProgram, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(u"Classwarden"_s);
}
