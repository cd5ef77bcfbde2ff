// ctest-label: frames
#include "framework/core/display_metrics.h"
#include "framework/core/touch_mode.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using Registry::Hive;

namespace {

// CTouchMode and CDisplayMetrics are process-wide, so TearDown restores no broadcast, touch off,
// 96 DPI and DPI awareness. The ScopedRegistry member gives each test its own registry.
class TouchModeTest : public ::testing::Test
{
protected:
    void SetUp() override { CTouchMode::SetBroadcast({}); }
    void TearDown() override
    {
        CTouchMode::SetBroadcast({});
        CTouchMode::Set(false);
        CDisplayMetrics::Get().SetDpi(96, 96);
        CDisplayMetrics::Get().SetDpiAware(true);
    }
    static void SetEnable(Hive hive, const Registry::Value& value)
    {
        // A failed ASSERT_EQ ends only this helper, not the calling test.
        ASSERT_EQ(Registry::setValue(hive, CTouchMode::KeyPath(), u"Enable"_s, value), Registry::Status::Ok);
    }
    static std::optional<uint32_t> StoredEnable(Hive hive)
    {
        // Reads one hive's stored Enable DWORD so a test can tell which hive a toggle wrote.
        return Registry::dwordValue(hive, CTouchMode::KeyPath(), u"Enable"_s);
    }
    TestSupport::ScopedRegistry registry;
};

TEST_F(TouchModeTest, LoadReadsTheUserValueElseTheMachineValue)
{
    struct Case
    {
        const char* name;
        std::optional<Registry::Value> user;
        std::optional<Registry::Value> machine;
        bool on;
    };
    const Case cases[] = {
        {"no key anywhere on a desktop", std::nullopt, std::nullopt, false},
        {"machine only", std::nullopt, Registry::Value::fromDWord(1), true},
        {"user wins over machine", Registry::Value::fromDWord(0), Registry::Value::fromDWord(1), false},
        {"any non-zero number is on", Registry::Value::fromDWord(7), std::nullopt, true},
        {"a text counts as missing", Registry::Value::fromString(u"1"_s), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh registry per case keeps values from earlier cases out.
        TestSupport::ScopedRegistry fresh;
        if (c.user)
            SetEnable(Hive::CurrentUser, *c.user);
        if (c.machine)
            SetEnable(Hive::LocalMachine, *c.machine);
        // Starting from the opposite state proves that Load set the flag rather than leaving it.
        CTouchMode::Set(!c.on);
        CTouchMode::Load();
        EXPECT_EQ(CTouchMode::IsOn(), c.on);
    }
}

TEST_F(TouchModeTest, ToggleWritesTheUsersValueAndBroadcasts)
{
    SetEnable(Hive::LocalMachine, Registry::Value::fromDWord(1));
    CTouchMode::Load();
    ASSERT_TRUE(CTouchMode::IsOn());

    QStringList sections;
    CTouchMode::SetBroadcast([&](const QString& section) {
        sections << section;
        return false;
    });
    // The broadcast's result is the toggle's.
    EXPECT_FALSE(CTouchMode::Toggle(true));
    EXPECT_FALSE(CTouchMode::IsOn());
    // Toggle(true) stores the new state in CurrentUser only, and the machine's 1 stays.
    EXPECT_EQ(StoredEnable(Hive::CurrentUser), 0u);
    EXPECT_EQ(StoredEnable(Hive::LocalMachine), 1u);
    // The broadcast is called once, with TouchModeChanged as the section.
    EXPECT_EQ(sections, QStringList{u"TouchModeChanged"_s});

    // Without storing, only the process's flag changes; the broadcast still goes.
    CTouchMode::Toggle(false);
    EXPECT_TRUE(CTouchMode::IsOn());
    EXPECT_EQ(StoredEnable(Hive::CurrentUser), 0u);
    EXPECT_EQ(sections.size(), 2);
}

TEST_F(TouchModeTest, SettingChangeSectionsOfTouchInput)
{
    // Matching ignores letter case but needs the whole name: TouchMode alone, an empty string and
    // a null string do not match.
    for (const char* section : {"TouchModeChanged", "touchmodechanged", "UserInteractionMode", "CONVERTIBLESLATEMODE"})
        EXPECT_TRUE(IsTouchSettingChange(QString::fromLatin1(section))) << section;
    for (const char* section : {"", "Environment", "TouchMode"})
        EXPECT_FALSE(IsTouchSettingChange(QString::fromLatin1(section))) << section;
    EXPECT_FALSE(IsTouchSettingChange(QString()));
}

TEST_F(TouchModeTest, MetricsAtAGivenDpi)
{
    struct Case
    {
        int dpi;
        bool touch;
        int smallGap, touchGap, itemHeight18, captionHeight18;
    };
    // At 96 DPI the non-touch gaps are 6 and 7. Touch mode doubles the touch gap, 7 to 14 at 96
    // and 11 to 22 at 144, and raises the item and caption heights above the given 18. Without
    // touch both heights stay at 18.
    const Case cases[] = {
        // MulDiv(7, 144, 96) is 10.5, rounded up.
        {144, false, 9, 11, 18, 18},
        {144, true, 9, 22, 40, 50},
        {96, false, 6, 7, 18, 18},
        {96, true, 6, 14, 27, 33},
        // A touch height below the given height keeps the given one.
        {48, true, 3, 8, 18, 18},
    };
    CDisplayMetrics& metrics = CDisplayMetrics::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << (c.touch ? " touch" : ""));
        metrics.SetDpi(c.dpi, c.dpi);
        CTouchMode::Set(c.touch);
        EXPECT_EQ(metrics.GetSmallGap(), c.smallGap);
        EXPECT_EQ(metrics.GetTouchGap(), c.touchGap);
        EXPECT_EQ(metrics.GetTouchItemHeight(18), c.itemHeight18);
        EXPECT_EQ(metrics.GetTouchCaptionHeight(18), c.captionHeight18);
    }
}

