// ctest-label: frames
#include "tests/framework/app/fixture_app.h"
#include "tests/support/wait_for.h"

#include "framework/app/app_ids.h"
#include "framework/app/open_main_frame.h"
#include "framework/app/sdi_frame_wnd.h"
#include "framework/core/help_client.h"
#include "framework/core/process_start.h"
#include "framework/core/touch_mode.h"
#include "framework/widgets/setting_change_event.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/document.h"
#include "platform/classlib/help_context.h"
#include "platform/classlib/view.h"
#include "platform/classlib/window_placement.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;
using Registry::Hive;

namespace {

// Records the processes the frame would start, and how it would end.
class FramesTest : public StartTest
{
protected:
    void SetUp() override
    {
        StartTest::SetUp();
        previousLauncher = SetProcessLauncher([this](const QStringList& commandArgs, bool) {
            starts << commandArgs;
            StartedProcess started;
            started.started = launcherSucceeds;
            return started;
        });
        previousEnd = CAppFrameWnd::SetEndProcess([this](int code) { endCodes << code; });
        CHelpClient::Instance().Reset();
    }
    void TearDown() override
    {
        SetProcessLauncher(previousLauncher);
        CAppFrameWnd::SetEndProcess(previousEnd);
        CHelpClient::Instance().Reset();
        CTouchMode::Set(false);
        StartTest::TearDown();
    }

    // A started application whose frame is a plain suite frame.
    std::unique_ptr<FixtureApp> StartApp()
    {
        FixtureProfile::SetInt(Hive::CurrentUser, u"ChooseLanguage"_s, 0);
        auto app = std::make_unique<FixtureApp>();
        EXPECT_TRUE(app->InitInstance());
        EXPECT_TRUE(OpenMainFrame(*app, [] { return new CSdiFrameWnd; }));
        return app;
    }

    QList<QStringList> starts;
    QList<int> endCodes;
    bool launcherSucceeds = true;
    ProcessLauncher previousLauncher;
    CAppFrameWnd::EndProcess previousEnd;
};

TEST_F(FramesTest, RestartWithLanguage)
{
    auto app = StartApp();
    auto* frame = qobject_cast<CSdiFrameWnd*>(app->GetMainWnd());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->objectName(), u"FRM:Fixture"_s);
    GetLangResourceManager().SetLanguage(1031);
    CDocument* document = frame->GetActiveDocument();

    // No: the program goes on; the language applies at the next start.
    recorder.QueueAnswer(IDNO);
    frame->RestartWithLanguage();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_RESTART_QUESTION);

    // Yes with unsaved changes, and Cancel to the save question: nothing starts.
    document->SetModifiedFlag(true);
    recorder.QueueAnswer(IDYES);
    recorder.QueueAnswer(IDCANCEL);
    frame->RestartWithLanguage();
    EXPECT_EQ(recorder.messages().size(), 3);
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_TRUE(endCodes.isEmpty());

    // Yes with nothing to save: the program again in German, this one ends with 1.
    document->SetModifiedFlag(false);
    recorder.QueueAnswer(IDYES);
    frame->RestartWithLanguage();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], (QStringList{QCoreApplication::applicationFilePath(), u"/lang"_s, u"1031"_s}));
    EXPECT_EQ(endCodes, QList<int>{1});

    // A start that fails keeps it running.
    launcherSucceeds = false;
    recorder.QueueAnswer(IDYES);
    frame->RestartWithLanguage();
    EXPECT_EQ(starts.size(), 2);
    EXPECT_EQ(endCodes.size(), 1);
    // Nothing told the help program to end.
    EXPECT_FALSE(CHelpClient::Instance().IsStarted());
}

