// ctest-label: designview
#include "editor/design/tab_transfer.h"

#include <gtest/gtest.h>

namespace {

using S = TabTransferStep;

// A plan's inputs and the steps expected from them, compared as one ordered list.
struct TransferCase
{
    PageTab left;
    PageTab entered;
    bool sourceModified;
    QList<S> steps;
};

class TabTransferTest : public testing::TestWithParam<TransferCase>
{
};

// Equality on the whole list fails on a wrong order as well as on a missing or extra step.
TEST_P(TabTransferTest, MovesThePageTextAsTheTableSays)
{
    const TransferCase& c = GetParam();
    EXPECT_EQ(PlanTabTransfer(c.left, c.entered, c.sourceModified), c.steps);
}

// In the cases shown, leaving Design for another tab starts by noting its modified state and
// taking its HTML. Leaving an unmodified Html tab moves nothing, while a modified one loads its
// text into design as dirty. Staying on the same tab, or coming from None, plans nothing.
INSTANTIATE_TEST_SUITE_P(
    Tabs, TabTransferTest,
    testing::Values(
        TransferCase{PageTab::Design, PageTab::Html, false, {S::NoteDesignModified, S::TakeDesignHtml, S::FillSource}},
        TransferCase{PageTab::Design, PageTab::Preview, false, {S::NoteDesignModified, S::TakeDesignHtml, S::LoadPreview}},
        TransferCase{PageTab::Design, PageTab::StartPage, false, {S::NoteDesignModified, S::TakeDesignHtml}},
        TransferCase{PageTab::Html, PageTab::Design, false, {}},
        TransferCase{PageTab::Html, PageTab::Preview, false, {}},
        TransferCase{PageTab::Html, PageTab::Design, true, {S::TakeSourceText, S::LoadDesignDirty}},
        TransferCase{PageTab::Html, PageTab::Preview, true, {S::TakeSourceText, S::LoadDesignDirty, S::LoadPreview}},
        TransferCase{PageTab::Html, PageTab::StartPage, true, {S::TakeSourceText}},
        TransferCase{PageTab::Preview, PageTab::Design, true, {S::RestoreDesignModified}},
        TransferCase{PageTab::Preview, PageTab::Html, false, {S::FillSource}},
        TransferCase{PageTab::StartPage, PageTab::Design, true, {}},
        TransferCase{PageTab::None, PageTab::Design, false, {}},
        TransferCase{PageTab::Design, PageTab::Design, true, {}}));

// Index 1 is Design, 2 is Html and 3 is Preview. Activated returns the tab being left, or None
// when the active index is reported again. An unknown index such as 99 leaves no tab active.
TEST(ActiveTabTrackerTest, ReportsTheTabReallyLeftAndNothingForARepeatedReport)
{
    ActiveTabTracker tracker;
    EXPECT_EQ(tracker.Activated(1), PageTab::None);
    EXPECT_EQ(tracker.Activated(2), PageTab::Design);
    EXPECT_EQ(tracker.Activated(2), PageTab::None) << "the second of a double report";
    EXPECT_EQ(tracker.Activated(3), PageTab::Html);
    EXPECT_EQ(tracker.Active(), PageTab::Preview);
    EXPECT_EQ(tracker.Activated(99), PageTab::Preview);
    EXPECT_EQ(tracker.Active(), PageTab::None);
}

} // namespace
