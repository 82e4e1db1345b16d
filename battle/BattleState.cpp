#include "battle/BattleState.h"

#include "battle/BattleHud.h"
#include "battle/BattleLoadState.h"
#include "battle/MapScene.h"
#include "battle/orders/SquadManager.h"
#include "battle/replay/CutScene.h"
#include "battle/SquadScene.h"
#include "battle/SubBattleState.h"
#include "battle/triggers/TriggerManager.h"
#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/SoundSystem.h"
#include "states/GameStateManager.h"

#include <climits>
#include <cstdlib>
#include <ctime>

BattleState::BattleState() : squadModels(SquadScene::getCurrent()) {}

BattleState::~BattleState()
{
    deleteSubStates();
    // A battle deleted without exit() (the program ends in it) still takes the replay it left unplayed: its
    // links hold the squad models, which go before the squad registry does.
    if (SquadManager::exists())
        delete SquadManager::getSingleton().takeChain();
    // Only a pointer to this battle is dropped, and only where it still lives: a battle deleted without exit()
    // must not stay reachable through "ChangeState".
    if (TriggerManager::exists() && TriggerManager::getSingleton().runningBattle == this)
        TriggerManager::getSingleton().runningBattle = nullptr;
}

void BattleState::deleteSubStates()
{
    while (!subStates.empty())
    {
        // Off the stack before it is deleted, so its destructor sees the stack without it.
        std::unique_ptr<SubBattleState> top = std::move(subStates.back());
        subStates.pop_back();
        top.reset();
    }
}

void BattleState::enter(const std::string& argument)
{
    // Every battle draws its dice from the standard generator, seeded afresh: from the clock, unless a seed was set.
    std::srand(diceSeed ? *diceSeed : static_cast<unsigned int>(std::time(nullptr)));
    DataLib::getSingleton().setString("GameData/StoryData/GameState", std::string("Battle"), true);
    pushSubState(new BattleLoadState(argument));
    TriggerManager::getSingleton().runningBattle = this;
}

void BattleState::exit()
{
    exiting = true;
    deleteSubStates();
    // The HUD goes after every sub-state that was bound to its panels.
    if (BattleHud* hud = BattleHud::getCurrent())
        hud->closeHud();
    TriggerManager::getSingleton().runningBattle = nullptr;
    if (MapScene* scene = MapScene::getCurrent())
        scene->destroy();
    SquadManager::getSingleton().clear();
    if (squadModels != nullptr)
        squadModels->removeSquadModels();
    if (SoundSystem::exists())
    {
        SoundSystem& sound = SoundSystem::getSingleton();
        if (platform::SoundPlayer* effects = sound.effectPlayer())
            effects->stop();
        sound.fadeOutMusic(1000);
    }
}

void BattleState::update(unsigned long elapsedMs)
{
    // The top may pop or replace itself during its update: nothing of it is touched afterwards.
    if (!subStates.empty())
        subStates.back()->update(elapsedMs > INT_MAX ? INT_MAX : static_cast<int>(elapsedMs));
    if (squadModels != nullptr)
        squadModels->updateSquadModels(static_cast<unsigned int>(elapsedMs));
    if (!changePending)
        return;
    // A "StateLib" switch asked for during this frame has already ended the battle, as it would at once outside
    // the frame: the deferred return to the story must not replace it.
    GameStateManager& states = GameStateManager::getSingleton();
    if (!states.hasPendingChange())
        states.changeState(nextArgument, GameState::Story);
}

void BattleState::pushSubState(SubBattleState* s)
{
    if (s == nullptr)
        return;
    s->owner = this;
    subStates.emplace_back(s);
}

void BattleState::replaceTopSubState(SubBattleState* s)
{
    if (s == nullptr)
        return;
    if (!subStates.empty())
    {
        std::unique_ptr<SubBattleState> top = std::move(subStates.back());
        subStates.pop_back();
        top.reset();
    }
    pushSubState(s);
}

void BattleState::popSubState()
{
    if (subStates.empty())
        return;
    std::unique_ptr<SubBattleState> top = std::move(subStates.back());
    subStates.pop_back();
    top.reset();
    if (exiting)
    {
        changePending = true;
        return;
    }
    if (!subStates.empty())
        subStates.back()->resume();
}

void BattleState::requestStateChange(int type, const std::string& argument)
{
    if (exiting)
    {
        GameLog::normal("The battle already returns to the story with \"" + nextArgument +
                        "\": the return with \"" + argument + "\" is dropped");
        return;
    }
    exiting = true;
    requestedType = type;
    nextArgument = argument;
}

bool BattleState::isEnding() const
{
    if (exiting)
        return true;
    if (!GameStateManager::exists())
        return false;
    const GameStateManager& states = GameStateManager::getSingleton();
    return states.currentState() == this && states.hasPendingChange();
}

bool BattleState::canSave() const
{
    // A saved battle is loaded back into the player's turn: a save from a replay, a question or a decided battle
    // would hold a moment the game cannot go on from (a battle marked over whose return to the story is lost).
    return !isEnding() && !subStates.empty() && subStates.back()->allowsSave();
}

SubBattleState* BattleState::topSubState() const { return subStates.empty() ? nullptr : subStates.back().get(); }
