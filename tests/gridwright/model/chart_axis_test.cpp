// ctest-label: chartengine
#include "gridwright/model/axis_scale.h"
#include "gridwright/model/chart_axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds an axis from the Y flag set, or the X set when horizontal is true, and only then calls
// SetRange, because the range that SetRange produces depends on the axis kind: a division of 0
// gives 0 to 100 by 10 here, but whole decades on LogAxis.
CAxis LinearAxis(double minimum, double maximum, double division, bool horizontal = false)
{
    CAxis axis;
    axis.m_nFlags = horizontal ? CAxis::kXAxisFlags : CAxis::kYAxisFlags;
    axis.SetRange(minimum, maximum, division);
    return axis;
}

CAxis LogAxis(double minimum, double maximum)
{
    CAxis axis;
    // Clears Linear from the Y flag set and adds Logarithmic. With division 0, SetRange then
    // widens the range to whole decades, so 3 to 2000 becomes 1 to 10000 with division 1.
    axis.m_nFlags = (CAxis::kYAxisFlags & ~CAxis::Linear) | CAxis::Logarithmic;
    axis.SetRange(minimum, maximum, 0);
    return axis;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    // The size check is an ASSERT so the loop below never indexes past the end of actual.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    // The tolerance is relative, 1e-9 times the expected magnitude, with a floor of 1e-9 for small
    // values. An expected 0 allows ±1e-9 and an expected 1e6 allows ±1e-3.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << what << " " << i;
}

} // namespace

TEST(AxisArithmetic, RoundAxisRange)
{
    struct Case
    {
        double a, b, min, max, div;
    };
    // Each case gives an input span a to b and the expected rounded minimum, maximum and division
    // for a target of about 10 divisions. 3 to 97 becomes 0 to 100 by 10. A span of no width, 5 to
    // 5, still becomes 5 to 6 by 0.2. A negative span, -100 to -20, keeps its ends by 10.
    for (const Case& c : {Case{3, 97, 0, 100, 10}, Case{0, 10, 0, 10, 2}, Case{5, 5, 5, 6, 0.2}, Case{-3, 7, -4, 8, 2},
                          Case{3, 2000, 0, 2000, 500}, Case{-100, -20, -100, -20, 10}}) {
        double a = c.a, b = c.b, d = 0;
        RoundAxisRange(a, b, d, 10);
        EXPECT_DOUBLE_EQ(a, c.min) << c.a << " to " << c.b;
        EXPECT_DOUBLE_EQ(b, c.max) << c.a << " to " << c.b;
        EXPECT_DOUBLE_EQ(d, c.div) << c.a << " to " << c.b;
    }
}

TEST(AxisArithmetic, CountDecimalsAndFactorExponent)
{
    for (auto [value, decimals] : {std::pair{0.25, 2}, {1.0 / 3, 5}, {2.0, 0}, {-0.5, 0}, {0.2, 1}})
        EXPECT_EQ(CountDecimals(value), decimals) << value;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The exponent is the power of ten of the factor. Both 0 and NaN give 0 rather than an
    // undefined logarithm.
    for (auto [factor, exponent] : {std::pair{1000.0, 3}, {0.001, -3}, {1.0, 0}, {1e-300, -300}, {0.0, 0}, {nan, 0}})
        EXPECT_EQ(FactorExponent(factor), exponent) << factor;
}

TEST(AxisArithmetic, FormatAxisUnit)
{
    struct Case
    {
        QString title;
        int exponent;
        QString expected;
    };
    // '#' before a unit takes the SI prefix of the exponent: 3 gives k, -6 gives µ and 0 gives
    // none. A title with no '#' gets a " [*1E-3]" suffix. An exponent with no listed prefix, such
    // as 15, is written as "1E15 ". "##" is dropped, so a later '#' stays as text, and a title of
    // only "##" gives an empty string.
    for (const Case& c : {Case{u"U / #V"_s, 3, u"U / kV"_s}, Case{u"Current"_s, -3, u"Current [*1E-3]"_s},
                          Case{u"##"_s, 3, QString()}, Case{u"#A"_s, 15, u"1E15 A"_s},
                          Case{u"I / #A"_s, -6, u"I / \u00B5A"_s}, Case{u"t / #s"_s, 0, u"t / s"_s},
                          Case{u"a##b #c"_s, 3, u"ab #c"_s}, Case{u"Weg"_s, 0, u"Weg"_s}})
        EXPECT_EQ(FormatAxisUnit(c.title, c.exponent), c.expected) << c.title.toStdString();
}

