#pragma once

// Checks every program with a main frame passes: its frame built from its
// library in each language (with Touch Mode and Help Topics), the language
// asked for at the first start, the first start of a new user (the user's
// language offered, menus there, a desktop-sized frame), the About box with
// the program's version record and its copyright as a link, its executable
// started with "/lang 1031" and on a fresh profile, running until the Exit
// command, and reopening at the size stored when it closed.

#include "framework/app/about_dlg.h"
#include "framework/app/app_frame_wnd.h"
#include "framework/app/app_ids.h"
#include "framework/app/suite_version.h"
#include "platform/classlib/command_ids.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/frame_wnd.h"
#include "framework/widgets/hyper_link.h"
#include "platform/archive/windows_records.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/window_placement.h"
#include "platform/registry/registry.h"
#include "tests/platform/winapi/locale_environment.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <QCoreApplication>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

namespace ProgramChecks {

struct FrameTexts
{
    uint16_t language;
    QString title;          // the program's title
    QStringList menus;      // the menu bar's entries
    QString exitText;       // File > Exit
    QString aboutText;      // Help > About
    bool documentInTitle = true; // the caption names the document before the program
};

// Arguments every start below adds after its own: a program that needs a
// file to start (Guidescope its help package) sets them in its test.
inline QStringList& ExtraArguments()
{
    static QStringList arguments;
    return arguments;
}

// The in-process start of the application object with the extra arguments.
template<class App>
void UseExtraArguments(App& app)
{
    if (!ExtraArguments().isEmpty())
        app.SetArguments(QStringList{QCoreApplication::applicationFilePath()} + ExtraArguments());
}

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

// What a program needs in every fresh registry these checks make, besides
// its profile (an installation's machine-wide values); nothing by default.
inline std::function<void()>& RegistrySeed()
{
    static std::function<void()> seed;
    return seed;
}

// A fresh registry with the program's seed in it.
struct SeededRegistry : TestSupport::ScopedRegistry
{
    SeededRegistry()
    {
        if (RegistrySeed())
            RegistrySeed()();
    }
};

inline std::optional<uint32_t> ProfileInt(const QString& program, const QString& name)
{
    return Registry::dwordValue(Registry::Hive::CurrentUser, SettingsKey(program), name);
}

// The numbers that scripts and other programs send for Exit and About:
// written out, not taken from the class layer, so that a changed constant
// fails here.
inline constexpr CommandId kExitCommand = 57697;
inline constexpr CommandId kAboutCommand = 57696;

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
    SeededRegistry registry;
    SeedLanguage(program, expected.language);
    App app;
    UseExtraArguments(app);
    ASSERT_TRUE(app.InitInstance());
    CFrameWnd* frame = app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app.GetTitle(), expected.title);
    // "<document> - <program>", or the program alone
    if (expected.documentInTitle)
        EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral(" - ") + expected.title)) << frame->windowTitle().toStdString();
    else
        EXPECT_EQ(frame->windowTitle(), expected.title);

    QStringList menus;
    for (QAction* action : frame->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, expected.menus);
    const QList<QAction*> top = frame->menuBar()->actions();
    ASSERT_GE(top.size(), 2);
    QAction* exit = FindCommand(top.first()->menu(), kExitCommand);
    QAction* about = FindCommand(top.last()->menu(), kAboutCommand);
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(exit->text(), expected.exitText);
    EXPECT_EQ(about->text(), expected.aboutText);
    EXPECT_TRUE(exit->isEnabled());

    // Every frame offers Touch Mode (in its View menu, between File and
    // Help) and Help Topics, the user's lessons (before Help) and, but in
    // Guidescope, the user tools; and it is named after its program.
    ASSERT_GE(top.size(), 4);
    const auto findBetween = [&top](CommandId id) -> QAction* {
        for (qsizetype i = 1; i + 1 < top.size(); ++i) {
            if (QAction* found = FindCommand(top[i]->menu(), id))
                return found;
        }
        return nullptr;
    };
    QAction* touch = findBetween(ID_VIEW_TOUCH_MODE);
    EXPECT_NE(FindCommand(top[top.size() - 2]->menu(), 25857), nullptr);
    if (top.size() > 4) {
        const bool tools = std::any_of(top.cbegin(), top.cend(),
                                       [](QAction* menu) { return menu->menu() && FindCommand(menu->menu(), 12000); });
        EXPECT_TRUE(tools) << "no menu holds the user tools";
    }
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->isCheckable());
    EXPECT_NE(FindCommand(top.last()->menu(), ID_HELP_FINDER), nullptr);
    EXPECT_EQ(frame->objectName(), QStringLiteral("FRM:") + program);
}

