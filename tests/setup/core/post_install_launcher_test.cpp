// ctest-label: setup
#include "setup/core/post_install_launcher.h"

#include "framework/core/process_start.h"
#include "framework/core/shell_execute.h"
#include "platform/msi/emulated_installer.h"
#include "setup/core/drivers.h"
#include "setup/core/ini_reader.h"
#include "tests/platform/msi/test_packages.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starting programs and opening files are redirected into m_events for each test. Every call is
// recorded in order instead of being executed.
class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash matters because the launcher is given this folder, and the expected
        // paths are built as m_folder plus a relative name.
        m_folder = m_dir.path() + u'/';
        // A start is recorded as "start" or "start+wait" followed by its arguments joined with
        // '|', so the way quoting split them is visible. Any program whose first argument contains
        // "missing" is reported as not started.
        m_previousLauncher = SetProcessLauncher([this](const QStringList& arguments, bool wait) {
            m_events.append(QStringLiteral("start%1 ").arg(wait ? QStringLiteral("+wait") : QString())
                            + arguments.join(u'|'));
            StartedProcess started;
            started.started = !arguments.first().contains(QLatin1String("missing"));
            return started;
        });
        // Every open is recorded and reported as successful.
        m_previousOpener = SetDesktopFileOpener([this](const QString& path) {
            m_events.append(QStringLiteral("open ") + path);
            return true;
        });
    }
    // The saved handlers are restored so that tests outside this fixture see the launcher and
    // opener that were there before.
    void TearDown() override
    {
        SetProcessLauncher(m_previousLauncher);
        SetDesktopFileOpener(m_previousOpener);
    }
    // dir is the language folder that replaces %s. The message callback records the file it is
    // given instead of showing it.
    void Run(const QString& ini, const QString& dir = QStringLiteral("de"))
    {
        CIniReader description;
        description.Parse(ini);
        RunPostInstallLauncher(description, m_folder, dir,
                               [this](const QString& file) { m_events.append(QStringLiteral("message ") + file); });
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QStringList m_events;
    ProcessLauncher m_previousLauncher;
    DesktopFileOpener m_previousOpener;
};

// With a single launcher entry no message is shown, although de/msg.rtf exists. The quoted path
// with spaces stays one argument, the quotes around "b c" are removed, and the start waits.
TEST_F(LauncherTest, OnlyFirstEntryRunsWithoutMessage)
{
    ASSERT_TRUE(TestSupport::writeFile(m_folder + QStringLiteral("de/msg.rtf"), "{\\rtf1 x}"));
    Run(QStringLiteral("[Launcher]\n01=\"/opt/my tool/run\" /a \"b c\" /d\nMsg1=%s\\msg.rtf\n"));
    EXPECT_EQ(m_events.join(u'\n').toStdString(), "start+wait /opt/my tool/run|/a|b c|/d");
}

// The message is taken from DE/Msg.rtf through a case-insensitive lookup and comes before any
// start. All three entries start in order, even after the second reports failure. The ShellExecute
// entries are opened afterwards, with Docs\Guide.pdf resolving to docs/guide.pdf.
TEST_F(LauncherTest, MessageFromTheLanguageFolderElseTheFallBack)
{
    ASSERT_TRUE(TestSupport::writeFile(m_folder + QStringLiteral("DE/Msg.rtf"), "{\\rtf1 x}"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder + QStringLiteral("msg2.rtf"), "{\\rtf1 y}"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder + QStringLiteral("docs/guide.pdf"), "%PDF"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder + QStringLiteral("b.txt"), "b"));
    const QString ini = QStringLiteral("[Launcher]\n01=/bin/first\n02=/bin/missing-program\n03=/bin/third\n"
                                       "Msg1=%s\\msg.rtf\nMsg2=msg2.rtf\n[ShellExecute]\n01=Docs\\Guide.pdf\n02=b.txt\n");
    Run(ini);
    EXPECT_EQ(m_events.join(u'\n').toStdString(),
              (QStringList{QStringLiteral("message ") + m_folder + QStringLiteral("DE/Msg.rtf"),
                           QStringLiteral("start+wait /bin/first"), QStringLiteral("start+wait /bin/missing-program"),
                           QStringLiteral("start+wait /bin/third"),
                           QStringLiteral("open ") + m_folder + QStringLiteral("docs/guide.pdf"),
                           QStringLiteral("open ") + m_folder + QStringLiteral("b.txt")})
                  .join(u'\n')
                  .toStdString());
    m_events.clear();
    // There is no fr folder, so Msg2's file is shown instead. Once that file is removed, no
    // message is shown and the first event is the first start.
    Run(ini, QStringLiteral("fr"));
    EXPECT_EQ(m_events.value(0).toStdString(), (QStringLiteral("message ") + m_folder + QStringLiteral("msg2.rtf")).toStdString());
    m_events.clear();
    QFile::remove(m_folder + QStringLiteral("msg2.rtf"));
    Run(ini, QStringLiteral("fr"));
    EXPECT_EQ(m_events.value(0).toStdString(), "start+wait /bin/first");
}

