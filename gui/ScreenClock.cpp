/*
 * Gives screen timers one clock: the installed test clock while one is set, else a steady
 * monotonic clock.
 */
#include "gui/ScreenClock.h"

#include <chrono>

namespace
{
    class SteadyScreenClock : public ScreenClock
    {
    public:
        unsigned long now() const override
        {
            // steady_clock never goes backwards, which ScreenClock::now promises.
            const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
            return static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        }
    };

    SteadyScreenClock steadyClock;
    ScreenClock* installedClock = nullptr;
}

ScreenClock& ScreenClock::current()
{
    // With nothing installed, the built-in steady clock answers.
    return installedClock != nullptr ? *installedClock : steadyClock;
}

void ScreenClock::install(ScreenClock* clock)
{
    installedClock = clock;
}
