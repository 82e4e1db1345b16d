#include "battle/BattleControlState.h"

#include "battle/BattleHud.h"
#include "battle/BattleState.h"
#include "battle/BattleTurnFactory.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"
#include "battle/triggers/TriggerManager.h"
#include "core/DataLib.h"
#include "core/GameLog.h"

#include <string>

namespace
{
    constexpr int playerTeam = 1;
    constexpr int lastTeam = 4;

    void refreshPanel()
    {
        if (BattleHud* hud = BattleHud::getCurrent())
            hud->refreshTurnPanel();
    }
}

BattleControlState::BattleControlState(bool started) : started(started)
{
    if (BattleHud* hud = BattleHud::getCurrent())
        hud->showTurnPanel();
}

int BattleControlState::nextTeam(int team) { return (team < playerTeam || team >= lastTeam) ? playerTeam : team + 1; }

bool BattleControlState::sitsOut(int team)
{
    // A team without a faction reads as "" and so plays: only the map's explicit "none" leaves a side out.
    std::string faction;
    DataLib::getSingleton().getString("GameData/BattleData/Team/Team" + std::to_string(team) + "/FactionId",
                                      faction);
    return faction == "none";
}

void BattleControlState::reportNoTurns()
{
    if (reportedNoTurns)
        return;
    reportedNoTurns = true;
    GameLog::critical("The battle has no one to make the sides' turns: the turn rotation waits.");
}

void BattleControlState::leaveEndedBattle()
{
    // A script's return to the story waits for a pop: this one, which the battle's update carries out in the
    // same frame. Nothing of this controller may be touched afterwards.
    if (owner->isExiting() && !owner->isChangePending() && owner->topSubState() == this)
        owner->popSubState();
}

void BattleControlState::update(int)
{
    if (stalled)
        return;
    // The battle is decided (by a "FinishDeploy" trigger, say, or a turn that ended it): no side gets another
    // turn.
    if (owner != nullptr && owner->isEnding())
    {
        leaveEndedBattle();
        return;
    }
    BattleTurnFactory* turns = BattleTurnFactory::getCurrent();
    if (turns == nullptr || owner == nullptr)
    {
        reportNoTurns();
        return;
    }
    DataLib& data = DataLib::getSingleton();
    // Both are written by the map's set-up and kept in saves; a battle without them goes on as a new one.
    int turn = 0;
    if (!data.getInt(TurnPath, turn))
        turn = 0;
    int team = lastTeam;
    if (!data.getInt(TeamPath, team))
        team = lastTeam;

    if (!started)
    {
        // A continued battle: the player goes on with the saved turn as it stood.
        started = true;
        SubBattleState* playerTurn = turns->makePlayerTurn(false);
        if (playerTurn == nullptr)
        {
            stalled = true;
            GameLog::critical("The player's turn could not be made: the battle cannot go on.");
        }
        owner->pushSubState(playerTurn);
        refreshPanel();
        return;
    }

    SquadManager& squadManager = SquadManager::getSingleton();
    // By index: a squad's turn end runs effect scripts, which may change the list.
    for (size_t i = 0; i < squadManager.squads.size(); ++i)
        if (squadManager.squads[i]->getTeam() == team)
            squadManager.squads[i]->onTurnEnd();
    TriggerManager::getSingleton().fireTurnEnd(turn, team);
    // A "TurnEnd" trigger may have decided the battle: the next side gets no turn, and the counters stay.
    if (owner->isEnding())
    {
        leaveEndedBattle();
        return;
    }

    team = nextTeam(team);
    while (team != playerTeam && sitsOut(team))
        team = nextTeam(team);
    SubBattleState* sideTurn = nullptr;
    if (team == playerTeam)
    {
        sideTurn = turns->makePlayerTurn(true);
        ++turn;
        if (sideTurn == nullptr)
        {
            // Without the player nothing would ever stop the rotation.
            stalled = true;
            GameLog::critical("The player's turn could not be made: the battle cannot go on.");
        }
    }
    else
    {
        sideTurn = turns->makeAITurn(team);
        // Said once for the battle: a side that cannot play passes every rotation alike.
        const unsigned int teamBit = 1u << team;
        if (sideTurn == nullptr && (reportedPassingTeams & teamBit) == 0)
        {
            reportedPassingTeams |= teamBit;
            GameLog::critical("The turn of team " + std::to_string(team) + " could not be made: it passes.");
        }
    }
    owner->pushSubState(sideTurn);

    data.setInt(TurnPath, turn, true);
    data.setInt(TeamPath, team, true);
    refreshPanel();
    if (!data.saveGameData(DumpFile))
        GameLog::critical(std::string("The game data could not be written to ") + DumpFile + ".");
}
