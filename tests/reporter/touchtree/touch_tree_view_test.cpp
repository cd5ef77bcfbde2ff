// ctest-label: dlgtree
#include "framework/core/touch_mode.h"
#include "framework/widgets/setting_change_event.h"
#include "platform/classlib/message_box_recorder.h"
#include "controls/base/title_tip.h"
#include "reporter/touchtree/touch_tree_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same flags as in the model test, with the parent built from the leaf.
constexpr uint32_t kLeaf = TTI_SHOWN | TTI_HASCHECKBOX;
constexpr uint32_t kParent = kLeaf | TTI_HASCHILDREN;

// Runs the event loop five times so that posted work, such as the deferred wheel scroll, has
// happened before a check.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Press and release go straight to the viewport; the release carries no buttons because the left
// one is then up.
void click(QWidget* viewport, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

class TouchTreeViewTest : public ::testing::Test
{
protected:
    TouchTreeViewTest()
    {
        // Touch mode outlives the test, so it is switched off first to get the normal metrics the
        // tests compare with.
        CTouchMode::Set(false);
        // A strip 64 pixels wide and 16 high gives 64 / 16 = 4 images; the last argument of
        // AddItem picks one.
        QPixmap strip(64, 16);
        strip.fill(QColor(255, 0, 255));
        tree.SetImageStrip(strip);
        tree.Initialize(0);
        tree.resize(240, 200);
        tree.AddItem(u"Lessons"_s, 0, kParent, 0);
        tree.AddItem(u"First lesson"_s, 1, kLeaf, 2);
        tree.AddItem(u"A second lesson with a title far too long for the row"_s, 1, kLeaf, 2);
        tree.AddItem(u"Exams"_s, 0, kLeaf, 2);
        tree.UpdateScrollBar(true);
        tree.show();
        settle();
    }
    // x = 180 hits the text side of the row and y its middle, whatever line height the font gives.
    QPoint rowPoint(int row) const { return QPoint(180, row * tree.GetLineHeight() + tree.GetLineHeight() / 2); }
    CTouchTreeControl tree;
};

TEST_F(TouchTreeViewTest, MetricsFollowImagesFontAndTouchMode)
{
    EXPECT_EQ(tree.GetImageCount(), 4);
    EXPECT_EQ(tree.GetImageSize(), 16);
    EXPECT_EQ(tree.GetIndent(), 18);
    const int normal = tree.GetLineHeight();
    EXPECT_GT(normal, QFontMetrics(tree.GetNormalFont()).height());

    // The change of touch mode reaches the tree only through the setting-change event; the mode is
    // set back afterwards because it outlives the test.
    CTouchMode::Set(true);
    CSettingChangeEvent change(CTouchMode::ChangedSection());
    QApplication::sendEvent(&tree, &change);
    EXPECT_EQ(tree.GetIndent(), 8);
    EXPECT_GE(tree.GetLineHeight(), normal);
    CTouchMode::Set(false);
}

TEST_F(TouchTreeViewTest, TapsThroughTheMouseAndPaintingShowsTheSelection)
{
    // A tap on the collapsed Lessons both selects and expands it, showing all four rows.
    click(tree.viewport(), rowPoint(0));
    EXPECT_EQ(tree.GetSelection(), 0);
    EXPECT_TRUE(tree.GetItem(0)->m_flags & TTI_EXPANDED);
    EXPECT_EQ(tree.CountShownRows(), 4);
    click(tree.viewport(), rowPoint(3));
    EXPECT_EQ(tree.GetSelection(), 3);

    const QImage image = tree.viewport()->grab().toImage();
    const QColor highlight = tree.palette().color(QPalette::Highlight);
    const int y = 3 * tree.GetLineHeight() + 2;
    // Near the right edge, row 3 shows the highlight of the selected row; row 0, no longer
    // selected, shows the base colour.
    EXPECT_EQ(image.pixelColor(image.width() - 3, y), highlight);
    EXPECT_EQ(image.pixelColor(image.width() - 3, 2), tree.palette().color(QPalette::Base));
}

TEST_F(TouchTreeViewTest, HoverHighlightsTheRowAndOffersTheTipOfACutText)
{
    tree.ToggleExpand(0);
    tree.activateWindow();
    tree.setFocus();
    settle();
    auto move = [&](int row) {
        const QPoint at = rowPoint(row);
        QMouseEvent event(QEvent::MouseMove, at, tree.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &event);
    };
    move(1);
    EXPECT_EQ(tree.GetHotItem(), 1);
    ASSERT_NE(tree.GetTitleTip(), nullptr);
    EXPECT_FALSE(tree.GetTitleTip()->IsPending()); // the text fits
    move(2);
    EXPECT_EQ(tree.GetHotItem(), 2);
    // The tip check needs a focused widget; without one it is skipped.
    if (QApplication::focusWidget()) {
        EXPECT_TRUE(tree.GetTitleTip()->IsPending() || tree.GetTitleTip()->isVisible());
        EXPECT_EQ(tree.GetTitleTip()->GetText(), tree.GetItem(2)->m_text);
    }
    move(9); // below every row
    EXPECT_EQ(tree.GetHotItem(), -1);
    // Leaving every row cancels the tip that row 2 had pending.
    EXPECT_FALSE(tree.GetTitleTip()->IsPending());
}

TEST_F(TouchTreeViewTest, WheelScrollsAfterTheEvent)
{
    for (int i = 0; i < 30; ++i)
        tree.AddItem(u"More %1"_s.arg(i), 0, kLeaf);
    tree.UpdateScrollBar(true);
    QWheelEvent wheel(QPointF(10, 10), tree.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tree.viewport(), &wheel);
    // The wheel only queues the scroll; the position changes once settle() runs the queue.
    EXPECT_EQ(tree.GetVScroll().position, 0);
    settle();
    EXPECT_EQ(tree.GetVScroll().position, 1);
    EXPECT_EQ(tree.verticalScrollBar()->value(), 1);
    // Moving the bar moves the rows.
    tree.verticalScrollBar()->setValue(5);
    EXPECT_EQ(tree.GetVScroll().position, 5);
    EXPECT_EQ(tree.GetFirstShownItem(), tree.FindShownItemByRow(5));
}

TEST_F(TouchTreeViewTest, GuidescopeKeysReachTheTreeAndTheParent)
{
    QWidget parent;
    class KeyCatcher : public QObject
    {
    public:
        int keys = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            keys += event->type() == QEvent::KeyPress ? 1 : 0;
            return false;
        }
    } catcher;
    parent.installEventFilter(&catcher);
    CTouchTreeView guide;
    guide.m_bGuidescope = true;
    // CreateTree names the control after its id, "id" followed by 1200.
    ASSERT_TRUE(guide.CreateTree(&parent, 1200));
    EXPECT_EQ(guide.objectName(), u"id1200"_s);
    guide.Initialize(0);
    guide.resize(200, 200);
    guide.AddItem(u"One"_s, 0, kLeaf);
    guide.AddItem(u"Two"_s, 0, kLeaf);
    guide.UpdateScrollBar(true);
    // Two Downs select One and then Two; Return is passed on to the parent, whose filter sees
    // exactly one key press once the events are processed.
    for (int key : {int(Qt::Key_Down), int(Qt::Key_Down), int(Qt::Key_Return)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&guide, &press);
    }
    EXPECT_EQ(guide.GetSelection(), 1);
    settle();
    EXPECT_EQ(catcher.keys, 1);
}

TEST(TouchTreeCreate, WithoutParentTellsTheUser)
{
    MessageBoxRecorder recorder;
    // Supplies the answer for the one message box the failure shows.
    recorder.QueueAnswer(1);
    CTouchTreeView tree;
    EXPECT_FALSE(tree.CreateTree(nullptr, 5));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().front().stringId, CTouchTreeView::IDS_CREATE_FAILED);
}

} // namespace
