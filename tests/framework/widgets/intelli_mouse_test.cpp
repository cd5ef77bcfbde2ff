// ctest-label: usertools
#include "framework/widgets/intelli_mouse.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Input as the window system would deliver it.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint local,
               Qt::KeyboardModifiers modifiers = {})
{
    // A release carries no held buttons, while a press carries its own button, as the window
    // system reports them.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The global position is mapped from the local one so the two agree; GetOrigin is compared in
    // global coordinates.
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void SendKey(QWidget* widget, Qt::Key key)
{
    // Only A carries text, so a key that slipped past the hook would show up as typed text in the
    // edit.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Records the events that reach the viewport past the panning hook.
class Recorder : public CSubclassWnd
{
public:
    // Only mouse presses and key presses are logged. Every event still goes on to the base
    // handler, so the viewport behaves as usual.
    bool WindowProc(QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            seen << event->type();
        return CSubclassWnd::WindowProc(event);
    }
    QList<QEvent::Type> seen;
};

struct Panned
{
    explicit Panned(int lines)
    {
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << u"line %1"_s.arg(i);
        edit.setPlainText(text.join(u'\n'));
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(300, 200);
        edit.show();
        // Processing events lets the show and resize take effect before the viewport is hooked.
        QApplication::processEvents();
        // Subclassing before Attach leaves the recorder behind the panning hook, so it logs only
        // what the hook lets through.
        recorder.Subclass(edit.viewport());
        mouse.Attach(&edit);
    }
    // Ends any panning still active, so no mouse grab outlives the fixture.
    ~Panned() { mouse.StopPanning(); }
    QPoint Centre() const { return edit.viewport()->rect().center(); }
    QPoint Global(QPoint local) const { return edit.viewport()->mapToGlobal(local); }
    void Press(Qt::MouseButton button, QPoint local, Qt::KeyboardModifiers modifiers = {})
    {
        SendMouse(edit.viewport(), QEvent::MouseButtonPress, button, local, modifiers);
    }

    QPlainTextEdit edit;
    Recorder recorder;
    CIntelliMouse mouse;
};

TEST(IntelliMouse, NothingToScrollPassesTheClickOn)
{
    Panned panned(2);
    // Two lines fit in a 200-high view, so there is nothing to scroll. The middle press starts
    // nothing and reaches the viewport.
    panned.Press(Qt::MiddleButton, panned.Centre());
    EXPECT_FALSE(panned.mouse.IsActive());
    EXPECT_EQ(panned.recorder.seen, QList<QEvent::Type>{QEvent::MouseButtonPress});
}

TEST(IntelliMouse, PansDownUntilTheEnd)
{
    Panned panned(400);
    QScrollBar* bar = panned.edit.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // With 400 lines, a middle press starts panning and is swallowed. The direction stays
    // OriginVertical until the pointer moves, and the origin is the press point in global
    // coordinates.
    panned.Press(Qt::MiddleButton, panned.Centre());
    ASSERT_TRUE(panned.mouse.IsActive());
    EXPECT_TRUE(panned.recorder.seen.isEmpty());
    EXPECT_EQ(panned.mouse.GetDirection(), Panning::OriginVertical);
    EXPECT_EQ(panned.mouse.GetOrigin(), panned.Global(panned.Centre()));
    ASSERT_NE(panned.mouse.GetMarker(), nullptr);
    EXPECT_TRUE(panned.mouse.GetMarker()->isVisible());

    // 100 pixels below the marker: 8 lines a tick downward.
    const QPoint below = panned.Centre() + QPoint(0, 100);
    QMouseEvent move(QEvent::MouseMove, QPointF(below), QPointF(panned.Global(below)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panned.edit.viewport(), &move);
    EXPECT_EQ(panned.mouse.GetDirection(), Panning::Down);
    // 100 pixels down gives (100 - 16) / 10 = 8 in integer division. One OnTimer tick then moves
    // the bar from 0 to 8.
    EXPECT_EQ(panned.mouse.GetSpeed(), (Panning::Speed{0, (100 - 16) / 10}));
    panned.mouse.OnTimer();
    EXPECT_EQ(bar->value(), 8);

    // The loop is capped at 100 ticks, so a speed that never drops to 0 fails instead of spinning.
    // At the end the speed is 0 but panning stays on.
    for (int i = 0; i < 100 && panned.mouse.GetSpeed().vertical != 0; ++i)
        panned.mouse.OnTimer();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(panned.mouse.GetSpeed().vertical, 0);
    EXPECT_TRUE(panned.mouse.IsActive());
}

TEST(IntelliMouse, AKeyEndsPanningWithoutTyping)
{
    Panned panned(400);
    const QString before = panned.edit.toPlainText();
    panned.Press(Qt::MiddleButton, panned.Centre());
    ASSERT_TRUE(panned.mouse.IsActive());
    // The key ends panning, hides the marker, drops the grab and resets the origin to (-1,-1). It
    // is not typed into the text.
    SendKey(panned.edit.viewport(), Qt::Key_A);
    EXPECT_FALSE(panned.mouse.IsActive());
    EXPECT_FALSE(panned.mouse.GetMarker()->isVisible());
    EXPECT_EQ(panned.edit.toPlainText(), before);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(panned.mouse.GetOrigin(), QPoint(-1, -1));
}

TEST(IntelliMouse, AClickOnTheAreaEndsPanningAndReachesIt)
{
    Panned panned(400);
    panned.Press(Qt::MiddleButton, panned.Centre());
    ASSERT_TRUE(panned.mouse.IsActive());
    // Releasing the middle button where it was pressed leaves panning on, so a later click is
    // needed to end it.
    SendMouse(panned.edit.viewport(), QEvent::MouseButtonRelease, Qt::MiddleButton, panned.Centre(), {});
    EXPECT_TRUE(panned.mouse.IsActive());

    // The left click lands in the text: the caret moves to the clicked line.
    QTextCursor third(panned.edit.document()->findBlockByNumber(2));
    // Three pixels right of the caret rect's centre puts the click inside the third line's text.
    const QPoint onThirdLine = panned.edit.cursorRect(third).center() + QPoint(3, 0);
    // A click inside the viewport both ends panning and is passed on, so the caret moves to block
    // 2.
    panned.Press(Qt::LeftButton, onThirdLine);
    EXPECT_FALSE(panned.mouse.IsActive());
    EXPECT_EQ(panned.recorder.seen, QList<QEvent::Type>{QEvent::MouseButtonPress});
    EXPECT_EQ(panned.edit.textCursor().blockNumber(), 2);

    // A click outside the area only ends panning.
    panned.recorder.seen.clear();
    panned.Press(Qt::MiddleButton, panned.Centre());
    ASSERT_TRUE(panned.mouse.IsActive());
    // A point above and left of the viewport ends panning but is not passed on.
    panned.Press(Qt::LeftButton, QPoint(-40, -40));
    EXPECT_FALSE(panned.mouse.IsActive());
    EXPECT_TRUE(panned.recorder.seen.isEmpty());
}

TEST(IntelliMouse, RequiredModifiers)
{
    QPlainTextEdit edit;
    QStringList text;
    for (int i = 0; i < 300; ++i)
        text << u"x"_s;
    edit.setPlainText(text.join(u'\n'));
    edit.resize(200, 100);
    edit.show();
    CIntelliMouse mouse;
    // Both Ctrl and Shift are required here. A second Attach to the same edit is refused.
    ASSERT_TRUE(mouse.Attach(&edit, Qt::MiddleButton, CIntelliMouse::Ctrl | CIntelliMouse::Shift));
    EXPECT_FALSE(mouse.Attach(&edit));
    // Ctrl alone does not meet the requirement, so nothing starts.
    SendMouse(edit.viewport(), QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(20, 20), Qt::ControlModifier);
    EXPECT_FALSE(mouse.IsActive());
    SendMouse(edit.viewport(), QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(20, 20), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(mouse.IsActive());
    mouse.StopPanning();
}

} // namespace
