// The one tick rule the profile graph and the axis rulers share, and the decimals that fit a
// span, over ranges from micrometres to hundreds of millimetres.
#include "data/ticks/ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each case checks the exact step, that the step is 1, 2 or 5 times a power of ten, and that span
// over step stays within maxTicks. For example, span 20.64 in 5 ticks needs at least 4.128, and
// the next allowed step is 5.0.
TEST(TickStep, IsOneTwoOrFiveTimesAPowerOfTenAndKeepsTheTickCount) {
    struct Case {
        double span;
        int maxTicks;
        double step;
    };
    const Case cases[] = {
        {0.002, 5, 0.0005}, {0.0037, 5, 0.001}, {1.0, 5, 0.2},   {2.77, 5, 1.0},
        {10.0, 5, 2.0},     {20.64, 5, 5.0},    {15.44, 6, 5.0}, {0.02, 4, 0.005},
        {480.0, 8, 100.0},  {819.2, 5, 200.0},  {1.0, 10, 0.1},  {5.0, 1, 5.0},
    };
    for (const Case& c : cases) {
        const double step = zelvar::tickStep(c.span, c.maxTicks);
        EXPECT_NEAR(step, c.step, c.step * 1e-9) << c.span << " in " << c.maxTicks;
        // The 1e-9 stops log10 of an exact power such as 0.001 from landing just below its
        // integer, which would make floor drop a decade and give a mantissa of 10 instead of 1.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                    std::abs(mantissa - 5) < 1e-9)
            << step;
        // The slack lets a step that divides the span exactly pass despite rounding, such as 1.0
        // in 10 ticks of 0.1.
        EXPECT_LE(c.span / step, c.maxTicks + 1e-9) << c.span;
    }
    // Zero, negative, infinite and NaN spans must all give a step of 0.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(zelvar::tickStep(bad, 5), 0.0) << bad;
    }
}

TEST(TicksBetween, TakesEveryMultipleInsideTheRangeEndsIncluded) {
    const std::vector<double> mm = zelvar::ticksBetween(0.0, 20.64, 5.0);
    EXPECT_EQ(mm, (std::vector<double>{0.0, 5.0, 10.0, 15.0, 20.0}));
    // From -1.24 to 1.53 by 0.5, the first multiple at or above the low end is -1.0 and the last
    // at or below the high end is 1.5, so there are six ticks.
    const std::vector<double> um = zelvar::ticksBetween(-1.24, 1.53, 0.5);
    EXPECT_EQ(um, (std::vector<double>{-1.0, -0.5, 0.0, 0.5, 1.0, 1.5}));
    // Ends that are multiples only after rounding are still taken.
    EXPECT_EQ(zelvar::ticksBetween(0.1 + 0.2, 0.9, 0.3).size(), 3U);
    // A reversed range, a zero step and an infinite end each give an empty list.
    EXPECT_TRUE(zelvar::ticksBetween(1.0, 0.0, 0.5).empty());
    EXPECT_TRUE(zelvar::ticksBetween(0.0, 1.0, 0.0).empty());
    EXPECT_TRUE(zelvar::ticksBetween(0.0, std::numeric_limits<double>::infinity(), 1.0).empty());
}

TEST(FittedDecimals, ShowAboutFourSignificantDigitsOfTheSpan) {
    struct Case {
        double low;
        double high;
        int decimals;
        double value;
        const char* text;
    };
    // With about four significant digits, span 20.64 gets 2 decimals and span 0.002 gets 6. Zero
    // spans still get decimals: 3 to 3 gives 3, and 0 to 0 gives 1. The last case prints -1e-9 at
    // 8 decimals with no minus sign.
    const Case cases[] = {
        {-1.24, 1.53, 3, 1.5347, "1.535"},
        {0.0, 0.002, 6, 0.00123, "0.001230"},
        {0.0, 20.64, 2, 20.64, "20.64"},
        {0.0, 5000.0, 0, 4999.6, "5000"},
        {3.0, 3.0, 3, 3.0, "3.000"},
        {0.0, 0.0, 1, 0.0, "0.0"},
        {-0.00001, 0.0, 8, -0.000000001, "0.00000000"},
    };
    for (const Case& c : cases) {
        const int decimals = zelvar::fittedDecimals(c.low, c.high);
        EXPECT_EQ(decimals, c.decimals) << c.low << " to " << c.high;
        EXPECT_EQ(zelvar::fixedText(c.value, decimals), c.text);
    }
    // stepDecimals counts the decimals the step itself needs, for example 0.05 needs 2 and 5.0
    // needs 0.
    EXPECT_EQ(zelvar::stepDecimals(0.05), 2);
    EXPECT_EQ(zelvar::stepDecimals(0.2), 1);
    EXPECT_EQ(zelvar::stepDecimals(5.0), 0);
    EXPECT_EQ(zelvar::stepDecimals(1e-3), 3);
}

} // namespace
