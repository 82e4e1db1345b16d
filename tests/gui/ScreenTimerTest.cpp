/*
 * Tests that ScreenTimer counts milliseconds since its last reset on whatever ScreenClock is
 * installed. The fixture installs a ManualScreenClock in SetUp and restores the real clock in
 * TearDown with install(nullptr), so later tests see real time.
 */
#include "gui/ScreenClock.h"
#include "gui/ScreenTimer.h"
#include "support/ManualScreenClock.h"

#include <gtest/gtest.h>

namespace
{
    class ScreenTimerOnManualClock : public ::testing::Test
    {
    protected:
        void SetUp() override { ScreenClock::install(&clock); }
        void TearDown() override { ScreenClock::install(nullptr); }

        ManualScreenClock clock;
    };
}

TEST_F(ScreenTimerOnManualClock, getMillisecondsShouldCountFromTheLastReset)
{
    ScreenTimer timer;
    EXPECT_EQ(timer.getMilliseconds(), 0u);

    clock.advance(35);
    EXPECT_EQ(timer.getMilliseconds(), 35u);

    timer.reset();
    clock.advance(20);
    EXPECT_EQ(timer.getMilliseconds(), 20u);
}

TEST_F(ScreenTimerOnManualClock, timerStartedOnAnotherClockShouldReadZeroUntilReset)
{
    ScreenTimer timer;
    clock.advance(50);
    ManualScreenClock other;
    ScreenClock::install(&other);

    other.advance(10);
    // The timer's start was taken on the first clock. After switching, it reads 0 (10 ms on the
    // new clock still gives 0) until reset takes a fresh start there; then 7 ms reads 7.
    EXPECT_EQ(timer.getMilliseconds(), 0u);

    timer.reset();
    other.advance(7);
    EXPECT_EQ(timer.getMilliseconds(), 7u);
}

TEST(ScreenClockDefault, realClockShouldBeInstalledUnlessATestInstallsAnother)
{
    ManualScreenClock manual;
    ScreenClock& real = ScreenClock::current();
    EXPECT_NE(&real, &manual);

    ScreenClock::install(&manual);
    EXPECT_EQ(&ScreenClock::current(), &manual);
    ScreenClock::install(nullptr);
    EXPECT_EQ(&ScreenClock::current(), &real);

    const unsigned long before = real.now();
    // Only checks that two readings of the real clock do not go backwards.
    EXPECT_GE(real.now(), before) << "never goes backwards";
}
