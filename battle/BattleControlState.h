#pragma once

#include "battle/SubBattleState.h"

/// The turn rotation at the bottom of a running battle's stack. Each time it is on top (the first frame after
/// deployment put it there, then each time a side's turn has popped itself) it ends the turn of the side whose
/// turn it was, fires the "TurnEnd" triggers and hands the turn to the next side that plays: the player's for
/// team 1, the AI's for teams 2 to 4 unless their faction is "none". It keeps the battle's counters "Ture" (the
/// player's turns) and "CurTeam", and writes the whole game data to "test.xml" at the start of every turn.
///
/// Once the battle is decided (a script's "ChangeState", a "StateLib" switch) it hands out no more turns; a
/// return to the story is carried out by its own pop in the frame the decision is seen.
///
/// A continued battle starts it unstarted: its first run hands the player the saved turn as it was, without
/// ending a turn, counting, or writing the dump.
class BattleControlState : public SubBattleState
{
public:
    static constexpr const char* TurnPath = "GameData/BattleData/BattleState/Ture";
    static constexpr const char* TeamPath = "GameData/BattleData/BattleState/CurTeam";
    static constexpr const char* DumpFile = "test.xml";

    /// The turn panel is shown with the current turn.
    explicit BattleControlState(bool started);

    void update(int elapsedMs) override;

    bool isStarted() const { return started; }

    /// The side after team: team + 1, with 5 or more and anything below 1 becoming 1.
    static int nextTeam(int team);

private:
    /// Whether team sits out the rotation: its faction is "none".
    static bool sitsOut(int team);
    /// Logs, once for this controller, that no turn could be handed out.
    void reportNoTurns();
    /// The battle is decided: the controller leaves the stack when that is what carries the decision out.
    void leaveEndedBattle();

    bool started;
    bool reportedNoTurns = false;
    /// The sides (bit of the team) whose turn could not be made, logged once for the battle.
    unsigned int reportedPassingTeams = 0;
    /// The player's turn could not be made: nothing would stop the rotation, so it stops here.
    bool stalled = false;
};
