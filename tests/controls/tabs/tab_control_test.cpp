// ctest-label: tabstrip
//
// The tab strip's data, layout, activation, removal and persistence, laid
// out with fixed measurements.

#include "controls/tabs/tab_control.h"
#include "framework/graphics/log_font.h"
#include "platform/archive/archive.h"
#include "tests/controls/tabs/tab_fixture.h"

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

using namespace TabTest;

namespace {

// Make builds a fresh strip on the shared parent on every call, so one test can hold several
// strips at once, and it points `control` at the newest of them.
class TabStrip : public ::testing::Test
{
protected:
    // A 400 x 100 strip in the given look with tabs labelled by `labels`.
    CTabControl& Make(int look, const QStringList& labels, int width = 400)
    {
        // The parent is 20 pixels wider than the strip and 140 high, so the strip's whole
        // rectangle, 100 high, fits inside it.
        parent.resize(width + 20, 140);
        // Fixed() metrics make every text measurement exact, and the layout tests' numbers depend
        // on that.
        control = new CTabControl(&parent, Fixed());
        control->Create(look, QRect(0, 0, width, 100), &parent, 1);
        for (const QString& label : labels) {
            auto* window = new QWidget;
            // Windows are named id100, id101, … from the running tab count. The refusal and
            // serialisation tests show the strip reads the number after "id" as the control id, so
            // "id-1" gives −1.
            window->setObjectName(QStringLiteral("id%1").arg(100 + control->GetTabCount()));
            control->AddTab(window, label);
        }
        // Layout runs once after all tabs are added, so rectangles exist before a test asks for
        // them; a test that adds tabs later and needs rectangles calls RecalcLayout itself.
        control->RecalcLayout();
        // The parent is shown so that visibility checks and sent events act on a shown widget
        // tree.
        parent.show();
        return *control;
    }

    // When no sink is set, the strip reports to this parent, which records indexes and can refuse.
    NotifyParent parent;
    CTabControl* control = nullptr;
};

// On an empty strip every lookup gives −1 or null, reading a label throws invalid_argument, and
// activation returns false.
TEST_F(TabStrip, NewStripHasNoActiveTabAndFindsNothing)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {});
    EXPECT_EQ(tabs.GetActiveTab(), -1);
    EXPECT_EQ(tabs.GetActiveWindow(), nullptr);
    // These points fall in the tab row, near its middle and near the top, and none of them hits a
    // tab.
    for (QPoint p : {QPoint(5, 90), QPoint(200, 95), QPoint(10, 10)})
        EXPECT_EQ(tabs.HitTestTab(p), -1);
    EXPECT_EQ(tabs.GetTabWindow(0), nullptr);
    EXPECT_THROW(tabs.GetTabLabel(0), std::invalid_argument);
    EXPECT_FALSE(tabs.SetActiveTab(0));
}

// Ids come from a counter. A and B get 1 and 2; after A is removed, C gets 3 at index 1 and id 1
// is no longer found. Removing every tab, whether through RemoveAllTabs or one RemoveTab at a
// time, makes the next tab start again at 1.
TEST_F(TabStrip, TabIdsGrowAndRestartOnlyWhenAllTabsGo)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(tabs.GetTabId(0), 1);
    EXPECT_EQ(tabs.GetTabId(1), 2);
    tabs.RemoveTab(0);
    tabs.AddTab(new QWidget, QStringLiteral("C"));
    EXPECT_EQ(tabs.GetTabId(1), 3);
    EXPECT_EQ(tabs.FindTabById(3), 1);
    EXPECT_EQ(tabs.FindTabById(1), -1);

    tabs.RemoveAllTabs();
    tabs.AddTab(new QWidget, QStringLiteral("D"));
    EXPECT_EQ(tabs.GetTabId(0), 1);
    tabs.AddTab(new QWidget, QStringLiteral("E"));
    tabs.RemoveTab(1);
    tabs.RemoveTab(0); // the last tab through RemoveTab
    tabs.AddTab(new QWidget, QStringLiteral("F"));
    EXPECT_EQ(tabs.GetTabId(0), 1);
}

// A window whose name yields control id −1 is refused: AddTab returns −1 and the count stays 0.
TEST_F(TabStrip, WindowWithControlIdMinusOneIsRefused)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {});
    auto* window = new QWidget(&parent);
    window->setObjectName(QStringLiteral("id-1"));
    EXPECT_EQ(tabs.AddTab(window, QStringLiteral("X")), -1);
    EXPECT_EQ(tabs.GetTabCount(), 0);
}