// The frame of every program: the program's title, "&File" with Exit,
// "&View" with Touch Mode, "&Tools" (not in Guidescope), "&Lessons" and
// "&Help" with About, in English and in German.
template<class App>
void CheckFrameInEnglishAndGerman(const QString& program)
{
    // Guidescope has no user tools.
    const bool tools = program != QStringLiteral("Guidescope");
    QStringList english{QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Lessons"), QStringLiteral("&Help")};
    QStringList german{QStringLiteral("&Datei"), QStringLiteral("&Ansicht"), QStringLiteral("&Lektionen"), QStringLiteral("&Hilfe")};
    if (tools) {
        english.insert(2, QStringLiteral("&Tools"));
        german.insert(2, QStringLiteral("E&xtras"));
    }
    CheckFrame<App>(program, {1033, program, english, QStringLiteral("E&xit"), QStringLiteral("&About %1...").arg(program)});
    CheckFrame<App>(program, {1031, program, german, QStringLiteral("&Beenden"), QStringLiteral("&Info über %1...").arg(program)});
}

// A fresh profile: the start asks through the start-up language dialog,
// whose answer (German) opens the frame in German and is stored.
template<class App>
void CheckAsksForLanguage(const QString& program)
{
    SeededRegistry registry;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto* list = dialog.Item<QComboBox>(IDC_LANGUAGE_LIST);
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findData(1031u));
    });
    App app;
    UseExtraArguments(app);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs()[0].id, IDD_SELECT_LANGUAGE_START);
    EXPECT_EQ(ProfileInt(program, QStringLiteral("LangID")), 1031u);
    EXPECT_EQ(ProfileInt(program, QStringLiteral("ChooseLanguage")), 1u);
    ASSERT_NE(app.GetMainWnd(), nullptr);
    EXPECT_EQ(app.GetMainWnd()->menuBar()->actions().first()->text(), QStringLiteral("&Datei"));
}

// The locale variables of an English desktop.
inline const std::initializer_list<ScopedLocaleEnvironment::Setting> kEnglishDesktop{{"LANG", "en_US.UTF-8"}};

// A new user on an English desktop, nothing stored: a program that asks for
// the language offers English, and Enter takes it; every program opens its
// frame in English with File > Exit and Help > About, at most of the screen
// and at least as wide as its menu bar.
template<class App>
void CheckFirstStartOfANewUser(const QString& program, bool asksForLanguage)
{
    SeededRegistry registry;
    ScopedLocaleEnvironment desktop(kEnglishDesktop);
    MessageBoxRecorder recorder;
    QVariant offered;
    if (asksForLanguage) {
        recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
            if (auto* list = dialog.Item<QComboBox>(IDC_LANGUAGE_LIST))
                offered = list->currentData();
        });
    }
    App app;
    UseExtraArguments(app);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(recorder.unanswered(), 0);
    if (asksForLanguage) {
        ASSERT_EQ(recorder.dialogs().size(), 1);
        EXPECT_EQ(recorder.dialogs()[0].id, IDD_SELECT_LANGUAGE_START);
        EXPECT_EQ(offered.toUInt(), 1033u);
        EXPECT_EQ(ProfileInt(program, QStringLiteral("LangID")), 1033u);
    } else {
        EXPECT_TRUE(recorder.dialogs().isEmpty());
    }

    CFrameWnd* frame = app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    const QList<QAction*> top = frame->menuBar()->actions();
    ASSERT_GE(top.size(), 2) << "a frame without its menu bar";
    EXPECT_EQ(top.first()->text(), QStringLiteral("&File"));
    EXPECT_NE(FindCommand(top.first()->menu(), kExitCommand), nullptr);
    EXPECT_NE(FindCommand(top.last()->menu(), kAboutCommand), nullptr);

    ASSERT_TRUE(frame->isVisible());
    const QRect work = frame->screen()->availableGeometry();
    const QRect placed = frame->geometry();
    EXPECT_GT(placed.width(), work.width() / 2) << placed.width();
    EXPECT_GT(placed.height(), work.height() / 2) << placed.height();
    EXPECT_GE(placed.width(), std::min(frame->menuBar()->sizeHint().width(), work.width()));
    EXPECT_TRUE(work.contains(placed));
}

