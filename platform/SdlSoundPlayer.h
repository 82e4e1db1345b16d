#pragma once

#include "platform/SoundPlayer.h"
#include "platform/SoundVoice.h"

#include <memory>

namespace platform
{
    class SdlAudioDevice;

    /// A SoundPlayer on the shared SDL_mixer output: one voice of its own, mixed with every other player's.
    class SdlSoundPlayer : public SoundPlayer
    {
    public:
        SdlSoundPlayer();
        ~SdlSoundPlayer() override;

        bool open(const std::string& path) override;
        unsigned long length() const override;
        unsigned long position() const override;
        bool play() override;
        bool playLoop(unsigned long startMs, unsigned long endMs, unsigned int cycles, bool continueAfter) override;
        void stop() override;
        Status status() const override;
        bool slideVolume(unsigned long startMs, int startLeft, int startRight, unsigned long endMs, int endLeft,
                         int endRight) override;
        std::string lastError() const override;

        /// The volume being applied now, 0 to 100 (for checks; the left side).
        int currentVolume() const;

    private:
        bool fail(const std::string& reason);

        std::shared_ptr<SdlAudioDevice> device;
        // Read by the audio thread: every access goes through the device's lock.
        SoundVoice voice;
        std::string error;
    };
}
