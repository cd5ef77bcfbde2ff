// ctest-label: propsheet;qmframe
// Check rows standing for the bits of a flag set, in both directions.
#include "controls/propgrid/grid_property_check.h"
#include "controls/propgrid/property_change_notifier.h"

#include <gtest/gtest.h>

TEST(FlagExchange, RangeFromTwoHundred)
{
    struct Case
    {
        uint32_t id;
        int bit; // -1: the row is not part of the range
    };
    for (const Case& c : {Case{199, -1}, Case{200, 0}, Case{203, 3}, Case{231, 31}, Case{232, 0}, Case{233, -1}}) {
        SCOPED_TRACE(c.id);
        // Loading: the row shows the bit.
        CGridPropertyCheck row(QStringLiteral("row"), c.bit < 0, {}, c.id);
        uint32_t flags = c.bit < 0 ? 0 : (1u << c.bit);
        ExchangeFlagRange(&row, 200, flags);
        EXPECT_EQ(row.IsChecked(), true);
        // Saving: the person cleared the row; the bit follows, nothing else.
        flags = 0xFFFFFFFFu;
        CPropVariant value = row.GetValue();
        value.boolVal = 0;
        row.SetValue(value);
        row.SetChanged(true);
        ExchangeFlagRange(&row, 200, flags);
        EXPECT_EQ(flags, c.bit < 0 ? 0xFFFFFFFFu : ~(1u << c.bit));
        EXPECT_FALSE(row.IsChecked());
    }
}

TEST(FlagExchange, OneBitByItsId)
{
    CGridPropertyCheck row(QStringLiteral("kind"), false, {}, 101);
    uint32_t flags = 0x2;
    ExchangeFlagBit(&row, 100, flags, 1);
    EXPECT_FALSE(row.IsChecked()); // another id: untouched
    ExchangeFlagBit(&row, 101, flags, 1);
    EXPECT_TRUE(row.IsChecked());
    row.SetChanged(true);
    CPropVariant value = row.GetValue();
    value.boolVal = 0;
    row.SetValue(value);
    ExchangeFlagBit(&row, 101, flags, 1);
    EXPECT_EQ(flags, 0u);
}
