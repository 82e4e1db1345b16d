/*
 * SoundVoice is tested directly, with no audio device: load gives it shared 16-bit samples with a
 * channel count and a rate, and each mix call adds that many frames of its output into a caller's
 * buffer and moves its position on. Play, playLoop, stop and slideVolume set what the following
 * mix calls produce, so every test sets up a voice, mixes a number of frames and compares the
 * buffer sample by sample. Loop cycles, section bounds, slide volumes, saturation and the
 * conversion of frames to milliseconds are all read from those buffers and the voice's getters.
 */
#include "platform/SoundVoice.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace
{
    using platform::SoundVoice;

    // At 1000 frames a second one frame is one millisecond, and a mono stream whose samples count up from 1
    // shows in the mixed output which stream frame was played at each output frame.
    constexpr int Rate = 1000;

    // Sample i holds i + 1, so a nonzero output value names the stream frame that was played and 0
    // means nothing played.
    std::shared_ptr<const SoundVoice::Samples> countingMono(int frames)
    {
        auto samples = std::make_shared<SoundVoice::Samples>(frames);
        std::iota(samples->begin(), samples->end(), static_cast<std::int16_t>(1));
        return samples;
    }

    // Every sample holds `value`, so the output shows the volume: 1000 at 25% gives 250.
    std::shared_ptr<const SoundVoice::Samples> constant(int frames, int channels, std::int16_t value)
    {
        return std::make_shared<SoundVoice::Samples>(static_cast<std::size_t>(frames * channels), value);
    }

    // The buffer starts at zero because mix adds into it; `frames` counts frames, each taking
    // `channels` samples.
    std::vector<std::int16_t> mixFrames(SoundVoice& voice, std::size_t frames, int channels = 1)
    {
        std::vector<std::int16_t> out(frames * channels, 0);
        voice.mix(out.data(), frames);
        return out;
    }

    // Both ends are included: range(3, 4) is {3, 4}.
    std::vector<std::int16_t> range(int from, int to)
    {
        std::vector<std::int16_t> values;
        for (int v = from; v <= to; ++v)
            values.push_back(static_cast<std::int16_t>(v));
        return values;
    }

    std::vector<std::int16_t> concat(std::initializer_list<std::vector<std::int16_t>> parts)
    {
        std::vector<std::int16_t> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
}

TEST(SoundVoice, loadShouldGiveStoppedStreamAtStartAndFullVolume)
{
    SoundVoice voice;
    voice.load(countingMono(1500), 1, Rate);

    EXPECT_TRUE(voice.isLoaded());
    EXPECT_EQ(voice.lengthMs(), 1500u);
    EXPECT_EQ(voice.positionMs(), 0u);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.loopCyclesLeft(), 0u);
    EXPECT_EQ(voice.volumeLeft(), 100);
    // A loaded but stopped voice adds nothing.
    EXPECT_EQ(mixFrames(voice, 4), std::vector<std::int16_t>(4, 0));
}

TEST(SoundVoice, operationsShouldFailWithoutStream)
{
    SoundVoice voice;

    EXPECT_FALSE(voice.play());
    EXPECT_FALSE(voice.playLoop(0, 100, 1, false));
    EXPECT_FALSE(voice.slideVolume(0, 100, 100, 100, 0, 0));
    EXPECT_EQ(voice.lengthMs(), 0u);
    EXPECT_EQ(mixFrames(voice, 3), std::vector<std::int16_t>(3, 0));
}

TEST(SoundVoice, playShouldRunToStreamEndThenStopAtStart)
{
    SoundVoice voice;
    voice.load(countingMono(5), 1, Rate);
    ASSERT_TRUE(voice.play());

    // Five frames: the first three give 1..3 and position 3, the next mix gives 4 and 5 and then
    // silence, and the ended voice is back at position 0.
    EXPECT_EQ(mixFrames(voice, 3), range(1, 3));
    EXPECT_EQ(voice.positionMs(), 3u);
    EXPECT_EQ(mixFrames(voice, 4), concat({range(4, 5), {0, 0}}));
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.positionMs(), 0u);
}

// `start` and `end` are in milliseconds, here frames, with the end excluded: section 2..4 plays
// frames 2 and 3, heard as 3 and 4. `continueAfter` plays on to the stream's end after the last
// cycle; `heard` is padded with silence to 20 frames.
struct LoopCase
{
    const char* what;
    unsigned long start, end;
    unsigned int cycles;
    bool continueAfter;
    std::vector<std::int16_t> heard;
};

class SoundVoiceLoopTest : public ::testing::TestWithParam<LoopCase>
{
};

