/*
 * Reads CLOCK_MONOTONIC in nanoseconds and hands out one shared, stateless instance.
 */
#include "platform/MonotonicCounter.h"

#include <time.h>

namespace platform
{
    std::int64_t MonotonicCounter::now() const
    {
        timespec ts;
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        // 2 s and 500 ns give 2000000500 ticks.
        return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    const MonotonicCounter& MonotonicCounter::instance()
    {
        static const MonotonicCounter counter;
        return counter;
    }
}