TEST_F(FramesTest, FrameReopensWithItsStoredPlacement)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(work.x() + 30, work.y() + 40, work.width() / 2, work.height() / 2);
    {
        auto app = StartApp();
        CFrameWnd* frame = app->GetMainWnd();
        frame->setGeometry(placed);
        ASSERT_TRUE(frame->close());
    }
    {
        auto app = StartApp();
        EXPECT_EQ(app->GetMainWnd()->geometry(), placed);
        ASSERT_TRUE(app->GetMainWnd()->close());
    }

    // A placement off every screen comes back onto the primary work area, its size kept.
    WinApi::WINDOWPLACEMENT record;
    record.showCmd = Placement::SW_SHOWNORMAL;
    record.rcNormalPosition = {-5000, -5000, -5000 + 300, -5000 + 200};
    Registry::setValue(Hive::CurrentUser, u"Software\\Orbelin\\Fixture\\WindowPlacement"_s, u"Placement"_s,
                       Registry::Value::fromBinary(WinApi::toBytes(record)));
    {
        auto app = StartApp();
        const QRect geometry = app->GetMainWnd()->geometry();
        EXPECT_EQ(geometry.size(), QSize(300, 200));
        EXPECT_TRUE(work.contains(geometry));
    }

    // A value that is no record: the default placement.
    Registry::setValue(Hive::CurrentUser, u"Software\\Orbelin\\Fixture\\WindowPlacement"_s, u"Placement"_s,
                       Registry::Value::fromBinary(QByteArray(43, '\1')));
    {
        auto app = StartApp();
        const QRect geometry = app->GetMainWnd()->geometry();
        EXPECT_NE(geometry.size(), QSize(300, 200));
        EXPECT_GT(geometry.width(), work.width() / 2);
        EXPECT_GT(geometry.height(), work.height() / 2);
        EXPECT_LE(std::abs(geometry.center().x() - work.center().x()), 1);
        EXPECT_LE(std::abs(geometry.center().y() - work.center().y()), 1);
    }
    // Nothing stored at all: the same.
    Registry::deleteValue(Hive::CurrentUser, u"Software\\Orbelin\\Fixture\\WindowPlacement"_s, u"Placement"_s);
    {
        auto app = StartApp();
        EXPECT_EQ(app->GetMainWnd()->geometry(), Placement::DefaultRect(work, QSize()));
    }
}

// Resources of a program with three views: menus and accelerators 1 and 2, none for 3.
class ViewResources : public Resources::ResourceLookup
{
public:
    ViewResources() { setCurrent(this); }
    ~ViewResources() override { setCurrent(&GetLangResourceManager()); }
    std::optional<QString> string(uint32_t id) const override { return GetLangResourceManager().string(id); }
    std::optional<Resources::Menu> menu(uint32_t id) const override
    {
        if (id != 1 && id != 2)
            return std::nullopt;
        Resources::MenuItem command;
        command.id = 40000 + id;
        command.text = u"Command %1"_s.arg(id);
        Resources::MenuItem popup;
        popup.kind = Resources::MenuItem::Kind::Popup;
        popup.text = u"Menu %1"_s.arg(id);
        popup.children = {command};
        Resources::Menu menu;
        menu.items = {popup};
        return menu;
    }
    std::optional<Resources::Dialog> dialog(uint32_t id) const override { return GetLangResourceManager().dialog(id); }
    std::optional<Resources::Toolbar> toolbar(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t id) const override
    {
        if (id != 1 && id != 2)
            return std::nullopt;
        Resources::AcceleratorTable table;
        table.entries = {{id == 1 ? u"Ctrl+1"_s : u"Ctrl+2"_s, 40000 + id}};
        return table;
    }
    std::optional<QByteArray> custom(const QString&, const QString&) const override { return std::nullopt; }
};

class ViewFrame : public CSdiFrameWnd
{
public:
    QList<uint32_t> switched;
    bool allowThird = true;
    bool CanSwitchView(CommandId view, bool forUpdate) override
    {
        return view != ID_VIEW_FIRST + 2 || allowThird ? CSdiFrameWnd::CanSwitchView(view, forUpdate) : false;
    }
    void OnViewSwitched(uint32_t resourceId) override { switched << resourceId; }
};

QStringList MenuTitles(CFrameWnd* frame)
{
    QStringList titles;
    for (QAction* action : frame->menuBar()->actions())
        titles << action->text();
    return titles;
}

