// ctest-label: dlgtree
#include "controls/dialogs/wizard_page_order.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr int32_t A = 100, B = 101, C = 102, D = 103;

struct ButtonCase
{
    std::vector<int32_t> order;
    int position;
    uint32_t buttons;
};

TEST(WizardPageOrder, ButtonsFollowThePlaceInTheOrder)
{
    const ButtonCase cases[] = {
        {{A, B, C, 0}, 0, PSWIZB_NEXT},
        {{A, B, C, 0}, 1, PSWIZB_BACK | PSWIZB_NEXT},
        {{A, B, C, 0}, 2, PSWIZB_BACK | PSWIZB_FINISH},
        {{A, 0}, 0, PSWIZB_FINISH},
        {{A, B, -1, 0}, 1, PSWIZB_BACK | PSWIZB_NEXT}, // a placeholder still shows Next
        {{-1, B, C, 0}, 1, PSWIZB_NEXT},               // the page before is locked
        {{-1, B, 0}, 1, PSWIZB_FINISH},
        {{}, 0, PSWIZB_BACK | PSWIZB_NEXT},            // no order: the order of addition
    };
    for (const ButtonCase& c : cases) {
        CWizardPageOrder order;
        order.SetPageOrder(c.order, true);
        order.SetCurrentIndex(c.position);
        EXPECT_EQ(order.GetWizardButtons(), c.buttons) << "position " << c.position;
    }
}

TEST(WizardPageOrder, NextAndBackWalkTheOrder)
{
    CWizardPageOrder order;
    order.SetPageOrder({A, B, C, 0}, true);
    bool pressOk = true;
    EXPECT_EQ(order.NextPageId(&pressOk), B);
    EXPECT_FALSE(pressOk);
    EXPECT_EQ(order.NextPageId(&pressOk), C);
    EXPECT_EQ(order.GetCurrentIndex(), 2);
    // At the last entry Next closes the wizard as accepted and stays.
    EXPECT_EQ(order.NextPageId(&pressOk), -1);
    EXPECT_TRUE(pressOk);
    EXPECT_EQ(order.GetCurrentIndex(), 2);
    EXPECT_EQ(order.GetPrevPageId(), B);
    EXPECT_EQ(order.GetPrevPageId(), A);
    EXPECT_EQ(order.GetPrevPageId(), 0); // position 0
    EXPECT_EQ(order.GetCurrentIndex(), 0);

    // Without an order both answer 0 (the order of addition).
    CWizardPageOrder empty;
    EXPECT_EQ(empty.NextPageId(&pressOk), 0);
    EXPECT_FALSE(pressOk);
    EXPECT_EQ(empty.GetPrevPageId(), 0);
}

TEST(WizardPageOrder, LocksAndReplacedOrders)
{
    // A welcome page locks itself: the second page has no Back.
    CWizardPageOrder order;
    order.SetPageOrder({A, B, C, 0}, true);
    order.LockCurrentPage();
    EXPECT_EQ(order.NextPageId(nullptr), B);
    EXPECT_EQ(order.GetWizardButtons(), PSWIZB_NEXT);
    CWizardPageOrder copy = order;
    EXPECT_EQ(copy.GetPrevPageId(), -1); // Back would stay on the page

    // A page replaces the order while shown, keeping its position.
    order.SetPageOrder({-1, B, D, C, 0}, false);
    EXPECT_EQ(order.GetCurrentIndex(), 1);
    EXPECT_EQ(order.NextPageId(nullptr), D);

    // A page ending a preamble locks and restarts: no way back.
    order.LockCurrentPage();
    order.SetPageOrder({C, A, 0}, true);
    EXPECT_EQ(order.GetCurrentIndex(), 0);
    EXPECT_EQ(order.GetWizardButtons(), PSWIZB_NEXT);

    // An order without terminator gets one; a null list leaves none.
    order.SetPageOrder(std::vector<int32_t>{A, B}, true);
    EXPECT_EQ(order.GetOrder(), (std::vector<int32_t>{A, B, 0}));
    order.SetPageOrder(static_cast<const int32_t*>(nullptr), true);
    EXPECT_TRUE(order.IsEmpty());
    const int32_t raw[] = {C, B, A, 0, D};
    order.SetPageOrder(raw, true);
    EXPECT_EQ(order.GetOrder(), (std::vector<int32_t>{C, B, A, 0}));
    EXPECT_EQ(order.FindPosition(A), 2);
    EXPECT_EQ(order.FindPosition(D), -1); // the scan stops at the terminator
}

TEST(WizardPageOrder, PositionOnTheTerminatorIsAnInvalidArgument)
{
    CWizardPageOrder order;
    order.SetPageOrder({A, 0}, true);
    order.SetCurrentIndex(1);
    EXPECT_THROW(order.GetWizardButtons(), std::invalid_argument);
    EXPECT_THROW(order.NextPageId(nullptr), std::invalid_argument);
    order.SetCurrentIndex(7);
    EXPECT_THROW(order.GetPrevPageId(), std::invalid_argument);
    EXPECT_THROW(order.LockCurrentPage(), std::invalid_argument);
}

} // namespace
