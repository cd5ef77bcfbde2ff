// ctest-label: classlib;startup;frames;qmframe;webengine
#include "quizmint/the_app.h"
#include "tests/framework/app/program_checks.h"
#include "tests/quizmint/quizmint_fixture.h"

using namespace Qt::StringLiterals;

namespace {
// Every fresh registry of the checks records the templates folder, as the
// installation does: without it the program ends at its start.
class TemplatesSeed : public ::testing::Environment
{
public:
    // The seed is a callback, so it runs again for each fresh registry the checks create, not once
    // here.
    void SetUp() override { ProgramChecks::RegistrySeed() = [] { QuizmintTest::RegisterTemplates(); }; }
};
// gtest takes ownership of the environment. Keeping the pointer in a static makes the registration
// happen before main runs the tests.
const auto* const g_seed = ::testing::AddGlobalTestEnvironment(new TemplatesSeed);
} // namespace

TEST(Quizmint, FrameInEnglishAndGerman)
{
    using ProgramChecks::CheckFrame;
    const QString program = QStringLiteral("Quizmint");
    // 1033 is the English run and 1031 the German one. Each expects the title, the seven top menus
    // in this order, and the Exit and About entries.
    CheckFrame<CTheApp>(program, {1033, program,
                                  QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"&Tools"_s, u"&Options"_s,
                                              u"&Lessons"_s, u"&Help"_s},
                                  QStringLiteral("E&xit"), QStringLiteral("&About Quizmint...")});
    CheckFrame<CTheApp>(program, {1031, program,
                                  QStringList{u"&Datei"_s, u"&Bearbeiten"_s, u"&Ansicht"_s, u"E&xtras"_s,
                                              u"&Optionen"_s, u"&Lektionen"_s, u"&Hilfe"_s},
                                  QStringLiteral("&Beenden"), QStringLiteral("&Info über Quizmint...")});
}

TEST(Quizmint, AsksForTheLanguageAtTheFirstStart)
{
    // The check covers a start without a recorded language, where the program asks before showing
    // its frame.
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Quizmint"));
}

TEST(Quizmint, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Quizmint"));
}

TEST(Quizmint, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Quizmint"), /*asksForLanguage*/ true);
}

TEST(Quizmint, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    // Both a normal run and one on a fresh profile must reach the exit path without ending early.
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Quizmint"));
}

TEST(Quizmint, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Quizmint"));
}