// A real program beside Setup, named relatively, runs to its end before the next.
TEST_F(LauncherTest, RealProgramBesideSetupWritesItsMarker)
{
    // Putting back the real launcher makes the script actually run. TearDown later sets the same
    // launcher again.
    SetProcessLauncher(m_previousLauncher);
    const QString script = m_folder + QStringLiteral("tools/marker.sh");
    // The script sleeps before writing, so the marker is readable right after Run only if the
    // launcher waited for the program to end.
    ASSERT_TRUE(TestSupport::writeFile(script, "#!/bin/sh\nsleep 0.2\nprintf '%s' \"$2\" > \"$1\"\n"));
    QFile(script).setPermissions(QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString marker = m_folder + QStringLiteral("out dir/marker.txt");
    QDir().mkpath(m_folder + QStringLiteral("out dir"));
    // tools\marker.sh is resolved against the folder beside Setup. "a;b $HOME" must arrive byte
    // for byte, with no shell expansion of $HOME or splitting at the semicolon.
    Run(QStringLiteral("[Launcher]\n01=tools\\marker.sh \"%1\" \"a;b $HOME\"\n").arg(marker));
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a;b $HOME"));
}

TEST(Drivers, InfListStopsAtTheFirstGapAndNothingIsInstalled)
{
    TestSupport::ScopedRegistry registry;
    QTemporaryDir work;
    QString error;
    const QString package = work.filePath(QStringLiteral("a.msi"));
    ASSERT_TRUE(TestPackages::BuildProductA(package, &error)) << error.toStdString();
    Msi::CEmulatedInstaller installer;
    CIniReader description;
    description.Parse(QStringLiteral("[Driver]\nComponent32={AAAAAAAA-0000-0000-0000-000000000001}\n"
                                     "Component64={AAAAAAAA-0000-0000-0000-000000000003}\n"
                                     "InfFile01=drv\\one.inf\nInfFile03=three.inf\n"));
    // No driver is listed before the product holding the component is installed.
    EXPECT_TRUE(InstallDrivers(description, installer, {}).isEmpty());  // component not installed
    // APPDIR is quoted in the property string and points the installed files at work/app, which
    // the INF paths below are resolved against.
    ASSERT_EQ(installer.InstallProduct(package, QStringLiteral("APPDIR=\"") + work.filePath(QStringLiteral("app"))
                                                    + QStringLiteral("\"")),
              0u);
    const QString log = work.filePath(QStringLiteral("setup.log"));
    // InfFile01 resolves under the installed folder. InfFile02 is missing, so InfFile03 is never
    // read. The attempt is logged as unavailable, and no restart is reported.
    const QStringList infs = InstallDrivers(description, installer, log);
    EXPECT_EQ(infs, QStringList{work.filePath(QStringLiteral("app/drv/one.inf"))});
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("not installed: driver installation is not available on this system"));
    EXPECT_FALSE(RestartWindows());
}

TEST(Drivers, ProgramFolderIconKeepsAnExistingDesktopIni)
{
    QTemporaryDir setup;
    QTemporaryDir programs;
    ASSERT_TRUE(TestSupport::writeFile(setup.filePath(QStringLiteral("Desktop.ini")), "new"));
    ASSERT_TRUE(TestSupport::writeFile(setup.filePath(QStringLiteral("KV.ico")), "icon"));
    // The Setup folder is passed with a trailing slash.
    CopyProgramFolderIcon(setup.path() + u'/', programs.path());
    // Programs has no KV folder yet, so nothing is copied.
    EXPECT_FALSE(QFile::exists(programs.filePath(QStringLiteral("KV/KV.ico"))));  // no maker's folder
    ASSERT_TRUE(TestSupport::writeFile(programs.filePath(QStringLiteral("KV/Desktop.ini")), "old"));
    // KV now exists because its Desktop.ini was just written. The icon is copied, but the existing
    // Desktop.ini is kept.
    CopyProgramFolderIcon(setup.path() + u'/', programs.path());
    QFile ini(programs.filePath(QStringLiteral("KV/Desktop.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(programs.filePath(QStringLiteral("KV/KV.ico"))));
}

} // namespace
