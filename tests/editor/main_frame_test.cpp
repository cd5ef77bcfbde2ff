// ctest-label: classlib;startup;frames
#include "editor/the_app.h"
#include "model/course/templates.h"
#include "tests/framework/app/program_checks.h"
#include "tests/support/test_environment.h"

#include <QDir>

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

TEST(Editor, FrameInEnglishAndGerman)
{
    ProgramChecks::CheckFrameInEnglishAndGerman<CTheApp>(QStringLiteral("Editor"));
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
    ProgramChecks::CheckRunsUntilExit(QStringLiteral("Editor"));
}

TEST(Editor, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(QStringLiteral("Editor"));
}