TEST_F(FramesTest, ViewSwitchingChangesMenuAndAccelerators)
{
    ViewResources resources;
    FixtureProfile::SetInt(Hive::CurrentUser, u"ChooseLanguage"_s, 0);
    FixtureApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(OpenMainFrame(app, [] { return new ViewFrame; }));
    auto* frame = static_cast<ViewFrame*>(app.GetMainWnd());
    CDocument* document = frame->GetActiveDocument();
    for (int i = 0; i < 2; ++i) {
        auto* view = new CView(frame);
        frame->AddView(view);
        document->AddView(view);
    }
    const QList<CView*> views = document->GetViews();
    ASSERT_EQ(views.size(), 3);
    EXPECT_EQ(views[0]->objectName(), u"id59648"_s);
    ASSERT_TRUE(frame->LoadMenu(1));
    frame->LoadAccelTable(1);
    EXPECT_EQ(frame->GetShownView(), ID_VIEW_FIRST);
    EXPECT_TRUE(frame->QueryCommandState(ID_VIEW_FIRST).checked());

    // The view shown already: nothing is loaded again.
    EXPECT_TRUE(frame->ExecuteCommand(ID_VIEW_FIRST));
    EXPECT_TRUE(frame->switched.isEmpty());

    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_FIRST + 1));
    EXPECT_EQ(frame->switched, QList<uint32_t>{2});
    EXPECT_EQ(frame->GetActiveView(), views[1]);
    EXPECT_EQ(views[1]->objectName(), u"id59648"_s);
    EXPECT_EQ(views[0]->objectName(), u"id59649"_s);
    EXPECT_TRUE(MenuTitles(frame).contains(u"Menu 2"_s));
    EXPECT_FALSE(MenuTitles(frame).contains(u"Menu 1"_s));
    EXPECT_EQ(frame->CommandAction(40002)->shortcuts(), QList<QKeySequence>{QKeySequence(u"Ctrl+2"_s)});
    EXPECT_TRUE(frame->CommandAction(40001)->shortcuts().isEmpty());
    EXPECT_TRUE(frame->QueryCommandState(ID_VIEW_FIRST + 1).checked());
    EXPECT_FALSE(frame->QueryCommandState(ID_VIEW_FIRST).checked());

    // A view without a menu or accelerators of its own: the menu stays, table 1 serves.
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_FIRST + 2));
    EXPECT_EQ(frame->switched, (QList<uint32_t>{2, 3}));
    EXPECT_TRUE(MenuTitles(frame).contains(u"Menu 2"_s));
    EXPECT_EQ(frame->CommandAction(40001)->shortcuts(), QList<QKeySequence>{QKeySequence(u"Ctrl+1"_s)});
    EXPECT_TRUE(frame->CommandAction(40002)->shortcuts().isEmpty());

    // A view that may not be shown: its command is disabled and changes nothing.
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_FIRST));
    frame->allowThird = false;
    EXPECT_FALSE(frame->QueryCommandState(ID_VIEW_FIRST + 2).enabled());
    EXPECT_TRUE(frame->SwitchView(ID_VIEW_FIRST + 2));
    EXPECT_EQ(frame->GetActiveView(), views[0]);
    // No such view in the document.
    EXPECT_FALSE(frame->SwitchView(ID_VIEW_FIRST + 7));
}

// Counts the setting changes a widget of the frame is told about.
class SettingListener : public QWidget
{
public:
    using QWidget::QWidget;
    QStringList sections;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == CSettingChangeEvent::eventType())
            sections << static_cast<CSettingChangeEvent*>(event)->section();
        return QWidget::event(event);
    }
};

TEST_F(FramesTest, TouchModeCommandTogglesStoresAndTellsEveryWidget)
{
    ViewResources resources;
    auto app = StartApp();
    auto* frame = qobject_cast<CAppFrameWnd*>(app->GetMainWnd());
    auto* listener = new SettingListener(frame->GetActiveView());
    ASSERT_FALSE(CTouchMode::IsOn());

    // A menu without a View menu gets one with the command, checked while
    // touch mode is on, and Help Topics in its last menu.
    ASSERT_TRUE(frame->LoadMenu(1));
    EXPECT_EQ(MenuTitles(frame), (QStringList{u"Menu 1"_s, u"&View"_s}));
    QAction* touch = frame->FindCommandAction(ID_VIEW_TOUCH_MODE);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->text(), u"&Touch Mode"_s);
    EXPECT_EQ(frame->menuBar()->actions().first()->menu()->actions().first(), frame->FindCommandAction(ID_HELP_FINDER));
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_TOUCH_MODE));
    EXPECT_TRUE(CTouchMode::IsOn());
    EXPECT_EQ(Registry::dwordValue(Hive::CurrentUser, CTouchMode::KeyPath(), u"Enable"_s), 1u);
    EXPECT_EQ(listener->sections, QStringList{u"TouchModeChanged"_s});
    EXPECT_TRUE(frame->QueryCommandState(ID_VIEW_TOUCH_MODE).checked());

    // Sections that do not concern this system change nothing.
    EXPECT_FALSE(frame->OnSettingChange(u"UserInteractionMode"_s));
    EXPECT_FALSE(frame->OnSettingChange(u"Environment"_s));
    EXPECT_EQ(listener->sections.size(), 1);
}

TEST_F(FramesTest, ToggleInAnotherProgramReachesThisFrame)
{
    auto app = StartApp();
    auto* frame = qobject_cast<CAppFrameWnd*>(app->GetMainWnd());
    const int before = frame->GetAppliedSettingChanges();

    // Another program of the suite, on the same registry, switches touch mode on.
    SetProcessLauncher(previousLauncher);
    // A program that starts on a bare registry: one that needs a recorded
    // templates folder would stop at its message instead of saying "ready".
    const QString program = u"Gridwright"_s;
    Registry::setValue(Hive::CurrentUser, u"Software\\Orbelin\\%1\\Settings"_s.arg(program), u"ChooseLanguage"_s,
                       Registry::Value::fromDWord(0));
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TESSALY_REGISTRY_DIR"_s, registry.path());
    env.insert(u"TESSALY_COMMAND_INPUT"_s, u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(TESSALY_BINARY_DIR "/bin/") + program, {});
    ASSERT_TRUE(other.waitForStarted(10000));
    QByteArray output;
    while (!output.contains('\n') && other.waitForReadyRead(30000))
        output += other.readAllStandardOutput();
    ASSERT_TRUE(output.startsWith("ready\t")) << output.constData();
    other.write(QByteArray::number(ID_VIEW_TOUCH_MODE) + '\n');

    EXPECT_TRUE(TestSupport::WaitFor([&] { return frame->GetAppliedSettingChanges() > before; }, 10000));
    EXPECT_TRUE(CTouchMode::IsOn());

    other.write(QByteArray::number(ID_APP_EXIT) + '\n');
    EXPECT_TRUE(other.waitForFinished(30000));
}

