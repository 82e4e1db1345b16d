#include "platform/SoundPlayerFactory.h"

#include "platform/SdlSoundPlayer.h"

namespace platform
{
    // Every player made is an SdlSoundPlayer on the shared device.
    std::unique_ptr<SoundPlayer> SoundPlayerFactory::create() { return std::make_unique<SdlSoundPlayer>(); }
}
