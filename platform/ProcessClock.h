#pragma once

namespace platform
{
    /// How long this program has been running, from the moment the system started its process (so the
    /// loading of the libraries counts too). The system keeps that moment in hundredths of a second.
    class ProcessClock
    {
    public:
        /// Milliseconds since the process started; since the first call when the system does not tell.
        static long millisecondsSinceStart();
    };
}