TEST_F(FramesTest, HelpRequestsCarryTheirContext)
{
    struct HelpApp : FixtureApp
    {
        void FindHelpFile(const QString&) override { m_helpFilePath = u"/help/Fixture.kvhlp"_s; }
    };
    ASSERT_EQ(Registry::setValue(Hive::LocalMachine, CHelpClient::RegistryKey(), u"Program"_s,
                                 Registry::Value::fromString(u"/opt/guidescope/Guidescope"_s)),
              Registry::Status::Ok);
    FixtureProfile::SetInt(Hive::CurrentUser, u"ChooseLanguage"_s, 0);
    HelpApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(OpenMainFrame(app, [] { return new CSdiFrameWnd; }));
    CFrameWnd* frame = app.GetMainWnd();
    frame->SetHelpId(IDR_MAINFRAME);
    frame->show();

    // Help Topics: the package at its start.
    ASSERT_TRUE(frame->ExecuteCommand(ID_HELP_FINDER));
    // F1 on the frame: its resource's context.
    for (QAction* action : frame->actions()) {
        if (action->shortcut() == QKeySequence(Qt::Key_F1))
            action->trigger();
    }
    // F1 in a dialog: the dialog's context.
    CDialog dialog(IDD_ABOUTBOX, frame);
    for (QAction* action : dialog.actions()) {
        if (action->shortcut() == QKeySequence(Qt::Key_F1))
            action->trigger();
    }
    ASSERT_EQ(starts.size(), 3);
    EXPECT_EQ(starts[0].last(), u"/help/Fixture.kvhlp"_s);
    EXPECT_FALSE(starts[0].contains(u"/ctx"_s));
    EXPECT_EQ(starts[1].mid(starts[1].indexOf(u"/ctx"_s)),
              (QStringList{u"/ctx"_s, QString::number(HID_BASE_RESOURCE + IDR_MAINFRAME), u"/help/Fixture.kvhlp"_s}));
    EXPECT_EQ(starts[2].mid(starts[2].indexOf(u"/ctx"_s)),
              (QStringList{u"/ctx"_s, QString::number(HID_BASE_RESOURCE + IDD_ABOUTBOX), u"/help/Fixture.kvhlp"_s}));

    // The program ends: the help program is told.
    app.ExitInstance();
    ASSERT_EQ(starts.size(), 4);
    EXPECT_EQ(starts[3].last(), u"/exit"_s);
}

TEST_F(FramesTest, WithoutAHelpFileHelpTopicsAndF1SaySo)
{
    // Guidescope is installed, but the program has no help file in any
    // language: nothing is started, and each request says so.
    ASSERT_EQ(Registry::setValue(Hive::LocalMachine, CHelpClient::RegistryKey(), u"Program"_s,
                                 Registry::Value::fromString(u"/opt/guidescope/Guidescope"_s)),
              Registry::Status::Ok);
    std::unique_ptr<FixtureApp> app = StartApp();
    ASSERT_TRUE(app->GetHelpFilePath().isEmpty());
    CFrameWnd* frame = app->GetMainWnd();
    ASSERT_NE(frame, nullptr);
    const auto pressF1 = [](QWidget& window) {
        for (QAction* action : window.actions()) {
            if (action->shortcut() == QKeySequence(Qt::Key_F1))
                action->trigger();
        }
    };
    for (int i = 0; i < 3; ++i)
        recorder.QueueAnswer(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(ID_HELP_FINDER));
    pressF1(*frame);
    CDialog dialog(IDD_ABOUTBOX, frame);
    pressF1(dialog);
    EXPECT_TRUE(starts.isEmpty());
    ASSERT_EQ(recorder.messages().size(), 3);
    for (const MessageBoxRequest& message : recorder.messages()) {
        EXPECT_EQ(message.stringId, IDS_NO_HELP_INSTALLED);
        EXPECT_EQ(message.text, u"No help is installed for %1."_s.arg(app->GetTitle()));
    }
    app->ExitInstance();
}

} // namespace
