// ctest-label: ctlbase
#include "controls/base/task_button.h"

#include "tests/framework/core/fake_resource_lookup.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Remembers whether the arrow was ever drawn pressed.
class RecordingButton : public CTaskButton
{
public:
    using CTaskButton::CTaskButton;
    // Sticky flag: once a paint sees the arrow pressed it stays true, so a test can learn that the
    // arrow was drawn pressed even after the pressed state has been cleared again.
    bool arrowDrawnPressed = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The pressed state is read before the base class paints, so each repaint records the
        // state that the button is drawn with.
        arrowDrawnPressed = arrowDrawnPressed || IsArrowPressed();
        CTaskButton::paintEvent(event);
    }
};

class TaskButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Menu resource 29 holds one popup whose only command is 32801; OpenMenu later reports
        // that id when the watcher triggers the first action.
        Resources::MenuItem popup;
        popup.kind = Resources::MenuItem::Kind::Popup;
        popup.text = u"Styles"_s;
        Resources::MenuItem item;
        item.id = 32801;
        item.text = u"&Bold"_s;
        popup.children = {item};
        resources.menus.insert(29, Resources::Menu{29, {popup}});

        // The 160 by 30 button geometry is what the arrow and text rectangle expectations below
        // are computed from.
        window.resize(300, 120);
        button = new RecordingButton(&window);
        button->setText(u"Style"_s);
        button->setGeometry(20, 20, 160, 30);
        button->SetMenuId(29);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Takes the next popup menu's place and chooses its first command.
    void WatchForMenu()
    {
        // The geometry is reset to a null rectangle, so a valid one afterwards proves that a popup
        // opened during this step. The zero-delay timer runs inside the menu's own event loop;
        // triggering and closing the menu lets the call that opened it return.
        menuGeometry = QRect();
        QTimer::singleShot(0, [this] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuGeometry = menu->geometry();
                menu->actions().at(0)->trigger();
                menu->close();
            }
        });
    }

    FakeResourceLookup resources;
    QWidget window;
    RecordingButton* button = nullptr;
    QRect menuGeometry;
};

TEST_F(TaskButtonTest, ArrowPartIsAsWideAsAScrollBarPlusFour)
{
    // Worked example: with a scroll bar extent of 16 the arrow part is 20 wide, giving an arrow
    // rectangle from x 140 to 159 and a text rectangle from x 0 to 139.
    const int width = button->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, button) + 4;
    EXPECT_EQ(button->GetArrowRect(), QRect(160 - width, 0, width, 30));
    EXPECT_EQ(button->GetTextRect(), QRect(0, 0, 160 - width, 30));
}

TEST_F(TaskButtonTest, DownAndTheArrowOpenTheMenuTheTextPartClicks)
{
    // Counts clicked signals; opening the menu through the arrow must leave this at zero, and only
    // the text part adds one.
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setFocus();
    WatchForMenu();
    QTest::keyClick(button, Qt::Key_Down);
    ASSERT_TRUE(menuGeometry.isValid());
    // Right-aligned under the arrow part.
    const QRect arrow = button->GetArrowRect();
    // QRect::topRight is inclusive, hence the +1: the menu's right edge lines up with the arrow's
    // right edge and its top sits one pixel below the arrow.
    EXPECT_EQ(menuGeometry.topRight() + QPoint(1, 0), button->mapToGlobal(QPoint(arrow.right() + 1, arrow.bottom() + 1)));
    EXPECT_TRUE(button->arrowDrawnPressed);
    EXPECT_FALSE(button->IsArrowPressed());

    WatchForMenu();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, arrow.center());
    EXPECT_TRUE(menuGeometry.isValid());
    EXPECT_EQ(clicks.count(), 0);

    WatchForMenu();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->GetTextRect().center());
    EXPECT_FALSE(menuGeometry.isValid());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(TaskButtonTest, WithoutMenuResourceTheArrowPressesBrieflyAndNothingOpens)
{
    // Id 0 names no menu resource, so OpenMenu answers 0; the arrow is still drawn pressed at some
    // point and is released afterwards.
    button->SetMenuId(0);
    WatchForMenu();
    EXPECT_EQ(button->OpenMenu(), 0u);
    EXPECT_FALSE(menuGeometry.isValid());
    EXPECT_TRUE(button->arrowDrawnPressed);
    EXPECT_FALSE(button->IsArrowPressed());

    // The chosen command is the answer when there is a menu.
    button->SetMenuId(29);
    WatchForMenu();
    EXPECT_EQ(button->OpenMenu(), 32801u);
}

TEST_F(TaskButtonTest, ClickTakesTheFocusHoverMakesItHot)
{
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    other.setFocus();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->GetTextRect().center());
    EXPECT_TRUE(button->hasFocus());

    // The enter event carries local, scene and global positions and is sent directly, so no real
    // pointer move is needed to make the button hot.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(button->mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->IsHot());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->IsHot());

    button->SetDefault(true);
    EXPECT_TRUE(button->IsDefault());
}

} // namespace
