// ctest-label: frames
#include "framework/widgets/balloon_msg.h"
#include "framework/widgets/list_box.h"
#include "framework/widgets/popup_text.h"
#include "tests/support/wait_for.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts each notifier callback, so a test can check that every show and every hide of the popup
// was reported exactly once.
struct Listener : CPopupTextNotifier
{
    int shown = 0;
    int hidden = 0;
    void OnPopupShown() override { ++shown; }
    void OnPopupHidden() override { ++hidden; }
};

// Records the presses that reach it, in screen coordinates.
class Owner : public QWidget
{
public:
    // Screen points of the presses this widget received, in order; the click test compares the
    // whole list, so a press delivered twice would also fail it.
    QList<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses << event->globalPosition().toPoint(); }
};

// Builds a move with no button held and a global position mapped from the local one. It delivers
// the move at once through sendEvent, so the check that follows sees its effect without running an
// event loop.
void MoveMouse(QWidget* widget, QPoint local)
{
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// For each alignment the popup sits at the anchor (100, 200): the left edge is on the anchor, or
// with right alignment the right edge is, so x + width == 100. Its size is the single-line text
// extent plus 4 in each direction.
TEST(PopupTextTest, SizedToItsTextFromTheAnchor)
{
    const QString text = u"A text of forty characters in the popup"_s;
    for (bool rightAligned : {false, true}) {
        SCOPED_TRACE(rightAligned);
        CPopupText popup;
        popup.CreatePopup(QPoint(100, 200), nullptr, rightAligned);
        popup.SetText(text);
        const QSize extent = QFontMetrics(popup.font()).size(Qt::TextSingleLine, text);
        EXPECT_EQ(popup.size(), extent + QSize(4, 4));
        EXPECT_EQ(popup.y(), 200);
        if (rightAligned)
            EXPECT_EQ(popup.x() + popup.width(), 100);
        else
            EXPECT_EQ(popup.x(), 100);
        // Creating the popup and setting its text must not show it; showing is left to
        // ShowDelayed.
        EXPECT_FALSE(popup.isVisible());
    }

    // A huge text is cut, not a window wider than the screen.
    CPopupText popup;
    popup.CreatePopup(QPoint(0, 0), nullptr);
    popup.SetText(QString(100000, u'x'));
    // The text is capped at kMaxTextLength characters, so a 100000-character string cannot make a
    // window wider than the screen.
    EXPECT_LE(popup.GetText().size(), CPopupText::kMaxTextLength);
}

TEST(PopupTextTest, LeavingHidesAndTellsTheListenerAClickReachesTheOwner)
{
    Owner owner;
    owner.setGeometry(50, 50, 400, 300);
    owner.show();
    Listener listener;
    CPopupText popup;
    popup.SetNotifier(&listener);
    // The anchor is a screen point, so the owner's local point is mapped to global first.
    popup.CreatePopup(owner.mapToGlobal(QPoint(20, 30)), &owner);
    popup.SetText(u"Truncated item text"_s);
    // A delay of 0 shows the popup at once, with no event loop; the check right after depends on
    // that.
    popup.ShowDelayed(0);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(listener.shown, 1);
    // The popup takes the mouse grab, so moves that leave its rectangle still reach it, and it can
    // notice the leaving.
    EXPECT_EQ(QWidget::mouseGrabber(), &popup);

    // Moving within the item keeps it.
    MoveMouse(&popup, QPoint(3, 3));
    EXPECT_TRUE(popup.isVisible());
    // Leaving hides it, lets the mouse go and tells the listener.
    MoveMouse(&popup, QPoint(-5, 3));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(listener.hidden, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // A click on the popup goes to the owner at the same screen point.
    popup.ShowDelayed(0);
    const QPoint local(6, 4);
    const QPoint global = popup.mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&popup, &press);
    EXPECT_FALSE(popup.isVisible());
    // The owner must get exactly one press, at the same screen point as the click on the popup.
    EXPECT_EQ(owner.presses, QList<QPoint>{global});
    EXPECT_EQ(listener.hidden, 2);
}

// With a 50 delay the popup is not visible right away; WaitFor keeps events running for up to 5000
// until the delayed show happens.
TEST(PopupTextTest, DelayedShow)
{
    CPopupText popup;
    popup.CreatePopup(QPoint(10, 10), nullptr);
    popup.SetText(u"later"_s);
    popup.ShowDelayed(50);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(TestSupport::WaitFor([&] { return popup.isVisible(); }, 5000));
    popup.Cancel();
}

TEST(ListBoxTest, PopsUpOnlyOverATruncatedLine)
{
    QListWidget list;
    list.addItems({u"short"_s, u"a line far too long to fit into the narrow list box at all"_s});
    // A width of 120 is too narrow for the second item's text, so only that item counts as
    // truncated.
    list.setGeometry(100, 100, 120, 200);
    list.show();
    CListBox box;
    ASSERT_TRUE(box.Attach(&list));
    QWidget* viewport = list.viewport();

    MoveMouse(viewport, list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(box.GetLastItem(), 0);
    // Over a line that fits, the popup may never have been created, so either a null popup or a
    // hidden one passes.
    EXPECT_TRUE(!box.GetPopup() || !box.GetPopup()->isVisible());

    const QRect longRect = list.visualItemRect(list.item(1));
    MoveMouse(viewport, longRect.center());
    ASSERT_NE(box.GetPopup(), nullptr);
    ASSERT_TRUE(box.GetPopup()->isVisible());
    EXPECT_EQ(box.GetPopup()->GetText(), list.item(1)->text());
    // Over the item, wider than the list.
    EXPECT_EQ(box.GetPopup()->y(), viewport->mapToGlobal(longRect.topLeft()).y() - 1);
    EXPECT_GT(box.GetPopup()->width(), viewport->width());
    // The popup is hidden before popups are turned off, so the last check can only pass if no new
    // show happens.
    box.GetPopup()->Cancel();

    // Off: nothing pops up.
    box.EnablePopup(false);
    // Moving to another item and back would show the popup again if it were still on; GetPopup is
    // non-null here because the earlier show created it.
    MoveMouse(viewport, list.visualItemRect(list.item(0)).center());
    MoveMouse(viewport, longRect.center());
    EXPECT_FALSE(box.GetPopup()->isVisible());
}

TEST(BalloonTest, EndsByItselfAndOnAFocusChangeButNotOnACaretMove)
{
    // A short limit, so the first balloon ends by itself well within the 10000 wait.
    CBalloonMsgWnd::SetTimeLimit(300);
    // The QPointer turns null when the balloon is deleted, so either deletion or hiding counts as
    // ended.
    const auto balloonAlive = [](const QPointer<CBalloonMsgWnd>& balloon) { return balloon && balloon->isVisible(); };
    // Scans the top-level widgets and keeps the last visible balloon it finds, or null if there is
    // none.
    const auto findBalloon = [] {
        QPointer<CBalloonMsgWnd> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* balloon = qobject_cast<CBalloonMsgWnd*>(widget); balloon && balloon->isVisible())
                found = balloon;
        }
        return found;
    };

    // Nobody does anything: it goes by itself.
    ASSERT_TRUE(ShowBalloonMessage(QString(), u"Nobody looks"_s, QPoint(200, 200), 1));
    QPointer<CBalloonMsgWnd> first = findBalloon();
    ASSERT_TRUE(first);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return !balloonAlive(first); }, 10000));

    // A long limit, so any balloon that ends during the rest of the test ended because of focus or
    // a click, not time.
    CBalloonMsgWnd::SetTimeLimit(60000);
    QWidget window;
    auto* edit = new QLineEdit(u"some text"_s, &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    // Focus can arrive asynchronously after setActiveWindow, so the test waits for it before
    // showing the balloon.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return QApplication::focusWidget() == edit; }, 5000));

    ASSERT_TRUE(ShowBalloonMessage(u"Title"_s, QString(100000, u'w'), std::nullopt, 2));
    QPointer<CBalloonMsgWnd> balloon = findBalloon();
    ASSERT_TRUE(balloon);
    // A 100000-character message is cut to kMaxTextLength.
    EXPECT_LE(balloon->text().size(), CBalloonMsgWnd::kMaxTextLength);
    // The balloon takes no focus; moving the caret keeps it.
    TestSupport::WaitFor([] { return false; }, 200);
    edit->setCursorPosition(2);
    edit->end(false);
    // WaitFor returning false means the balloon was still alive after the caret moves and the 300
    // wait.
    EXPECT_FALSE(TestSupport::WaitFor([&] { return !balloonAlive(balloon); }, 300));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Another control takes the focus: gone.
    other->setFocus();
    EXPECT_TRUE(TestSupport::WaitFor([&] { return !balloonAlive(balloon); }, 5000));

    // A click closes it too.
    ASSERT_TRUE(ShowBalloonMessage(QString(), u"Click me"_s, QPoint(10, 10), 0));
    QPointer<CBalloonMsgWnd> clicked = findBalloon();
    ASSERT_TRUE(clicked);
    // The press is built with both local (5, 15) and its screen point on the balloon, as a real
    // click would have.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 15), clicked->mapToGlobal(QPointF(5, 15)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(clicked, &press);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return !balloonAlive(clicked); }, 5000));
    // Leaves the limit at 10000 for whatever runs after this test.
    CBalloonMsgWnd::SetTimeLimit(10000);
}

} // namespace