// Help > About shows the About box with the program's version record.
template<class App>
void CheckAboutBox(const QString& program)
{
    SeededRegistry registry;
    SeedLanguage(program, 1033);
    App app;
    UseExtraArguments(app);
    ASSERT_TRUE(app.InitInstance());
    MessageBoxRecorder recorder;
    QString caption;
    QString version;
    QString copyright;
    QString link;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        caption = dialog.windowTitle();
        version = dialog.Item<QLabel>(IDC_ABOUT_VERSION)->text();
        auto* about = qobject_cast<CAboutDlg*>(&dialog);
        ASSERT_NE(about, nullptr);
        copyright = dialog.Item<QLabel>(IDC_ABOUT_COPYRIGHT)->text();
        if (CHyperLink* hyperLink = about->GetCopyrightLink(); hyperLink && hyperLink->GetLabel() == dialog.Item<QLabel>(IDC_ABOUT_COPYRIGHT))
            link = hyperLink->GetUrl();
    });
    ASSERT_TRUE(app.GetMainWnd()->ExecuteCommand(kAboutCommand));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs()[0].id, IDD_ABOUTBOX);
    EXPECT_EQ(caption, QStringLiteral("About ") + program);
    EXPECT_EQ(version, QStringLiteral("Version " TESSALY_PRODUCT_VERSION));
    // The copyright, as a link to the maker's address.
    EXPECT_EQ(copyright, QString::fromUtf8(TESSALY_LEGAL_COPYRIGHT));
    EXPECT_EQ(link, QString::fromUtf8(TESSALY_WEB_ADDRESS));
}

// Starts the executable on the registry with the command input on and waits
// for it to report its frame; returns the frame's title.
inline QString StartUntilReady(QProcess& process, const QString& program, const QString& registryPath,
                               const QStringList& arguments)
{
    // An English desktop, whatever the machine running the tests says.
    ScopedLocaleEnvironment desktop(kEnglishDesktop);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSALY_REGISTRY_DIR"), registryPath);
    env.insert(QStringLiteral("TESSALY_COMMAND_INPUT"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TESSALY_BINARY_DIR "/bin/") + program, arguments + ExtraArguments());
    EXPECT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(30000))
        output += process.readAllStandardOutput();
    EXPECT_TRUE(output.startsWith("ready\t")) << output.constData();
    return QString::fromUtf8(output.mid(6)).trimmed();
}