// Adding a tab leaves it inactive with its window hidden. Code activation reports id 1 without
// asking the sink, and removing the only tab reports −1.
TEST_F(TabStrip, InsertingDoesNotActivateAndRemovingTheOnlyTabReportsMinusOne)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("Only")});
    CountingSink sink;
    tabs.SetTabEventSink(&sink);
    EXPECT_EQ(tabs.GetActiveTab(), -1);
    EXPECT_FALSE(tabs.GetTabWindow(0)->isVisible());
    ASSERT_TRUE(tabs.SetActiveTab(0));
    EXPECT_EQ(sink.activated, QList<int>({1}));
    EXPECT_TRUE(sink.changing.isEmpty()); // code activation asks nobody
    tabs.RemoveTab(0);
    EXPECT_EQ(tabs.GetActiveTab(), -1);
    EXPECT_EQ(sink.activated, QList<int>({1, -1}));
}

TEST_F(TabStrip, ThreeDLayoutPlacesTabsUnderTheWindowArea)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("One"), QStringLiteral("Second")});
    // Height: 13 + 5; tabs at the bottom inside 2 pixels on each side.
    EXPECT_EQ(tabs.GetTabsHeight(), 18);
    // On a 400 x 100 strip, the 18-pixel tab row starts at y 82 (100 − 18) and x 2, and is 396
    // wide (400 − 2 × 2).
    EXPECT_EQ(tabs.GetTabArea(), QRect(2, 82, 396, 18));
    // The window area is inset 3 pixels at the sides and top and ends before the tab row.
    EXPECT_EQ(tabs.GetWndArea(), QRect(3, 3, 394, 77));
    QRect first, second;
    ASSERT_TRUE(tabs.GetTabRect(0, first));
    ASSERT_TRUE(tabs.GetTabRect(1, second));
    // Label width + 3 small gaps; the next tab one pixel further.
    EXPECT_EQ(first, QRect(2, 82, 21 + 18, 16));
    EXPECT_EQ(second, QRect(2 + 39 + 1, 82, 42 + 18, 16));
    // Tabs are 16 high, two less than the row; their centres hit their own indexes.
    EXPECT_EQ(tabs.HitTestTab(first.center()), 0);
    EXPECT_EQ(tabs.HitTestTab(second.center()), 1);
    // x 300 lies right of the second tab's end at 102 (42 + 60), so no tab is hit.
    EXPECT_EQ(tabs.HitTestTab(QPoint(300, 90)), -1);

    tabs.SetActiveTabBold(true);
    tabs.SetActiveTab(0);
    // The active label is measured in bold.
    EXPECT_EQ(tabs.GetTabFullWidth(0), 24 + 18);
    // Activation sizes the tab's window to exactly the window area.
    EXPECT_EQ(tabs.GetTabWindow(0)->geometry(), tabs.GetWndArea());
}

TEST_F(TabStrip, ThreeDTabsShrinkToShareANarrowArea)
{
    QStringList labels;
    for (int i = 0; i < 10; ++i)
        labels << (i < 3 ? QStringLiteral("A") : QStringLiteral("Long label"));
    // Area 400: share 39; three short tabs (25) give 14 each to the pool,
    // the seven others get 39 + 42 / 7 = 45.
    CTabControl& tabs = Make(TabLook::ThreeD, labels, 404);
    for (int i = 0; i < 10; ++i) {
        QRect rect;
        ASSERT_TRUE(tabs.GetTabRect(i, rect));
        EXPECT_EQ(rect.width(), i < 3 ? 25 : 45) << i;
        // The short tabs keep their full width and an empty tip rectangle. The long tabs would
        // need 10 × 7 + 18 = 88 but get 45, so they get a tip rectangle.
        EXPECT_EQ(tabs.GetTabInfo(i).m_rectTip.isEmpty(), i < 3) << "shrunk tabs get a tooltip";
    }
    // Area 60: the share (5) is below the small gap; all tabs get (60 + 2 x 2) / 10.
    CTabControl& narrow = Make(TabLook::ThreeD, labels, 64);
    for (int i = 0; i < 10; ++i) {
        QRect rect;
        ASSERT_TRUE(narrow.GetTabRect(i, rect));
        EXPECT_EQ(rect.width(), 6) << i;
    }
}

