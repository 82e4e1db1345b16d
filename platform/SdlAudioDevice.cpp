/*
 * Opens one SDL audio output, shared by every caller of acquire while any of them holds it. It is
 * fed through a music hook that mixes the attached voices. Voices are added and removed under a
 * mutex that the audio callback holds for each whole mix. decode loads a file through SDL_mixer
 * and copies its 16-bit samples. A device that failed to open keeps its reason in error and
 * returns it from every decode.
 */
#include "platform/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace platform
{
    namespace
    {
        // What the output is asked for and held to: SDL converts for the hardware, so every decoded stream
        // and the mixing stay in one known format.
        constexpr int OutputRate = 44100;
        constexpr int OutputChannels = 2;
        constexpr int OutputFrames = 1024;

        std::mutex registryMutex;
        // Weak, so the device goes when the last holder drops it, and the next acquire opens a
        // fresh one.
        std::weak_ptr<SdlAudioDevice> shared;
    }

    std::shared_ptr<SdlAudioDevice> SdlAudioDevice::acquire()
    {
        std::lock_guard<std::mutex> guard(registryMutex);
        std::shared_ptr<SdlAudioDevice> device = shared.lock();
        if (!device)
        {
            device.reset(new SdlAudioDevice());
            shared = device;
        }
        return device;
    }

    SdlAudioDevice::SdlAudioDevice()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            error = std::string("Cannot start SDL audio: ") + SDL_GetError();
            return;
        }
        // Decoders that cannot load simply leave their formats unreadable; decode() then says so per file.
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC);
        // With 0 allowed changes, SDL converts for the hardware, so the mixer works in exactly the
        // format asked for.
        if (Mix_OpenAudioDevice(OutputRate, AUDIO_S16SYS, OutputChannels, OutputFrames, nullptr, 0) != 0)
        {
            error = std::string("Cannot open the audio output: ") + Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        int frequency = OutputRate;
        Uint16 format = AUDIO_S16SYS;
        int channelCount = OutputChannels;
        // Reads back the mixer's actual spec; mixInto divides by outChannels.
        Mix_QuerySpec(&frequency, &format, &channelCount);
        outRate = frequency;
        outChannels = channelCount;
        // Hooked last, once outRate and outChannels are set, since the callback may run as soon as
        // this returns.
        Mix_HookMusic(&SdlAudioDevice::mixInto, this);
        open = true;
    }

    SdlAudioDevice::~SdlAudioDevice()
    {
        if (!open)
            return;
        // Never while holding voicesMutex: unhooking waits for a running callback, which may wait for it.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Nothing else of the game uses SDL: with its last part closed, its process-wide helpers go too.
        if (SDL_WasInit(0) == 0)
            SDL_Quit();
    }

    bool SdlAudioDevice::decode(const std::string& path, std::shared_ptr<const SoundVoice::Samples>& pcm,
                                std::string& failure) const
    {
        if (!open)
        {
            failure = error;
            return false;
        }
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file == nullptr)
        {
            failure = "Cannot open \"" + path + "\": " + SDL_GetError();
            return false;
        }
        // The 1 makes SDL_mixer close the file, on failure too. The chunk comes back in the
        // output's format.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
        if (chunk == nullptr)
        {
            failure = "Cannot decode \"" + path + "\": " + Mix_GetError();
            return false;
        }
        // alen counts bytes: 4096 bytes give 2048 values, which is 1024 stereo frames.
        auto samples = std::make_shared<SoundVoice::Samples>(chunk->alen / sizeof(std::int16_t));
        std::memcpy(samples->data(), chunk->abuf, samples->size() * sizeof(std::int16_t));
        Mix_FreeChunk(chunk);
        pcm = std::move(samples);
        return true;
    }

    void SdlAudioDevice::attach(SoundVoice* voice)
    {
        std::lock_guard<std::mutex> guard(voicesMutex);
        voices.push_back(voice);
    }

    void SdlAudioDevice::detach(SoundVoice* voice)
    {
        std::lock_guard<std::mutex> guard(voicesMutex);
        voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
    }

    void SdlAudioDevice::mixInto(void* device, unsigned char* stream, int length)
    {
        auto* self = static_cast<SdlAudioDevice*>(device);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        // length is in bytes across all channels: 4096 bytes in stereo give 4096 / 4 = 1024
        // frames.
        const std::size_t frames = static_cast<std::size_t>(length) / (sizeof(std::int16_t) * self->outChannels);
        // Held for the whole mix, so once detach returns its voice is not mixed again.
        std::lock_guard<std::mutex> guard(self->voicesMutex);
        for (SoundVoice* voice : self->voices)
            voice->mix(out, frames);
    }
}