TEST(AxisArithmetic, TitleUsesTheFactorOfTheDivision)
{
    // A range to 100000 by 20000 gives a factor of 1000. The empty title becomes " [*1E3]" and
    // each label shows its value over the factor, so 20000 is written "20".
    CAxis axis = LinearAxis(0, 100000, 20000);
    EXPECT_DOUBLE_EQ(axis.m_dFactor, 1000);
    EXPECT_EQ(axis.TitleText(), u" [*1E3]"_s);
    axis.SetPixelRange(0, 100);
    std::vector<QString> labels;
    for (double v : axis.LabelValues())
        labels.push_back(axis.LabelText(v));
    EXPECT_EQ(labels, (std::vector<QString>{u"0"_s, u"20"_s, u"40"_s, u"60"_s, u"80"_s, u"100"_s}));
}

TEST(AxisArithmetic, SetRangeOnBothKinds)
{
    CAxis log = LogAxis(3, 2000);
    EXPECT_DOUBLE_EQ(log.m_dMin, 1);
    EXPECT_DOUBLE_EQ(log.m_dMax, 10000);
    EXPECT_EQ(log.m_dDiv, 1);
    // A logarithmic axis reports its labels as decade exponents: 0 to 4 for 1 to 10000.
    ExpectValues(log.LabelValues(), {0, 1, 2, 3, 4}, "decades");

    CAxis linear = LinearAxis(3, 97, 0);
    EXPECT_EQ(linear.m_dMin, 0);
    EXPECT_EQ(linear.m_dMax, 100);
    EXPECT_EQ(linear.m_dDiv, 10);

    CAxis unrounded;
    unrounded.SetRangeUnrounded(3, 97, 10);
    EXPECT_EQ(unrounded.m_dMin, 3);
    EXPECT_EQ(unrounded.m_dMax, 97);
    EXPECT_EQ(unrounded.m_dDiv, 10);

    CAxis scaled;
    scaled.ApplyScale({1, 1000, 0, 2, true, 0xFF, u"f"_s});
    EXPECT_TRUE(scaled.IsLogarithmic());
    EXPECT_FALSE(scaled.m_nFlags & CAxis::Linear);
    EXPECT_EQ(scaled.m_dMax, 1000); // judged by the linear mode before the call
    EXPECT_EQ(scaled.m_dDiv, 200);
    EXPECT_EQ(scaled.m_nMinorTicks, 2);
}

TEST(AxisArithmetic, PixelMapping)
{
    struct Case
    {
        const char* name;
        bool horizontal, reversed;
        int32_t atMin, atMax;
    };
    // The pixel range is 50 to 450. A horizontal axis puts its minimum at 50. A vertical axis puts
    // its minimum at 450, because screen y grows downward. Reversed swaps the two ends. The middle
    // value 50 lands on 250 in all four cases. The round trip is checked only within half a unit,
    // since pixels are whole numbers.
    for (const Case& c : {Case{"horizontal", true, false, 50, 450}, Case{"horizontal reversed", true, true, 450, 50},
                          Case{"vertical", false, false, 450, 50}, Case{"vertical reversed", false, true, 50, 450}}) {
        CAxis axis = LinearAxis(0, 100, 20, c.horizontal);
        if (c.reversed)
            axis.m_nFlags |= CAxis::Reversed;
        axis.SetPixelRange(50, 450);
        EXPECT_EQ(axis.ValueToPixel(0), c.atMin) << c.name;
        EXPECT_EQ(axis.ValueToPixel(100), c.atMax) << c.name;
        EXPECT_EQ(axis.ValueToPixel(50), 250) << c.name;
        EXPECT_NEAR(axis.PixelToValue(axis.ValueToPixel(25)), 25, 0.5) << c.name;
    }
    CAxis log = LogAxis(1, 1000);
    log.m_nFlags |= CAxis::Horizontal;
    log.SetPixelRange(0, 300);
    // 1 to 1000 spans three decades over 300 pixels, so each decade takes 100 pixels. 10 maps to
    // 100, and pixel 200 maps back to 100.
    EXPECT_EQ(log.ValueToPixel(10), 100);
    EXPECT_EQ(log.ValueToPixel(0), 0); // no place on a logarithmic axis
    EXPECT_FALSE(log.HasPixel(-1));
    EXPECT_NEAR(log.PixelToValue(200), 100, 1e-9);

    // Far beyond the range the pixel stays within 2^30.
    CAxis tiny = LinearAxis(0, 1e-300, 1e-301, true);
    tiny.SetPixelRange(0, 100);
    // The raw position of 1 on a 1e-300 range over 100 pixels would be about 1e302 pixels, far
    // beyond int32, so the result is clamped to ±2^30.
    EXPECT_EQ(tiny.ValueToPixel(1), 1 << 30);
    EXPECT_EQ(tiny.ValueToPixel(-1), -(1 << 30));
}

