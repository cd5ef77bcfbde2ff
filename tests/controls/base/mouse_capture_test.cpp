// ctest-label: ctlbase
#include "controls/base/mouse_capture.h"

#include <QCursor>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Widens a column by the pointer's moves, as a boundary drag does.
class ColumnDrag : public CMouseCapture
{
public:
    using CMouseCapture::CMouseCapture;
    int width = 100;
    int tracks = 0;
    int releases = 0;
    void OnTrack() override
    {
        ++tracks;
        const int next = width + (m_currentPoint.x() - m_lastPoint.x());
        if (next >= 0)
            width = next;
    }
    void OnRelease() override { ++releases; }
};

class MouseCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCursor::setPos(window.mapToGlobal(QPoint(50, 50)));
        QCoreApplication::processEvents(); // the move the pointer's jump makes
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    }
    void TearDown() override
    {
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    }

    // Runs the drag with the steps done from inside its loop; a loop that
    // does not end fails the test after a while.
    bool Drag(ColumnDrag& drag, const std::function<void()>& steps)
    {
        QTimer::singleShot(0, &window, steps);
        QTimer::singleShot(5000, &window, [&drag] { drag.Cancel(); QTest::keyClick(drag.GetWindow(), Qt::Key_Escape); });
        return drag.Track();
    }

    QWidget window;
};

TEST_F(MouseCaptureTest, EscEndsTheDragAndKeepsTheWidthReached)
{
    ColumnDrag drag(&window, true);
    const bool ended = Drag(drag, [this] {
        QTest::mouseMove(&window, QPoint(70, 50));
        QTest::mouseMove(&window, QPoint(80, 60));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(drag.IsAborted());
    EXPECT_EQ(drag.width, 130);
    EXPECT_EQ(drag.GetStartPoint(), QPoint(50, 50));
    EXPECT_EQ(drag.GetLastPoint(), QPoint(80, 60));
    EXPECT_EQ(drag.releases, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(MouseCaptureTest, ReleasingTheButtonEndsTheDragNegativeWidthsAreSkipped)
{
    ColumnDrag drag(&window, true);
    drag.width = 10;
    const bool ended = Drag(drag, [this] {
        QTest::mouseMove(&window, QPoint(20, 50)); // -30: the width stays
        QTest::mouseMove(&window, QPoint(20, 50)); // no move, no track
        QTest::mouseMove(&window, QPoint(25, 50));
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(25, 50));
    });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(drag.IsAborted());
    EXPECT_EQ(drag.width, 15);
    EXPECT_EQ(drag.tracks, 2);
    EXPECT_EQ(drag.releases, 1);
}

TEST_F(MouseCaptureTest, PointsAreClampedToTheClipRectangle)
{
    ColumnDrag drag(&window, true);
    drag.SetClipRect(QRect(40, 40, 61, 20)); // x 40 to 100
    Drag(drag, [this] {
        QTest::mouseMove(&window, QPoint(300, 150));
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    });
    EXPECT_EQ(drag.GetCurrentPoint(), QPoint(100, 59));
    EXPECT_EQ(drag.width, 150);

    // In screen coordinates, and with the button already up: nothing to track.
    ColumnDrag screen(&window, false);
    EXPECT_TRUE(screen.Track());
    EXPECT_EQ(screen.GetStartPoint(), window.mapToGlobal(QPoint(50, 50)));
    EXPECT_EQ(screen.tracks, 0);
}

} // namespace
