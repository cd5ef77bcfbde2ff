// ctest-label: framework
#include "framework/widgets/context_menu.h"

#include "platform/classlib/cmd_target.h"
#include "platform/classlib/frame_wnd.h"
#include "tests/framework/core/fake_resource_lookup.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a plain command entry for a menu resource from an id and a text.
Resources::MenuItem command(uint32_t id, const QString& text)
{
    Resources::MenuItem item;
    item.id = id;
    item.text = text;
    return item;
}

// Only the children of the resource's top popup are shown. The tab and shortcut after "&Paste" are
// dropped from the action text, and the id 101 becomes the default action.
TEST(ContextMenu, ShowsTheFirstSubmenuAndGivesTheChoice)
{
    FakeResourceLookup resources;
    Resources::MenuItem popup;
    popup.kind = Resources::MenuItem::Kind::Popup;
    popup.text = u"Item"_s;
    popup.children = {command(101, u"&Copy"_s), command(102, u"&Paste\tCtrl+V"_s)};
    resources.menus.insert(700, Resources::Menu{700, {popup}});

    QString defaultText;
    QStringList texts;
    // The single-shot timer fires inside the menu's own loop. It reads the open popup, triggers
    // the second action and closes it, so ShowContextMenu returns that action's id, 102.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            texts << action->text();
        if (menu->defaultAction())
            defaultText = menu->defaultAction()->text();
        menu->actions().at(1)->trigger();
        menu->close();
    });
    QWidget window;
    EXPECT_EQ(ShowContextMenu(&window, QPoint(5, 5), 700, 101), 102u);
    EXPECT_EQ(texts, (QStringList{u"&Copy"_s, u"&Paste"_s}));
    EXPECT_EQ(defaultText, u"&Copy"_s);

    // Menu 701 is not in the fake resources, and the call gives 0.
    EXPECT_EQ(ShowContextMenu(&window, QPoint(-1, -1), 701), 0u);
}

// A dialog that the frame owns takes its menus' commands itself: the frame
// has no handler for them.
TEST(ContextMenu, ADialogInAFrameGetsItsOwnCommands)
{
    // A dialog that is both a QDialog and a command target, parented to the frame.
    struct Dialog : QDialog, CCmdTarget
    {
        using QDialog::QDialog;
    };
    FakeResourceLookup resources;
    Resources::MenuItem popup;
    popup.kind = Resources::MenuItem::Kind::Popup;
    popup.children = {command(1, u"Assign"_s), command(2600, u"&Create Style..."_s)};
    resources.menus.insert(29, Resources::Menu{29, {popup}});

    CFrameWnd frame;
    Dialog dialog(&frame);
    uint32_t handled = 0;
    // The handler registered on the dialog must run for the chosen 2600, and ShowContextMenu still
    // returns that id.
    dialog.OnCommand(2600, [&] { handled = 2600; });
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        menu->actions().at(1)->trigger();
        menu->close();
    });
    EXPECT_EQ(ShowContextMenu(&dialog, QPoint(5, 5), 29), 2600u);
    EXPECT_EQ(handled, 2600u);
}

} // namespace
