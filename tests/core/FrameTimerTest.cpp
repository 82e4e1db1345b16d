/*
 * Tests FrameTimer against a ManualCounter whose ticks and ticksPerSecond each test sets by hand,
 * so every expected value follows from plain arithmetic. The timer reads the counter when it is
 * built and again on each advance(), and its factor gives the elapsed ticks in sixtieths of a
 * second.
 */
#include "core/FrameTimer.h"
#include "support/ManualCounter.h"

#include <gtest/gtest.h>

namespace
{
    struct FactorCase
    {
        const char* name;
        std::int64_t ticksPerSecond;
        std::int64_t elapsedTicks;
        float factor;
    };

    void PrintTo(const FactorCase& c, std::ostream* out) { *out << c.name; }

    class FrameTimerFactor : public ::testing::TestWithParam<FactorCase>
    {
    };
}

TEST(FrameTimer, constructionShouldReadCounterOnceForFrequencyAndLast)
{
    ManualCounter counter;
    counter.ticks = 123456;
    FrameTimer timer(counter);
    // Construction reads the counter once. Frequency comes out as 1000 when ticksPerSecond is left
    // unset, last holds the tick value at that moment, and the new timer becomes the singleton.
    EXPECT_FLOAT_EQ(timer.rate, 60.0f);
    EXPECT_EQ(timer.frequency, 1000);
    EXPECT_EQ(timer.last, 123456);
    EXPECT_EQ(&FrameTimer::getSingleton(), &timer);
}

TEST_P(FrameTimerFactor, advanceShouldGiveElapsedTimeInSixtiethsOfSecond)
{
    const FactorCase& c = GetParam();
    ManualCounter counter;
    counter.ticksPerSecond = c.ticksPerSecond;
    FrameTimer timer(counter);
    counter.ticks += c.elapsedTicks;
    timer.advance();
    EXPECT_NEAR(timer.factor, c.factor, 1e-4f);
    EXPECT_EQ(timer.now, counter.ticks);
    EXPECT_EQ(timer.last, counter.ticks);
}

// The factor is elapsed ticks divided by frequency, times 60. For example, 10 ticks at 600 per
// second is 1/60 s, giving 1.0, and 50000000 ticks at 1e9 is 0.05 s, giving 3.0. The last three
// cases expect 1.0 when the elapsed ticks are zero or negative or the frequency is zero.
INSTANTIATE_TEST_SUITE_P(
    FrameTimer, FrameTimerFactor,
    ::testing::Values(FactorCase{"one_frame_at_sixty", 600, 10, 1.0f},
                      FactorCase{"two_frames_at_sixty", 600, 20, 2.0f},
                      FactorCase{"half_a_frame", 1200, 10, 0.5f},
                      FactorCase{"nanosecond_counter", 1000000000, 50000000, 3.0f},
                      FactorCase{"counter_did_not_advance", 600, 0, 1.0f},
                      FactorCase{"counter_went_back", 600, -30, 1.0f},
                      FactorCase{"no_frequency", 0, 10, 1.0f}),
    [](const ::testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.name); });

TEST(FrameTimer, advanceShouldMeasureFromPreviousPassNotFromCreation)
{
    ManualCounter counter;
    counter.ticksPerSecond = 600;
    FrameTimer timer(counter);
    counter.ticks += 30;
    timer.advance();
    counter.ticks += 10;
    timer.advance();
    // The 10 ticks since the second advance give a factor of 1.0, not the 40 ticks since
    // construction, because each advance moves last up to now.
    EXPECT_FLOAT_EQ(timer.factor, 1.0f);
}

TEST(FrameTimer, millisecondsSinceShouldTruncateAndNeverGoBelowZero)
{
    ManualCounter counter;
    counter.ticksPerSecond = 1000000;
    FrameTimer timer(counter);
    const std::int64_t start = timer.read();
    counter.ticks += 35999;
    // 35999 ticks at a million per second is 35.999 ms, which truncates to 35. A start ten ticks
    // in the future gives 0 rather than a negative or wrapped value.
    EXPECT_EQ(timer.millisecondsSince(start), 35u);
    EXPECT_EQ(timer.millisecondsSince(counter.ticks + 10), 0u);
}