// Starts the executable on a fresh profile, waits for it to report its frame,
// checks that it keeps running without asking anything, then sends Exit.
// With "/lang 1031" it runs in German (a new document is "Unbenannt") and
// stores no language. Without it, on an English desktop, it runs in English
// and, closing, stores the placement it opened at: most of the screen. A
// program that asks for the language at its first start gets only "do not
// ask" stored, since nobody can answer a dialog through the command input.
inline void RunFreshUntilExit(const QString& program, bool withLangSwitch, bool asksForLanguage,
                              bool documentInTitle = true)
{
    SeededRegistry registry;
    if (!withLangSwitch && asksForLanguage) {
        ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, SettingsKey(program), QStringLiteral("ChooseLanguage"),
                                     Registry::Value::fromDWord(0)),
                  Registry::Status::Ok);
    }

    QProcess process;
    const QStringList arguments =
        withLangSwitch ? QStringList{QStringLiteral("/lang"), QStringLiteral("1031")} : QStringList{};
    const QString title = StartUntilReady(process, program, registry.path(), arguments);
    if (documentInTitle)
        EXPECT_EQ(title, (withLangSwitch ? QStringLiteral("Unbenannt - ") : QStringLiteral("Untitled - ")) + program);
    else
        EXPECT_EQ(title, program);

    // Nothing but the Exit command ends it.
    EXPECT_FALSE(process.waitForFinished(500));
    EXPECT_EQ(process.state(), QProcess::Running);

    process.write(QByteArray::number(kExitCommand) + '\n');
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // The switch chose the language; nothing was stored.
    if (withLangSwitch)
        EXPECT_FALSE(ProfileInt(program, QStringLiteral("LangID")));

    // The program runs on the same offscreen screen as this test.
    const auto stored = Registry::value(Registry::Hive::CurrentUser,
                                        QStringLiteral("Software\\Orbelin\\%1\\WindowPlacement").arg(program),
                                        QStringLiteral("Placement"));
    ASSERT_TRUE(stored);
    WinApi::WINDOWPLACEMENT record;
    ASSERT_TRUE(WinApi::fromBytes(stored->bytes, &record));
    const QRect placed = Placement::ToQRect(record.rcNormalPosition);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GT(placed.width(), work.width() / 2) << placed.width();
    EXPECT_GT(placed.height(), work.height() / 2) << placed.height();
    EXPECT_TRUE(work.contains(placed));
}

// Both starts on a fresh profile: with "/lang 1031", and without anything.
// A program whose caption never names the document shows its title alone.
inline void CheckRunsUntilExit(const QString& program, bool asksForLanguage = true, bool documentInTitle = true)
{
    {
        SCOPED_TRACE("with /lang 1031");
        RunFreshUntilExit(program, true, asksForLanguage, documentInTitle);
    }
    SCOPED_TRACE("without /lang");
    RunFreshUntilExit(program, false, asksForLanguage, documentInTitle);
}

// Starts the executable on the registry, waits for its frame, and sends Exit.
inline void RunOnceUntilExit(const QString& program, const QString& registryPath)
{
    QProcess process;
    StartUntilReady(process, program, registryPath, {});
    process.write(QByteArray::number(kExitCommand) + '\n');
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
}

// Started twice with a profile that holds a window placement, the program
// opens at the stored size each time (the placement it stores again when it
// closes has that size; a frame that ignored it would store its default).
inline void CheckReopensWithStoredSize(const QString& program)
{
    SeededRegistry registry;
    SeedLanguage(program, 1033);
    const QString key = QStringLiteral("Software\\Orbelin\\%1\\WindowPlacement").arg(program);
    WinApi::WINDOWPLACEMENT seeded;
    seeded.showCmd = 1;
    seeded.rcNormalPosition = {20, 30, 20 + 417, 30 + 311};
    ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, key, QStringLiteral("Placement"),
                                 Registry::Value::fromBinary(WinApi::toBytes(seeded))),
              Registry::Status::Ok);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        RunOnceUntilExit(program, registry.path());
        const auto stored = Registry::value(Registry::Hive::CurrentUser, key, QStringLiteral("Placement"));
        ASSERT_TRUE(stored);
        WinApi::WINDOWPLACEMENT record;
        ASSERT_TRUE(WinApi::fromBytes(stored->bytes, &record));
        EXPECT_EQ(record.rcNormalPosition.right - record.rcNormalPosition.left, 417);
        EXPECT_EQ(record.rcNormalPosition.bottom - record.rcNormalPosition.top, 311);
    }
}

} // namespace ProgramChecks