TEST(AxisWalks, LabelsGridAndMinorTicks)
{
    CAxis straddling = LinearAxis(-4, 8, 2);
    // The walk lists the values from zero up to the maximum first, then from -2 down to the
    // minimum. The grid walk omits 0 and the minimum -4.
    ExpectValues(straddling.LabelValues(), {0, 2, 4, 6, 8, -2, -4}, "labels across zero");
    ExpectValues(straddling.GridValues(), {2, 4, 6, 8, -2}, "grid across zero, none at the minimum");

    CAxis plain = LinearAxis(0, 100, 20);
    // By default the grid of 0 to 100 leaves out its minimum 0. NoGridAtMaximum instead leaves out
    // 100.
    ExpectValues(plain.GridValues(), {20, 40, 60, 80, 100}, "grid");
    plain.m_nGridFlags = CAxis::NoGridAtMaximum;
    ExpectValues(plain.GridValues(), {0, 20, 40, 60, 80}, "grid without the maximum");
    plain.m_nGridFlags = CAxis::NoGridAtMinimum;
    // With Reversed, NoGridAtMinimum drops 100 rather than 0, so the flag follows the reversed
    // direction.
    plain.m_nFlags |= CAxis::Reversed;
    ExpectValues(plain.GridValues(), {0, 20, 40, 60, 80}, "grid reversed");
    plain.m_nMinorTicks = 2;
    // Two minor ticks per division of 20 gives a tick every 10, and both range ends are included,
    // 11 values in all.
    ExpectValues(plain.MinorTickValues(), {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, "minor ticks");
    plain.m_nMinorTicks = 0;
    EXPECT_TRUE(plain.MinorTickValues().empty());

    CAxis log = LogAxis(1, 100);
    // A logarithmic grid steps by 1 within the first decade and by 10 within the second, then ends
    // at 100.
    ExpectValues(log.GridValues(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, "decades");

    CAxis categories;
    // With this flag value and a range of 0 to 3, the labels sit in the middle of each unit: 0.5,
    // 1.5 and 2.5.
    categories.m_nFlags = 0x800;
    categories.m_dMin = 0;
    categories.m_dMax = 3;
    ExpectValues(categories.LabelValues(), {0.5, 1.5, 2.5}, "categories");
}

TEST(AxisWalks, StoredRangesThatCannotBeLaidOut)
{
    // A wide range by a tiny division stops after the step limit.
    CAxis wide = LinearAxis(0, 1e9, 1e-9);
    // 1e9 over a division of 1e-9 would be 1e18 steps. Each walk stops at kMaxSteps instead, and
    // the minor ticks at no more than twice that.
    EXPECT_EQ(wide.LabelValues().size(), size_t(CAxis::kMaxSteps));
    EXPECT_EQ(wide.GridValues().size(), size_t(CAxis::kMaxSteps));
    EXPECT_LE(wide.MinorTickValues().size(), size_t(2 * CAxis::kMaxSteps));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        double minimum, maximum, division;
        bool logarithmic;
    };
    // None of these stored ranges can be laid out: a reversed pair, a NaN end, a division of zero
    // or below, and a logarithmic minimum below zero. CanLayOut is false, and every walk returns
    // empty rather than looping or failing.
    for (const Case& c : {Case{"minimum above maximum", 10, 0, 1, false}, Case{"NaN maximum", 0, nan, 1, false},
                          Case{"zero division", 0, 10, 0, false}, Case{"negative division", 0, 10, -1, false},
                          Case{"logarithmic from -5", -5, 100, 1, true}}) {
        CAxis axis;
        if (c.logarithmic)
            axis.m_nFlags = CAxis::Logarithmic;
        axis.m_dMin = c.minimum;
        axis.m_dMax = c.maximum;
        axis.m_dDiv = c.division;
        EXPECT_FALSE(axis.CanLayOut()) << c.name;
        EXPECT_TRUE(axis.LabelValues().empty()) << c.name;
        EXPECT_TRUE(axis.GridValues().empty()) << c.name;
        EXPECT_TRUE(axis.MinorTickValues().empty()) << c.name;
    }
}
