// ctest-label: tabstrip
//
// The content toolbar asks its owner, not the frame.

#include "controls/widgets/content_tool_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

namespace {

// Tests that CContentToolBar routes commands to an owner widget instead of the frame. Owner
// registers handlers for New and Delete, plus an update handler that enables Delete only when
// canDelete is set. The bar loads a table whose -1 entry sits between the two buttons. It enables
// buttons and runs clicks through the owner, and it falls back to its parent pane once the owner
// is cleared.
constexpr CommandId kNew = 2201;
constexpr CommandId kDelete = 2202;

class Owner : public QWidget, public CCmdTarget
{
public:
    Owner()
    {
        // New has a handler but no update handler, and it comes out enabled after UpdateCommandUI.
        OnCommand(kNew, [this] { ++created; });
        OnCommand(kDelete, [this] { ++deleted; });
        OnUpdateCommand(kDelete, [this](CCmdUI& ui) { ui.Enable(canDelete); });
    }
    int created = 0;
    int deleted = 0;
    bool canDelete = false;
};

TEST(ContentToolBar, ButtonsRunAndUpdateOnTheOwner)
{
    QWidget pane;
    Owner owner;
    CContentToolBar bar(&pane);
    bar.SetOwner(&owner);
    const ToolBarEntry table[] = {{int(kNew), 0, 0}, {-1, 0, 0}, {int(kDelete), 0, 1}, {0, 0, 0}};
    bar.LoadToolBarTable(table);
    bar.UpdateCommandUI();
    auto* newButton = qobject_cast<QToolButton*>(bar.ButtonOf(int(kNew)));
    auto* deleteButton = qobject_cast<QToolButton*>(bar.ButtonOf(int(kDelete)));
    ASSERT_NE(newButton, nullptr);
    ASSERT_NE(deleteButton, nullptr);
    EXPECT_TRUE(newButton->isEnabled());
    EXPECT_FALSE(deleteButton->isEnabled());
    newButton->defaultAction()->trigger();
    EXPECT_EQ(owner.created, 1);
    // While Delete is disabled, ExecuteCommand returns false and the handler does not run; deleted
    // stays at 0 until the trigger below.
    EXPECT_FALSE(bar.ExecuteCommand(kDelete));
    owner.canDelete = true;
    bar.UpdateCommandUI();
    EXPECT_TRUE(deleteButton->isEnabled());
    deleteButton->defaultAction()->trigger();
    EXPECT_EQ(owner.deleted, 1);

    // Without an owner the parent is asked; a parent without commands
    // leaves every button disabled.
    bar.SetOwner(nullptr);
    // The plain pane handles no commands, so New is disabled as well.
    bar.UpdateCommandUI();
    EXPECT_FALSE(newButton->isEnabled());
    EXPECT_EQ(bar.GetCommandWindow(), &pane);
}

} // namespace