TEST_P(SoundVoiceLoopTest, playLoopShouldPlaySectionForItsCyclesThenGoOnOrStop)
{
    const LoopCase& c = GetParam();
    SoundVoice voice;
    voice.load(countingMono(8), 1, Rate);
    ASSERT_TRUE(voice.playLoop(c.start, c.end, c.cycles, c.continueAfter)) << c.what;

    std::vector<std::int16_t> expected = c.heard;
    expected.resize(20, 0);
    EXPECT_EQ(mixFrames(voice, 20), expected) << c.what;
    EXPECT_FALSE(voice.isPlaying()) << c.what;
    EXPECT_EQ(voice.loopCyclesLeft(), 0u) << c.what;
}

// In the last case the end 50 is cut to the 8-frame stream, so frames 6 and 7 (heard as 7 and 8)
// play twice, and nothing is left to play on to.
INSTANTIATE_TEST_SUITE_P(
    Sections, SoundVoiceLoopTest,
    ::testing::Values(
        LoopCase{"three passes, then the rest", 2, 4, 3, true, concat({range(3, 4), range(3, 4), range(3, 4), range(5, 8)})},
        LoopCase{"three passes, then stop", 2, 4, 3, false, concat({range(3, 4), range(3, 4), range(3, 4)})},
        LoopCase{"whole stream twice", 0, 8, 2, true, concat({range(1, 8), range(1, 8)})},
        LoopCase{"end cut to the stream", 6, 50, 2, true, concat({range(7, 8), range(7, 8)})}));

TEST(SoundVoice, loopCyclesLeftShouldCountDownAtEachPass)
{
    SoundVoice voice;
    voice.load(countingMono(8), 1, Rate);
    ASSERT_TRUE(voice.playLoop(0, 4, 3, true));

    std::vector<unsigned int> seen;
    for (int frame = 0; frame < 14; ++frame)
    {
        seen.push_back(voice.loopCyclesLeft());
        mixFrames(voice, 1);
    }
    // Section 0..4 lasts four frames; the count, read before each frame, drops by one as each pass
    // ends and reaches 0 after the third.
    const std::vector<unsigned int> expected = {3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0};
    EXPECT_EQ(seen, expected);
}

TEST(SoundVoice, playLoopShouldRefuseEmptySectionsAndNoCycles)
{
    SoundVoice voice;
    voice.load(countingMono(8), 1, Rate);

    // Refused in turn: an empty section, a reversed one, one starting at the stream's end (frame 8
    // of 8), and zero cycles.
    EXPECT_FALSE(voice.playLoop(4, 4, 3, true));
    EXPECT_FALSE(voice.playLoop(5, 2, 3, true));
    EXPECT_FALSE(voice.playLoop(8, 20, 3, true));
    EXPECT_FALSE(voice.playLoop(0, 8, 0, true));
    EXPECT_FALSE(voice.isPlaying());
}

TEST(SoundVoice, stopShouldEndRemainingCyclesAndRewind)
{
    SoundVoice voice;
    voice.load(countingMono(8), 1, Rate);
    ASSERT_TRUE(voice.playLoop(2, 6, 9999, true));
    mixFrames(voice, 3);

    voice.stop();

    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.loopCyclesLeft(), 0u);
    EXPECT_EQ(voice.positionMs(), 0u);
    ASSERT_TRUE(voice.play());
    // After stop, play runs the whole stream from the start rather than the old section.
    EXPECT_EQ(mixFrames(voice, 10), concat({range(1, 8), {0, 0}}));
}

TEST(SoundVoice, playShouldResumeUnfinishedLoop)
{
    SoundVoice voice;
    voice.load(countingMono(8), 1, Rate);
    ASSERT_TRUE(voice.playLoop(0, 2, 2, false));

    // Play keeps the loop playLoop set up: two passes of frames 0..1, then it stops, since
    // continueAfter is false.
    EXPECT_TRUE(voice.play());
    EXPECT_EQ(mixFrames(voice, 6), concat({range(1, 2), range(1, 2), {0, 0}}));
}

// Volume goes from 0% at 0 ms to 100% at 100 ms, so frame 25 gives 1000 * 25 / 100 = 250, and from
// frame 100 on it holds 100%.
TEST(SoundVoice, slideShouldChangeVolumeLinearlyWhileStreamPlays)
{
    SoundVoice voice;
    voice.load(constant(300, 1, 1000), 1, Rate);
    ASSERT_TRUE(voice.play());
    ASSERT_TRUE(voice.slideVolume(0, 0, 0, 100, 100, 100));

    const std::vector<std::int16_t> out = mixFrames(voice, 200);

    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[25], 250);
    EXPECT_EQ(out[50], 500);
    EXPECT_EQ(out[100], 1000);
    EXPECT_EQ(out[199], 1000);
    EXPECT_EQ(voice.volumeLeft(), 100);
    EXPECT_TRUE(voice.isPlaying());
}

