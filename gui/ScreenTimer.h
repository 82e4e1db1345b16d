#pragma once

class ScreenClock;

/// A screen's stopwatch for fades, typewriter text and waits: milliseconds since the last reset, read from
/// the installed ScreenClock.
class ScreenTimer
{
public:
    /// Starts at once, as if reset.
    ScreenTimer();

    void reset();

    /// Whole milliseconds since the last reset; 0 when the clock in use has been replaced since then.
    unsigned long getMilliseconds() const;

private:
    const ScreenClock* clock;
    unsigned long start;
};
