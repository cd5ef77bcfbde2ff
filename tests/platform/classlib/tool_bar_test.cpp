// ctest-label: classlib
#include "tests/platform/classlib/test_app.h"

#include "platform/classlib/tool_bar.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the toolbar shows, in order: command numbers, "|" for a separator,
// ">" for the point from which the rest sits at the right end.
QStringList Layout(CToolBar& bar)
{
    // Each action's data holds its command number. A widget with an Expanding horizontal policy
    // marks where the right-aligned part starts. Any other action is left out.
    QStringList out;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            out << u"|"_s;
        else if (action->data().isValid())
            out << QString::number(action->data().toUInt());
        else if (QWidget* w = bar.widgetForAction(action); w && w->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding)
            out << u">"_s;
    }
    return out;
}

class ToolBarTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A strip of three 16-pixel images side by side: index 0 and index 2 white, index 1 red.
        QPixmap strip(48, 16);
        strip.fill(Qt::white);
        QPainter painter(&strip);
        painter.fillRect(16, 0, 16, 16, Qt::red); // image 1 is red
        painter.end();
        // The bar is parented to the frame, which deletes it.
        bar = new CToolBar(&frame);
        bar->SetImages(strip, 16);
    }

    CFrameWnd frame;
    CToolBar* bar = nullptr;
};

TEST_F(ToolBarTable, EntriesBecomeButtonsSeparatorsAndAnEnd)
{
    // Each entry is command, style and image index; -1 is a separator and 0 ends the table, so
    // nothing after it is loaded. Command 57603 uses image 1, the red one.
    const ToolBarEntry table[] = {
        {57600, 0, 0}, {-1, 0, 0}, {57603, 0, 1}, {0, 0, 0}, {57601, 0, 2}, // the last is past the end
    };
    bar->LoadToolBarTable(table);
    EXPECT_EQ(Layout(*bar), (QStringList{u"57600"_s, u"|"_s, u"57603"_s}));
    // The button is the frame's action for the command.
    EXPECT_EQ(bar->ButtonOf(57603), bar->widgetForAction(frame.FindCommandAction(57603)));
    // The centre pixel of command 57603's 16 by 16 icon is red, because that command uses image 1.
    const QImage image = frame.FindCommandAction(57603)->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(ToolBarTable, RefillingRemovesTheOldButtons)
{
    // Loading the second table replaces everything from the first, and the old commands have no
    // button any more.
    const ToolBarEntry first[] = {{57600, 0, 0}, {57601, 0, 1}, {0, 0, 0}};
    const ToolBarEntry second[] = {{32771, 0, 2}, {0, 0, 0}};
    bar->LoadToolBarTable(first);
    bar->LoadToolBarTable(second);
    EXPECT_EQ(Layout(*bar), QStringList{u"32771"_s});
    EXPECT_EQ(bar->ButtonOf(57600), nullptr);
}

TEST_F(ToolBarTable, MenuButtonAndRightAlignedRest)
{
    FakeLookup lookup;
    // The menu resource has the same id as the menu button's command, and the children of its
    // popup become the button's menu items.
    lookup.menus.insert(32800, {32800, {Popup(u"pop"_s, {Command(32801, u"&First"_s), Command(32802, u"&Second"_s)})}});
    const ToolBarEntry table[] = {
        {57600, 0, 0}, {32800, TBSTYLE_MENU_BUTTON, 1}, {32900, TBSTYLE_RIGHT_ALIGN, 2}, {32901, 0, 0}, {0, 0, 0},
    };
    bar->LoadToolBarTable(table);
    EXPECT_EQ(Layout(*bar), (QStringList{u"57600"_s, u"32800"_s, u">"_s, u"32900"_s, u"32901"_s}));
    auto* button = qobject_cast<QToolButton*>(bar->ButtonOf(32800));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    const QList<QAction*> items = button->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->text(), u"&Second"_s);
    EXPECT_EQ(items[1], frame.FindCommandAction(32802));

    // The right-aligned part ends at the bar's right edge, less the margin.
    frame.addToolBar(bar);
    frame.resize(800, 300);
    frame.show();
    QWidget* last = bar->ButtonOf(32901);
    ASSERT_NE(last, nullptr);
    // The gap from the last button to the bar's right edge is the margin; it is expected to be
    // between 6 and 20 pixels.
    const int rightGap = bar->contentsRect().right() - last->geometry().right();
    EXPECT_GE(rightGap, 6);
    EXPECT_LT(rightGap, 20);
    // On an 800-pixel-wide frame, the spacer pushes the right-aligned part at least 100 pixels
    // past the menu button.
    EXPECT_GT(bar->ButtonOf(32900)->x(), bar->ButtonOf(32800)->geometry().right() + 100);
}

TEST_F(ToolBarTable, ButtonsFollowTheUpdateHandlers)
{
    const ToolBarEntry table[] = {{32771, 0, 0}, {0, 0, 0}};
    bar->LoadToolBarTable(table);
    // No handler is registered for 32771 yet, so the update disables its button.
    frame.UpdateCommandUI();
    EXPECT_FALSE(bar->ButtonOf(32771)->isEnabled());
    int runs = 0;
    // Registering a handler enables the button at the next update, and a click runs the handler
    // once.
    frame.OnCommand(32771, [&] { ++runs; });
    frame.UpdateCommandUI();
    ASSERT_TRUE(bar->ButtonOf(32771)->isEnabled());
    qobject_cast<QToolButton*>(bar->ButtonOf(32771))->click();
    EXPECT_EQ(runs, 1);
}

// A frame whose View menu shows and hides its toolbar.
class FrameWithBarToggle : public CFrameWnd
{
public:
    using CFrameWnd::AddVisibilityCommand;
};

TEST(FrameVisibilityCommand, HidesAndShowsItsBarTickedWhileShown)
{
    // AddVisibilityCommand is protected in CFrameWnd; the using declaration makes it callable
    // here. The frame must be shown for the bar's isVisible to mean anything.
    FrameWithBarToggle frame;
    auto* bar = new CToolBar(&frame);
    frame.addToolBar(bar);
    frame.AddVisibilityCommand(59392, bar);
    frame.show();
    QAction* action = frame.CommandAction(59392);
    // The tick follows the bar's visibility only after UpdateCommandUI, which is why it is called
    // after each trigger.
    frame.UpdateCommandUI();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());

    action->trigger();
    EXPECT_FALSE(bar->isVisible());
    frame.UpdateCommandUI();
    EXPECT_FALSE(action->isChecked());

    action->trigger();
    EXPECT_TRUE(bar->isVisible());
    frame.UpdateCommandUI();
    EXPECT_TRUE(action->isChecked());
}

} // namespace
