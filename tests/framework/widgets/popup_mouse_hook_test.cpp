// ctest-label: framework
#include "framework/widgets/popup_mouse_hook.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class Recorder : public QWidget
{
public:
    QList<std::pair<QEvent::Type, QPoint>> mouse;
    QList<QWidget*> captureChanges;
    int captureEvents = 0;

protected:
    bool event(QEvent* e) override
    {
        // Capture-change events are counted, their new target is logged, and they are accepted so
        // they go no further.
        if (e->type() == PopupCaptureChangedEvent::eventType()) {
            ++captureEvents;
            captureChanges << static_cast<PopupCaptureChangedEvent*>(e)->newTarget();
            return true;
        }
        return QWidget::event(e);
    }
    // Presses and releases are logged with their position in this widget's own coordinates.
    void mousePressEvent(QMouseEvent* e) override { mouse.append({e->type(), e->position().toPoint()}); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse.append({e->type(), e->position().toPoint()}); }
};

void click(QWidget* widget, QPoint local)
{
    const QPointF global = widget->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST(PopupMouseHook, ClicksOutsideReachThePopupInItsCoordinates)
{
    Recorder popup;
    popup.setGeometry(100, 100, 50, 50);
    popup.show();
    Recorder other;
    other.setGeometry(10, 10, 40, 40);
    other.show();

    // SetPopupMouseHook returns the target it installed.
    EXPECT_EQ(SetPopupMouseHook(&popup), &popup);
    // A click on the other window goes to the popup, mapped from global to popup coordinates. The
    // other window lies left of the popup, so x comes out negative, and the other window gets
    // nothing.
    click(&other, QPoint(5, 5));
    ASSERT_EQ(popup.mouse.size(), 1);
    EXPECT_EQ(popup.mouse.first().first, QEvent::MouseButtonPress);
    EXPECT_EQ(popup.mouse.first().second, popup.mapFromGlobal(other.mapToGlobal(QPoint(5, 5))));
    EXPECT_LT(popup.mouse.first().second.x(), 0);
    EXPECT_TRUE(other.mouse.isEmpty());

    click(&popup, QPoint(3, 4)); // its own clicks arrive unchanged
    ASSERT_EQ(popup.mouse.size(), 2);
    EXPECT_EQ(popup.mouse.last().second, QPoint(3, 4));

    // Releasing the hook sends the target a capture change with a null new target and clears the
    // target. Later clicks then reach their own widget.
    ReleasePopupMouseHook();
    EXPECT_EQ(popup.captureChanges, QList<QWidget*>{nullptr});
    EXPECT_EQ(PopupMouseHookTarget(), nullptr);
    click(&other, QPoint(5, 5));
    EXPECT_EQ(other.mouse.size(), 1);
    EXPECT_EQ(popup.mouse.size(), 2);
}

TEST(PopupMouseHook, ANewTargetTellsTheFormerOne)
{
    Recorder first;
    Recorder second;
    SetPopupMouseHook(&first);
    // Setting a second target tells the first that capture moved to the second. The second hears
    // nothing until the hook is released.
    SetPopupMouseHook(&second);
    EXPECT_EQ(first.captureChanges, QList<QWidget*>{&second});
    EXPECT_EQ(second.captureEvents, 0);
    ReleasePopupMouseHook();
    EXPECT_EQ(second.captureChanges, QList<QWidget*>{nullptr});
    EXPECT_EQ(first.captureEvents, 1);
}

} // namespace
