// ctest-label: qmdialogs
// The course player is started from its installed component's folder with
// the exam's manifest, never through a shell; without it nothing starts.

#include "quizmint/core/course_player.h"

#include "framework/core/process_start.h"
#include "platform/msi/installed_component.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// Replaces process starting with a recorder that stores each argument list and reports success, so
// no real program runs.
class CoursePlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous launcher is kept and put back in TearDown, so tests that run later use the
        // launcher that was installed before.
        m_previous = SetProcessLauncher([this](const QStringList& args, bool wait) {
            starts.append(args);
            // waited stays true once any start asked to wait for the process.
            waited = waited || wait;
            return StartedProcess{true, 4711, -1};
        });
    }
    void TearDown() override { SetProcessLauncher(m_previous); }

    TestSupport::ScopedRegistry registry;
    QList<QStringList> starts;
    bool waited = false;

private:
    ProcessLauncher m_previous;
};

TEST_F(CoursePlayerTest, InstalledPlayerGetsTheManifestAsOneArgument)
{
    // With no installed-path value in the registry there is no player folder, so the call fails
    // before the launcher is reached.
    EXPECT_FALSE(StartCoursePlayer(QStringLiteral("/tmp/exam/"), 1033));
    EXPECT_TRUE(starts.isEmpty());

    ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, Msi::InstalledComponentKey(CoursePlayerComponent()),
                                 Msi::InstalledComponentPathValue(),
                                 Registry::Value::fromString(QStringLiteral("/opt/tessaly/player/"))),
              Registry::Status::Ok);
    // The exam folder holds spaces and quotes, and it has to reach the launcher unchanged inside
    // one list element instead of being split or re-quoted.
    ASSERT_TRUE(StartCoursePlayer(QStringLiteral("/home/me/My \"exams\"/Final exam/"), 1031));
    ASSERT_EQ(starts.size(), 1);
    // The executable is joined to the registry folder, the language id is passed as decimal text
    // after /lang, and the manifest name is appended to the exam folder.
    EXPECT_EQ(starts[0], (QStringList{QStringLiteral("/opt/tessaly/player/Tessaly.exe"), QStringLiteral("/lang"),
                                      QStringLiteral("1031"), QStringLiteral("/preview"),
                                      QStringLiteral("/home/me/My \"exams\"/Final exam/imsmanifest.xml")}));
    EXPECT_FALSE(waited);
}

} // namespace
