/*
 * SoundSystem is tested against two fakes, one for music and one for effects, each writing the
 * calls it gets as text into its own `calls` list and its release into a shared journal. The
 * fixture keeps raw pointers to the fakes and hands their ownership to `sound`, so those pointers
 * are valid only while `sound` lives. Each test drives playMusic, fadeOutMusic, playSound or
 * keepMusicAlive, then compares the recorded calls, the fake's volume after its clock is advanced,
 * and the error kept for music (lastError(true)) or for effects (lastError(false)).
 */
#include "core/SoundSystem.h"

#include "core/DataLibTestLog.h"
#include "support/FakeSoundPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using Calls = std::vector<std::string>;

    // The working directory of the tests has no media folder, so the resolver keeps the game's relative
    // paths as written, with "/" separators.
    const std::string MusicPath = "../media/bgm/";
    const std::string SoundPath = "../media/sound/";

    class SoundSystemTest : public ::testing::Test
    {
    protected:
        // The raw pointers are taken before the move, because moving a unique_ptr leaves it empty.
        SoundSystemTest()
        {
            auto musicFake = std::make_unique<FakeSoundPlayer>("music", journal);
            auto effectFake = std::make_unique<FakeSoundPlayer>("effect", journal);
            music = musicFake.get();
            effect = effectFake.get();
            sound.setMusicPlayer(std::move(musicFake));
            sound.setEffectPlayer(std::move(effectFake));
        }

        // Shared, so the journal outlives both fakes and can still record their release when
        // `sound` is destroyed.
        FakeSoundPlayer::Journal journal = std::make_shared<Calls>();
        SoundSystem sound;
        FakeSoundPlayer* music = nullptr;
        FakeSoundPlayer* effect = nullptr;
    };
}

TEST_F(SoundSystemTest, currentMusicShouldBeNoneWhenNothingWasAsked)
{
    EXPECT_EQ(sound.currentMusic(), "none");
    // Constructing a SoundSystem makes it the singleton.
    EXPECT_EQ(&SoundSystem::getSingleton(), &sound);
}

TEST_F(SoundSystemTest, playMusicShouldFailAndKeepNameWhenFileIsMissing)
{
    music->missing.insert(MusicPath + "gone.mp3");

    EXPECT_FALSE(sound.playMusic("gone.mp3", true, 1000));

    // A file that fails to open still becomes the current music, and its error is kept for music
    // only.
    EXPECT_EQ(sound.currentMusic(), "gone.mp3");
    EXPECT_EQ(music->calls, Calls({"open " + MusicPath + "gone.mp3"}));
    EXPECT_EQ(sound.lastError(true), "cannot open " + MusicPath + "gone.mp3");
    EXPECT_EQ(sound.lastError(false), "");
}

TEST_F(SoundSystemTest, playMusicShouldLogWhichMusicStartsAndWhyOneCannot)
{
    // Nothing on the screen tells what plays: a walk through the game reads from the log that a battle loaded
    // from a save starts its music again.
    CapturedLog log;
    music->missing.insert(MusicPath + "gone.mp3");

    ASSERT_TRUE(sound.playMusic("battle_hill.mp3", true, 2000));
    ASSERT_FALSE(sound.playMusic("gone.mp3", true, 2000));

    EXPECT_EQ(log.startingWith("Music:"),
              std::vector<std::string>(
                  {"Music: battle_hill.mp3", "Music: gone.mp3 cannot play: cannot open " + MusicPath + "gone.mp3"}));
    EXPECT_TRUE(log.critical().empty());
}

// The expected "playLoop 0 24500 9999 1" loops from 0 to the stream's length for 9999 cycles; with
// no fade-in there is no slide call and the volume stays full.
TEST_F(SoundSystemTest, playMusicShouldLoopWholeStreamAtFullVolumeWhenFadeInIsZero)
{
    music->streamLength = 24500;

    EXPECT_TRUE(sound.playMusic("battle/field.mp3", true, 0));

    EXPECT_EQ(music->calls, Calls({"open " + MusicPath + "battle/field.mp3", "playLoop 0 24500 9999 1"}));
    EXPECT_EQ(music->volume(), 100);
    EXPECT_EQ(music->status().loopCyclesLeft, 9999u);
}

