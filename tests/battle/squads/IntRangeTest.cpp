/*
 * Checks the two IntRange helpers: truncated, which turns a double into an int, and clamped, which
 * narrows a long long. One parameterised suite runs each TruncatedCase row through a single
 * assertion, and one plain test covers clamped.
 */
#include "battle/squads/IntRange.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace
{
    struct TruncatedCase
    {
        const char* name;
        double number;
        int whole;
    };

    class IntRangeTest : public ::testing::TestWithParam<TruncatedCase>
    {
    };

    TEST_P(IntRangeTest, truncatedShouldGoTowardZeroAndStopAtIntsEnds)
    {
        // The rows trace truncation toward zero (2.9 gives 2, -2.9 gives -2), saturation at
        // INT_MAX and INT_MIN for finite values and infinities past them, and 0 for NaN.
        EXPECT_EQ(GetParam().whole, IntRange::truncated(GetParam().number));
    }

    INSTANTIATE_TEST_SUITE_P(
        Numbers, IntRangeTest,
        ::testing::Values(TruncatedCase{"positive", 2.9, 2}, TruncatedCase{"negative", -2.9, -2},
                          TruncatedCase{"justBelowMax", 2147483646.5, 2147483646},
                          TruncatedCase{"max", 2147483647.0, INT_MAX}, TruncatedCase{"aboveMax", 3e9, INT_MAX},
                          TruncatedCase{"min", -2147483648.0, INT_MIN}, TruncatedCase{"belowMin", -3e9, INT_MIN},
                          TruncatedCase{"infinite", INFINITY, INT_MAX}, TruncatedCase{"minusInfinite", -INFINITY, INT_MIN},
                          TruncatedCase{"nan", std::numeric_limits<double>::quiet_NaN(), 0}),
        [](const ::testing::TestParamInfo<TruncatedCase>& info) { return std::string(info.param.name); });

    TEST(IntRangeSumTest, clampedShouldKeepAWideSumWithinInt)
    {
        // The sum is formed in long long, so it passes INT_MAX before clamped sees it; -95 is
        // already in range and comes back unchanged.
        EXPECT_EQ(INT_MAX, IntRange::clamped(static_cast<long long>(INT_MAX) + 100));
        EXPECT_EQ(INT_MIN, IntRange::clamped(static_cast<long long>(INT_MIN) - 100));
        EXPECT_EQ(-95, IntRange::clamped(-95));
    }
}
