#pragma once

#include "platform/PerformanceCounter.h"

/// A performance counter that only moves when the test moves it: 1000 ticks per second, so a tick is a
/// millisecond.
class ManualCounter : public platform::PerformanceCounter
{
public:
    std::int64_t now() const override { return ticks; }
    std::int64_t frequency() const override { return ticksPerSecond; }

    void advanceMilliseconds(std::int64_t ms) { ticks += ms * ticksPerSecond / 1000; }

    std::int64_t ticks = 5000;
    std::int64_t ticksPerSecond = 1000;
};
