#include "battle/BattleState.h"

#include "core/DataLib.h"
#include "core/SoundSystem.h"

#include <cstdlib>
#include <ctime>

void BattleState::enter(const std::string&)
{
    // Every battle draws its dice from the standard generator, seeded afresh from the clock.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    DataLib::getSingleton().setString("GameData/StoryData/GameState", std::string("Battle"), true);
}

void BattleState::exit()
{
    if (!SoundSystem::exists())
        return;
    SoundSystem& sound = SoundSystem::getSingleton();
    if (platform::SoundPlayer* effects = sound.effectPlayer())
        effects->stop();
    sound.fadeOutMusic(1000);
}

void BattleState::update(unsigned long) {}
