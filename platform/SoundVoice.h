#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
    /// The playing state of one stream over decoded PCM (interleaved signed 16-bit frames): position, the
    /// looped section and its cycles, and the volume with its slide. mix() adds the next frames into an output
    /// buffer and moves on. It knows nothing of the audio device and takes no lock: the device serialises it.
    ///
    /// Slide times run on the voice's playing clock (frames mixed since the stream was loaded), not on the
    /// stream position, so a slide keeps going smoothly across a loop's wrap.
    class SoundVoice
    {
    public:
        using Samples = std::vector<std::int16_t>;

        /// Replaces the stream: stopped, at 0, full volume, no loop, no slide.
        void load(std::shared_ptr<const Samples> samples, int channels, int rate);
        void unload();
        bool isLoaded() const { return samples != nullptr; }

        unsigned long lengthMs() const;
        unsigned long positionMs() const;

        bool play();
        /// False (and nothing changes) without a stream, with no cycles, or when the section is empty once its
        /// end is cut to the stream's length.
        bool playLoop(unsigned long startMs, unsigned long endMs, unsigned int cycles, bool continueAfter);
        void stop();

        bool isPlaying() const { return playing; }
        unsigned int loopCyclesLeft() const { return cyclesLeft; }

        bool slideVolume(unsigned long startMs, int startLeft, int startRight, unsigned long endMs, int endLeft,
                         int endRight);
        /// The present volume, 0 to 100, as last applied by mix() (or set by load()).
        int volumeLeft() const;
        int volumeRight() const;

        /// Adds up to `frames` frames of this stream into `out` (same channel count as the stream), saturating,
        /// and advances. Writes nothing when not playing.
        void mix(std::int16_t* out, std::size_t frames);

    private:
        std::uint64_t framesOf(unsigned long ms) const;
        unsigned long msOf(std::uint64_t frames) const;
        std::uint64_t totalFrames() const;
        /// Handles reaching the loop's end or the stream's end.
        void onBoundary();
        void advanceVolume();

        std::shared_ptr<const Samples> samples;
        int channels = 2;
        int rate = 44100;

        std::uint64_t position = 0;
        bool playing = false;

        std::uint64_t loopStart = 0;
        std::uint64_t loopEnd = 0;
        unsigned int cyclesLeft = 0;
        bool continueAfterLoop = false;

        // Frames mixed since load(); the clock volume slides run on.
        std::int64_t clock = 0;
        double gainLeft = 1.0;
        double gainRight = 1.0;
        struct Slide
        {
            bool active = false;
            std::int64_t startClock = 0;
            std::int64_t endClock = 0;
            double fromLeft = 0, fromRight = 0, toLeft = 0, toRight = 0;
        };
        Slide slide;
    };
}
