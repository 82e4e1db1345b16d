/*
 * Makes the sides' turn states for the turn rotation.
 */
#include "battle_scene/SceneTurnFactory.h"

#include "battle/ai/BattleAIState.h"
#include "battle_scene/BattlePlayerState.h"

SubBattleState* SceneTurnFactory::makePlayerTurn(bool startTurn)
{
    auto* turn = new BattlePlayerState();
    // A continued battle skips this, so its saved turn goes on as it was.
    if (startTurn)
        turn->startTurn();
    return turn;
}

SubBattleState* SceneTurnFactory::makeAITurn(int team) { return BattleAIState::makeStarted(team); }
