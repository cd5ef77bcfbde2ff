// ctest-label: setup
#include "setup/core/install_progress.h"

#include "platform/msi/emulated_installer.h"
#include "tests/platform/msi/test_packages.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One message fed to HandleMessage, with the bar position expected after it and the value
// HandleMessage must return.
struct Step
{
    uint32_t kind;
    const char* text;
    qint64 position;  // after the message; -1: the bar is still a marquee
    int answer;
};

TEST(InstallProgress, RecordsMoveTheBar)
{
    // Field 1 picks the record. After the reset to 1000, a type 2 record adds 300. Action data
    // does not move the bar until a type 1 record sets a step of 50, which gives 350. A type 3
    // record leaves the bar where it is. The backward reset to 400 puts the bar at its total, the
    // step of 10 brings it to 390, and the type 2 record for 100 to 290. The backward reset to 200
    // again starts at the total, and subtracting 500 stops at 0. Info and unknown kinds answer 0.
    const Step steps[] = {
        {Msi::MessageCommonData, "1: 2 2: 0 ", -1, 1},
        {Msi::MessageProgress, "1: 0 2: 1000 3: 0 4: 1 ", 0, 1},     // reset, script runs
        {Msi::MessageProgress, "1: 2 2: 300 3: 0 ", 300, 1},
        {Msi::MessageActionData, "ignored without action information", 300, 1},
        {Msi::MessageProgress, "1: 1 2: 50 3: 1 ", 300, 1},            // action data moves by 50
        {Msi::MessageActionData, "File: x", 350, 1},
        {Msi::MessageProgress, "1: 3 2: 999 ", 350, 1},
        {Msi::MessageProgress, "1: 0 2: 400 3: 1 4: 0 ", 400, 1},      // after a script: at the total
        {Msi::MessageProgress, "1: 1 2: 10 3: 1 ", 400, 1},
        {Msi::MessageActionData, "back", 390, 1},                     // backward
        {Msi::MessageProgress, "1: 2 2: 100 ", 290, 1},
        {Msi::MessageProgress, "1: 0 2: 200 3: 1 4: 0 ", 200, 1},      // backward, no script before
        {Msi::MessageProgress, "1: 2 2: 500 ", 0, 1},                  // clamped
        {Msi::MessageInitialize, "", 0, 1},
        {Msi::MessageInfo, "info", 0, 0},
        {Msi::MessageShowDialog, "", 0, 1},
        {0x7F000000, "unknown", 0, 0},
    };
    CInstallProgress progress;
    for (const Step& step : steps) {
        // Every call here passes false as the last argument; the final call shows that with true
        // the same kind of progress record answers 2 instead of 1.
        EXPECT_EQ(progress.HandleMessage(step.kind, QString::fromUtf8(step.text), false), step.answer) << step.text;
        if (step.position < 0)
            EXPECT_TRUE(progress.marquee) << step.text;
        else
            EXPECT_EQ(progress.position, step.position) << step.text;
    }
    EXPECT_FALSE(progress.cancelShown);
    EXPECT_EQ(progress.HandleMessage(Msi::MessageProgress, QStringLiteral("1: 2 2: 1 "), true), 2);
}

TEST(InstallProgress, StatusLanguageAndMessageBoxes)
{
    int disk = 0;
    QString errorText;
    uint32_t errorStyle = 0;
    int warnings = 0;
    int pumps = 0;
    // The four callbacks are, in order: out of disk space, the error box, the warning box and the
    // message pump. The error box returns 4 to check that its answer is passed back.
    CInstallProgress progress({[&] { ++disk; },
                               [&](const QString& text, uint32_t style) {
                                   errorText = text;
                                   errorStyle = style;
                                   return 4;  // retry
                               },
                               [&](const QString&, uint32_t) {
                                   ++warnings;
                                   return 2;
                               },
                               [&] { ++pumps; }});
    // The status keeps only the text after the first ". ", and a text without one is kept whole.
    EXPECT_EQ(progress.HandleMessage(Msi::MessageActionStart,
                                     QStringLiteral("Action 12:01:02: InstallFiles. Copying new files"), false),
              1);
    EXPECT_EQ(progress.status, QStringLiteral("Copying new files"));
    progress.HandleMessage(Msi::MessageActionStart, QStringLiteral("No full stop"), false);
    EXPECT_EQ(progress.status, QStringLiteral("No full stop"));
    // A type 0 common-data record sets messageLanguage from field 2, here 1031.
    EXPECT_EQ(progress.HandleMessage(Msi::MessageCommonData, QStringLiteral("1: 0 2: 1031 3: 1252 "), false), 1);
    EXPECT_EQ(progress.messageLanguage, 1031);
    EXPECT_EQ(progress.HandleMessage(Msi::MessageOutOfDiskSpace, {}, false), 0);
    EXPECT_EQ(disk, 1);
    // The low bits of the kind reach the error box as its style (0x15), and the box's answer of 4
    // is returned unchanged.
    EXPECT_EQ(progress.HandleMessage(Msi::MessageError | 0x15, QStringLiteral("disk full"), false), 4);
    EXPECT_EQ(errorText, QStringLiteral("disk full"));
    EXPECT_EQ(errorStyle, 0x15u);
    // A warning answers 1 even though the warning box returned 2.
    EXPECT_EQ(progress.HandleMessage(Msi::MessageWarning, QStringLiteral("careful"), false), 1);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(progress.HandleMessage(Msi::MessageTerminate, {}, false), 1);
    EXPECT_TRUE(progress.status.isEmpty());
    // Seven messages were handled, and the pump ran once for each.
    EXPECT_EQ(pumps, 7);
}

// The stream of a real installation brings the bar to its end.
TEST(InstallProgress, RecordedInstallationEndsAtTheTotal)
{
    TestSupport::ScopedRegistry registry;
    QTemporaryDir work;
    QString error;
    const QString package = work.filePath(QStringLiteral("a.msi"));
    ASSERT_TRUE(TestPackages::BuildProductA(package, &error)) << error.toStdString();
    Msi::CEmulatedInstaller installer;
    CInstallProgress progress;
    std::vector<qint64> positions;
    // Every message from the emulated installer goes through HandleMessage, and the bar position
    // after each one is recorded.
    installer.SetExternalUI(
        [&](uint32_t type, const QString& text) {
            const int answer = progress.HandleMessage(type, text, false);
            positions.push_back(progress.position);
            return answer;
        },
        0x7FDF);
    ASSERT_EQ(installer.InstallProduct(package, QStringLiteral("APPDIR=\"") + work.filePath(QStringLiteral("t"))
                                                    + QStringLiteral("\"")),
              0u);
    // A positive total shows that progress records arrived. After a real forward installation the
    // bar must end exactly at its total, must never have moved back and must not be left as a
    // marquee.
    ASSERT_GT(progress.total, 0);
    EXPECT_EQ(progress.position, progress.total);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_FALSE(progress.marquee);
}

} // namespace
