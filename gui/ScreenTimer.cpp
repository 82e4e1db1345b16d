#include "gui/ScreenTimer.h"

#include "gui/ScreenClock.h"

ScreenTimer::ScreenTimer() : clock(nullptr), start(0)
{
    reset();
}

void ScreenTimer::reset()
{
    clock = &ScreenClock::current();
    start = clock->now();
}

unsigned long ScreenTimer::getMilliseconds() const
{
    const ScreenClock& current = ScreenClock::current();
    // A timer reset on a clock that has since been swapped out has no meaningful start on the new one.
    if (&current != clock)
        return 0;
    const unsigned long now = current.now();
    return now >= start ? now - start : 0;
}
