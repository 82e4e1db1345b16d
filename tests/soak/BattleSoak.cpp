/*
 * Plays whole battles through a BattleDriver, starting each from the story script and acting each
 * frame on whichever battle state is on top, then checks that the battle went back to the story,
 * ended as "held", that the story squad walked on turn 1, and that both computer play and replays
 * happened. playBattle resets the per-battle counters, loops act() and a frame until no battle
 * remains or the frame limit is hit, and leaves the reason for any failure in why. Each success
 * increments battles, and later battles run the defeat chapter's statements instead of the first
 * chapter's. Static helpers read heap and resident memory and hand freed memory back, so usage can
 * be compared across repeated battles.
 */
#include "soak/BattleSoak.h"

#include "battle/ai/BattleAIState.h"
#include "battle/BattleControlState.h"
#include "battle/BattleMessageBoxState.h"
#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"
#include "battle_scene/BattleDeployState.h"
#include "battle_scene/BattlePlayerState.h"
#include "battle_scene/cutscenes/CutSceneDirector.h"
#include "core/DataLib.h"
#include "states/AVGState.h"
#include "states/GameStateManager.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <utility>

#ifdef __SANITIZE_ADDRESS__
extern "C" void __sanitizer_purge_allocator();
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
    const char* const FirstChapter = "Chapter2.lua";
    const char* const AgainChapter = "Chapter2Defeat.lua";
    const char* const TurnsToHoldPath = "GameData/BattleData/MapData/Beacon/TurnsToHold";
    const char* const ResultPath = "GameData/StoryData/Chapter2/BattleResult";
    const char* const StorySquad = "Allen";
    constexpr int LineFormation = 1;

    int storedInt(const char* path)
    {
        // Starts at 0, which is what is returned if getInt never writes it.
        int value = 0;
        DataLib::getSingleton().getInt(path, value, true);
        return value;
    }
}

BattleSoak::BattleSoak(Core& core, std::function<void()> look) : driver(core), look(std::move(look)) {}

void BattleSoak::releaseFreeMemory()
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer holds freed blocks back for a while to catch late uses; they are not the game's.
    __sanitizer_purge_allocator();
#else
    // A pad of 0 returns all free heap tops and pages to the system, so later readings show only
    // live use.
    malloc_trim(0);
#endif
}

