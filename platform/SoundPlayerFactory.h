#pragma once

#include "platform/SoundPlayer.h"

#include <memory>

namespace platform
{
    /// Makes the game's sound players. They always exist, with or without a sound device; without one
    /// their operations fail and say why.
    class SoundPlayerFactory
    {
    public:
        static std::unique_ptr<SoundPlayer> create();
    };
}
