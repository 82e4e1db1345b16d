#pragma once

#include "core/VxSingleton.h"
#include "platform/SoundPlayer.h"

#include <memory>
#include <string>

/// The game's music and sound effects: one player for music (looping with a fade-in, faded out by volume
/// without stopping) and one for effects (one effect at a time). Remembers the music last asked for, so the
/// story stage can save it.
///
/// The players are made by the start-up right after this object (platform::SoundPlayerFactory) and handed
/// over; until then every operation fails.
class SoundSystem : public velkai::VxSingleton<SoundSystem>
{
public:
    /// Loop count of looping music: for all practical purposes endless, yet it ends like any loop.
    static constexpr unsigned int MusicLoopCycles = 9999;
    /// A looping effect plays this many times.
    static constexpr unsigned int EffectLoopCycles = 3;

    SoundSystem();
    /// Releases the music player, then the effect player.
    ~SoundSystem();

    void setMusicPlayer(std::unique_ptr<platform::SoundPlayer> player);
    void setEffectPlayer(std::unique_ptr<platform::SoundPlayer> player);

    /// Plays "..\media\bgm\" + name. The name is remembered even when it cannot be played. The log says
    /// which music starts ("Music: " + name), or why it cannot.
    bool playMusic(const std::string& name, bool loop, int fadeInMs);
    /// Lowers the music to silence over ms; it keeps playing (and looping) unheard.
    bool fadeOutMusic(int ms);
    /// Plays "..\media\sound\" + name, stopping the effect that plays.
    bool playSound(const std::string& name, bool loop);
    /// The music player's (true) or the effect player's (false) last error text.
    std::string lastError(bool music) const;

    /// Once per frame: a looping music that stopped with cycles left plays on. A faded-out music is still
    /// playing (silently), so it is left alone.
    void keepMusicAlive();

    const std::string& currentMusic() const { return music; }
    platform::SoundPlayer* musicPlayer() const { return musicOut.get(); }
    platform::SoundPlayer* effectPlayer() const { return effectOut.get(); }

private:
    /// Opens the music and starts it, looping or once.
    bool startMusic(const std::string& name, bool loop);

    std::string music = "none";
    std::unique_ptr<platform::SoundPlayer> musicOut;
    std::unique_ptr<platform::SoundPlayer> effectOut;
};
