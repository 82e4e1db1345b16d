#pragma once

#include "support/BattleDriver.h"

#include <functional>
#include <string>

class Core;

/// Plays the beacon hill battle in a started Core, frame after frame, as a player would: from the story, the
/// statements with which the second chapter starts it (the player's faction, the squads it gives, the battle;
/// once the story has the squads, those with which the chapter after a defeat starts it again); a key once the
/// loading screen waits; the squads the story brought placed on the deploy area; in the player's first turn a
/// change of formation and a walk, then the next-turn button; the computer's sides play their turns through
/// their cut scenes. The map's victory after a round of turns takes the game back to the story. The battlefield
/// is looked at (drawn) at the start of each of the player's turns.
///
/// Each step waits for what the game shows (the sub-state on top of the battle, the game state), never for a
/// time; a battle that does not end within a generous number of frames is a failure.
class BattleSoak
{
public:
    /// Rounds of turns (the player's and the computer's) a battle lasts before the map's victory comes.
    static constexpr int RoundsToHold = 2;
    /// The milliseconds each frame is told the previous one took: large, so walks and fights replay in few
    /// frames.
    static constexpr unsigned long FrameMs = 1000;
    /// The most frames one battle may take, from the story back to the story.
    static constexpr int MostFramesPerBattle = 3000;

    /// look draws the game's window; the soak looks at the battlefield at the start of each of the player's
    /// turns.
    BattleSoak(Core& core, std::function<void()> look);

    /// One battle from the story back to the story; false, with failure() saying why, when it got stuck or
    /// went otherwise than it should.
    bool playBattle();

    const std::string& failure() const { return why; }
    int lastBattleFrames() const { return driver.framesRun() - framesBefore; }

    /// The process's resident memory (VmRSS) in kB, or -1.
    static long residentKilobytes();
    /// What the program's allocations hold now, in kB.
    static long heapInUseKilobytes();
    /// Hands the memory the allocator keeps free (or, in the sanitizer build, holds back) to the system.
    static void releaseFreeMemory();

private:
    /// One reaction to what is on top of the battle.
    void act();
    void playerTurn();
    /// The player's first turn of a battle: a squad of the story changes its formation, then walks.
    void giveOrder();

    BattleDriver driver;
    std::function<void()> look;
    std::string why;
    int battles = 0;
    int framesBefore = 0;
    /// Within the battle under way.
    bool holdSet = false;
    int ordersGiven = 0;
    int lastTurnEnded = 0;
    int lookedAt = 0;
    int orderedFromX = -1;
    int orderedFromY = -1;
    bool walked = false;
    int computerFrames = 0;
    int replayFrames = 0;
};
