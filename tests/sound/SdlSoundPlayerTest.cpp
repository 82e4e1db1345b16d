#include "platform/SdlSoundPlayer.h"
#include "platform/SoundPlayerFactory.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

// These run on SDL's dummy audio driver (the test environment sets SDL_AUDIODRIVER=dummy): a real output
// that consumes samples in real time and makes no sound.
namespace
{
    void writeLe(std::ofstream& out, std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }

    /// A 16-bit PCM WAV file of a quiet square wave, `ms` long.
    std::string writeWav(const std::string& name, int ms, int rate = 22050, int channels = 1)
    {
        const std::string path = testpaths::makeScratchDir("sdl_sound_" + name) + "/" + name;
        const std::uint32_t frames = static_cast<std::uint32_t>(rate) * ms / 1000;
        const std::uint32_t dataBytes = frames * channels * 2;
        std::ofstream out(path, std::ios::binary);
        out << "RIFF";
        writeLe(out, 36 + dataBytes, 4);
        out << "WAVEfmt ";
        writeLe(out, 16, 4);
        writeLe(out, 1, 2);
        writeLe(out, channels, 2);
        writeLe(out, rate, 4);
        writeLe(out, rate * channels * 2, 4);
        writeLe(out, channels * 2, 2);
        writeLe(out, 16, 2);
        out << "data";
        writeLe(out, dataBytes, 4);
        for (std::uint32_t frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                writeLe(out, (frame / 50) % 2 ? 0x0800 : 0xF800, 2);
        return path;
    }

    /// What the start calls returned and what the player said right after the last one.
    struct StartReading
    {
        /// Every start call returned true.
        bool started = false;
        platform::SoundPlayer::Status status;
        // From the start call to the reading.
        long long afterMs = 0;
        // Read while the sound could not yet have ended.
        bool inTime = false;
    };

    /// Starts the player with `start` and reads what it says at once, to see the sound playing. The dummy
    /// driver plays in real time, a pass of 1024 frames (23 ms) at a time with the first pass at once, so a
    /// sound of `lastsMs` cannot end within half of that. On a busy machine the test thread can stall between
    /// the start and the reading for longer than the sound lasts and find it already over: such a reading
    /// shows neither a playing sound nor a broken start, so the sound is stopped and started again, a few
    /// times at most. A start that does not play still fails at the first reading in time, and a start call
    /// that returns false ends the tries there, late or not: no later try may hide it.
    template <typename Start>
    StartReading startAndRead(platform::SoundPlayer& player, unsigned long lastsMs, Start start)
    {
        StartReading reading;
        for (int attempt = 0; attempt < 5 && !reading.inTime; ++attempt)
        {
            if (attempt > 0)
                player.stop();
            const auto before = std::chrono::steady_clock::now();
            reading.started = start();
            reading.status = player.status();
            reading.afterMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before)
                    .count();
            reading.inTime = reading.afterMs < static_cast<long long>(lastsMs / 2);
            if (!reading.started)
                break;
        }
        return reading;
    }

    std::string lateReading(const StartReading& reading, unsigned long lastsMs)
    {
        return "the test thread stalled every time between the start and the reading, the last time for " +
               std::to_string(reading.afterMs) + " ms, of a sound of " + std::to_string(lastsMs) + " ms";
    }

    /// Waits, within a generous limit, for playing to end; the limit only keeps a broken build from hanging.
    bool waitUntilStopped(const platform::SoundPlayer& player)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (player.status().playing)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
}

TEST(SdlSoundPlayer, openShouldFailWithTextNamingFileWhenItIsMissing)
{
    platform::SdlSoundPlayer player;

    EXPECT_FALSE(player.open("no/such/file.mp3"));

    EXPECT_NE(player.lastError().find("no/such/file.mp3"), std::string::npos) << player.lastError();
    EXPECT_EQ(player.length(), 0u);
    EXPECT_FALSE(player.play());
}

TEST(SdlSoundPlayer, openShouldFailWhenFileIsNotSound)
{
    const std::string path = testpaths::makeScratchDir("sdl_sound_text") + "/notes.mp3";
    std::ofstream(path) << "not a sound at all\n";
    platform::SdlSoundPlayer player;

    EXPECT_FALSE(player.open(path));
    EXPECT_FALSE(player.lastError().empty());
}

TEST(SdlSoundPlayer, openShouldGiveStoppedStreamWithItsLength)
{
    platform::SdlSoundPlayer player;

    ASSERT_TRUE(player.open(writeWav("half.wav", 500))) << player.lastError();

    EXPECT_EQ(player.length(), 500u);
    EXPECT_EQ(player.position(), 0u);
    EXPECT_FALSE(player.status().playing);
    EXPECT_EQ(player.status().loopCyclesLeft, 0u);
}