long BattleSoak::heapInUseKilobytes()
{
#ifdef __SANITIZE_ADDRESS__
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

// The VmRSS line is already in kilobytes; stol skips the spaces after the tag and stops at " kB".
// It returns -1 when the line is absent.
long BattleSoak::residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool BattleSoak::playBattle()
{
    // These counters must be reset before the first act(), since act and playerTurn read them to
    // pace orders and to judge the battle.
    why.clear();
    framesBefore = driver.framesRun();
    holdSet = false;
    ordersGiven = 0;
    lastTurnEnded = 0;
    lookedAt = 0;
    walked = false;
    computerFrames = 0;
    replayFrames = 0;

    const std::string chapter = battles == 0 ? FirstChapter : AgainChapter;
    if (!driver.startFromStory(FirstChapter, BattleDriver::gameStatements(chapter), FrameMs, MostFramesPerBattle))
    {
        why = "the story never started the battle";
        return false;
    }
    while (driver.battle() != nullptr)
    {
        if (lastBattleFrames() >= MostFramesPerBattle)
        {
            why = "the battle did not end within " + std::to_string(MostFramesPerBattle) + " frames";
            return false;
        }
        act();
        driver.frame(FrameMs);
    }

    std::string result;
    DataLib::getSingleton().getString(ResultPath, result, true);
    // Checks run in order and only the first failure is kept in why.
    if (dynamic_cast<AVGState*>(GameStateManager::getSingleton().currentState()) == nullptr)
        why = "the battle did not go back to the story";
    else if (result != "held")
        why = "the battle ended as \"" + result + "\", not by holding the hill";
    else if (!walked)
        why = "the story's squad did not walk in the first turn";
    else if (computerFrames == 0 || replayFrames == 0)
        why = "the computer's sides never played, or no order was replayed";
    if (!why.empty())
        return false;
    // Counting only successes also makes every later battle use AgainChapter.
    ++battles;
    return true;
}

void BattleSoak::act()
{
    // While loading continues, nothing else is done in that frame.
    if (driver.continueLoading())
        return;
    if (driver.top<BattleDeployState>() != nullptr)
    {
        // The battle's length: the map's set-up script has run by now.
        if (!holdSet)
        {
            DataLib::getSingleton().setInt(TurnsToHoldPath, RoundsToHold, true);
            holdSet = true;
        }
        driver.deployReserve();
    }
    else if (driver.top<BattlePlayerState>() != nullptr)
        playerTurn();
    else if (driver.top<BattleMessageBoxState>() != nullptr)
        driver.answerNo();
    else if (driver.top<BattleAIState>() != nullptr)
        ++computerFrames;
    else if (driver.top<CutSceneDirector>() != nullptr)
        ++replayFrames;
}

void BattleSoak::playerTurn()
{
    // The pointer goes over the battlefield, so the panels and the picking see it.
    const int frame = driver.framesRun();
    // A sweep across screen x 400–899 and y 200–499; at frame 10 this gives (770, 430).
    driver.moveMouse(400 + (frame * 37) % 500, 200 + (frame * 23) % 300);
    const int turn = storedInt(BattleControlState::TurnPath);
    // look runs once per new turn, not on every frame of it.
    if (turn != lookedAt)
    {
        lookedAt = turn;
        look();
    }
    // Turn 1 spends two separate frames on orders (formation, then move) before the turn may end.
    if (turn == 1 && ordersGiven < 2)
    {
        giveOrder();
        return;
    }
    // The player state can stay on top for several frames after ending, so each turn is ended only
    // once.
    if (turn == lastTurnEnded)
        return;
    if (turn == 1)
    {
        const Squad* squad = SquadManager::getSingleton().find(StorySquad);
        // Walking is judged against the cell recorded when the first order was given.
        walked = squad != nullptr && (squad->getGridX() != orderedFromX || squad->getGridY() != orderedFromY);
    }
    lastTurnEnded = turn;
    driver.endPlayerTurn();
}

void BattleSoak::giveOrder()
{
    auto* player = driver.top<BattlePlayerState>();
    Squad* squad = SquadManager::getSingleton().find(StorySquad);
    // Counted even when the squad is missing or dead, so turn 1 still reaches its end.
    ++ordersGiven;
    if (squad == nullptr || squad->isDead())
        return;
    const int x = squad->getGridX();
    const int y = squad->getGridY();
    player->selectSquadAt(x, y);
    if (ordersGiven == 1)
    {
        orderedFromX = x;
        orderedFromY = y;
        player->onFormationCommand(LineFormation);
        return;
    }
    player->onMoveCommand();
    // The farthest cell of the range, so the walk takes a few steps.
    int bestX = -1;
    int bestY = -1;
    int bestDistance = 0;
    const int size = BattleMap::getSingleton().size;
    for (int cy = 0; cy < size; ++cy)
        for (int cx = 0; cx < size; ++cx)
        {
            // Manhattan distance with a strict greater-than. For a squad at (3,3) with (5,3) and
            // (3,5) both in range, the row-major scan finds (5,3) first and keeps it.
            const int distance = std::abs(cx - x) + std::abs(cy - y);
            if (player->getRanges().contains(cx, cy) && distance > bestDistance)
            {
                bestDistance = distance;
                bestX = cx;
                bestY = cy;
            }
        }
    // If only the squad's own cell is in range, no distance beats 0 and no move is issued.
    if (bestX >= 0)
        player->issueMove(bestX, bestY);
}
