// ctest-label: framework
// The display metrics follow the screen: a change of a screen's DPI reads
// the DPI again.
#include "framework/core/display_metrics.h"
#include "framework/widgets/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(ScreenMetrics, AChangeOfTheScreensDpiReadsItAgain)
{
    InstallScreenMetrics();
    CDisplayMetrics& metrics = CDisplayMetrics::Get();
    const int screenX = metrics.GetHorizontalDpi();
    const int screenY = metrics.GetVerticalDpi();
    ASSERT_GT(screenX, 0);
    metrics.SetDpi(screenX + 48, screenY + 48);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    EXPECT_EQ(metrics.GetHorizontalDpi(), screenX);
    EXPECT_EQ(metrics.GetVerticalDpi(), screenY);
}
