// ctest-label: usertools
#include "framework/widgets/screen_metrics.h"
#include "framework/widgets/undo_history_popup.h"
#include "framework/widgets/undo_manager.h"

#include <QApplication>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Input as the window system would deliver it.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint local,
               Qt::KeyboardModifiers modifiers = {})
{
    // A release carries no held buttons, while a press or move carries the button, as real input
    // does.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void SendKey(QWidget* widget, Qt::Key key)
{
    // Only Key_A gets text; the other keys are sent without text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Names are numbered from 1: "Typing 1" to "Typing count".
QStringList Steps(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << u"Typing %1"_s.arg(i);
    return names;
}

// Runs the popup with `user` acting while it is open; returns its result.
int RunPopup(CUndoHistoryPopup& popup, QPoint at, const std::function<void(CUndoHistoryList&)>& user)
{
    // TrackPopup does not return until the popup closes, so the user's actions are queued on the
    // event loop to run while it is open.
    QTimer::singleShot(0, [&popup, user] {
        CUndoHistoryList* list = popup.GetList();
        ASSERT_NE(list, nullptr);
        user(*list);
    });
    QWidget owner;
    owner.show();
    // The owner exists only for the length of the call, which is as long as the popup is open.
    return popup.TrackPopup(at, &owner, IDS_UNDO_ONE);
}

TEST(UndoHistoryPopup, NoStepsShowNothing)
{
    CUndoHistoryPopup popup;
    // With no steps TrackPopup returns 0 at once and never shows, so no actions need to be queued.
    EXPECT_EQ(popup.TrackPopup(QPoint(10, 10), nullptr, IDS_UNDO_ONE), 0);
    EXPECT_FALSE(popup.isVisible());
}

TEST(UndoHistoryPopup, ClickTakesTheStepsUpToTheRow)
{
    CUndoHistoryPopup popup;
    popup.SetItems(Steps(3));
    QString status;
    bool scrollBar = true;
    const int taken = RunPopup(popup, QPoint(10, 10), [&](CUndoHistoryList& list) {
        scrollBar = list.GetScrollBar() != nullptr;
        // A y of 2 * row height + 2 falls inside the third row, index 2.
        const QPoint third(10, list.GetRowHeight() * 2 + 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(third), QPointF(list.mapToGlobal(third)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&list, &move);
        status = popup.StatusText();
        SendMouse(&list, QEvent::MouseButtonPress, Qt::LeftButton, third, {});
        SendMouse(&list, QEvent::MouseButtonRelease, Qt::LeftButton, third, {});
    });
    // A click takes every step up to and including its row: 3 here, with hovering giving the
    // plural status text.
    EXPECT_EQ(taken, 3);
    // Three rows fit without a scroll bar.
    EXPECT_FALSE(scrollBar);
    EXPECT_EQ(status, u"Undo 3 Actions"_s);
    EXPECT_FALSE(popup.isVisible());

    // The same popup again: Esc cancels; Enter takes the newest step.
    EXPECT_EQ(RunPopup(popup, QPoint(10, 10), [](CUndoHistoryList& list) { SendKey(&list, Qt::Key_Escape); }), 0);
    EXPECT_EQ(RunPopup(popup, QPoint(10, 10), [&](CUndoHistoryList& list) {
                  status = popup.StatusText();
                  SendKey(&list, Qt::Key_Return);
              }),
              1);
    EXPECT_EQ(status, u"Undo 1 Action"_s);
}

TEST(UndoHistoryPopup, KeysScrollTheSelection)
{
    CUndoHistoryPopup popup;
    popup.SetItems(Steps(20));
    struct Seen
    {
        int first;
        int hot;
    };
    QList<Seen> seen;
    int barMaximum = -1;
    const int taken = RunPopup(popup, QPoint(10, 10), [&](CUndoHistoryList& list) {
        ASSERT_NE(list.GetScrollBar(), nullptr);
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End}) {
            SendKey(&list, key);
            seen.append({list.GetFirstVisible(), list.GetHotRow()});
        }
        barMaximum = list.GetScrollBar()->maximum();
        SendKey(&list, Qt::Key_Enter);
    });
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[0].hot, 6);
    // Six rows are visible: after End the last row, index 19, is hot, and the first visible row is
    // 20 - 6 = 14.
    EXPECT_EQ(seen[1].first, 14); // rows 15 to 20 shown
    EXPECT_EQ(seen[1].hot, 19);   // on row 20
    EXPECT_EQ(seen[2].first, 8);
    EXPECT_EQ(seen[2].hot, 8);
    EXPECT_EQ(seen[3].first, 0);
    EXPECT_EQ(seen[3].hot, 0);
    // The bar's maximum is that same last first-row, 14.
    EXPECT_EQ(barMaximum, 14);
    // Enter on row index 19 takes all 20 steps.
    EXPECT_EQ(taken, 20);
}

TEST(UndoHistoryPopup, StaysInsideTheWorkArea)
{
    CUndoHistoryPopup popup;
    popup.SetItems(Steps(2));
    // The anchor is 5 pixels inside the work area's right edge, so the popup would run off the
    // area if placed at the anchor.
    const WinApi::RECT work = GetMonitorWorkArea(QPoint(0, 0));
    QRect placed;
    RunPopup(popup, QPoint(work.right - 5, work.top + 5), [&](CUndoHistoryList& list) {
        placed = popup.geometry();
        SendKey(&list, Qt::Key_Escape);
    });
    // The popup is moved left until its right edge meets the work area's; its top stays at the
    // anchor.
    EXPECT_EQ(placed.x() + placed.width(), work.right);
    EXPECT_EQ(placed.y(), work.top + 5);
    EXPECT_GT(placed.width(), 20);
}

TEST(UndoManager, DeletesEveryUnitItHolds)
{
    // Counts live units through a shared counter, so units that are never deleted leave it above
    // zero.
    struct Counted : CUndoUnit
    {
        explicit Counted(int& count) : alive(count) { ++alive; }
        ~Counted() override { --alive; }
        int& alive;
    };
    int alive = 0;
    {
        CUndoManager manager;
        EXPECT_TRUE(manager.m_enabled);
        manager.m_openUnit = std::make_unique<Counted>(alive);
        for (int i = 0; i < 3; ++i) {
            manager.m_undoStack.push_back(std::make_unique<Counted>(alive));
            manager.m_redoStack.push_back(std::make_unique<Counted>(alive));
        }
        // Without a document, NotifyChange has nothing to tell and must leave the units alone.
        manager.NotifyChange(); // no document: nothing to tell
        // 1 open unit + 3 undo + 3 redo = 7 live; leaving the scope must delete every one.
        EXPECT_EQ(alive, 7);
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