// With the single-tab option, the lone tab takes no height and has no rectangle: GetTabRect
// returns false and leaves rect null. Its window then fills the strip inside a 2-pixel border,
// giving 396 × 96.
TEST_F(TabStrip, HiddenSingleTabGivesTheWindowTheWholeArea)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("Alone")});
    tabs.HideSingleTab(true);
    tabs.SetActiveTab(0);
    EXPECT_EQ(tabs.GetTabsHeight(), 0);
    QRect rect(1, 1, 1, 1);
    EXPECT_FALSE(tabs.GetTabRect(0, rect));
    EXPECT_TRUE(rect.isNull());
    EXPECT_EQ(tabs.GetTabWindow(0)->geometry(), QRect(2, 2, 396, 96));
    // A second tab brings the strip back.
    tabs.AddTab(new QWidget, QStringLiteral("Two"));
    tabs.RecalcLayout();
    EXPECT_EQ(tabs.GetTabsHeight(), 18);
}

// A border size of −1 restores 2, while 0 is kept. kTabDefaultColor makes the active colour follow
// the palette's Base colour; any other value is stored as given.
TEST_F(TabStrip, BorderAndActiveColourDefaults)
{
    CTabControl& tabs = Make(TabLook::Flat, {QStringLiteral("A")});
    tabs.SetTabBorderSize(-1);
    EXPECT_EQ(tabs.GetTabBorderSize(), 2);
    tabs.SetTabBorderSize(0);
    EXPECT_EQ(tabs.GetTabBorderSize(), 0);
    tabs.SetActiveTabColor(kTabDefaultColor);
    EXPECT_EQ(tabs.GetActiveTabColor(), QColorToColorRef(tabs.palette().color(QPalette::Base)));
    tabs.SetActiveTabColor(0x000000FF);
    EXPECT_EQ(tabs.GetActiveTabColor(), 0x000000FFu);
    // The flat looks' strip: half a small gap over a scroll bar's height.
    EXPECT_EQ(tabs.GetTabsHeight(), 3 + 17);
}

// Successors of removing or hiding a tab, with the activation reports each
// path makes. Tabs A B C D, all visible unless `hidden` names one.
struct SuccessorCase
{
    const char* name;
    // Index activated before the change.
    int active;
    int hidden;         // -1: none
    bool lastVisible;   // the activate-last-visible option
    bool remove;        // RemoveTab, else ShowTab(..., false)
    // Index that is removed or hidden.
    int target;
    QString expectActive; // label of the active tab afterwards
    int reports;          // OnTabActivated calls
};

// Parameterised over SuccessorCase, reusing TabStrip's Make.
class Successors : public TabStrip, public ::testing::WithParamInterface<SuccessorCase>
{
};

// The hidden tab is hidden and the option set around the first activation, and the sink is
// installed only afterwards. So `reports` counts just the calls made by the removal or hiding.
TEST_P(Successors, ChooseTheRightTabAndReportIt)
{
    const SuccessorCase& c = GetParam();
    CTabControl& tabs =
        Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    if (c.hidden >= 0)
        tabs.ShowTab(c.hidden, false);
    tabs.SetActiveTab(c.active);
    tabs.m_bActivateLastVisibleTab = c.lastVisible;
    CountingSink sink;
    tabs.SetTabEventSink(&sink);
    if (c.remove)
        tabs.RemoveTab(c.target);
    else
        tabs.ShowTab(c.target, false);
    // Whatever the path, some tab stays active with its window shown, and no path asks the sink
    // first.
    ASSERT_GE(tabs.GetActiveTab(), 0);
    EXPECT_EQ(tabs.GetTabLabel(tabs.GetActiveTab()), c.expectActive);
    EXPECT_EQ(sink.activated.size(), c.reports);
    EXPECT_TRUE(tabs.GetActiveWindow()->isVisible());
    EXPECT_TRUE(sink.changing.isEmpty());
}

