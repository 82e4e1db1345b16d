#include "support/CoreFrames.h"

#include "core/Core.h"

#include <chrono>
#include <thread>

bool framesUntilStopped(Core& core)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (core.running && std::chrono::steady_clock::now() < deadline)
    {
        core.updateFrame(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !core.running;
}
