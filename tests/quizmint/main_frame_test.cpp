// ctest-label: classlib
#include "quizmint/the_app.h"
#include "tests/framework/appstart/program_checks.h"

using namespace Qt::Literals::StringLiterals;

TEST(QuizmintFrame, TitleAndMenusInEnglishAndGerman)
{
    ProgramChecks::CheckFrame<CTheApp>(u"Quizmint"_s, {1033, u"Quizmint"_s, {u"&File"_s, u"&Help"_s}, u"E&xit"_s, u"&About Quizmint..."_s});
    ProgramChecks::CheckFrame<CTheApp>(u"Quizmint"_s, {1031, u"Quizmint"_s, {u"&Datei"_s, u"&Hilfe"_s}, u"&Beenden"_s, u"&Info über Quizmint..."_s});
}

TEST(QuizmintProgram, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(u"Quizmint"_s);
}
