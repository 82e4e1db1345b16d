#pragma once

class SubBattleState;

/// Makes the sub-state that plays one side's turn: the player's (team 1) or the AI's (teams 2 to 4). The turn
/// controller asks for one each time the rotation reaches a side and pushes it; the side's sub-state pops
/// itself when its turn is over. Whoever builds those sub-states answers this and makes itself the current one.
class BattleTurnFactory
{
public:
    virtual ~BattleTurnFactory() = default;

    /// The factory the turn controller asks, or null (then no turn is handed out and the rotation waits).
    static BattleTurnFactory* getCurrent() { return current; }
    static void setCurrent(BattleTurnFactory* factory) { current = factory; }

    /// The player's turn. With startTurn its squads are refreshed for a new turn before it is returned;
    /// without (a continued battle) the saved squads keep their values. Null when it cannot be made.
    virtual SubBattleState* makePlayerTurn(bool startTurn) = 0;
    /// The AI's turn of team (2 to 4), already started. Null when it cannot be made.
    virtual SubBattleState* makeAITurn(int team) = 0;

private:
    static inline BattleTurnFactory* current = nullptr;
};
