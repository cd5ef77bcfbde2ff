// ctest-label: frames
#include "framework/widgets/scroll_info.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// With range 0..100 and a page of 10 the highest position is 100 - 10 + 1 = 91. Paging down from
// 95 is clamped to 91, and GetChange reports 91 - 95 = -4.
TEST(ScrollInfoTest, ScrollCodesKeepThePositionInRange)
{
    QScrollBar bar(Qt::Vertical);
    CScrollInfo info(&bar);
    info.SetRange(0, 100);
    info.SetPage(10);
    info.SetPos(95);
    ASSERT_EQ(info.GetPos(), 95);

    // The last position a page of 10 allows is 91.
    EXPECT_TRUE(info.OnScroll(SB_PAGEDOWN));
    EXPECT_EQ(info.GetPos(), 91);
    EXPECT_EQ(info.GetChange(), -4);
    EXPECT_EQ(bar.value(), 91);
    // Already at 91, a line down moves nothing and returns false.
    EXPECT_FALSE(info.OnScroll(SB_LINEDOWN));

    struct Step
    {
        int code;
        int thumb;
        bool moved;
        int position;
    };
    // From 91: a page up gives 81, a line up 80, and the top 0. A thumb at 500 is clamped to 91,
    // and the last two codes move nothing.
    const Step steps[] = {
        {SB_PAGEUP, 0, true, 81},   {SB_LINEUP, 0, true, 80},    {SB_TOP, 0, true, 0},
        {SB_LINEUP, 0, false, 0},   {SB_THUMBTRACK, 50, true, 50}, {SB_THUMBPOSITION, 500, true, 91},
        {SB_BOTTOM, 0, false, 91},  {8, 0, false, 91},           {SB_LINEDOWN - 2, 0, false, 91},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        EXPECT_EQ(info.OnScroll(s.code, s.thumb), s.moved);
        EXPECT_EQ(info.GetPos(), s.position);
    }
}

TEST(ScrollInfoTest, APageBeyondTheRangeResetsThePosition)
{
    QScrollBar bar;
    CScrollInfo info(&bar);
    info.SetRange(0, 100);
    info.SetPos(40);
    info.SetPage(101);
    // A page of 101 exceeds the range and resets the position to 0; a later SetPos(150) is clamped
    // to 100.
    EXPECT_EQ(info.GetPos(), 0);
    info.SetPos(150);
    EXPECT_EQ(info.GetPos(), 100);
}

TEST(ScrollInfoTest, BarRoundTripAndResetOnConstruction)
{
    QScrollBar bar;
    bar.setRange(5, 70);
    bar.setPageStep(7);
    bar.setValue(30);
    // A new model starts from nothing and clears the bar.
    CScrollInfo info(&bar);
    // Constructing the model clears the bar's earlier range, page and value to an empty
    // SCROLLINFO.
    EXPECT_EQ(CScrollInfo::Read(bar), SCROLLINFO{});

    for (const SCROLLINFO& model : {SCROLLINFO{-20, 300, 25, 17}, SCROLLINFO{0, 100, 10, 91}, SCROLLINFO{3, 3, 1, 3}}) {
        CScrollInfo::Write(bar, model);
        EXPECT_EQ(CScrollInfo::Read(bar), model);
    }
    info.SetRange(-20, 300);
    info.SetPage(25);
    info.SetPos(17);
    EXPECT_EQ(CScrollInfo::Read(bar), info.Info());
    EXPECT_EQ(bar.minimum(), -20);
    // The bar's maximum leaves out the page: 300 - 25 + 1 = 276.
    EXPECT_EQ(bar.maximum(), 276);
    EXPECT_EQ(bar.pageStep(), 25);
}

} // namespace
