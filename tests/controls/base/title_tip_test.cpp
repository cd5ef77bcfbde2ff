// ctest-label: ctlbase
#include "controls/base/title_tip.h"
#include "framework/widgets/popup_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Time passes only when the test says so.
class ManualClock : public ITipClock
{
public:
    // Both pointers lead into fixture fields, so the test sees the delay passed to Start and can
    // fire the stored callback itself.
    int* startedWith;
    std::function<void()>* pending;
    ManualClock(int* started, std::function<void()>* fire)
        : startedWith(started)
        , pending(fire)
    {
    }
    // Nothing is scheduled: the callback is stored until Elapse, replacing any earlier pending
    // one.
    void Start(int milliseconds, std::function<void()> fire) override
    {
        *startedWith = milliseconds;
        *pending = std::move(fire);
    }
    void Stop() override { *pending = nullptr; }
    // Active exactly while a callback is stored; Stop clears it.
    bool IsActive() const override { return *pending != nullptr; }
};

// Records what reaches it.
class Owner : public QWidget
{
public:
    QList<int> keys;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct Listener : CPopupTextNotifier
{
    int hidden = 0;
    void OnPopupShown() override {}
    void OnPopupHidden() override { ++hidden; }
};

class TitleTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.resize(400, 200);
        // Mouse tracking lets button-less moves reach the owner, and an active, focused owner
        // receives the key clicks the tests send.
        owner.setFocusPolicy(Qt::StrongFocus);
        owner.setMouseTracking(true);
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        owner.setFocus();
        tip.Create(&owner, &listener);
        // The clock is swapped in after Create, so every later Show starts the manual clock
        // instead of a real timer.
        tip.SetClock(std::make_unique<ManualClock>(&startedWith, &fire));
    }

    // Lets the delay pass.
    void Elapse()
    {
        ASSERT_TRUE(fire);
        // The callable is copied first because firing it can call Start or Stop, which reassign
        // `fire` while it is still running.
        auto f = fire;
        f();
    }

    Owner owner;
    Listener listener;
    CTitleTip tip;
    int startedWith = 0;
    std::function<void()> fire;
    // At 60 by 18 the cell is too narrow for longText but wide enough for "Hi".
    const QRect cell{10, 10, 60, 18};
    const QString longText = u"A text much longer than the cell it sits in"_s;
};

TEST_F(TitleTipTest, OfferedAfterTheDelayOnlyWhenTheTextDoesNotFit)
{
    // The short text fits the cell, so no delay is started and nothing becomes visible.
    tip.Show(u"Hi"_s, cell);
    EXPECT_FALSE(tip.IsPending());
    EXPECT_FALSE(tip.isVisible());

    tip.Show(longText, cell);
    EXPECT_TRUE(tip.IsPending());
    EXPECT_EQ(startedWith, CTitleTip::kShowDelay);
    EXPECT_FALSE(tip.isVisible()); // not before the delay
    Elapse();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.GetText(), longText);
    // The tip is placed over the cell, at its top-left corner mapped to global coordinates.
    EXPECT_EQ(tip.pos(), owner.mapToGlobal(cell.topLeft()));
    EXPECT_GE(tip.width(), cell.width());
    EXPECT_GT(tip.height(), cell.height()); // wrapped onto more lines
    // Transparent to the mouse and never the active window, so the owner keeps receiving input
    // while the tip is up.
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(QApplication::activeWindow() == &tip);

    // Forced: offered even though it fits.
    tip.Hide();
    // The fifth argument forces the offer even though the text fits.
    tip.Show(u"Hi"_s, cell, nullptr, nullptr, true);
    EXPECT_TRUE(tip.IsPending());

    // Nothing for an empty text or rectangle.
    tip.Hide();
    tip.Show(QString(), cell);
    tip.Show(longText, QRect());
    EXPECT_FALSE(tip.IsPending());
}

TEST_F(TitleTipTest, KeyHidesTheTipAndStillReachesTheOwner)
{
    tip.Show(longText, cell);
    Elapse();
    ASSERT_TRUE(tip.isVisible());
    const int hiddenBefore = listener.hidden;
    // The key hides the tip, reports one hide to the listener and is still delivered to the owner.
    QTest::keyClick(&owner, Qt::Key_A);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(owner.keys, QList<int>{Qt::Key_A});
    EXPECT_EQ(listener.hidden, hiddenBefore + 1);
}

TEST_F(TitleTipTest, PressHidesAndReachesTheOwnerMovesOutsideTheHoverAreaHide)
{
    tip.Show(longText, cell);
    Elapse();
    QTest::mousePress(&owner, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(owner.presses, 1);
    QTest::mouseRelease(&owner, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));

    // The hover area is larger than the cell: (90, 35) lies inside it and keeps the tip, (150, 35)
    // lies outside and hides it.
    const QRect hover(0, 0, 100, 40);
    tip.Show(longText, cell, &hover);
    Elapse();
    QTest::mouseMove(&owner, QPoint(90, 35)); // still inside
    EXPECT_TRUE(tip.isVisible());
    QTest::mouseMove(&owner, QPoint(150, 35));
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TitleTipTest, LeavingBeforeTheDelayCancelsTheOffer)
{
    tip.Show(longText, cell);
    ASSERT_TRUE(tip.IsPending());
    // Hiding before the delay ends drops the pending offer, so the tip never shows.
    tip.Hide();
    EXPECT_FALSE(tip.IsPending());
    EXPECT_FALSE(tip.isVisible());
}

} // namespace
