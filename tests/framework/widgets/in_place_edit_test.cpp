// ctest-label: ctlbase
#include "framework/widgets/in_place_edit.h"
#include "framework/widgets/key_state.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the edit with the steps done from inside its loop; a stuck loop is
// ended after a while with the key 0xFFFF so that a fault fails, not hangs.
bool RunEdit(CInPlaceEdit* edit, const std::function<void()>& steps)
{
    // The guard lets the watchdog check whether the editor still exists, because a step may delete
    // the editor or its parent before the five seconds pass.
    QPointer<CInPlaceEdit> guard(edit);
    // With zero delay, the steps run only after EditModal has entered its loop. The editor is the
    // context object, so both timers are dropped if it is destroyed first.
    QTimer::singleShot(0, edit, steps);
    QTimer::singleShot(5000, edit, [guard] {
        if (guard && guard->IsRunning())
            guard->EndEdit(0xFFFF);
    });
    // The result is whatever EditModal reports. In these tests it is false when the text was put
    // back or never changed, and true when typed text was kept.
    return edit->EditModal();
}

class InPlaceEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = new QWidget;
        parent->resize(300, 100);
        parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent));
    }
    // Deleting through the QPointer does nothing when the parent is already gone, as after the
    // test that deletes or closes the parent.
    void TearDown() override { delete parent.data(); }

    CInPlaceEdit* NewEdit(uint32_t firstKey, const QString& text = u"old text"_s)
    {
        // Each editor is a child of the parent at x 10, 80 wide and 20 high. The widening test
        // measures against these numbers.
        return new CInPlaceEdit(parent, QRect(10, 10, 80, 20), EditStyle::AutoHScroll, text, firstKey);
    }

    QPointer<QWidget> parent;
};

TEST_F(InPlaceEditTest, TypedKeyReplacesTheTextAndEscPutsItBack)
{
    // A printable first key starts the edit from the keyboard. The key replaces the old text, and
    // the caret follows it at position 1.
    CInPlaceEdit* edit = NewEdit('x');
    EXPECT_EQ(edit->objectName(), u"id8"_s);
    EXPECT_EQ(edit->text(), u"x"_s);
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_TRUE(edit->IsKeyboardStarted());
    // Escape ends the loop, restores "old text" and makes EditModal report no change. 27 is the
    // end key recorded for it.
    EXPECT_FALSE(RunEdit(edit, [edit] { QTest::keyClick(edit, Qt::Key_Escape); }));
    EXPECT_EQ(edit->text(), u"old text"_s);
    EXPECT_EQ(edit->GetEndKey(), 27u);

    // Started by the mouse: the old text, all selected.
    CInPlaceEdit* clicked = NewEdit(kFirstKeyMouse);
    EXPECT_EQ(clicked->selectedText(), u"old text"_s);
    EXPECT_FALSE(clicked->IsKeyboardStarted());
}

