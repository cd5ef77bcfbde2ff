#pragma once

// Checks every program with a main frame passes: its frame built from its
// library in each language, the language asked for at the first start, the
// About box with the program's version record, and its executable started
// with "/lang 1031", running in German until the Exit command.

#include "framework/app/app_ids.h"
#include "framework/app/suite_version.h"
#include "platform/classlib/command_ids.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

#include <gtest/gtest.h>

namespace ProgramChecks {

struct FrameTexts
{
    uint16_t language;
    QString title;          // the program's title
    QStringList menus;      // the menu bar's entries
    QString exitText;       // File > Exit
    QString aboutText;      // Help > About
};

inline QString SettingsKey(const QString& program)
{
    return QStringLiteral("Software\\Orbelin\\%1\\Settings").arg(program);
}

// The profile of a user who chose the language and asked not to be asked again.
inline void SeedLanguage(const QString& program, uint16_t language)
{
    ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, SettingsKey(program), QStringLiteral("LangID"),
                                 Registry::Value::fromDWord(language)),
              Registry::Status::Ok);
    ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, SettingsKey(program), QStringLiteral("ChooseLanguage"),
                                 Registry::Value::fromDWord(0)),
              Registry::Status::Ok);
}

inline std::optional<uint32_t> ProfileInt(const QString& program, const QString& name)
{
    return Registry::dwordValue(Registry::Hive::CurrentUser, SettingsKey(program), name);
}

inline QAction* FindCommand(QMenu* menu, CommandId id)
{
    for (QAction* action : menu->actions()) {
        if (action->data().toUInt() == id && !action->isSeparator())
            return action;
    }
    return nullptr;
}

template<class App>
void CheckFrame(const QString& program, const FrameTexts& expected)
{
    SCOPED_TRACE(expected.language);
    TestSupport::ScopedRegistry registry;
    SeedLanguage(program, expected.language);
    App app;
    ASSERT_TRUE(app.InitInstance());
    CFrameWnd* frame = app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app.GetTitle(), expected.title);
    // "<document> - <program>"
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral(" - ") + expected.title)) << frame->windowTitle().toStdString();

    QStringList menus;
    for (QAction* action : frame->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, expected.menus);
    const QList<QAction*> top = frame->menuBar()->actions();
    ASSERT_GE(top.size(), 2);
    QAction* exit = FindCommand(top.first()->menu(), ID_APP_EXIT);
    QAction* about = FindCommand(top.last()->menu(), ID_APP_ABOUT);
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(exit->text(), expected.exitText);
    EXPECT_EQ(about->text(), expected.aboutText);
    EXPECT_TRUE(exit->isEnabled());
}

// The frame of every program: the program's title, "&File" with Exit and
// "&Help" with About, in English and in German.
template<class App>
void CheckFrameInEnglishAndGerman(const QString& program)
{
    CheckFrame<App>(program, {1033, program, {QStringLiteral("&File"), QStringLiteral("&Help")},
                              QStringLiteral("E&xit"), QStringLiteral("&About %1...").arg(program)});
    CheckFrame<App>(program, {1031, program, {QStringLiteral("&Datei"), QStringLiteral("&Hilfe")},
                              QStringLiteral("&Beenden"), QStringLiteral("&Info über %1...").arg(program)});
}

// A fresh profile: the start asks through the start-up language dialog,
// whose answer (German) opens the frame in German and is stored.
template<class App>
void CheckAsksForLanguage(const QString& program)
{
    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto* list = dialog.Item<QComboBox>(IDC_LANGUAGE_LIST);
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findData(1031u));
    });
    App app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs()[0].id, IDD_SELECT_LANGUAGE_START);
    EXPECT_EQ(ProfileInt(program, QStringLiteral("LangID")), 1031u);
    EXPECT_EQ(ProfileInt(program, QStringLiteral("ChooseLanguage")), 1u);
    ASSERT_NE(app.GetMainWnd(), nullptr);
    EXPECT_EQ(app.GetMainWnd()->menuBar()->actions().first()->text(), QStringLiteral("&Datei"));
}

// Help > About shows the About box with the program's version record.
template<class App>
void CheckAboutBox(const QString& program)
{
    TestSupport::ScopedRegistry registry;
    SeedLanguage(program, 1033);
    App app;
    ASSERT_TRUE(app.InitInstance());
    MessageBoxRecorder recorder;
    QString caption;
    QString version;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        caption = dialog.windowTitle();
        version = dialog.Item<QLabel>(IDC_ABOUT_VERSION)->text();
    });
    ASSERT_TRUE(app.GetMainWnd()->ExecuteCommand(ID_APP_ABOUT));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs()[0].id, IDD_ABOUTBOX);
    EXPECT_EQ(caption, QStringLiteral("About ") + program);
    EXPECT_EQ(version, QStringLiteral("Version " TESSALY_PRODUCT_VERSION));
}

// Starts the executable with a fresh profile and "/lang 1031", waits for it
// to report its frame (a new document is "Unbenannt" in German), checks that
// it keeps running without asking anything, then sends Exit.
inline void CheckRunsUntilExit(const QString& program)
{
    TestSupport::ScopedRegistry registry;

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSALY_REGISTRY_DIR"), registry.path());
    env.insert(QStringLiteral("TESSALY_COMMAND_INPUT"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TESSALY_BINARY_DIR "/bin/") + program, {QStringLiteral("/lang"), QStringLiteral("1031")});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();

    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(30000))
        output += process.readAllStandardOutput();
    ASSERT_TRUE(output.startsWith("ready\t")) << output.constData();
    const QString title = QString::fromUtf8(output.mid(6)).trimmed();
    EXPECT_EQ(title, QStringLiteral("Unbenannt - ") + program);

    // Nothing but the Exit command ends it.
    EXPECT_FALSE(process.waitForFinished(500));
    EXPECT_EQ(process.state(), QProcess::Running);

    process.write(QByteArray::number(ID_APP_EXIT) + '\n');
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // The switch chose the language; nothing was stored.
    EXPECT_FALSE(ProfileInt(program, QStringLiteral("LangID")));
}

} // namespace ProgramChecks
