#include "core/FrameTimer.h"

#include "platform/PerformanceCounter.h"

FrameTimer::FrameTimer(const platform::PerformanceCounter& counter)
    : frequency(counter.frequency()), now(counter.now()), last(now), counter(counter)
{
}

void FrameTimer::advance()
{
    now = counter.now();
    const double ticksPerFrame = static_cast<double>(frequency) / rate;
    factor = ticksPerFrame > 0.0 ? static_cast<float>(static_cast<double>(now - last) / ticksPerFrame) : 0.0f;
    // A counter that did not move (or a frequency of 0) must not stop everything that steps by it.
    if (!(factor > 0.0f))
        factor = 1.0f;
    last = now;
}

std::int64_t FrameTimer::read() const { return counter.now(); }

unsigned long FrameTimer::millisecondsSince(std::int64_t start) const
{
    const std::int64_t ticks = counter.now() - start;
    if (ticks <= 0 || frequency <= 0)
        return 0;
    return static_cast<unsigned long>(ticks * 1000 / frequency);
}
