/*
 * Holds the playback state of one stream that the audio device mixes. Millisecond arguments become
 * frame counts at the stream's rate. mix walks forward to the next boundary, which is the loop's
 * end while cycles remain and the stream's end otherwise, and onBoundary then decides whether to
 * wrap, play on or stop. Volume is kept as gains from 0.0 to 1.0. A slide is stored as two points
 * on the mix clock, and advanceVolume interpolates between them once per frame. Nothing here
 * synchronises, so callers hold the device lock around every method.
 */
#include "platform/SoundVoice.h"

#include <algorithm>
#include <cmath>

namespace platform
{
    namespace
    {
        // Volumes outside 0 to 100 are clamped: 150 gives gain 1.0 and -5 gives 0.0.
        double gainOf(int volume) { return std::clamp(volume, 0, 100) / 100.0; }
        // Rounded to the nearest whole volume, so a gain of 0.333 reads back as 33.
        int volumeOf(double gain) { return static_cast<int>(std::lround(gain * 100.0)); }
    }

    void SoundVoice::load(std::shared_ptr<const Samples> newSamples, int newChannels, int newRate)
    {
        samples = std::move(newSamples);
        // Channels and rate are kept at least 1, so totalFrames and msOf never divide by zero.
        channels = std::max(1, newChannels);
        rate = std::max(1, newRate);
        position = 0;
        playing = false;
        cyclesLeft = 0;
        continueAfterLoop = false;
        clock = 0;
        gainLeft = gainRight = 1.0;
        slide = Slide();
    }

    // Loads no samples and keeps the channel count and rate, which resets every playback field.
    void SoundVoice::unload() { load(nullptr, channels, rate); }

    std::uint64_t SoundVoice::totalFrames() const { return samples ? samples->size() / channels : 0; }

    std::uint64_t SoundVoice::framesOf(unsigned long ms) const
    {
        // 64-bit arithmetic keeps ms times rate from overflowing. The result is truncated: at
        // 44100 Hz, 1000 ms is 44100 frames and 1 ms is 44 frames.
        return static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(rate) / 1000u;
    }

    unsigned long SoundVoice::msOf(std::uint64_t frames) const
    {
        // Truncated as well: 44099 frames at 44100 Hz give 999 ms.
        return static_cast<unsigned long>(frames * 1000u / static_cast<std::uint64_t>(rate));
    }

    unsigned long SoundVoice::lengthMs() const { return msOf(totalFrames()); }

    unsigned long SoundVoice::positionMs() const { return msOf(position); }

    bool SoundVoice::play()
    {
        if (!samples)
            return false;
        playing = true;
        return true;
    }

    bool SoundVoice::playLoop(unsigned long startMs, unsigned long endMs, unsigned int cycles, bool continueAfter)
    {
        const std::uint64_t start = framesOf(startMs);
        // The end is cut to the stream's length before the empty check, and nothing is changed
        // until every check passes. At 44100 Hz, a 3000 to 9000 ms loop on a 5000 ms stream runs
        // from frame 132300 to frame 220500.
        const std::uint64_t end = std::min(framesOf(endMs), totalFrames());
        if (!samples || cycles == 0 || start >= end)
            return false;
        loopStart = start;
        loopEnd = end;
        cyclesLeft = cycles;
        continueAfterLoop = continueAfter;
        position = start;
        playing = true;
        return true;
    }

    void SoundVoice::stop()
    {
        playing = false;
        cyclesLeft = 0;
        position = 0;
    }

