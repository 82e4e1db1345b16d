#pragma once

#include "core/VxSingleton.h"

#include <cstdint>

namespace platform
{
    class PerformanceCounter;
}

/// The frame-rate clock: how long the last loop pass took, in sixtieths of a second (`factor`), for the
/// effects that step by frame. The frame loop advances it once per pass; readers only read `factor`.
class FrameTimer : public velkai::VxSingleton<FrameTimer>
{
public:
    /// Reads the counter once: `frequency` and `last` start from it.
    explicit FrameTimer(const platform::PerformanceCounter& counter);

    float rate = 60.0f;        ///< the reference frame rate
    std::int64_t frequency;    ///< counter ticks per second
    std::int64_t now;          ///< counter value at the top of the current pass
    std::int64_t last;         ///< counter value of the previous pass
    float factor = 1.0f;       ///< elapsed time since the previous pass in units of 1/rate; 1 when not > 0

    /// The top of a loop pass: reads the counter into `now`, works out `factor`, moves `last` on.
    void advance();

    /// The counter now, and whole milliseconds since an earlier reading (0 if the counter went back).
    /// The frame loop times each frame with these.
    std::int64_t read() const;
    unsigned long millisecondsSince(std::int64_t start) const;

private:
    const platform::PerformanceCounter& counter;
};
