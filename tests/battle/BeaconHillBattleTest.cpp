#include "BattleFlowTest.h"

#include "battle/AIMoveRange.h"
#include "battle/CutScene.h"
#include "battle/MapLoader.h"
#include "battle/MoveFlags.h"
#include "battle/MoveRange.h"
#include "battle/SquadManager.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

// The first battle played whole on the rules, over and over with other dice: the player's side follows one of
// the plans below, and the other sides are played by a stand-in for the computer's turns that does what they
// do: each squad is sent at the centre of the nearest group of squads it sees on the other side, walks to the
// cell of its reach that scores best (nearer to that centre is better, ending with little AP is worse, a foe's
// flank and rear are better) and strikes the weakest foe next to it while the AP pays, or rests when badly
// hurt, or braces.
//
// The held plan: every click is on a cell known before the battle, so a scripted walk through the game can
// follow it whatever the dice.
//   deployment  Allen's knights on (12,8), Lia on (10,8), the archers on (11,7); Glen's spearmen stand on
//               (10,5).
//   turn 1      Glen gives his war cry, walks to the top of the western ramp (9,7), faces the ramp (West) and
//               braces (Defence). Allen rides onto the barricade at the top of the southern ramp (11,9), faces
//               South and braces. Lia walks toward (13,8): on her first step, (11,8), the scouts hidden in the
//               grove at (15,8) come into view and the walk stops; the continue question is answered Yes and she
//               goes on to (13,8), where she throws her fire bolt at the scouts. The archers volley at them.
//   turn 2      Lia heals Glen's wounded (she walks next to him first); the others brace.
//   later turns Glen gives his war cry when it is ready again; every squad braces. The turn ends.
// A player who only ends the turns is overrun.
namespace
{
    int distance(int ax, int ay, int bx, int by) { return std::abs(ax - bx) + std::abs(ay - by); }
    int distance(const Squad& a, const Squad& b)
    {
        return distance(a.getGridX(), a.getGridY(), b.getGridX(), b.getGridY());
    }

    enum class Plan
    {
        Held,
        EndTurnsOnly
    };

    struct Outcome
    {
        std::string result = "none";
        int turns = 0;
        std::vector<std::string> playerSquadsLost;
        int playerSoldiersLost = 0;
        bool scoutsFoundInFirstWalk = false;
        int firstDeathInTurn = 0;

        std::string describe() const
        {
            std::ostringstream text;
            for (const std::string& s : playerSquadsLost)
                text << s << " ";
            text << result << " after " << turns << " turns, " << playerSquadsLost.size()
                 << " of the player's squads and " << playerSoldiersLost
                 << " soldiers lost, the first squad died in turn " << firstDeathInTurn;
            return text.str();
        }
    };

    const char* const PlayerSquads[] = {"GlenGuard", "Allen", "Lia", "GreyrockArchers"};

    class BeaconHillBattleTest : public BattleFlowTest
    {
    protected:
        void SetUp() override
        {
            BattleFlowTest::SetUp();
            useShippedContent();
            giveThePlayersSquads();
            newBattle();
        }

        /// A new battle on the beacon hill, loaded as the battle loader loads it; a battle before it is left
        /// for the story.
        void newBattle()
        {
            if (battle != nullptr)
            {
                states->changeState("", GameState::Story);
                data->remove("GameData/BattleData");
            }
            battle = &enterBattle("BeaconHill.map");
            ASSERT_TRUE(LoadBattleMap("BeaconHill.map"));
            LoadBattleSquads(true);
            StartBattleScript();
        }

        Squad* squad(const std::string& id) { return squadManager->find(id); }

        static bool hostile(const Squad& a, const Squad& b)
        {
            return teamRelationIndex(a.getTeam()) != teamRelationIndex(b.getTeam());
        }

        static bool seenBy(const Squad& target, int team) { return target.isViewBy(teamRelationIndex(team)); }

