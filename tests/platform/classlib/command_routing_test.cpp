// ctest-label: classlib
#include "tests/platform/classlib/test_app.h"

#include "platform/classlib/message_box_recorder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// An ordinary command id with no handler until a test installs one.
constexpr CommandId kCmd = 32770;

// Handlers are installed from the application down to the lowest level listed. Only the one
// nearest the view runs, which shows that routing goes view, document, frame, application and
// stops at the first handler.
TEST(CommandRoutingChain, NearestTargetTakesTheCommand)
{
    struct Case { QList<QString> handlers; QString expected; };
    const QList<Case> cases = {
        {{u"app"_s, u"frame"_s, u"document"_s, u"view"_s}, u"view"_s},
        {{u"app"_s, u"frame"_s, u"document"_s}, u"document"_s},
        {{u"app"_s, u"frame"_s}, u"frame"_s},
        {{u"app"_s}, u"app"_s},
    };
    for (const Case& c : cases) {
        // A fresh application for each case, so handlers installed in one case cannot answer in
        // the next.
        TestApp local;
        ASSERT_NE(local.OpenDocumentFile({}), nullptr);
        QList<QString> got;
        for (const QString& level : c.handlers) {
            // Maps a level name to its target; any name other than the three listed goes to the
            // application.
            CCmdTarget* target = level == u"view"       ? static_cast<CCmdTarget*>(local.Frame()->GetActiveView())
                                 : level == u"document" ? static_cast<CCmdTarget*>(local.Document())
                                 : level == u"frame"    ? static_cast<CCmdTarget*>(local.Frame())
                                                        : static_cast<CCmdTarget*>(&local);
            target->OnCommand(kCmd, [&got, level] { got.append(level); });
        }
        EXPECT_TRUE(local.Frame()->ExecuteCommand(kCmd)) << c.expected.toStdString();
        EXPECT_EQ(got, QList<QString>{c.expected});
    }
}

class CommandRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Opening an empty document gives the frame an active view, which every test routes
        // through.
        ASSERT_NE(app.OpenDocumentFile({}), nullptr);
        view = app.Frame()->GetActiveView();
        ASSERT_NE(view, nullptr);
    }

    // Installs a handler at each chosen level that records its level's name.
    void HandleAt(const QList<QString>& levels)
    {
        for (const QString& level : levels) {
            CCmdTarget* target = level == u"view"       ? static_cast<CCmdTarget*>(view)
                                 : level == u"document" ? static_cast<CCmdTarget*>(app.Document())
                                 : level == u"frame"    ? static_cast<CCmdTarget*>(app.Frame())
                                                        : static_cast<CCmdTarget*>(&app);
            target->OnCommand(kCmd, [this, level] { handledBy.append(level); });
        }
    }

    TestApp app;
    CView* view = nullptr;
    QList<QString> handledBy;
};

TEST_F(CommandRouting, CommandWithoutHandlerIsDisabledAndNotRun)
{
    // With no handler anywhere on the chain, the command is disabled and ExecuteCommand returns
    // false. One handler on the document makes both succeed.
    EXPECT_FALSE(app.Frame()->QueryCommandState(kCmd).enabled());
    EXPECT_FALSE(app.Frame()->ExecuteCommand(kCmd));
    HandleAt({u"document"_s});
    EXPECT_TRUE(app.Frame()->QueryCommandState(kCmd).enabled());
    EXPECT_TRUE(app.Frame()->ExecuteCommand(kCmd));
    EXPECT_EQ(handledBy, QList<QString>{u"document"_s});
}

TEST_F(CommandRouting, UpdateHandlerDecidesEnableAndCheck)
{
    HandleAt({u"frame"_s});
    bool allowed = false;
    bool checked = true;
    // The view's update handler comes first on the chain and wins over the handler's existence.
    view->OnUpdateCommand(kCmd, [&](CCmdUI& ui) {
        ui.Enable(allowed);
        ui.SetCheck(checked ? 1 : 0);
    });
    // CommandAction is the frame's QAction for the id. UpdateCommandUI copies the routed enabled
    // and checked state onto it, and ExecuteCommand refuses while the update handler disables it,
    // so the frame handler does not run.
    QAction* action = app.Frame()->CommandAction(kCmd);
    app.Frame()->UpdateCommandUI();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());
    EXPECT_FALSE(app.Frame()->ExecuteCommand(kCmd));
    EXPECT_TRUE(handledBy.isEmpty());

    allowed = true;
    checked = false;
    app.Frame()->UpdateCommandUI();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(action->isChecked());
    // Triggering the action routes the command, which reaches the frame, because the view has only
    // an update handler.
    action->trigger();
    EXPECT_EQ(handledBy, QList<QString>{u"frame"_s});
}

