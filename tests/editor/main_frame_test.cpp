// ctest-label: classlib;startup;frames
#include "editor/the_app.h"
#include "model/course/templates.h"
#include "tests/framework/app/program_checks.h"
#include "tests/support/test_environment.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {
// Every fresh registry of the checks records the shipped templates folder,
// as the installation does: without its format file the program ends at its
// start.
class TemplatesSeed : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ProgramChecks::RegistrySeed() = [] {
            ASSERT_TRUE(CTemplates::RegisterMachineFolder(
                QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates")), true));
        };
    }
};
const auto* const g_seed = ::testing::AddGlobalTestEnvironment(new TemplatesSeed);
} // namespace

// The frame starts without a project: its menu has an Options menu of its own
// and the title names the program only.
TEST(Editor, FrameInEnglishAndGerman)
{
    const QString program = QStringLiteral("Editor");
    ProgramChecks::CheckFrame<CTheApp>(
        program, {1033, program,
                  {u"&File"_s, u"&View"_s, u"&Options"_s, u"&Tools"_s, u"&Lessons"_s, u"&Help"_s},
                  u"E&xit"_s, u"&About Editor..."_s, false});
    ProgramChecks::CheckFrame<CTheApp>(
        program, {1031, program,
                  {u"&Datei"_s, u"&Ansicht"_s, u"&Optionen"_s, u"E&xtras"_s, u"&Lektionen"_s, u"&Hilfe"_s},
                  u"&Beenden"_s, u"&Info über Editor..."_s, false});
}

TEST(Editor, AsksForTheLanguageAtTheFirstStart)
{
    ProgramChecks::CheckAsksForLanguage<CTheApp>(QStringLiteral("Editor"));
}

TEST(Editor, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(QStringLiteral("Editor"));
}

TEST(Editor, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(QStringLiteral("Editor"), /*asksForLanguage*/ true);
}

TEST(Editor, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Editor"), true, false);
}

TEST(Editor, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Editor"));
}
