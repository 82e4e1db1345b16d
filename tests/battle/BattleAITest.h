#pragma once

#include "BattleOrderTest.h"

#include "battle/ai/BattleAIState.h"

#include <string>
#include <vector>

/// The AI's turn on a 16 x 16 field of the orders' tests (every cell costs 1 AP on foot, or what setCost
/// says) with the skills the AI orders: "Attack" (type 2, 2 AP of battle type, range 1), "Rest" (type 4, all
/// AP, at least 2) and "Defence" (type 4, all AP, at least 1), all confirming their cast (test_order.lua).
/// Team 2 ("enemy1") plays; team 1 is the player's. Every squad sees every other one unless it was made
/// hidden.
///
/// Skill scripts beside the orders' ones: test_ai_fidget.lua turns its caster a quarter every time it is
/// used and never confirms; test_ai_decide.lua shows an "Action", ends the battle ("ChangeState") and
/// confirms.
class BattleAITest : public BattleOrderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    struct Spec
    {
        std::string team = "Team2";
        int x = 0;
        int y = 0;
        /// Its full AP of a turn (an ActionPoint modifier), refilled by the turn start.
        float ap = 10.0f;
        int soldiers = 20;
        int wounded = 0;
        Direction direction = Direction::North;
        Formation formation = Formation::Line;
        /// Covert above 0 hides the squad from every side but its own.
        float covert = 0.0f;
        /// Whether it knows "Attack", "Rest" and "Defence".
        bool skills = true;
    };

    static Spec ai(int x, int y, float ap = 10.0f)
    {
        Spec spec;
        spec.x = x;
        spec.y = y;
        spec.ap = ap;
        return spec;
    }
    static Spec player(int x, int y)
    {
        Spec spec = ai(x, y);
        spec.team = "Team1";
        return spec;
    }

    /// Writes the squad's record and builds it into the map's squads.
    Squad& squad(const std::string& id, const Spec& spec);
    /// The cost on foot and on horseback of ground type 0 (every cell) or of one cell made ground type 1.
    void setCost(float cost);
    void setCellCost(int x, int y, float cost);
    /// Makes the cells from (x0, y0) to (x1, y1) impassable (ground type 2): a cliff or water in the way.
    void wall(int x0, int y0, int x1, int y1);

    /// The turn of team 2 as the turn rotation starts it, on a battle whose stack holds a journal sub-state
    /// below it.
    BattleAIState& startTurn(int team = 2);
    /// Battle frames until the AI's turn is over (its state popped); the number of frames, or -1 when it was
    /// still on after maxFrames.
    int playTurn(int maxFrames = 400);
    /// One battle frame.
    void frame();
    /// The planning of one update, without the squads' actions.
    static void plan(BattleAIState& ai);
    bool aiOnStack() const;

    /// The "AI:" lines but the squads' cells ("AI:SquadPos"), in order, since the last call.
    std::vector<std::string> aiLines();
    /// The AI's lines of one squad's orders: those that start with "AI:" + id + ",".
    std::vector<std::string> linesOf(const std::string& id);

    BattleState* battle = nullptr;
    BattleAIState* aiState = nullptr;

private:
    std::size_t linesSeen = 0;
};