// The fade-out leaves the player at volume 0; music started without a fade-in must not stay silent
// because of it.
TEST_F(SoundSystemTest, playMusicShouldStartAtFullVolumeWhenFadeInIsZeroRightAfterFadeOut)
{
    ASSERT_TRUE(sound.playMusic("story_calm.mp3", true, 1000));
    music->advance(3000);
    ASSERT_TRUE(sound.fadeOutMusic(500));
    music->advance(600);
    ASSERT_EQ(music->volume(), 0);

    EXPECT_TRUE(sound.playMusic("op.mp3", true, 0));

    EXPECT_EQ(music->volume(), 100);
    EXPECT_EQ(sound.currentMusic(), "op.mp3");
}

// The slide goes from position 0 at volume 0/0 to position 1500 at 100/100, so at 750 ms, halfway,
// it is 50. The 30000 in the expected call is the fake's own stream length, since this test sets
// none.
TEST_F(SoundSystemTest, playMusicShouldSlideFromSilenceToFullAfterPlayingStarts)
{
    EXPECT_TRUE(sound.playMusic("op.mp3", true, 1500));

    EXPECT_EQ(music->calls,
              Calls({"open " + MusicPath + "op.mp3", "playLoop 0 30000 9999 1", "slide 0 0 0 1500 100 100"}));
    EXPECT_EQ(music->volume(), 0);
    music->advance(750);
    EXPECT_EQ(music->volume(), 50);
}

TEST_F(SoundSystemTest, playMusicShouldPlayOnceWhenNotLooping)
{
    EXPECT_TRUE(sound.playMusic("fanfare.mp3", false, 0));

    EXPECT_EQ(music->calls, Calls({"open " + MusicPath + "fanfare.mp3", "play"}));
    EXPECT_EQ(music->status().loopCyclesLeft, 0u);
}

// The slide is only a fade; music that started playing counts as played.
TEST_F(SoundSystemTest, playMusicShouldSucceedWhenOnlyTheFadeInFails)
{
    music->slideWorks = false;

    EXPECT_TRUE(sound.playMusic("op.mp3", true, 1000));
}

// A negative fade-in becomes a slide that ends where it starts, so it takes full volume at once
// instead of running to a huge unsigned end position.
TEST_F(SoundSystemTest, playMusicShouldNotWrapAroundWhenFadeInIsNegative)
{
    EXPECT_TRUE(sound.playMusic("op.mp3", true, -500));

    EXPECT_EQ(music->calls.back(), "slide 0 0 0 0 100 100");
    EXPECT_EQ(music->volume(), 100);
}

// The fade-out starts at the current position 4200 at full volume and ends 1000 ms later, at 5200,
// silent; no stop call follows, so the music plays on at volume 0.
TEST_F(SoundSystemTest, fadeOutMusicShouldSlideToSilenceFromCurrentPositionWithoutStopping)
{
    ASSERT_TRUE(sound.playMusic("op.mp3", true, 0));
    music->advance(4200);
    music->calls.clear();

    EXPECT_TRUE(sound.fadeOutMusic(1000));

    EXPECT_EQ(music->calls, Calls({"slide 4200 100 100 5200 0 0"}));
    EXPECT_TRUE(music->status().playing);
    EXPECT_EQ(sound.currentMusic(), "op.mp3");
}

TEST_F(SoundSystemTest, fadeOutMusicShouldFailWhenNoMusicIsOpen)
{
    music->missing.insert(MusicPath + "gone.mp3");
    sound.playMusic("gone.mp3", true, 0);

    EXPECT_FALSE(sound.fadeOutMusic(1000));
    EXPECT_FALSE(sound.lastError(true).empty());
}

// `playing` says whether the music still plays when keepMusicAlive runs, a nonzero `cyclesLeft`
// asks for a loop rather than a single play, and `restarted` says whether a "play" call is
// expected.
struct KeepAliveCase
{
    const char* what;
    bool playing;
    unsigned int cyclesLeft;
    bool restarted;
};

class SoundSystemKeepAliveTest : public SoundSystemTest, public ::testing::WithParamInterface<KeepAliveCase>
{
};

