#pragma once

/// The clock every screen timer reads, in milliseconds. The game runs on the real monotonic clock; tests
/// install a clock they advance by hand, so fades, typewriter text and waits run without waiting.
class ScreenClock
{
public:
    virtual ~ScreenClock() = default;

    /// Milliseconds since an arbitrary fixed point; never goes backwards.
    virtual unsigned long now() const = 0;

    /// The installed clock (the real one unless a test installed another).
    static ScreenClock& current();

    /// Makes clock the one every screen timer reads (not owned); null puts the real clock back.
    /// Timers started on another clock read 0 until they are reset.
    static void install(ScreenClock* clock);
};