// An update handler that only sets the check leaves enabling to the chain. The command is disabled
// with no command handler and enabled once the view handles it.
TEST_F(CommandRouting, CheckOnlyUpdateLeavesEnablingToTheHandler)
{
    app.OnUpdateCommand(kCmd, [](CCmdUI& ui) { ui.SetCheck(1); });
    const CCmdUI state = app.Frame()->QueryCommandState(kCmd);
    EXPECT_TRUE(state.checked());
    EXPECT_FALSE(state.enabled());
    HandleAt({u"view"_s});
    const CCmdUI handled = app.Frame()->QueryCommandState(kCmd);
    EXPECT_TRUE(handled.checked());
    EXPECT_TRUE(handled.enabled());
}

TEST_F(CommandRouting, RangeHandlerGetsTheIdentifier)
{
    QList<CommandId> got;
    // The range is inclusive at both ends: 59648 and 59903 run with their own id, while 59904
    // finds no handler.
    app.Frame()->OnCommandRange(59648, 59903, [&](CommandId id) { got.append(id); });
    EXPECT_TRUE(app.Frame()->ExecuteCommand(59648));
    EXPECT_TRUE(app.Frame()->ExecuteCommand(59903));
    EXPECT_FALSE(app.Frame()->ExecuteCommand(59904));
    EXPECT_EQ(got, (QList<CommandId>{59648, 59903}));
}

TEST_F(CommandRouting, PrintSetupIsTheApplicationsCommand57607)
{
    // The recorder counts page setup dialogs. 57607 opens one through the application, while 57606
    // has no handler here and opens none.
    MessageBoxRecorder recorder;
    recorder.QueuePageSetupDialog(false);
    EXPECT_TRUE(app.Frame()->ExecuteCommand(57607));
    EXPECT_EQ(recorder.pageSetupDialogs(), 1);
    // Page setup (57606) belongs to the views that lay out pages themselves.
    EXPECT_FALSE(app.Frame()->ExecuteCommand(57606));
    EXPECT_EQ(recorder.pageSetupDialogs(), 1);
}

TEST_F(CommandRouting, MenuEntriesRunTheirCommands)
{
    FakeLookup lookup;
    // The tab splits an entry's text from its key. "Ctrl+D" becomes a shortcut and leaves the
    // text, while "Strg+N" does not become a shortcut and stays in the text.
    lookup.menus.insert(128, {128, {Popup(u"&File"_s, {Command(kCmd, u"&Do it\tCtrl+D"_s),
                                                          Command(ID_APP_EXIT, u"E&xit"_s),
                                                          Command(kCmd + 1, u"&Neu\tStrg+N"_s)})}});
    ASSERT_TRUE(app.Frame()->LoadMenu(128));
    const QList<QAction*> top = app.Frame()->menuBar()->actions();
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0]->text(), u"&File"_s);
    const QList<QAction*> items = top[0]->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), u"&Do it"_s);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // Keys named in German stay in the text after the tab, for the menu's key column.
    EXPECT_EQ(items[2]->text(), u"&Neu\tStrg+N"_s);
    EXPECT_TRUE(items[2]->shortcut().isEmpty());
    EXPECT_FALSE(items[0]->isEnabled()); // nobody handles it yet
    EXPECT_TRUE(items[1]->isEnabled());  // the application handles Exit
    HandleAt({u"view"_s});
    // UpdateCommandUI recomputes each menu item's state through the chain, which now finds the
    // view's handler.
    app.Frame()->UpdateCommandUI();
    ASSERT_TRUE(items[0]->isEnabled());
    items[0]->trigger();
    EXPECT_EQ(handledBy, QList<QString>{u"view"_s});
}

} // namespace
