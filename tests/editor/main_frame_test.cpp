// ctest-label: classlib
#include "editor/the_app.h"
#include "tests/framework/appstart/program_checks.h"

using namespace Qt::Literals::StringLiterals;

TEST(EditorFrame, TitleAndMenusInEnglishAndGerman)
{
    ProgramChecks::CheckFrame<CTheApp>(u"Editor"_s, {1033, u"Editor"_s, {u"&File"_s, u"&Help"_s}, u"E&xit"_s, u"&About Editor..."_s});
    ProgramChecks::CheckFrame<CTheApp>(u"Editor"_s, {1031, u"Editor"_s, {u"&Datei"_s, u"&Hilfe"_s}, u"&Beenden"_s, u"&Info über Editor..."_s});
}

TEST(EditorProgram, RunsWithASeededProfileUntilExit)
{
    ProgramChecks::CheckRunsUntilExit(u"Editor"_s);
}