    bool SoundVoice::slideVolume(unsigned long startMs, int startLeft, int startRight, unsigned long endMs,
                                 int endLeft, int endRight)
    {
        if (!samples)
            return false;
        // Slide times are stream positions, so they are moved onto the clock by their distance
        // from the current position. At clock 1000 and position 500, start and end frames of 300
        // and 1300 give startClock 800 and endClock 1800, so the slide is already a fifth of the
        // way through.
        const auto here = static_cast<std::int64_t>(position);
        slide.active = true;
        slide.startClock = clock + (static_cast<std::int64_t>(framesOf(startMs)) - here);
        slide.endClock = clock + (static_cast<std::int64_t>(framesOf(endMs)) - here);
        slide.fromLeft = gainOf(startLeft);
        slide.fromRight = gainOf(startRight);
        slide.toLeft = gainOf(endLeft);
        slide.toRight = gainOf(endRight);
        // A slide that already began takes effect now rather than at the next mixed frame, so the volume a
        // caller reads back matches what will be heard.
        advanceVolume();
        return true;
    }

    int SoundVoice::volumeLeft() const { return volumeOf(gainLeft); }

    int SoundVoice::volumeRight() const { return volumeOf(gainRight); }

    void SoundVoice::advanceVolume()
    {
        // Before its start the slide leaves the present gain untouched.
        if (!slide.active || clock < slide.startClock)
            return;
        // This also takes a slide whose end is not after its start, so the division below never
        // has a zero span.
        if (clock >= slide.endClock)
        {
            gainLeft = slide.toLeft;
            gainRight = slide.toRight;
            slide.active = false;
            return;
        }
        const double t = static_cast<double>(clock - slide.startClock) /
                         static_cast<double>(slide.endClock - slide.startClock);
        gainLeft = slide.fromLeft + (slide.toLeft - slide.fromLeft) * t;
        gainRight = slide.fromRight + (slide.toRight - slide.fromRight) * t;
    }

    void SoundVoice::onBoundary()
    {
        // Each arrival at loopEnd uses up one pass. With cycles 2, the first arrival leaves 1 and
        // wraps, and the second arrival leaves 0.
        if (cyclesLeft > 0 && position >= loopEnd)
        {
            --cyclesLeft;
            if (cyclesLeft > 0)
            {
                position = loopStart;
                return;
            }
            // The voice returns with cyclesLeft at 0, so mix's next boundary is the stream's end
            // and playing goes on from loopEnd. When the loop's end was cut to the stream's end,
            // nothing is left and the voice stops.
            if (continueAfterLoop && position < totalFrames())
                return;
        }
        // The end of the stream, or of a loop that does not go on: stopped, back at the start.
        playing = false;
        cyclesLeft = 0;
        position = 0;
    }

    void SoundVoice::mix(std::int16_t* out, std::size_t frames)
    {
        std::size_t done = 0;
        while (done < frames && playing)
        {
            const std::uint64_t boundary = cyclesLeft > 0 ? loopEnd : totalFrames();
            // A boundary already reached is settled before anything is written; for example, play
            // on a stream of zero frames stops here.
            if (position >= boundary)
            {
                onBoundary();
                continue;
            }
            // Each chunk stops at the boundary, so no chunk crosses a wrap.
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, boundary - position));
            const std::int16_t* in = samples->data() + position * channels;
            std::int16_t* target = out + done * channels;
            for (std::size_t frame = 0; frame < count; ++frame)
            {
                advanceVolume();
                for (int channel = 0; channel < channels; ++channel)
                {
                    // A mono stream takes the mean of both gains; otherwise even channels take the
                    // left gain and odd channels the right.
                    const double gain = channels == 1 ? (gainLeft + gainRight) * 0.5
                                                      : (channel % 2 == 0 ? gainLeft : gainRight);
                    const std::size_t index = frame * channels + channel;
                    // The sample is added to what the other voices already wrote and then
                    // saturated to the 16-bit range.
                    const long sum = target[index] + std::lround(in[index] * gain);
                    target[index] = static_cast<std::int16_t>(std::clamp(sum, -32768L, 32767L));
                }
                // The clock counts every frame mixed, wraps included, so slides run on the playing
                // time and not on the position.
                ++clock;
            }
            position += count;
            done += count;
            // Settled at once, so the status read after this call already tells of the pass just ended.
            if (position >= boundary)
                onBoundary();
        }
    }
}
