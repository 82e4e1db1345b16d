#pragma once

#include <string>

namespace platform
{
    /// What the game asks of this machine's graphics before it opens its window.
    class GraphicsPlatform
    {
    public:
        /// The render system the game runs on. The engine knows it by this name once "Plugins.cfg" loads its
        /// plug-in; without it the game cannot start.
        static constexpr const char* renderSystemName = "OpenGL Rendering Subsystem";

        /// Whether an X display can be opened. The engine's GL render system crashes without one, so the
        /// game asks first. On false, `reason` says what is missing.
        static bool displayAvailable(std::string& reason);
    };
}
