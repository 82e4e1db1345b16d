#include "BattleFlowTest.h"

#include "battle/ai/BattleAIState.h"
#include "battle/BattleControlState.h"
#include "battle/BattleTurnFactory.h"
#include "battle/MapLoader.h"
#include "battle/orders/MoveFlags.h"
#include "battle/orders/SquadManager.h"
#include "battle/ranges/MoveRange.h"
#include "battle/replay/CutScene.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <utility>

// The first battle played whole on the rules, over and over with other dice, through the game's own turn
// rotation: the player's side follows one of the plans below, and the Iron Wolves and the militia are played
// by the computer's own turns, without a scene.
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
// A player who only ends the turns is overrun: the wolves come up both ramps and the last squad falls before
// the relief comes.
namespace
{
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
        int wolvesLeft = 0;
        bool scoutsDead = false;
        bool scoutsFoundInFirstWalk = false;
        int firstDeathInTurn = 0;

        std::string describe() const
        {
            std::ostringstream text;
            for (const std::string& s : playerSquadsLost)
                text << s << " ";
            text << result << " after " << turns << " turns, " << playerSquadsLost.size()
                 << " of the player's squads and " << playerSoldiersLost << " soldiers lost, " << wolvesLeft
                 << " wolf squads left, the first squad died in turn " << firstDeathInTurn;
            return text.str();
        }
    };

    /// The player's turn of these battles: the plan's orders for the turn at its first update, then the turn
    /// ends.
    class PlannedTurn : public SubBattleState
    {
    public:
        explicit PlannedTurn(std::function<void()> orders) : orders(std::move(orders)) {}

        void update(int) override
        {
            if (owner == nullptr)
                return;
            if (!owner->isEnding())
                orders();
            owner->popSubState();
        }

    private:
        std::function<void()> orders;
    };

    /// The sides' turns as the turn rotation asks for them: the player's follow the plan, the computer's are the
    /// game's own.
    class PlannedTurns : public BattleTurnFactory
    {
    public:
        explicit PlannedTurns(std::function<void()> orders) : orders(std::move(orders)) { setCurrent(this); }
        ~PlannedTurns() override { setCurrent(nullptr); }

        SubBattleState* makePlayerTurn(bool startTurn) override
        {
            // As the player's turn begins one: by index, the squads' scripts may change the list.
            SquadManager& squads = SquadManager::getSingleton();
            for (std::size_t i = 0; startTurn && i < squads.squads.size(); ++i)
                if (squads.squads[i]->getTeam() == 1)
                    squads.squads[i]->onTurnStart();
            return new PlannedTurn(orders);
        }
        SubBattleState* makeAITurn(int team) override { return BattleAIState::makeStarted(team); }

    private:
        std::function<void()> orders;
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
            if (played)
            {
                states->changeState("", GameState::Story);
                data->remove("GameData/BattleData");
                data->remove(ResultPath);
            }
            played = true;
            battle = &enterBattle("BeaconHill.map");
            ASSERT_TRUE(LoadBattleMap("BeaconHill.map"));
            LoadBattleSquads(true);
            StartBattleScript();
        }

        Squad* squad(const std::string& id) { return squadManager->find(id); }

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

        // ---- The battle --------------------------------------------------------------------------------------

        int playerSoldiers()
        {
            int soldiers = 0;
            for (Squad* s : live(1))
                soldiers += s->getUnitNumber();
            return soldiers;
        }

        /// What the battle has come to so far, while it is still being fought.
        void note(Outcome& outcome, int soldiersBefore)
        {
            outcome.turns = storedInt(BattleControlState::TurnPath);
            outcome.playerSquadsLost.clear();
            for (const char* id : PlayerSquads)
                if (squad(id) == nullptr)
                    outcome.playerSquadsLost.push_back(id);
            outcome.playerSoldiersLost = soldiersBefore - playerSoldiers();
            outcome.wolvesLeft = static_cast<int>(live(2).size());
            outcome.scoutsDead = squad("WaldScouts") == nullptr;
            if (outcome.firstDeathInTurn == 0 &&
                std::any_of(squadManager->squads.begin(), squadManager->squads.end(),
                            [](const auto& s) { return s->isDead(); }))
                outcome.firstDeathInTurn = outcome.turns;
        }

        /// The battle from deployment on, through the game's own turn rotation: the player's turns follow the
        /// plan, the Iron Wolves' and the militia's are the computer's own, until the map script ends the battle
        /// (or the frames run out: a rotation that never ends).
        Outcome play(unsigned seed, Plan chosen)
        {
            std::srand(seed);
            plan = chosen;
            Outcome outcome;
            deploy();
            const int soldiersBefore = playerSoldiers();
            PlannedTurns turns([&] { playerTurn(storedInt(BattleControlState::TurnPath), outcome); });
            battle->replaceTopSubState(new BattleControlState(true));
            for (int frame = 0; frame < MaxFrames && states->battle() != nullptr; ++frame)
            {
                states->updateCurrentState(16);
                // The battle's end leaves it for the story at once, taking its squads along.
                if (states->battle() != nullptr)
                    note(outcome, soldiersBefore);
            }
            if (states->battle() == nullptr)
                outcome.result = stored(ResultPath);
            battle = nullptr;
            return outcome;
        }

        /// Far more than eight rounds of turns need: each update of the computer's turn is one order.
        static constexpr int MaxFrames = 40000;

        static constexpr const char* ResultPath = "GameData/StoryData/Chapter2/BattleResult";

        BattleState* battle = nullptr;
        bool played = false;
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
        EXPECT_TRUE(o.scoutsDead) << o.describe();
        EXPECT_TRUE(unexpectedCritical().empty()) << unexpectedCritical().front();
    }

    INSTANTIATE_TEST_SUITE_P(Dice, BeaconHillHeldPlanTest, ::testing::Range(1u, 11u));

    TEST_F(BeaconHillBattleTest, aPlayerWhoOnlyEndsTheTurnsShouldLoseTheHillBeforeTheReliefComes)
    {
        // The hill is not held by itself: left alone, the player's squads are worn down one by one.
        for (unsigned seed = 1; seed <= 3; ++seed)
        {
            if (seed > 1)
                newBattle();
            const Outcome o = play(seed, Plan::EndTurnsOnly);
            EXPECT_EQ("lost", o.result) << seed << ": " << o.describe();
            EXPECT_EQ(4u, o.playerSquadsLost.size()) << seed << ": " << o.describe();
        }
    }

    // Not run by default: both plans over many dice (BEACON_HILL_SEEDS, 200 unless set), a line each and the
    // results counted, for weighing the battle's balance after a change of the map, its squads or the computer's
    // play:
    //   BEACON_HILL_SEEDS=200 ./battle_tests --gtest_also_run_disabled_tests --gtest_filter='*OverManyDice'
    TEST_F(BeaconHillBattleTest, DISABLED_bothPlansOverManyDice)
    {
        const char* count = std::getenv("BEACON_HILL_SEEDS");
        const unsigned seeds = count != nullptr ? static_cast<unsigned>(std::atoi(count)) : 200u;
        for (const Plan chosen : {Plan::Held, Plan::EndTurnsOnly})
        {
            std::map<std::string, int> results;
            for (unsigned seed = 1; seed <= seeds; ++seed)
            {
                newBattle();
                log->clear();
                const Outcome o = play(seed, chosen);
                ++results[o.result];
                std::cout << (chosen == Plan::Held ? "held plan" : "end turns") << " seed " << seed << ": "
                          << o.describe() << std::endl;
            }
            for (const auto& result : results)
                std::cout << (chosen == Plan::Held ? "held plan " : "end turns ") << result.first << ": "
                          << result.second << std::endl;
        }
    }
}