TEST_F(TouchModeTest, RectangleScaling)
{
    CDisplayMetrics& metrics = CDisplayMetrics::Get();
    metrics.SetDpi(96, 96);
    // 301 wide, at most 200: both sides move in by 50 (the half excess truncated).
    EXPECT_EQ(metrics.LimitRectSize({10, 20, 311, 70}, QSize(200, 100)), (WinApi::RECT{60, 20, 261, 70}));
    // Each axis with its own DPI.
    metrics.SetDpi(192, 144);
    // At 192 by 144 DPI the 200 by 100 limit becomes 400 by 150. So the 500-wide rect loses 50 on
    // each side and the 200-tall one loses 25 on each side.
    EXPECT_EQ(metrics.LimitRectSize({0, 0, 500, 200}, QSize(200, 100)), (WinApi::RECT{50, 25, 450, 175}));
    EXPECT_EQ(metrics.ScaleSize(QSize(100, 100)), QSize(200, 150));
    // The 100 by 40 rect around (150, 120) grows to 200 by 60 around the same center.
    EXPECT_EQ(metrics.ScaleRectAboutCenter({100, 100, 200, 140}), (WinApi::RECT{50, 90, 250, 150}));
    metrics.SetDpiAware(false);
    // Without DPI awareness no scaling happens.
    EXPECT_EQ(metrics.ScaleRectAboutCenter({100, 100, 200, 140}), (WinApi::RECT{100, 100, 200, 140}));
}

TEST_F(TouchModeTest, DpiComesFromTheReaderElse96)
{
    // A new reader takes effect at the next Get; an empty result gives 96 on both axes, and the
    // reader is cleared at the end.
    CDisplayMetrics::SetDpiReader([] { return std::optional<std::pair<int, int>>({120, 144}); });
    EXPECT_EQ(CDisplayMetrics::Get().GetHorizontalDpi(), 120);
    EXPECT_EQ(CDisplayMetrics::Get().GetVerticalDpi(), 144);
    CDisplayMetrics::SetDpiReader([] { return std::optional<std::pair<int, int>>(); });
    EXPECT_EQ(CDisplayMetrics::Get().GetHorizontalDpi(), 96);
    EXPECT_EQ(CDisplayMetrics::Get().GetVerticalDpi(), 96);
    CDisplayMetrics::SetDpiReader({});
}

} // namespace