TEST(SdlSoundPlayer, openShouldReadGameMusicByContent)
{
    platform::SdlSoundPlayer player;

    ASSERT_TRUE(player.open(testpaths::gameDir() + "/media/bgm/op.mp3")) << player.lastError();

    EXPECT_GT(player.length(), 10000u);
}

TEST(SdlSoundPlayer, playShouldRunToEndAndStop)
{
    platform::SdlSoundPlayer player;
    const unsigned long lastsMs = 400;
    ASSERT_TRUE(player.open(writeWav("short.wav", static_cast<int>(lastsMs))));

    const StartReading reading = startAndRead(player, lastsMs, [&] { return player.play(); });
    ASSERT_TRUE(reading.started);
    ASSERT_TRUE(reading.inTime) << lateReading(reading, lastsMs);
    EXPECT_TRUE(reading.status.playing);

    EXPECT_TRUE(waitUntilStopped(player));
    EXPECT_EQ(player.position(), 0u);
}

TEST(SdlSoundPlayer, loopShouldPlayItsCyclesThenEnd)
{
    platform::SdlSoundPlayer player;
    const unsigned long cycleMs = 200;
    ASSERT_TRUE(player.open(writeWav("loop.wav", static_cast<int>(cycleMs))));

    const StartReading reading =
        startAndRead(player, 3 * cycleMs, [&] { return player.playLoop(0, player.length(), 3, true); });
    ASSERT_TRUE(reading.started);
    ASSERT_TRUE(reading.inTime) << lateReading(reading, 3 * cycleMs);
    EXPECT_GE(reading.status.loopCyclesLeft, 1u);

    EXPECT_TRUE(waitUntilStopped(player));
    EXPECT_EQ(player.status().loopCyclesLeft, 0u);
}

TEST(SdlSoundPlayer, stopShouldEndLoopWithItsRemainingCycles)
{
    platform::SdlSoundPlayer player;
    ASSERT_TRUE(player.open(writeWav("long.wav", 2000)));
    ASSERT_TRUE(player.playLoop(0, player.length(), 9999, true));

    player.stop();

    EXPECT_FALSE(player.status().playing);
    EXPECT_EQ(player.status().loopCyclesLeft, 0u);
}

TEST(SdlSoundPlayer, playLoopShouldFailWithTextWhenSectionIsEmpty)
{
    platform::SdlSoundPlayer player;
    ASSERT_TRUE(player.open(writeWav("empty.wav", 300)));

    EXPECT_FALSE(player.playLoop(300, 900, 2, true));
    EXPECT_FALSE(player.lastError().empty());
}

TEST(SdlSoundPlayer, slideShouldFailWithTextWhenNoStreamIsOpen)
{
    platform::SdlSoundPlayer player;

    EXPECT_FALSE(player.slideVolume(0, 100, 100, 1000, 0, 0));
    EXPECT_EQ(player.lastError(), "No stream is open");
}

TEST(SdlSoundPlayer, openingShouldResetVolumeToFull)
{
    platform::SdlSoundPlayer player;
    const std::string path = writeWav("volume.wav", 400);
    ASSERT_TRUE(player.open(path));
    // Looped for far longer than the test thread can stall on a busy machine: the sound still plays when the
    // test opens the file again, which is what must stop it.
    ASSERT_TRUE(player.playLoop(0, player.length(), 9999, true));
    // A slide that ended at the section's start: silent at once, wherever the loop has got to (a slide to the
    // position just read could land behind the loop's wrap and not have begun).
    ASSERT_TRUE(player.slideVolume(0, 100, 100, 0, 0, 0));
    ASSERT_EQ(player.currentVolume(), 0);
    EXPECT_TRUE(player.status().playing);

    ASSERT_TRUE(player.open(path));

    EXPECT_EQ(player.currentVolume(), 100);
    EXPECT_FALSE(player.status().playing);
    EXPECT_EQ(player.status().loopCyclesLeft, 0u);
}

TEST(SdlSoundPlayer, twoPlayersShouldPlayAtTheSameTime)
{
    auto music = platform::SoundPlayerFactory::create();
    auto effect = platform::SoundPlayerFactory::create();
    ASSERT_TRUE(music->open(writeWav("music.wav", 3000, 44100, 2)));
    ASSERT_TRUE(effect->open(writeWav("effect.wav", 100)));

    ASSERT_TRUE(music->playLoop(0, music->length(), 9999, true));
    ASSERT_TRUE(effect->play());

    EXPECT_TRUE(waitUntilStopped(*effect));
    EXPECT_TRUE(music->status().playing);
    EXPECT_GT(music->position(), 0u);
}

TEST(SdlSoundPlayerDeathTest, playersShouldExistAndFailWithTextWhenNoOutputCanOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            const std::string path = writeWav("nodevice.wav", 100);
            auto player = platform::SoundPlayerFactory::create();
            const bool opened = player->open(path);
            const bool explained = !player->lastError().empty();
            const bool slid = player->slideVolume(0, 100, 100, 10, 0, 0);
            std::exit(!opened && explained && !slid ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
