// ctest-label: qmdialogs
// The export command end to end without the main window: the dialog as a
// person fills it, the exam folder, and the "Test" registration in the
// installation's configuration file, which only a writer that did not stop
// makes; the printable version; the player started or 751.

#include "tests/quizmint/core/exam_writer_fixture.h"

#include "framework/core/process_start.h"
#include "model/config/config_path.h"
#include "model/config/tessaly_settings_xml.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/msi/installed_component.h"
#include "platform/registry/registry.h"
#include "quizmint/core/course_player.h"
#include "quizmint/dialogs/exam_export.h"
#include "tests/quizmint/dialogs/exam_configuration.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Adds to the writer fixture a configuration file and its registration, plus a process launcher
// that records arguments instead of starting anything.
class ExamExportTest : public ExamWriterFixture
{
protected:
    void SetUp() override
    {
        ExamWriterFixture::SetUp();
        // Placed in a subfolder so that one test can replace that folder with a file.
        configPath = dir.filePath(QStringLiteral("config/Tessaly.config"));
        writeBytes(configPath, kExamConfiguration);
        // The tests read the registration written by the export back from configPath.
        ASSERT_TRUE(WriteConfigFileRegistration(configPath));
        // The earlier launcher is kept for TearDown. This one appends each argument list to starts
        // and reports a started process.
        m_previous = SetProcessLauncher([this](const QStringList& args, bool) {
            starts.append(args);
            return StartedProcess{true, 1, -1};
        });
        // Cleared so that no exam folder is proposed from the fixture's settings.
        settings.folder.clear();
    }
    void TearDown() override
    {
        // Restores the earlier launcher so that later tests do not record into this fixture.
        SetProcessLauncher(m_previous);
        ExamWriterFixture::TearDown();
    }

    // The person's answers to dialog 3523: a label, the folder, register for
    // "Class B" under the proposed identifier.
    void queueExport(bool tickGroup = true)
    {
        // Runs on the dialog before the queued IDOK, saving the proposed identifier and the title
        // for later checks.
        recorder.QueueDialog(IDOK, [this, tickGroup](CDialog& dialog) {
            proposed = dialog.Item<QLineEdit>(153)->text();
            title = dialog.windowTitle();
            dialog.Item<QLineEdit>(151)->setText(QStringLiteral("Final exam"));
            dialog.Item<QLineEdit>(152)->setText(dir.filePath(QStringLiteral("out/exam")));
            dialog.Item<QCheckBox>(301)->setChecked(true);
            // Box 302 off, so no player start is expected.
            dialog.Item<QCheckBox>(302)->setChecked(false);
            if (tickGroup)
                dialog.Item<QListWidget>(401)->item(1)->setCheckState(Qt::Checked);
        });
    }

