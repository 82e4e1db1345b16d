#pragma once

#include "battle/BattleTurnFactory.h"

/// Makes the sides' turns for the turn rotation. Made at start-up beside the deployment's maker, it makes
/// itself the current maker and stops being it when it goes.
class SceneTurnFactory : public BattleTurnFactory
{
public:
    SceneTurnFactory() { setCurrent(this); }
    ~SceneTurnFactory() override
    {
        if (getCurrent() == this)
            setCurrent(nullptr);
    }

    SceneTurnFactory(const SceneTurnFactory&) = delete;
    SceneTurnFactory& operator=(const SceneTurnFactory&) = delete;

    /// The player's turn, started unless a continued battle goes on with its saved turn.
    SubBattleState* makePlayerTurn(bool startTurn) override;
    /// The AI side of team (2 to 4), its turn started.
    SubBattleState* makeAITurn(int team) override;
};
