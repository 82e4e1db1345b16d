#pragma once

#include "states/GameState.h"

/// The game state of a battle (state type 3). For now it marks the game as in a battle and, on leaving,
/// silences the battle's sounds; the battle's sub-state stack, loading, turns and its deferred return to the
/// story are built on top of it.
class BattleState : public GameState
{
public:
    /// A map file name, or "save.xml" for a saved battle.
    void enter(const std::string& argument) override;
    void exit() override;
    void update(unsigned long elapsedMs) override;
};