// For example, in HideLastActiveTakesTheOneBefore D is active and C hidden, so hiding D skips C
// and lands on B. Removing D while B is active keeps B and reports it once; hiding an inactive tab
// reports nothing.
INSTANTIATE_TEST_SUITE_P(
    TabStrip, Successors,
    ::testing::Values(
        SuccessorCase{"RemoveActiveTakesTheFollowingTab", 1, -1, false, true, 1, QStringLiteral("C"), 2},
        SuccessorCase{"RemoveLastActiveTakesTheOneBefore", 3, -1, false, true, 3, QStringLiteral("C"), 2},
        SuccessorCase{"RemoveActiveSkipsHiddenTabs", 1, 2, false, true, 1, QStringLiteral("D"), 2},
        SuccessorCase{"RemoveActiveWithLastVisibleOption", 0, -1, true, true, 0, QStringLiteral("D"), 2},
        SuccessorCase{"RemoveBeforeActiveKeepsTheActiveTab", 2, -1, false, true, 0, QStringLiteral("C"), 2},
        SuccessorCase{"RemoveAfterActiveReportsTheSameTabOnce", 1, -1, false, true, 3, QStringLiteral("B"), 1},
        SuccessorCase{"HideActiveTakesTheFollowingTab", 1, -1, false, false, 1, QStringLiteral("C"), 2},
        SuccessorCase{"HideLastActiveTakesTheOneBefore", 3, 2, false, false, 3, QStringLiteral("B"), 2},
        SuccessorCase{"HideInactiveChangesNothing", 1, -1, false, false, 3, QStringLiteral("B"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each path taken by a user asks the sink with the new index and reports the new tab's id; only
// the number of reports differs between paths.
TEST_F(TabStrip, ActivationReportsPerPath)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    tabs.SetActiveTab(0);
    CountingSink sink;
    tabs.SetTabEventSink(&sink);

    // A press on another tab asks the sink, then reports once.
    SendMouse(&tabs, QEvent::MouseButtonPress, TabCentre(tabs, 1));
    SendMouse(&tabs, QEvent::MouseButtonRelease, TabCentre(tabs, 1));
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_EQ(sink.changing, QList<int>({1}));
    EXPECT_EQ(sink.activated, QList<int>({2}));

    // The keyboard asks too, then reports twice.
    sink.activated.clear();
    // Ctrl+PageDown moves to C: it asks with index 2 and reports C's id 3 twice.
    SendKey(tabs.GetActiveWindow(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs.GetActiveTab(), 2);
    EXPECT_EQ(sink.changing, QList<int>({1, 2}));
    EXPECT_EQ(sink.activated, QList<int>({3, 3}));

    // Moving the active tab reports its new place twice.
    sink.activated.clear();
    // MoveTab(2, 0) puts C first, the active index follows it to 0, and C's id 3 is reported
    // twice.
    tabs.MoveTab(2, 0);
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_EQ(tabs.GetTabLabel(0), QStringLiteral("C"));
    EXPECT_EQ(sink.activated, QList<int>({3, 3}));

    // Activation on button-up reports twice.
    sink.activated.clear();
    // With activation on button-up, the press changes nothing and the release activates B. The
    // changing list grows from two entries to three, so there was one ask.
    tabs.m_bActivateOnBtnUp = true;
    SendMouse(&tabs, QEvent::MouseButtonPress, TabCentre(tabs, 1));
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    SendMouse(&tabs, QEvent::MouseButtonRelease, TabCentre(tabs, 1));
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_EQ(sink.activated.size(), 2);
    EXPECT_EQ(sink.changing.size(), 3);
}

// With no sink, the parent is told by index. Unlike the sink, it is asked even when code
// activates. A nonzero return from the changing call makes SetActiveTab return false and leaves A
// shown and B hidden.
TEST_F(TabStrip, WithoutSinkTheParentIsToldAndMayRefuse)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B")});
    tabs.SetActiveTab(0);
    EXPECT_EQ(parent.changed, QList<int>({0}));
    parent.refuse = 1;
    EXPECT_FALSE(tabs.SetActiveTab(1));
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_EQ(parent.changing.last(), 1);
    EXPECT_TRUE(tabs.GetTabWindow(0)->isVisible());
    EXPECT_FALSE(tabs.GetTabWindow(1)->isVisible());
}

// With tab tracking on, a refused press leaves A active, reports nothing and leaves no mouse grab,
// so the following release does not activate B either.
TEST_F(TabStrip, ClickRefusedBySinkChangesNothing)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B")});
    tabs.m_bTrackTabs = true;
    tabs.SetActiveTab(0);
    CountingSink sink;
    sink.allow = false;
    tabs.SetTabEventSink(&sink);
    SendMouse(&tabs, QEvent::MouseButtonPress, TabCentre(tabs, 1));
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_TRUE(sink.activated.isEmpty());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    SendMouse(&tabs, QEvent::MouseButtonRelease, TabCentre(tabs, 1));
    EXPECT_EQ(tabs.GetActiveTab(), 0);
}

TEST_F(TabStrip, KeyboardCyclesThroughEnabledVisibleTabs)
{
    CTabControl& tabs =
        Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // B is hidden and C disabled, so the keyboard can reach only A and D.
    tabs.ShowTab(1, false);
    tabs.EnableTab(2, false);
    tabs.SetActiveTab(3);
    // From D, the last tab, Ctrl+PageDown wraps round to A.
    SendKey(tabs.GetActiveWindow(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs.GetActiveTab(), 0) << "from the last to the first";
    // From A, the next usable tab after the hidden B and the disabled C is D.
    SendKey(tabs.GetActiveWindow(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs.GetActiveTab(), 3) << "hidden and disabled tabs are skipped";
    SendKey(tabs.GetActiveWindow(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs.GetActiveTab(), 0);

    // A disabled tab ignores the mouse but code still activates it.
    SendMouse(&tabs, QEvent::MouseButtonPress, TabCentre(tabs, 2));
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_TRUE(tabs.SetActiveTab(2));
    EXPECT_EQ(tabs.GetActiveTab(), 2);

    // With a single tab, Ctrl+PageDown has nowhere else to go, so A stays active.
    CTabControl& single = Make(TabLook::ThreeD, {QStringLiteral("Only")});
    single.SetActiveTab(0);
    SendKey(single.GetActiveWindow(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(single.GetActiveTab(), 0);
}

TEST_F(TabStrip, NoteBookSlantedEdgeBelongsToTheTabBefore)
{
    CTabControl& tabs = Make(TabLook::NoteBook, {QStringLiteral("First"), QStringLiteral("Second")});
    tabs.SetActiveTab(1);
    QRect active;
    ASSERT_TRUE(tabs.GetTabRect(1, active));
    const int h = active.height();
    // Near the top-left corner of the active tab: within h^2/2 of it.
    EXPECT_EQ(tabs.HitTestTab(active.topLeft() + QPoint(1, 1)), 0);
    // Further in along the top edge, the point hits the active tab itself.
    EXPECT_EQ(tabs.HitTestTab(QPoint(active.left() + h, active.top() + 2)), 1);
    EXPECT_EQ(tabs.HitTestTab(active.center() + QPoint(h, 0)), 1);
}

// ExecDocumentsMenu, instead of opening the menu, records the text of every entry and returns the
// action whose text equals `choose`, or null if none matches.
class MenuChooser : public CTabControl
{
public:
    using CTabControl::CTabControl;
    QString choose;
    QStringList shown;

protected:
    QAction* ExecDocumentsMenu(QMenu& menu, QPoint) override
    {
        QAction* pick = nullptr;
        for (QAction* action : menu.actions()) {
            shown << action->text();
            if (action->text() == choose)
                pick = action;
        }
        return pick;
    }
};

// A 200-wide scrolled strip cannot show all six tabs. The documents menu lists them sorted
// regardless of case, with '&' doubled. Picking epsilon, which lies beyond the right edge, moves
// it to index 0 and activates it, shifting alpha to 1.
TEST_F(TabStrip, MenuOfAllTabsMovesAHiddenTabToTheFront)
{
    parent.resize(300, 140);
    auto* tabs = new MenuChooser(&parent, Fixed());
    tabs->Create(TabLook::ThreeDScrolled, QRect(0, 0, 200, 100), &parent, 1);
    for (const char* label : {"alpha", "Beta", "gamma", "Delta", "epsilon", "R&D"})
        tabs->AddTab(new QWidget, QString::fromLatin1(label));
    tabs->EnableTabDocumentsMenu(true);
    tabs->SetActiveTab(0);
    parent.show();
    ASSERT_TRUE(tabs->HasHiddenTabs());
    QRect rect;
    EXPECT_FALSE(tabs->GetTabRect(4, rect)) << "epsilon lies beyond the right edge";

    CountingSink sink;
    tabs->SetTabEventSink(&sink);
    tabs->choose = QStringLiteral("epsilon");
    tabs->ShowDocumentsMenu(QPoint(0, 0));
    EXPECT_EQ(tabs->shown, QStringList({QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Delta"),
                                        QStringLiteral("epsilon"), QStringLiteral("gamma"), QStringLiteral("R&&D")}));
    EXPECT_EQ(tabs->GetTabLabel(0), QStringLiteral("epsilon"));
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_TRUE(tabs->GetTabRect(0, rect));
    EXPECT_EQ(tabs->GetTabLabel(1), QStringLiteral("alpha"));
}

// Every way a person changes the tab, from A (active) to B.
enum class Route { LeftPress, CtrlPageDown, RightPress, DragOver, MenuOfAllTabs };

struct RouteCase
{
    const char* name;
    Route route;
    // What the sink answers when it is asked.
    bool allow;
};

class TabChangeRoutes : public TabStrip, public ::testing::WithParamInterface<RouteCase>
{
};

// Every route asks the sink once, with index 1. A refusal keeps A active and shown with B hidden,
// and reports no activation.
TEST_P(TabChangeRoutes, AskTheSinkAndKeepTheTabOnARefusal)
{
    const RouteCase& c = GetParam();
    parent.resize(420, 140);
    auto* tabs = new MenuChooser(&parent, Fixed());
    tabs->Create(TabLook::ThreeD, QRect(0, 0, 400, 100), &parent, 1);
    for (const char* label : {"A", "B", "C"})
        tabs->AddTab(new QWidget, QString::fromLatin1(label));
    // Right-click activation is turned on so the RightPress route can change tabs.
    tabs->m_bActivateTabOnRightClick = true;
    tabs->SetActiveTab(0);
    parent.show();
    CountingSink sink;
    sink.allow = c.allow;
    tabs->SetTabEventSink(&sink);

    // Only the DragOver route uses this data.
    QMimeData data;
    data.setText(QStringLiteral("dragged"));
    switch (c.route) {
    case Route::LeftPress:
        Click(tabs, TabCentre(*tabs, 1));
        break;
    case Route::CtrlPageDown:
        SendKey(tabs->GetActiveWindow(), Qt::Key_PageDown, Qt::ControlModifier);
        break;
    case Route::RightPress:
        Click(tabs, TabCentre(*tabs, 1), Qt::RightButton);
        break;
    case Route::DragOver: {
        // Entering over the tab, then resting on it: asked once.
        QDragEnterEvent enter(TabCentre(*tabs, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tabs, &enter);
        QDragMoveEvent move(TabCentre(*tabs, 1) + QPoint(1, 0), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(tabs, &move);
        break;
    }
    case Route::MenuOfAllTabs:
        // The menu route picks B by its text.
        tabs->choose = QStringLiteral("B");
        tabs->ShowDocumentsMenu(QPoint(0, 0));
        break;
    }

    EXPECT_EQ(sink.changing, QList<int>({1}));
    const int expected = c.allow ? 1 : 0;
    EXPECT_EQ(tabs->GetActiveTab(), expected);
    // 1 − expected is the other of A and B.
    EXPECT_TRUE(tabs->GetTabWindow(expected)->isVisible());
    EXPECT_FALSE(tabs->GetTabWindow(1 - expected)->isVisible());
    EXPECT_EQ(sink.activated.isEmpty(), !c.allow);
}

INSTANTIATE_TEST_SUITE_P(
    TabStrip, TabChangeRoutes,
    ::testing::Values(RouteCase{"LeftPressAllowed", Route::LeftPress, true},
                      RouteCase{"LeftPressRefused", Route::LeftPress, false},
                      RouteCase{"CtrlPageDownAllowed", Route::CtrlPageDown, true},
                      RouteCase{"CtrlPageDownRefused", Route::CtrlPageDown, false},
                      RouteCase{"RightPressAllowed", Route::RightPress, true},
                      RouteCase{"RightPressRefused", Route::RightPress, false},
                      RouteCase{"DragOverAllowed", Route::DragOver, true},
                      RouteCase{"DragOverRefused", Route::DragOver, false},
                      RouteCase{"MenuOfAllTabsAllowed", Route::MenuOfAllTabs, true},
                      RouteCase{"MenuOfAllTabsRefused", Route::MenuOfAllTabs, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabStrip, LabelEditingOnlyInFlatLooksAndNeverToEmpty)
{
    CTabControl& plain = Make(TabLook::ThreeD, {QStringLiteral("A")});
    // In the 3D look the option has no effect.
    plain.EnableInPlaceEdit(true);
    EXPECT_FALSE(plain.IsInPlaceEdit());

    CTabControl& tabs = Make(TabLook::Flat, {QStringLiteral("Old"), QStringLiteral("Other")});
    tabs.EnableInPlaceEdit(true);
    tabs.SetActiveTab(0);
    SendMouse(&tabs, QEvent::MouseButtonDblClick, TabCentre(tabs, 0));
    ASSERT_TRUE(tabs.IsEditingLabel());
    QLineEdit* edit = tabs.GetInPlaceEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("Old"));

    // Confirming empty text keeps the editor open and the label unchanged.
    edit->setText(QString());
    SendKey(edit, Qt::Key_Return);
    EXPECT_TRUE(tabs.IsEditingLabel());
    EXPECT_EQ(tabs.GetTabLabel(0), QStringLiteral("Old"));

    // A nonzero return from OnRenameTab refuses the new text, and the editor stays open.
    parent.refuseRename = 1;
    edit->setText(QStringLiteral("Refused"));
    SendKey(edit, Qt::Key_Return);
    EXPECT_TRUE(tabs.IsEditingLabel());
    EXPECT_EQ(tabs.GetTabLabel(0), QStringLiteral("Old"));

    parent.refuseRename = 0;
    edit->setText(QStringLiteral("New"));
    SendKey(edit, Qt::Key_Return);
    EXPECT_FALSE(tabs.IsEditingLabel());
    EXPECT_EQ(tabs.GetTabLabel(0), QStringLiteral("New"));
    // Two renames reached the parent, the refused one and the accepted one; the empty text never
    // did.
    EXPECT_EQ(parent.renames.size(), 2);
}

// Dragging over B activates B, yet the move event stays unaccepted with IgnoreAction, so the strip
// never takes the drop.
TEST_F(TabStrip, DraggingDataOverATabActivatesItWithoutAcceptingTheDrop)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B")});
    tabs.SetActiveTab(0);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/file.txt"))});
    QDragEnterEvent enter(TabCentre(tabs, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &enter);
    QDragMoveEvent move(TabCentre(tabs, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &move);
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::IgnoreAction);
}

TEST_F(TabStrip, ScrollButtonsMoveTheOffsetWithinItsRange)
{
    QStringList labels;
    for (int i = 0; i < 8; ++i)
        labels << QStringLiteral("Tab number %1").arg(i);
    CTabControl& tabs = Make(TabLook::ThreeDScrolled, labels, 300);
    // Eight labels of 12 characters overflow a 300-wide strip, so there is room to scroll.
    ASSERT_GT(tabs.GetMaxScrollOffset(), 0);
    // Each Right or Left press moves the offset by 20, and Last jumps to the maximum.
    tabs.PressScrollButton(CTabControl::ScrollButton::Right);
    EXPECT_EQ(tabs.GetScrollOffset(), 20);
    tabs.PressScrollButton(CTabControl::ScrollButton::Last);
    EXPECT_EQ(tabs.GetScrollOffset(), tabs.GetMaxScrollOffset());
    // At the maximum, Right is clamped and the offset stays put.
    tabs.PressScrollButton(CTabControl::ScrollButton::Right);
    EXPECT_EQ(tabs.GetScrollOffset(), tabs.GetMaxScrollOffset());
    tabs.PressScrollButton(CTabControl::ScrollButton::Left);
    EXPECT_EQ(tabs.GetScrollOffset(), tabs.GetMaxScrollOffset() - 20);
    // Activating the first tab scrolls it back into view.
    tabs.SetActiveTab(0);
    EXPECT_EQ(tabs.GetScrollOffset(), 0);
    QRect rect;
    ASSERT_TRUE(tabs.GetTabRect(0, rect));
    EXPECT_EQ(rect.left(), tabs.GetTabArea().left());
}

TEST_F(TabStrip, AutomaticColoursFollowTheTable)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // This colour is set before auto colours are turned on.
    tabs.SetTabBkColor(1, 0x123456);
    tabs.EnableAutoColor(true);
    // Tab 0 takes the default table's first entry.
    EXPECT_EQ(tabs.GetTabBkColor(0), WinApi::COLORREF(197 | 212 << 8 | 242 << 16));
    EXPECT_EQ(tabs.GetTabBkColor(1), 0x123456u) << "a colour of its own stays";
    tabs.SetAutoColors({0x0000FF, 0x00FF00});
    EXPECT_EQ(tabs.GetTabBkColor(0), 0x0000FFu);
    // A two-entry table repeats: tab 2 takes entry 2 mod 2 = 0.
    EXPECT_EQ(tabs.GetTabBkColor(2), 0x0000FFu);
    tabs.SetAutoColors({});
    // An empty list brings back the 16-entry default table.
    EXPECT_EQ(tabs.GetAutoColors().size(), 16);
}

// Builds a label in the archive's expected layout: three fixed marker bytes, a one-byte character
// count, then each ASCII character followed by a zero byte. So "Ab" takes 8 bytes, and counts
// above 255 do not fit the single byte.
QByteArray Utf16Label(const char* ascii)
{
    QByteArray bytes("\xFF\xFE\xFF", 3);
    bytes += char(qstrlen(ascii));
    for (const char* c = ascii; *c; ++c) {
        bytes += *c;
        bytes += '\0';
    }
    return bytes;
}

// Writes the low byte first, so 0x80 becomes 80 00 00 00.
QByteArray Dword(uint32_t v)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((v >> (8 * i)) & 0xFF);
    return bytes;
}

TEST_F(TabStrip, SerialisesTwoTabsByteForByte)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("Ab"), QStringLiteral("Cde")});
    tabs.SetTabTextColor(1, 0x000080);
    tabs.SetTabImage(1, 3);
    // Tab 0 is hidden, while tab 1 gets a text colour, image 3 and activation, so the two records
    // differ in every field checked on reading back.
    tabs.ShowTab(0, false);
    tabs.SetActiveTab(1);
    QByteArray written;
    {
        CArchive archive(&written);
        tabs.Serialize(archive);
    }
    QByteArray expected("\x01\x00", 2);
    expected += Dword(2);
    // Field order, as the read-back checks confirm: label, visible flag, control id (100 and 101
    // from the window names), a zero word, text colour, a further word, then image.
    expected += Utf16Label("Ab") + Dword(0) + Dword(100) + Dword(0) + Dword(0xFFFFFFFF) + Dword(0xFFFFFFFF)
                + Dword(0xFFFFFFFF);
    expected += Utf16Label("Cde") + Dword(1) + Dword(101) + Dword(0) + Dword(0x80) + Dword(0xFFFFFFFF) + Dword(3);
    // The final word is the active index, 1.
    expected += Dword(1);
    // 2 + 4 + (8 + 24) + (10 + 24) + 4 = 76 bytes.
    EXPECT_EQ(written.size(), 2 + 4 + (8 + 24) + (10 + 24) + 4);
    EXPECT_EQ(written.toHex(' '), expected.toHex(' '));

    CTabControl& other = Make(TabLook::ThreeD, {});
    CArchive reader(written);
    other.Serialize(reader);
    EXPECT_EQ(other.GetTabCount(), 0) << "loading creates no tabs";
    ASSERT_EQ(other.GetRestoredTabs().size(), 2);
    EXPECT_EQ(other.GetRestoredTabs()[0].m_strText, QStringLiteral("Ab"));
    EXPECT_FALSE(other.GetRestoredTabs()[0].m_bVisible);
    EXPECT_EQ(other.GetRestoredTabs()[1].m_nControlBarID, 101);
    EXPECT_EQ(other.GetRestoredTabs()[1].m_clrText, 0x80u);
    EXPECT_EQ(other.GetRestoredTabs()[1].m_nImage, 3);
    EXPECT_EQ(other.GetRestoredActiveTab(), 1);
}

// Each malformed archive throws CArchiveException, and the restored list keeps only the records
// read in full before the fault.
TEST_F(TabStrip, MalformedTabRecordsFailAndKeepWhatWasRead)
{
    // A complete 32-byte record: an 8-byte label and six words.
    const QByteArray record = Utf16Label("Ab") + Dword(1) + Dword(7) + Dword(0) + Dword(0) + Dword(0) + Dword(0);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int kept;
    };
    // A count of 0x7FFFFFFF followed by a single record keeps that record. A second record cut to
    // 12 bytes (the label plus one word) keeps the first. A complete record with no active-index
    // word keeps its record. In the label case, the count claims more characters than follow.
    const QList<Case> cases = {
        {"negative count", QByteArray("\x01\x00", 2) + Dword(0xFFFFFFFF), 0},
        {"huge count", QByteArray("\x01\x00", 2) + Dword(0x7FFFFFFF) + record, 1},
        {"label longer than the data", QByteArray("\x01\x00", 2) + Dword(1) + QByteArray("\xFF\xFE\xFF\x50", 4) + "a",
         0},
        {"short record", QByteArray("\x01\x00", 2) + Dword(2) + record + record.left(12), 1},
        {"no active tab", QByteArray("\x01\x00", 2) + Dword(1) + record, 1},
        {"nothing", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new strip, so records restored in an earlier case do not carry over.
        CTabControl& tabs = Make(TabLook::ThreeD, {});
        CArchive archive(c.bytes);
        EXPECT_THROW(tabs.Serialize(archive), CArchiveException) << c.name;
        EXPECT_EQ(tabs.GetRestoredTabs().size(), c.kept) << c.name;
    }
}

TEST_F(TabStrip, ReplacedWindowKeepsIdLabelAndShowsWhenActive)
{
    CTabControl& tabs = Make(TabLook::ThreeD, {QStringLiteral("A"), QStringLiteral("B")});
    tabs.SetActiveTab(1);
    auto* fresh = new QWidget;
    // Replacing the window keeps the tab's id 2 and label B. Because the tab is active, the new
    // window is shown in the window area, while the old one is hidden, no longer found, and
    // returned.
    QWidget* old = tabs.ReplaceTabWindow(1, fresh);
    EXPECT_EQ(tabs.GetTabId(1), 2);
    EXPECT_EQ(tabs.GetTabLabel(1), QStringLiteral("B"));
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->geometry(), tabs.GetWndArea());
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(tabs.FindTabByWindow(fresh), 1);
    EXPECT_EQ(tabs.FindTabByWindow(old), -1);
    // The test deletes the returned window itself.
    delete old;
}

} // namespace
