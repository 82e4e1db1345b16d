/*
 * Owns two players handed in after construction, and each operation first checks its player,
 * failing or doing nothing while it is missing. Music opens a file from the bgm folder and plays
 * once or loops. It fades by sliding the volume between silence and MaxVolume over a span measured
 * from the current stream time. Effects share one player, so each new effect stops the last, and
 * keepMusicAlive restarts a looping music that stopped early.
 */
#include "core/SoundSystem.h"

#include "core/GameLog.h"
#include "platform/PathResolver.h"

#include <algorithm>

namespace
{
    const char* const MusicFolder = "..\\media\\bgm\\";
    const char* const SoundFolder = "..\\media\\sound\\";
    const char* const NoPlayer = "No sound player";

    /// A stream time moved by a signed number of milliseconds, never before the stream's start: a negative
    /// fade from a script must not wrap around to the far end of the stream.
    unsigned long shifted(unsigned long position, int ms)
    {
        // Summed in long long so a negative ms cannot wrap the unsigned position: 500 with -2000
        // gives -1500, clamped to 0, while 500 with 3000 gives 3500.
        const long long moved = static_cast<long long>(position) + ms;
        return static_cast<unsigned long>(std::max(0LL, moved));
    }
}

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem()
{
    musicOut.reset();
    effectOut.reset();
}

void SoundSystem::setMusicPlayer(std::unique_ptr<platform::SoundPlayer> player) { musicOut = std::move(player); }

void SoundSystem::setEffectPlayer(std::unique_ptr<platform::SoundPlayer> player) { effectOut = std::move(player); }

bool SoundSystem::playMusic(const std::string& name, bool loop, int fadeInMs)
{
    music = name;
    if (!startMusic(name, loop))
    {
        GameLog::normal("Music: " + name + " cannot play: " + lastError(true));
        return false;
    }
    // Nothing on the screen tells what plays; the log does (a battle loaded from a save starts its music again).
    GameLog::normal("Music: " + name);

    if (fadeInMs != 0)
    {
        const unsigned long position = musicOut->position();
        // Volume rises from 0,0 at the current stream time to MaxVolume,MaxVolume fadeInMs later.
        musicOut->slideVolume(position, 0, 0, shifted(position, fadeInMs), platform::SoundPlayer::MaxVolume,
                              platform::SoundPlayer::MaxVolume);
    }
    return true;
}

bool SoundSystem::startMusic(const std::string& name, bool loop)
{
    if (!musicOut || !musicOut->open(platform::PathResolver::resolve(MusicFolder + name)))
        return false;
    if (!loop)
        return musicOut->play();
    const unsigned long length = musicOut->length();
    const unsigned long position = musicOut->position();
    // Loops the span from the position just after opening to the stream's length, MusicLoopCycles
    // times.
    return musicOut->playLoop(position, length, MusicLoopCycles, true);
}

bool SoundSystem::fadeOutMusic(int ms)
{
    if (!musicOut)
        return false;
    const unsigned long position = musicOut->position();
    return musicOut->slideVolume(position, platform::SoundPlayer::MaxVolume, platform::SoundPlayer::MaxVolume,
                                 shifted(position, ms), 0, 0);
}

bool SoundSystem::playSound(const std::string& name, bool loop)
{
    if (!effectOut)
        return false;
    // Only one effect can sound, so a playing one is cut before the player reopens.
    if (effectOut->status().playing)
        effectOut->stop();
    if (!effectOut->open(platform::PathResolver::resolve(SoundFolder + name)))
        return false;
    if (loop)
        return effectOut->playLoop(0, effectOut->length(), EffectLoopCycles, true);
    return effectOut->play();
}

std::string SoundSystem::lastError(bool musicSide) const
{
    const platform::SoundPlayer* player = musicSide ? musicOut.get() : effectOut.get();
    return player ? player->lastError() : NoPlayer;
}

void SoundSystem::keepMusicAlive()
{
    if (!musicOut)
        return;
    const platform::SoundPlayer::Status status = musicOut->status();
    // A music that stopped with no cycles left stays stopped.
    if (status.loopCyclesLeft != 0 && !status.playing)
        musicOut->play();
}
