#pragma once

#include "platform/SoundVoice.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform
{
    /// The one SDL_mixer output shared by every player of the process. SDL_mixer streams only one "music"
    /// at a time, so the device takes its music hook instead and mixes the players' voices itself: each
    /// stream is decoded whole into memory and played, looped and faded sample-exactly on the audio thread.
    ///
    /// The device opens when the first player needs it and closes when the last player lets it go. When no
    /// output can be opened (no sound card and no dummy driver) it stays closed and says why; players then
    /// fail to open files with that text.
    class SdlAudioDevice
    {
    public:
        static std::shared_ptr<SdlAudioDevice> acquire();

        ~SdlAudioDevice();
        SdlAudioDevice(const SdlAudioDevice&) = delete;
        SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

        bool isOpen() const { return open; }
        /// Why the output could not be opened; empty when it is open.
        const std::string& openError() const { return error; }

        /// Decodes a file (any format SDL_mixer reads, found by content) into the output's sample format.
        /// False with the reason in `failure`.
        bool decode(const std::string& path, std::shared_ptr<const SoundVoice::Samples>& pcm,
                    std::string& failure) const;
        int channels() const { return outChannels; }
        int rate() const { return outRate; }

        /// Voices are mixed from attach() until detach() returns; every change to an attached voice must be
        /// made under lock().
        void attach(SoundVoice* voice);
        void detach(SoundVoice* voice);
        std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(voicesMutex); }

    private:
        SdlAudioDevice();
        static void mixInto(void* device, unsigned char* stream, int length);

        bool open = false;
        std::string error;
        int outChannels = 2;
        int outRate = 44100;
        std::mutex voicesMutex;
        std::vector<SoundVoice*> voices;
    };
}