TEST_F(InPlaceEditTest, WhichKeysEndTheEdit)
{
    struct Case
    {
        uint32_t firstKey;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        uint32_t endKey; // 0: the key moves the caret, the edit goes on
    };
    // With a mouse start, plain arrows move the caret. With a keyboard start, or Ctrl with a mouse
    // start, arrows and PageDown end the edit, while Home and End stay inside it. Tab,
    // Shift+Backtab, Return and keypad Enter end it, the last two as one key.
    const Case cases[] = {
        {kFirstKeyMouse, Qt::Key_Left, Qt::NoModifier, 0},
        {kFirstKeyMouse, Qt::Key_Right, Qt::NoModifier, 0},
        {kFirstKeyMouse, Qt::Key_Down, Qt::NoModifier, 0},
        {kFirstKeyMouse, Qt::Key_Left, Qt::ControlModifier, VirtualKey::Left},
        {'a', Qt::Key_Left, Qt::NoModifier, VirtualKey::Left},
        {'a', Qt::Key_PageDown, Qt::NoModifier, VirtualKey::Next},
        {'a', Qt::Key_Up, Qt::NoModifier, VirtualKey::Up},
        {'a', Qt::Key_Home, Qt::NoModifier, 0},
        {'a', Qt::Key_End, Qt::NoModifier, 0},
        {kFirstKeyMouse, Qt::Key_Tab, Qt::NoModifier, VirtualKey::Tab},
        {kFirstKeyMouse, Qt::Key_Backtab, Qt::ShiftModifier, VirtualKey::Tab},
        {kFirstKeyMouse, Qt::Key_Return, Qt::NoModifier, VirtualKey::Return},
        {kFirstKeyMouse, Qt::Key_Enter, Qt::KeypadModifier, VirtualKey::Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first key " << c.firstKey << ", key " << c.key);
        CInPlaceEdit* edit = NewEdit(c.firstKey, u"abc"_s);
        // A caret at 1 leaves room for Left to move it to 0 when that key does not end the edit.
        edit->setCursorPosition(1);
        bool stillRunning = false;
        RunEdit(edit, [&] {
            QTest::keyClick(edit, c.key, c.modifiers);
            // If the key did not end the loop, the step ends it with 0xFFFE. That value as end key
            // then means the edit went on, and any real end key shows instead.
            stillRunning = edit->IsRunning();
            if (stillRunning)
                edit->EndEdit(0xFFFE);
        });
        EXPECT_EQ(stillRunning, c.endKey == 0);
        EXPECT_EQ(edit->GetEndKey(), c.endKey == 0 ? 0xFFFEu : c.endKey);
        if (c.key == Qt::Key_Left && c.endKey == 0)
            EXPECT_EQ(edit->cursorPosition(), 0); // the caret moved
        // Deleting each editor keeps the parent from collecting one child per case.
        delete edit;
    }
}

TEST_F(InPlaceEditTest, TypingWidensUpToTheParentsEdge)
{
    CInPlaceEdit* edit = NewEdit(kFirstKeyMouse, QString());
    const bool changed = RunEdit(edit, [edit] {
        QTest::keyClicks(edit, u"wide"_s);
        // "wide" fits in the first 80 pixels, so there is no resize yet.
        EXPECT_EQ(edit->width(), 80); // still fits
        // Forty more wide characters overflow the 80 pixels and force the editor to grow.
        QTest::keyClicks(edit, QString(40, u'W'));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(changed);
    // The editor grows only up to the parent's right edge. With the parent 300 wide and x at 10,
    // it ends 290 wide, and the cell rect keeps its starting left, top and height.
    EXPECT_EQ(edit->x() + edit->width(), parent->width());
    EXPECT_EQ(edit->GetCellRect(), QRect(10, 10, parent->width() - 10, 20));
    EXPECT_EQ(edit->GetEndKey(), 13u);
}

TEST_F(InPlaceEditTest, ClickOutsideEndsWithoutKeyClickInsideDoesNot)
{
    CInPlaceEdit* edit = NewEdit(kFirstKeyMouse);
    bool runningAfterInsideClick = false;
    const bool changed = RunEdit(edit, [&] {
        // (5,5) lies inside the editor's own 80 by 20 rect, so the loop goes on.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::keyClicks(edit, u"new"_s);
        runningAfterInsideClick = edit->IsRunning();
        // (200,80) lies on the parent outside the editor's 10..90 by 10..30, which ends the loop
        // with end key 0. The typed "new" makes it report a change.
        QTest::mouseClick(parent, Qt::LeftButton, Qt::NoModifier, QPoint(200, 80));
    });
    EXPECT_TRUE(runningAfterInsideClick);
    EXPECT_TRUE(changed);
    EXPECT_EQ(edit->GetEndKey(), 0u);
    // Once the loop has ended, no widget holds the mouse grab.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(InPlaceEditTest, ClicksInAModalWindowOpenedMeanwhileDoNotEndTheEdit)
{
    CInPlaceEdit* edit = NewEdit(kFirstKeyMouse);
    bool runningAfterDialogClick = false;
    RunEdit(edit, [&] {
        // The dialog lives on the lambda's stack and is gone before EditModal returns.
        QWidget dialog(parent, Qt::Dialog);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.resize(100, 60);
        dialog.show();
        // A click inside an application-modal window opened during the edit does not count as a
        // click outside.
        QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
        runningAfterDialogClick = edit->IsRunning();
        dialog.close();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(runningAfterDialogClick);
    EXPECT_EQ(edit->GetEndKey(), 13u);
}

TEST_F(InPlaceEditTest, ParentClosedOrDeletedDuringTheEdit)
{
    // Closing a window that deletes itself on close ends the loop first.
    parent->setAttribute(Qt::WA_DeleteOnClose);
    CInPlaceEdit* edit = NewEdit(kFirstKeyMouse);
    QPointer<CInPlaceEdit> guard(edit);
    // Closing the self-deleting parent ends the loop without a change. The editor still exists at
    // this point, because the deletion is only posted.
    EXPECT_FALSE(RunEdit(edit, [this] { parent->close(); }));
    EXPECT_TRUE(guard);
    QTest::qWait(0);
    // Flushing deferred deletes removes the parent and, as its child, the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(guard);

    // A parent deleted outright takes the editor with it.
    SetUp();
    CInPlaceEdit* orphan = NewEdit(kFirstKeyMouse);
    QPointer<CInPlaceEdit> orphanGuard(orphan);
    // Here the editor dies inside its own loop. EditModal still returns false and leaves no mouse
    // grab.
    EXPECT_FALSE(RunEdit(orphan, [this] { delete parent.data(); }));
    EXPECT_FALSE(orphanGuard);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// EXPECT_EXIT runs the block in a child process, so the application-wide exit stays there. Exit
// code 0 means the loop ended and stopped, 1 means it returned still running, and 2 means it never
// returned.
TEST(InPlaceEditDeathTest, QuittingTheApplicationEndsTheEdit)
{
    // In a child process: a quit request also ends every later loop.
    EXPECT_EXIT(
        {
            QWidget parent;
            parent.resize(200, 50);
            parent.show();
            auto* edit = new CInPlaceEdit(&parent, QRect(0, 0, 100, 20), 0, u"text"_s, kFirstKeyMouse);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QTimer::singleShot(5000, [] { std::exit(2); }); // the loop did not end
            edit->EditModal();
            std::exit(edit->IsRunning() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
