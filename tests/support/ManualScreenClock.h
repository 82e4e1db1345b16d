#pragma once

#include "gui/ScreenClock.h"

/// A screen clock that moves only when a test says so: install it, build the screens, then advance it
/// between updates to run fades, typewriter text and waits step by step.
class ManualScreenClock : public ScreenClock
{
public:
    unsigned long now() const override { return milliseconds; }

    void advance(unsigned long by) { milliseconds += by; }

private:
    // Not 0, so that a timer reset at the start is told from one never reset.
    unsigned long milliseconds = 1000;
};
