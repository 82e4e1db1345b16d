#pragma once

#include "platform/PerformanceCounter.h"

namespace platform
{
    /// The performance counter of this system: the monotonic clock in nanoseconds, so it never jumps when
    /// the wall clock is set.
    class MonotonicCounter : public PerformanceCounter
    {
    public:
        std::int64_t now() const override;
        std::int64_t frequency() const override { return 1000000000; }

        /// The one counter the game reads; it has no state, so sharing it is safe.
        static const MonotonicCounter& instance();
    };
}