        /// A skill order as the player's and the computer's turns give it; whether the skill was cast.
        bool use(Squad* caster, Squad* target, const std::string& skill)
        {
            const std::string entry = caster == nullptr ? "" : caster->getDataPath() + "/SkillTable/" + skill;
            if (target == nullptr || !exists(entry))
                return false;
            const std::string context = entry + "/ScriptContext/skillcast";
            data->setInt(context, 0, true);
            delete squadManager->useSkill(caster, target, skill);
            return storedInt(context) == 1;
        }

        /// The walk along path; its flags.
        unsigned walk(Squad* s, const std::vector<int>& path)
        {
            unsigned flags = 0;
            unsigned steps = 0;
            squadManager->moveAlongPath(s, path, flags, steps);
            delete squadManager->takeChain();
            return flags;
        }

        /// The move order to a cell of the squad's move range; the walk's flags.
        unsigned walkTo(Squad* s, int x, int y)
        {
            MoveRange range;
            range.setSquad(*s, 1);
            range.computeMoveRange();
            const std::vector<int> path = range.buildPath(x, y);
            EXPECT_FALSE(path.empty()) << s->getId() << " cannot reach " << x << "," << y;
            return walk(s, path);
        }

        /// A skill that first walks the squad next to its target (the approach of a one-cell skill).
        bool approachAndUse(Squad* s, Squad* target, const std::string& skill, int type)
        {
            if (s == nullptr || target == nullptr)
                return false;
            const std::string record = "StaticData/SkillData/" + skill;
            const float cost = storedFloat(record + "/APCost") + s->getApSurcharge(storedInt(record + "/APType"));
            MoveRange range;
            range.setSquad(*s, 1);
            range.computeApproachRange(type, cost);
            std::vector<int> path = range.buildPath(target->getGridX(), target->getGridY());
            if (path.size() < 2)
                return false;
            path.resize(path.size() - 2);
            if (!path.empty() && walk(s, path) != 0)
                return false;
            return use(s, target, skill);
        }

        std::vector<Squad*> live(int team)
        {
            std::vector<Squad*> found;
            for (const auto& s : squadManager->squads)
                if (!s->isDead() && s->getTeam() == team)
                    found.push_back(s.get());
            return found;
        }

        // ---- The player --------------------------------------------------------------------------------------

        void deploy()
        {
            const std::map<std::string, std::pair<int, int>> places = {
                {"Allen", {12, 8}}, {"Lia", {10, 8}}, {"GreyrockArchers", {11, 7}}};
            for (const auto& reserve : squadManager->reserveSquads)
            {
                const auto place = places.at(reserve->getId());
                reserve->setPosition(place.first, place.second);
            }
            ASSERT_TRUE(squadManager->allReservePlaced());
            squadManager->commitReserve();
        }

        void heldPlan(int turn, Outcome& outcome)
        {
            Squad* glen = squad("GlenGuard");
            Squad* allen = squad("Allen");
            Squad* lia = squad("Lia");
            Squad* archers = squad("GreyrockArchers");
            Squad* scouts = squad("WaldScouts");
            use(glen, glen, "WarCry");
            if (turn == 1)
            {
                walkTo(glen, 9, 7);
                glen->setDirection(Direction::West);
                walkTo(allen, 11, 9);
                allen->setDirection(Direction::South);
                outcome.scoutsFoundInFirstWalk = (walkTo(lia, 13, 8) & MoveFlags::SpottedEnemy) != 0;
                if (outcome.scoutsFoundInFirstWalk)
                    walkTo(lia, 13, 8);
                use(lia, scouts, "Firebolt");
                use(archers, scouts, "Volley");
            }
            if (turn == 2)
                approachAndUse(lia, glen, "Heal", 3);
            for (Squad* s : {glen, allen, lia, archers})
                use(s, s, "Defence");
        }

        void playerTurn(int turn, Outcome& outcome)
        {
            if (plan == Plan::Held)
                heldPlan(turn, outcome);
        }

        // ---- The stand-in for the computer's sides -----------------------------------------------------------

        struct Group
        {
            std::vector<Squad*> members;
            int x = 0;
            int y = 0;
        };

