// ctest-label: framework;qmframe
// The splitter's bars follow the touch gap, and dragging can be switched off.
#include "framework/core/display_metrics.h"
#include "framework/core/touch_mode.h"
#include "framework/widgets/setting_change_event.h"
#include "framework/widgets/splitter_wnd.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

TEST(SplitterWnd, BarsDoubleInTouchModeAndDraggingCanBeSwitchedOff)
{
    // A fixed 96 DPI makes the handle widths exact: 7 normally and 14 in touch mode.
    CDisplayMetrics::Get().SetDpi(96, 96);
    CTouchMode::Set(false);
    CSplitterWnd splitter;
    splitter.addWidget(new QLabel(QStringLiteral("left")));
    splitter.addWidget(new QLabel(QStringLiteral("right")));
    splitter.resize(400, 200);
    splitter.show();
    EXPECT_EQ(splitter.handleWidth(), 7);
    EXPECT_TRUE(splitter.IsLiveDragging());

    CTouchMode::Set(true);
    // Setting touch mode alone changes nothing; the splitter reads it again only when this
    // setting-change event reaches it, and the same event is reused for both switches.
    CSettingChangeEvent change(CTouchMode::ChangedSection());
    QApplication::sendEvent(&splitter, &change);
    EXPECT_EQ(splitter.handleWidth(), 14);
    CTouchMode::Set(false);
    QApplication::sendEvent(&splitter, &change);
    EXPECT_EQ(splitter.handleWidth(), 7);

    splitter.EnableDragging(false);
    EXPECT_FALSE(splitter.handle(1)->isEnabled());
    // Switching dragging off disables the handles and drops their split cursor.
    EXPECT_EQ(splitter.handle(1)->cursor().shape(), Qt::ArrowCursor);
    splitter.addWidget(new QLabel(QStringLiteral("third")));
    // A handle added while dragging is off starts disabled too.
    EXPECT_FALSE(splitter.handle(2)->isEnabled());
    splitter.EnableDragging(true);
    EXPECT_TRUE(splitter.handle(1)->isEnabled());
    EXPECT_EQ(splitter.handle(1)->cursor().shape(), Qt::SplitHCursor);
}
