/*
 * Adapts the SoundPlayer interface onto one SoundVoice that stays attached to the shared
 * SdlAudioDevice for the player's whole lifetime. Every read or change of the voice takes the
 * device lock, because the audio thread mixes the voice at the same time; decoding runs outside
 * the lock so that reading a long file does not hold up mixing. Each failure stores its text in
 * error, which lastError returns until the next failure.
 */
#include "platform/SdlSoundPlayer.h"

#include "platform/SdlAudioDevice.h"

namespace platform
{
    namespace
    {
        const char* const NoStream = "No stream is open";
    }

    // Members are built in declaration order, so the device is acquired and the voice constructed
    // before the body attaches it; the destructor detaches it again.
    SdlSoundPlayer::SdlSoundPlayer() : device(SdlAudioDevice::acquire())
    {
        device->attach(&voice);
    }

    SdlSoundPlayer::~SdlSoundPlayer() { device->detach(&voice); }

    bool SdlSoundPlayer::fail(const std::string& reason)
    {
        error = reason;
        return false;
    }

    bool SdlSoundPlayer::open(const std::string& path)
    {
        {
            // The old stream is dropped in its own locked block before decoding starts, so
            // playback stops even when the new file then fails to decode.
            auto guard = device->lock();
            voice.unload();
        }
        std::shared_ptr<const SoundVoice::Samples> pcm;
        std::string failure;
        // Decoding runs without the lock, so the audio thread keeps mixing the other players'
        // voices meanwhile.
        if (!device->decode(path, pcm, failure))
            return fail(failure);
        auto guard = device->lock();
        voice.load(std::move(pcm), device->channels(), device->rate());
        return true;
    }

    unsigned long SdlSoundPlayer::length() const
    {
        auto guard = device->lock();
        return voice.lengthMs();
    }

    unsigned long SdlSoundPlayer::position() const
    {
        auto guard = device->lock();
        return voice.positionMs();
    }

    bool SdlSoundPlayer::play()
    {
        auto guard = device->lock();
        // The voice refuses to play only when it has no stream, so NoStream is the reason here;
        // fail returns false, which becomes the expression's result.
        return voice.play() || fail(NoStream);
    }

    bool SdlSoundPlayer::playLoop(unsigned long startMs, unsigned long endMs, unsigned int cycles, bool continueAfter)
    {
        auto guard = device->lock();
        // A missing stream is checked first so it is reported apart from an empty section. For
        // example, a loop from 5000 to 9000 ms on a 4000 ms stream is cut to end at 4000 ms, so it
        // is empty, and the message names that 4000 ms length.
        if (!voice.isLoaded())
            return fail(NoStream);
        if (!voice.playLoop(startMs, endMs, cycles, continueAfter))
            return fail("Empty loop: " + std::to_string(startMs) + " to " + std::to_string(endMs) + " ms, " +
                        std::to_string(cycles) + " cycles, stream of " + std::to_string(voice.lengthMs()) + " ms");
        return true;
    }

    void SdlSoundPlayer::stop()
    {
        auto guard = device->lock();
        voice.stop();
    }

    SoundPlayer::Status SdlSoundPlayer::status() const
    {
        auto guard = device->lock();
        Status result;
        result.playing = voice.isPlaying();
        result.loopCyclesLeft = voice.loopCyclesLeft();
        return result;
    }

    bool SdlSoundPlayer::slideVolume(unsigned long startMs, int startLeft, int startRight, unsigned long endMs,
                                     int endLeft, int endRight)
    {
        auto guard = device->lock();
        return voice.slideVolume(startMs, startLeft, startRight, endMs, endLeft, endRight) || fail(NoStream);
    }

    std::string SdlSoundPlayer::lastError() const { return error; }

    int SdlSoundPlayer::currentVolume() const
    {
        auto guard = device->lock();
        // Only the left gain is reported.
        return voice.volumeLeft();
    }
}