        /// The squads the team sees on the other side, gathered as the computer gathers them: a squad joins the
        /// first group with a member at most 3 cells away; a group's centre is its members' mean cell.
        std::vector<Group> foeGroups(const Squad& from)
        {
            std::vector<Group> groups;
            for (const auto& s : squadManager->squads)
            {
                if (s->isDead() || !hostile(from, *s) || !seenBy(*s, from.getTeam()))
                    continue;
                Group* joined = nullptr;
                for (Group& g : groups)
                    for (Squad* m : g.members)
                        if (joined == nullptr && distance(*m, *s) < 4)
                            joined = &g;
                if (joined == nullptr)
                {
                    groups.emplace_back();
                    joined = &groups.back();
                }
                joined->members.push_back(s.get());
                int sx = 0;
                int sy = 0;
                for (Squad* m : joined->members)
                {
                    sx += m->getGridX();
                    sy += m->getGridY();
                }
                joined->x = sx / static_cast<int>(joined->members.size());
                joined->y = sy / static_cast<int>(joined->members.size());
            }
            return groups;
        }

        /// The computer's worth of a cell for a squad closing with foe: from 100, twice the steps it comes nearer,
        /// less the AP short of 4 it ends with, more for standing at a foe's front (2), flank (4) or rear (6).
        int cellScore(const Squad& s, int team, int tx, int ty, int x, int y, float apLeft)
        {
            int score = 100 + 2 * (distance(s.getGridX(), s.getGridY(), tx, ty) - distance(x, y, tx, ty));
            if (apLeft < 4.0f)
                score -= static_cast<int>(4.0f - apLeft);
            for (const auto& e : squadManager->squads)
                if (!e->isDead() && hostile(s, *e) && seenBy(*e, team) &&
                    distance(x, y, e->getGridX(), e->getGridY()) == 1)
                {
                    const Direction side = directionToward(e->getGridX(), e->getGridY(), x, y);
                    score += side == e->getDirection() ? 2 : side == oppositeDirection(e->getDirection()) ? 6 : 4;
                }
            return score;
        }

        void aiSquad(Squad* s, int team)
        {
            for (int action = 0; action < 6 && !s->isDead() && !battle->isExiting(); ++action)
            {
                if (s->getActionPoint() < 2.0f)
                    return;
                // The centre of the nearest group of foes is where the squad is sent.
                const std::vector<Group> groups = foeGroups(*s);
                if (groups.empty())
                    return;
                const Group* target = &groups.front();
                for (const Group& g : groups)
                    if (distance(s->getGridX(), s->getGridY(), g.x, g.y) <
                        distance(s->getGridX(), s->getGridY(), target->x, target->y))
                        target = &g;
                const int tx = target->x;
                const int ty = target->y;
                AIMoveRange range(team);
                range.computeMoveRange(*s);
                int bestScore = cellScore(*s, team, tx, ty, s->getGridX(), s->getGridY(), s->getActionPoint());
                int bestX = s->getGridX();
                int bestY = s->getGridY();
                for (const RangeNode* node : range.getRangeMap().inKeyOrder())
                {
                    const int score = cellScore(*s, team, tx, ty, node->x, node->y, node->apLeft);
                    if (score > bestScore)
                    {
                        bestScore = score;
                        bestX = node->x;
                        bestY = node->y;
                    }
                }
                if (bestX != s->getGridX() || bestY != s->getGridY())
                {
                    walk(s, range.buildPath(bestX, bestY));
                    if (s->getGridX() != bestX || s->getGridY() != bestY)
                        continue;
                }
                if (s->getActionPoint() < 2.0f)
                    return;
                Squad* weakest = nullptr;
                for (const auto& e : squadManager->squads)
                    if (!e->isDead() && hostile(*s, *e) && seenBy(*e, team) && distance(*s, *e) == 1 &&
                        (weakest == nullptr || e->getUnitNumber() < weakest->getUnitNumber()))
                        weakest = e.get();
                if (weakest != nullptr && 2.0f + s->getApSurcharge(1) < s->getActionPoint())
                {
                    use(s, weakest, "Attack");
                    continue;
                }
                const int soldiers = s->getUnitNumber();
                const bool badlyHurt = storedInt(s->getDataPath() + "/WoundNum") > std::min(soldiers / 2, 15) &&
                                       soldiers > 10;
                use(s, s, badlyHurt ? "Rest" : "Defence");
                return;
            }
        }

