// ctest-label: classlib;startup;frames;duzedorivu;webengine
#include "duzedorivu/the_app.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"
#include "tests/framework/app/program_checks.h"

using namespace Qt::StringLiterals;

namespace {
// Every fresh registry of the checks records the templates folder, as the
// installation does: without it the program ends at its start.
class TemplatesSeed : public ::testing::Environment
{
public:
    // A global environment's SetUp runs once before all tests. It sets the seed that each fresh
    // registry of the checks uses to register the test templates.
    void SetUp() override { ProgramChecks::RegistrySeed() = [] { DuzedorivuTest::RegisterTestTemplates(); }; }
};
// Google Test takes ownership of the environment; the pointer is kept only so that the
// registration runs during static initialisation.
const auto* const g_seed = ::testing::AddGlobalTestEnvironment(new TemplatesSeed);
} // namespace

TEST(Duzedorivu, FrameInEnglishAndGerman)
{
    using ProgramChecks::CheckFrame;
    const QString program = QStringLiteral("Duzedorivu");
    // 1033 and 1031 select English and German. Each is paired with the title, the top menu titles
    // in order, and the Exit and About item texts expected in that language.
    CheckFrame<CTheApp>(program, {1033, program,
                                  QStringList{u"&File"_s, u"&View"_s, u"&Tools"_s, u"&Options"_s, u"&Lessons"_s, u"&Help"_s},
                                  QStringLiteral("E&xit"), QStringLiteral("&About Duzedorivu...")});
    CheckFrame<CTheApp>(program, {1031, program,
                                  QStringList{u"&Datei"_s, u"&Ansicht"_s, u"E&xtras"_s, u"&Optionen"_s, u"&Lektionen"_s, u"&Hilfe"_s},
                                  QStringLiteral("&Beenden"), QStringLiteral("&Info über Duzedorivu...")});
}

TEST(Duzedorivu, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Duzedorivu"));
}

TEST(Duzedorivu, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Duzedorivu"));
}

TEST(Duzedorivu, FirstStartOfANewUser)
{
    // The flag tells the check to expect the language question at the first start, matching
    // AsksForTheLanguageAtTheFirstStart.
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Duzedorivu"), /*asksForLanguage*/ true);
}

TEST(Duzedorivu, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Duzedorivu"));
}

TEST(Duzedorivu, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Duzedorivu"));
}