TEST_P(SoundSystemKeepAliveTest, keepMusicAliveShouldPlayAgainOnlyWhenStoppedWithCyclesLeft)
{
    const KeepAliveCase& c = GetParam();
    // A single play is asked for when the case has no cycles.
    ASSERT_TRUE(sound.playMusic("op.mp3", c.cyclesLeft != 0, 0));
    if (!c.playing)
        music->endLoopEarly();
    music->calls.clear();

    sound.keepMusicAlive();

    EXPECT_EQ(music->calls, c.restarted ? Calls({"play"}) : Calls()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundSystemKeepAliveTest,
    ::testing::Values(KeepAliveCase{"loop broke off", false, 9999, true},
                      KeepAliveCase{"loop playing", true, 9999, false},
                      KeepAliveCase{"single play ended", false, 0, false},
                      KeepAliveCase{"single play playing", true, 0, false}));

// Faded-out music still plays at volume 0, so keepMusicAlive has nothing to restart and makes no
// call.
TEST_F(SoundSystemTest, keepMusicAliveShouldLeaveFadedOutMusicAlone)
{
    ASSERT_TRUE(sound.playMusic("op.mp3", true, 0));
    ASSERT_TRUE(sound.fadeOutMusic(200));
    music->advance(500);
    music->calls.clear();

    sound.keepMusicAlive();

    EXPECT_TRUE(music->calls.empty());
    EXPECT_EQ(music->volume(), 0);
}

// The first effect has not ended in the fake, so a stop comes before the next open.
TEST_F(SoundSystemTest, playSoundShouldStopPlayingEffectBeforeOpeningTheNext)
{
    ASSERT_TRUE(sound.playSound("page.mp3", false));
    effect->calls.clear();

    EXPECT_TRUE(sound.playSound("door.mp3", false));

    EXPECT_EQ(effect->calls, Calls({"stop", "open " + SoundPath + "door.mp3", "play"}));
}

TEST_F(SoundSystemTest, playSoundShouldNotStopWhenNoEffectPlays)
{
    EXPECT_TRUE(sound.playSound("page.mp3", false));

    EXPECT_EQ(effect->calls, Calls({"open " + SoundPath + "page.mp3", "play"}));
    EXPECT_TRUE(music->calls.empty());
}

// A looping effect plays its whole stream 3 times, not the music's 9999.
TEST_F(SoundSystemTest, playSoundShouldPlayWholeEffectThreeTimesWhenLooping)
{
    effect->streamLength = 1800;

    EXPECT_TRUE(sound.playSound("march.mp3", true));

    EXPECT_EQ(effect->calls, Calls({"open " + SoundPath + "march.mp3", "playLoop 0 1800 3 1"}));
}

TEST_F(SoundSystemTest, playSoundShouldFailWithEffectErrorWhenFileIsMissing)
{
    effect->missing.insert(SoundPath + "gone.wav");

    EXPECT_FALSE(sound.playSound("gone.wav", true));

    // The effect's error is kept apart from the music's, and the current music is untouched.
    EXPECT_EQ(sound.lastError(false), "cannot open " + SoundPath + "gone.wav");
    EXPECT_EQ(sound.currentMusic(), "none");
}

TEST(SoundSystem, destructorShouldReleaseMusicPlayerBeforeEffectPlayer)
{
    auto journal = std::make_shared<Calls>();
    {
        SoundSystem sound;
        sound.setMusicPlayer(std::make_unique<FakeSoundPlayer>("music", journal));
        sound.setEffectPlayer(std::make_unique<FakeSoundPlayer>("effect", journal));
    }
    // The music player is released before the effect player, and the singleton is gone once its
    // SoundSystem is.
    EXPECT_EQ(*journal, Calls({"music released", "effect released"}));
    EXPECT_FALSE(SoundSystem::exists());
}

// Without players every call fails, yet the asked-for music name is still recorded and
// keepMusicAlive makes no call.
TEST(SoundSystem, operationsShouldFailQuietlyWhenPlayersAreMissing)
{
    SoundSystem sound;

    EXPECT_FALSE(sound.playMusic("op.mp3", true, 1000));
    EXPECT_FALSE(sound.fadeOutMusic(500));
    EXPECT_FALSE(sound.playSound("page.mp3", false));
    sound.keepMusicAlive();
    EXPECT_EQ(sound.currentMusic(), "op.mp3");
    EXPECT_FALSE(sound.lastError(true).empty());
    EXPECT_EQ(sound.musicPlayer(), nullptr);
}
