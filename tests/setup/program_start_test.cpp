// ctest-label: setup
// The Setup program itself: it reads the description named after its own
// file beside it, also when a course container is appended to it.
#include "platform/resources/resource_container_writer.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The parameter is the program's file name. WithCourse keeps the name Setup but appends a resource
// container to the copy.
class ProgramStart : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ProgramStart, ReadsTheDescriptionBesideIt)
{
    const QString name = QString::fromUtf8(GetParam());
    const bool withCourse = name == QLatin1String("WithCourse");
    QTemporaryDir folder;
    QTemporaryDir registry;
    // The Setup program is copied from the build tree into a temporary folder, named after the
    // parameter.
    const QString program = folder.filePath(withCourse ? QStringLiteral("Setup") : name);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSALY_BINARY_DIR "/bin/Setup"), program));
    if (withCourse) {
        // The writer adds a 4096-byte named resource and a numeric one. The commit must succeed
        // before the program is started.
        Resources::ResourceContainerWriter writer(program);
        writer.update(Resources::ResourceKey::named(301, QStringLiteral("COURSE.CAB")), QByteArray(4096, 'c'));
        writer.update(Resources::ResourceKey::numeric(6, 1001), QByteArray("registration"));
        ASSERT_FALSE(writer.commit().failed());
    }
    const QString script = folder.filePath(QStringLiteral("marker.sh"));
    ASSERT_TRUE(TestSupport::writeFile(script, "#!/bin/sh\nprintf started > \"$1\"\n"));
    QFile(script).setPermissions(QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString marker = folder.filePath(QStringLiteral("marker.txt"));
    // The description is named after the program file plus ".ini" and uses CRLF line endings. Its
    // only launcher entry runs marker.sh, named relatively.
    const QString ini = QFileInfo(program).fileName() + QStringLiteral(".ini");
    ASSERT_TRUE(TestSupport::writeFile(folder.filePath(ini),
                                       QStringLiteral("[Data]\r\nLauncherOnly=1\r\n[Launcher]\r\n01=marker.sh \"%1\"\r\n")
                                           .arg(marker)
                                           .toUtf8()));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display. The registry variable is
    // pointed at a fresh temporary folder for each run.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSALY_REGISTRY_DIR"), registry.path());
    process.setProcessEnvironment(environment);
    process.start(program, {});
    // The test waits up to 60 seconds for the program to exit.
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    QFile file(marker);
    // If the marker is missing, the program's standard error is printed to explain the failure.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("started"));
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramStart, ::testing::Values("Setup", "Install", "WithCourse"));

} // namespace
