#pragma once

#include <cstdint>

namespace platform
{
    /// A high-resolution counter: ticks from some fixed point, and how many ticks make a second.
    /// The frame loop reads it through this interface so tests can drive time by hand.
    class PerformanceCounter
    {
    public:
        virtual ~PerformanceCounter() = default;

        virtual std::int64_t now() const = 0;
        virtual std::int64_t frequency() const = 0;
    };
}