    QString configText() const
    {
        QFile file(configPath);
        // An empty string if the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    MessageBoxRecorder recorder;
    QString configPath;
    QString proposed;
    QString title;
    // The arguments of each launch, in call order.
    QList<QStringList> starts;

private:
    ProcessLauncher m_previous;
};

TEST_F(ExamExportTest, ExamWithFilesLeftOutIsRegisteredForTheTickedGroups)
{
    queueExport();
    bool changed = false;
    // A duration of 0 makes the dialog propose 1800; changed reports that the settings were
    // updated.
    ASSERT_TRUE(RunExportExam(*formatter, rows, 0, settings, nullptr, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(title, QStringLiteral("Create exam"));
    // The proposed identifier is three capital letters, an underscore and eight hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{3}_[0-9A-F]{8}$")).match(proposed).hasMatch())
        << proposed.toStdString();
    EXPECT_EQ(settings.duration, 1800); // rows without duration propose 30 minutes
    EXPECT_TRUE(QFileInfo::exists(examFolder + QStringLiteral("T0012.html")));
    // The writer listed what it left out; the exam is registered all the same.
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains(QLatin1String("img/*.png")));
    CTessalySettingsXml saved;
    ASSERT_TRUE(saved.LoadConfig(configPath));
    // The proposed name is now taken in the saved configuration.
    EXPECT_FALSE(saved.IsNameFree(proposed));
    const QString text = configText();
    EXPECT_TRUE(text.contains(QStringLiteral("Name=\"%1\"").arg(proposed))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Final exam")));
    EXPECT_EQ(GroupExamNames(configPath, QStringLiteral("Class B")), QStringList{proposed});
    EXPECT_TRUE(GroupExamNames(configPath, QStringLiteral("Class A")).isEmpty());
    EXPECT_TRUE(starts.isEmpty()); // no preview asked for
}

TEST_F(ExamExportTest, StoppedWriterRegistersNothing)
{
    // A folder with a page's name blocks the writer from writing that page, so it stops.
    ASSERT_TRUE(QDir().mkpath(examFolder + QStringLiteral("T0011.html")));
    queueExport();
    // Still true: the dialog was accepted even though writing stopped, and the duration of 90
    // passes through unchanged.
    ASSERT_TRUE(RunExportExam(*formatter, rows, 90, settings, nullptr));
    EXPECT_EQ(settings.duration, 90);
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains(QLatin1String("T0011.html")));
    ASSERT_FALSE(proposed.isEmpty());
    // Nothing was registered under the proposed name.
    EXPECT_FALSE(configText().contains(proposed));
}

TEST_F(ExamExportTest, CancelWritesNothing)
{
    recorder.QueueDialog(IDCANCEL);
    settings.label = QStringLiteral("Old");
    EXPECT_FALSE(RunExportExam(*formatter, rows, 0, settings, nullptr));
    EXPECT_EQ(settings.label, QStringLiteral("Old"));
    // Cancelling leaves the exam folder uncreated.
    EXPECT_FALSE(QFileInfo::exists(examFolder));
}

TEST_F(ExamExportTest, ConfigurationThatCannotBeSavedIsShown)
{
    recorder.QueueDialog(IDOK, [this](CDialog& dialog) {
        dialog.Item<QLineEdit>(152)->setText(dir.filePath(QStringLiteral("out/exam")));
        dialog.Item<QCheckBox>(301)->setChecked(true);
        dialog.Item<QCheckBox>(302)->setChecked(false);
        // The configuration's folder becomes a file: no save can land there.
        QDir(dir.filePath(QStringLiteral("config"))).removeRecursively();
        writeBytes(dir.filePath(QStringLiteral("config")), "not a folder");
    });
    rows.erase(rows.begin(), rows.begin() + 2);
    // The export still returns true; the failed save shows up only as a message naming configPath.
    ASSERT_TRUE(RunExportExam(*formatter, rows, 0, settings, nullptr));
    ASSERT_FALSE(recorder.messages().isEmpty());
    EXPECT_TRUE(recorder.messages().last().text.contains(configPath)) << recorder.messages().last().text.toStdString();
}

TEST_F(ExamExportTest, PrintableVersionAndThePlayer)
{
    // Registers the player's install path so that the printable run can start it.
    ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, Msi::InstalledComponentKey(CoursePlayerComponent()),
                                 Msi::InstalledComponentPathValue(),
                                 Registry::Value::fromString(QStringLiteral("/opt/player/"))),
              Registry::Status::Ok);
    recorder.QueueDialog(IDOK, [this](CDialog& dialog) {
        // Duration 0 is shown as "00:00" in the printable dialog.
        EXPECT_EQ(dialog.Item<QLineEdit>(154)->text(), QStringLiteral("00:00"));
        dialog.Item<QLineEdit>(152)->setText(dir.filePath(QStringLiteral("out/exam")));
    });
    ASSERT_TRUE(RunPrintableVersion(*formatter, rows, 0, settings, nullptr));
    // The printable version writes Report.html but no question pages.
    EXPECT_TRUE(QFileInfo::exists(examFolder + QStringLiteral("Report.html")));
    EXPECT_FALSE(QFileInfo::exists(examFolder + QStringLiteral("T0001.html")));
    ASSERT_EQ(starts.size(), 1);
    // The player receives the manifest path as its last argument.
    EXPECT_EQ(starts[0].last(), examFolder + QStringLiteral("imsmanifest.xml"));

    // Without the player the person is told.
    Registry::deleteValue(Registry::Hive::LocalMachine, Msi::InstalledComponentKey(CoursePlayerComponent()),
                          Msi::InstalledComponentPathValue());
    recorder.QueueDialog(IDOK, [this](CDialog& dialog) {
        dialog.Item<QLineEdit>(152)->setText(dir.filePath(QStringLiteral("out/exam")));
    });
    // The folder now holds the first run's files, so the 745 question is answered Yes.
    recorder.QueueAnswer(IDYES); // the folder holds files now
    ASSERT_TRUE(RunPrintableVersion(*formatter, rows, 0, settings, nullptr));
    // No new launch without the player.
    EXPECT_EQ(starts.size(), 1);
    ASSERT_FALSE(recorder.messages().isEmpty());
    EXPECT_EQ(recorder.messages().last().stringId, 751u);
}

} // namespace
