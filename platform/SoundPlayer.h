#pragma once

#include <string>

namespace platform
{
    /// One audio stream player: a file is opened (its format found from its content), then played once or
    /// with a section looped a number of times. Times are milliseconds of the stream. The game keeps two of
    /// these (music and effects), each playing one stream at a time, both heard together.
    ///
    /// Every operation that can fail returns false and leaves the reason in lastError(); the text stays
    /// until the next failure.
    class SoundPlayer
    {
    public:
        struct Status
        {
            bool playing = false;
            /// Passes of the looped section still to play, the current one included; 0 when no loop is set.
            unsigned int loopCyclesLeft = 0;
        };

        static constexpr int MaxVolume = 100;

        virtual ~SoundPlayer() = default;

        /// Closes the player's current stream first (it stops, even when the new file cannot be opened),
        /// then opens the file. A newly opened stream is stopped, at position 0 and at full volume with no
        /// volume slide pending.
        virtual bool open(const std::string& path) = 0;

        /// Length of the open stream; 0 without one.
        virtual unsigned long length() const = 0;

        /// Where playing stands (or would go on from); 0 right after opening and without a stream.
        virtual unsigned long position() const = 0;

        /// Plays from the current position. A loop set by playLoop() and not yet used up goes on.
        virtual bool play() = 0;

        /// Plays [startMs, endMs) `cycles` times from its start, then, with continueAfter, plays on from endMs
        /// to the end of the stream. An end beyond the stream is cut to the stream's length.
        virtual bool playLoop(unsigned long startMs, unsigned long endMs, unsigned int cycles, bool continueAfter) = 0;

        /// Stops playing and forgets the loop (no cycles left); the stream stays open, back at position 0.
        virtual void stop() = 0;

        virtual Status status() const = 0;

        /// Volume goes linearly from the start volumes, reached when the stream gets to startMs, to the end
        /// volumes at endMs; before startMs it keeps its present value and after endMs it stays at the end
        /// values. Volumes are 0 to MaxVolume per side. The stream goes on playing throughout. A position
        /// already passed counts from now, so a slide from the current position starts at once. Wrapping in
        /// a loop does not restart the slide: its times run with the stream's playing time.
        virtual bool slideVolume(unsigned long startMs, int startLeft, int startRight, unsigned long endMs,
                                 int endLeft, int endRight) = 0;

        virtual std::string lastError() const = 0;
    };
}