        // ---- The battle --------------------------------------------------------------------------------------

        int playerSoldiers()
        {
            int soldiers = 0;
            for (Squad* s : live(1))
                soldiers += s->getUnitNumber();
            return soldiers;
        }

        /// The sides' turns as the turn rotation hands them out (the player, the Iron Wolves, the militia), until
        /// the battle ends or the player has had maxTurns turns.
        Outcome play(unsigned seed, Plan chosen, int maxTurns = 12)
        {
            std::srand(seed);
            plan = chosen;
            Outcome outcome;
            deploy();
            const int soldiersBefore = playerSoldiers();
            int turn = 0;
            int team = 4;
            while (!battle->isExiting())
            {
                for (size_t i = 0; i < squadManager->squads.size(); ++i)
                    if (squadManager->squads[i]->getTeam() == team)
                        squadManager->squads[i]->onTurnEnd();
                triggers->fireTurnEnd(turn, team);
                if (battle->isExiting())
                    break;
                team = team == 4 ? 1 : team == 1 ? 2 : 4;
                if (team == 1 && ++turn > maxTurns)
                    break;
                for (size_t i = 0; i < squadManager->squads.size(); ++i)
                    if (squadManager->squads[i]->getTeam() == team)
                        squadManager->squads[i]->onTurnStart();
                if (team == 1)
                    playerTurn(turn, outcome);
                else
                    for (Squad* s : live(team))
                        if (!battle->isExiting())
                            aiSquad(s, team);
                for (const auto& s : squadManager->squads)
                    if (s->isDead() && outcome.firstDeathInTurn == 0)
                        outcome.firstDeathInTurn = turn;
            }
            outcome.turns = std::min(turn, maxTurns);
            if (battle->isExiting())
                outcome.result = stored("GameData/StoryData/Chapter2/BattleResult");
            for (const char* id : PlayerSquads)
                if (squad(id) == nullptr)
                    outcome.playerSquadsLost.push_back(id);
            outcome.playerSoldiersLost = soldiersBefore - playerSoldiers();
            return outcome;
        }

        BattleState* battle = nullptr;
        Plan plan = Plan::Held;
    };

    class BeaconHillHeldPlanTest : public BeaconHillBattleTest, public ::testing::WithParamInterface<unsigned>
    {
    };

    TEST_P(BeaconHillHeldPlanTest, theHeldPlanShouldWinWithEverySquadAliveAndAnEnemyDeadEarly)
    {
        const Outcome o = play(GetParam(), Plan::Held);

        EXPECT_EQ("held", o.result) << o.describe();
        EXPECT_EQ(8, o.turns) << o.describe();
        EXPECT_TRUE(o.playerSquadsLost.empty()) << o.describe();
        EXPECT_TRUE(o.scoutsFoundInFirstWalk);
        // A squad has died by the third turn: a game saved after it has the dead to keep.
        EXPECT_GE(o.firstDeathInTurn, 1) << o.describe();
        EXPECT_LE(o.firstDeathInTurn, 3) << o.describe();
        EXPECT_EQ(nullptr, squad("WaldScouts")) << o.describe();
        EXPECT_TRUE(unexpectedCritical().empty()) << unexpectedCritical().front();
    }

    INSTANTIATE_TEST_SUITE_P(Dice, BeaconHillHeldPlanTest, ::testing::Range(1u, 11u));

    TEST_F(BeaconHillBattleTest, aPlayerWhoOnlyEndsTheTurnsShouldLoseTheHillWithSomeDice)
    {
        // The hill is not held by itself: left alone, the player's squads are worn down one by one.
        std::vector<std::string> results;
        for (unsigned seed = 1; seed <= 3; ++seed)
        {
            if (seed > 1)
                newBattle();
            const Outcome o = play(seed, Plan::EndTurnsOnly);
            results.push_back(o.result);
            EXPECT_GE(o.playerSquadsLost.size(), 2u) << seed << ": " << o.describe();
        }
        EXPECT_NE(results.end(), std::find(results.begin(), results.end(), "lost"));
    }
}