// The mix starts at position 10, so out[49] is position 59, still at full volume before the
// slide's start at 60; out[75] is position 85, halfway to 110, giving 500.
TEST(SoundVoice, slideShouldKeepPresentVolumeUntilItsStartAndHoldEndVolumeAfter)
{
    SoundVoice voice;
    voice.load(constant(300, 1, 1000), 1, Rate);
    ASSERT_TRUE(voice.play());
    mixFrames(voice, 10);
    ASSERT_TRUE(voice.slideVolume(60, 100, 100, 110, 0, 0));

    const std::vector<std::int16_t> out = mixFrames(voice, 150);

    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[49], 1000);
    EXPECT_EQ(out[75], 500);
    EXPECT_EQ(out[100], 0);
    EXPECT_EQ(out[149], 0);
    EXPECT_TRUE(voice.isPlaying());
}

// Ten frames into the slide (out[10]) is 90%, i.e. 900, although the 50-frame loop wraps at
// out[10]: the slide runs on played frames across the wrap. The 160 frames played make three whole
// passes, so three cycles are gone.
TEST(SoundVoice, slideShouldRunOnAcrossLoopWrap)
{
    SoundVoice voice;
    voice.load(constant(50, 1, 1000), 1, Rate);
    ASSERT_TRUE(voice.playLoop(0, 50, 9999, true));
    mixFrames(voice, 40);
    ASSERT_TRUE(voice.slideVolume(40, 100, 100, 140, 0, 0));

    const std::vector<std::int16_t> out = mixFrames(voice, 120);

    EXPECT_EQ(out[10], 900);
    EXPECT_EQ(out[50], 500);
    EXPECT_EQ(out[90], 100);
    EXPECT_EQ(out[110], 0);
    EXPECT_EQ(voice.loopCyclesLeft(), 9999u - 3);
}

TEST(SoundVoice, slideAlreadyUnderWayShouldApplyAtOnce)
{
    SoundVoice voice;
    voice.load(constant(300, 1, 1000), 1, Rate);

    // A slide whose end is at or before the position takes its end volume at once; a new load
    // resets the volume to full.
    ASSERT_TRUE(voice.slideVolume(0, 100, 100, 0, 0, 0));

    EXPECT_EQ(voice.volumeLeft(), 0);
    voice.load(constant(300, 1, 1000), 1, Rate);
    EXPECT_EQ(voice.volumeLeft(), 100);
}

TEST(SoundVoice, mixShouldAddIntoOutputAndSaturate)
{
    SoundVoice voice;
    voice.load(constant(3, 1, 30000), 1, Rate);
    ASSERT_TRUE(voice.play());
    std::vector<std::int16_t> out = {100, 5000, -32000};

    voice.mix(out.data(), out.size());

    // 100 + 30000 = 30100; 5000 + 30000 = 35000 is clipped to 32767; -32000 + 30000 = -2000.
    EXPECT_EQ(out, std::vector<std::int16_t>({30100, 32767, -2000}));
}

TEST(SoundVoice, stereoShouldTakeLeftAndRightVolumesApart)
{
    SoundVoice voice;
    voice.load(constant(10, 2, 1000), 2, Rate);
    ASSERT_TRUE(voice.play());
    ASSERT_TRUE(voice.slideVolume(0, 20, 80, 0, 20, 80));

    const std::vector<std::int16_t> out = mixFrames(voice, 2, 2);

    // Samples are interleaved left then right: 1000 at 20% is 200 and at 80% is 800.
    EXPECT_EQ(out, std::vector<std::int16_t>({200, 800, 200, 800}));
    EXPECT_EQ(voice.volumeLeft(), 20);
    EXPECT_EQ(voice.volumeRight(), 80);
}

TEST(SoundVoice, positionShouldConvertFramesAtStreamRate)
{
    SoundVoice voice;
    // 88200 stereo frames at 44100 Hz make 2000 ms.
    voice.load(constant(44100 * 2, 2, 0), 2, 44100);
    ASSERT_TRUE(voice.playLoop(250, 2000, 1, false));

    EXPECT_EQ(voice.lengthMs(), 2000u);
    EXPECT_EQ(voice.positionMs(), 250u);
    std::vector<std::int16_t> out(4410 * 2);
    // 4410 frames at 44100 Hz are 100 ms, so the position goes from 250 to 350.
    voice.mix(out.data(), 4410);
    EXPECT_EQ(voice.positionMs(), 350u);
}
