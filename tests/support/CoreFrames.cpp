/*
 * Runs game frames at 16 ms each until a condition holds or thirty seconds pass;
 * framesUntilStopped waits on Core::running.
 */
#include "support/CoreFrames.h"

#include "core/Core.h"

#include <chrono>
#include <thread>

bool framesUntil(Core& core, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
        core.updateFrame(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Checked once more after the loop, so a condition met on the last frame or right at the
    // deadline still counts as success.
    return done();
}

bool framesUntilStopped(Core& core)
{
    return framesUntil(core, [&core] { return !core.running; });
}
