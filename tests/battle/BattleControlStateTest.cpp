#include "BattleFlowTest.h"

#include "battle/BattleControlState.h"
#include "battle/BattleHud.h"
#include "battle/BattleTurnFactory.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/TriggerList.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
    // This is the map script's context. The traces show it as "<context> <turn> <team>" after any
    // squad entries.
    const char* const mapContext = "GameData/BattleData/MapData/MapScript/ScriptContext";

    /// Makes journal sub-states for the sides' turns and notes each one made, with what the scripts had traced
    /// by then: "player start [traces]", "player continue [...]", "ai 3 [...]".
    class FakeTurns : public BattleTurnFactory
    {
    public:
        // The constructor registers this object as the current factory and the destructor clears
        // it, so resetting the unique_ptr leaves the controller with no turn maker.
        FakeTurns(FlowJournal& journal, std::function<std::string()> traces)
            : journal(journal), traces(std::move(traces))
        {
            setCurrent(this);
        }
        ~FakeTurns() override { setCurrent(nullptr); }

        SubBattleState* makePlayerTurn(bool startTurn) override
        {
            // A player turn is named "player start" or "player continue", and an AI turn "ai
            // <team>".
            return make(std::string("player ") + (startTurn ? "start" : "continue"), !playerFails);
        }
        SubBattleState* makeAITurn(int team) override { return make("ai " + std::to_string(team), !aiFails); }

        std::vector<std::string> made;
        bool playerFails = false;
        bool aiFails = false;

    private:
        // The name is noted even when the turn fails, so made counts attempts. A null return
        // stands for a turn that cannot be made.
        SubBattleState* make(const std::string& name, bool succeed)
        {
            made.push_back(name + " [" + traces() + "]");
            return succeed ? new JournalSubState(name, journal) : nullptr;
        }

        FlowJournal& journal;
        std::function<std::string()> traces;
    };

    class FakeHud : public BattleHud
    {
    public:
        // This uses the same register-on-construct, clear-on-destroy pattern as FakeTurns.
        FakeHud() { setCurrent(this); }
        ~FakeHud() override { setCurrent(nullptr); }
        void openHud(BattleState&) override {}
        void closeHud() override {}
        // The counters are recorded as they stand at the call. For example "show 0/4" comes before
        // the rotation counts, and "refresh 1/1" after it.
        void showTurnPanel() override { calls.push_back("show " + counters()); }
        void refreshTurnPanel() override { calls.push_back("refresh " + counters()); }

        std::vector<std::string> calls;

    private:
        static std::string counters()
        {
            // A counter that is missing from the store shows as -1.
            int turn = -1;
            int team = -1;
            DataLib::getSingleton().getInt(BattleControlState::TurnPath, turn, true);
            DataLib::getSingleton().getInt(BattleControlState::TeamPath, team, true);
            return std::to_string(turn) + "/" + std::to_string(team);
        }
    };

    class BattleControlStateTest : public BattleFlowTest
    {
    protected:
        void SetUp() override
        {
            // The order matters: the field and counters go into the data first, then the fakes
            // register. The old dump file is removed so a previous test's dump cannot satisfy the
            // expectations.
            BattleFlowTest::SetUp();
            makeField();
            setCounters(0, 4);
            turns = std::make_unique<FakeTurns>(journal, [] { return traced(); });
            hud = std::make_unique<FakeHud>();
            std::remove(BattleControlState::DumpFile);
        }

        void TearDown() override
        {
            // The fakes are destroyed before the base teardown, so their registrations are cleared
            // while the base fixture still exists.
            hud.reset();
            turns.reset();
            BattleFlowTest::TearDown();
        }

        void setCounters(int turn, int team)
        {
            data->setInt(BattleControlState::TurnPath, turn, true);
            data->setInt(BattleControlState::TeamPath, team, true);
        }

        /// A battle whose loader has made way for the turn controller.
        BattleState& battleWithController(bool started = true)
        {
            // The controller replaces the loader on top of the stack. The raw pointer in
            // controller stays in use afterwards for isStarted checks.
            BattleState& battle = enterBattle();
            controller = new BattleControlState(started);
            battle.replaceTopSubState(controller);
            return battle;
        }

        void frame() { states->updateCurrentState(16); }

        /// One rotation: the controller runs, then the side's turn it pushed ends.
        void rotate(BattleState& battle)
        {
            frame();
            // The pop happens only when a side's turn was pushed; after a failed turn the stack
            // still holds just the controller.
            if (battle.subStateCount() > 1)
                battle.popSubState();
        }

        void addSquadTurnEndTrigger(const std::string& id)
        {
            // The trigger runs function "squadturn" with context "Ctx/<id>", which shows in the
            // traces as "squad Ctx/<id>".
            const std::string list = path(id) + "/Trigger";
            TriggerList::setActive(list, TriggerList::add(list, "TurnEnd", "test_trigger.lua", "squadturn", "Ctx/" + id),
                                   true);
        }

        static std::string dump()
        {
            std::ifstream file(BattleControlState::DumpFile);
            if (!file)
                return "<none>";
            std::stringstream text;
            text << file.rdbuf();
            return text.str();
        }

        std::unique_ptr<FakeTurns> turns;
        std::unique_ptr<FakeHud> hud;
        BattleControlState* controller = nullptr;
    };

    TEST_F(BattleControlStateTest, firstRotationShouldEndTeamFourThenStartThePlayersFirstTurn)
    {
        // Counters 0/4 mean team 4's turn is ending. Only Wolf (Team4) traces, not Guard (Team1),
        // then the map trigger sees 0 4. Counting then moves to turn 1, team 1, and the dump holds
        // the stored tags "Ture" and "CurTeam".
        addSquad("Wolf", at(1, 1, "Team4"));
        addSquad("Guard", at(2, 2, "Team1"));
        addSquadTurnEndTrigger("Wolf");
        addSquadTurnEndTrigger("Guard");
        triggers->activateTrigger(triggers->addTrigger("TurnEnd", "test_trigger.lua", "onturnend", mapContext));
        BattleState& battle = battleWithController();

        frame();

        // Team 4's squads end their turn, then the map's "TurnEnd" sees turn 0 and team 4, then the player's
        // turn is made.
        EXPECT_EQ((std::vector<std::string>{std::string("player start [squad Ctx/Wolf|") + mapContext + " 0 4]"}),
                  turns->made);
        EXPECT_EQ(2u, battle.subStateCount());
        EXPECT_EQ(1, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ(1, storedInt(BattleControlState::TeamPath));
        EXPECT_EQ((std::vector<std::string>{"show 0/4", "refresh 1/1"}), hud->calls);
        EXPECT_NE(std::string::npos, dump().find("<Ture value=\"1\" type=\"Int\""));
        EXPECT_NE(std::string::npos, dump().find("<CurTeam value=\"1\" type=\"Int\""));
    }

    TEST_F(BattleControlStateTest, controllerShouldRunOnlyWhenTheSidesTurnAboveItHasEnded)
    {
        // The first frame runs the controller, which pushes the player's turn. The next two frames
        // go to that turn (two journal updates) and make nothing. After the pop the controller
        // makes "ai 2", and the turn stays 1 because only the player's turns are counted.
        BattleState& battle = battleWithController();
        frame();
        frame();
        frame();
        EXPECT_EQ(1u, turns->made.size());
        EXPECT_EQ((FlowJournal{"update player start 16", "update player start 16"}), journal);

        battle.popSubState();
        frame();
        EXPECT_EQ(2u, turns->made.size());
        EXPECT_EQ("ai 2 []", turns->made.back());
        EXPECT_EQ(2, storedInt(BattleControlState::TeamPath));
        EXPECT_EQ(1, storedInt(BattleControlState::TurnPath));
    }

    struct RotationCase
    {
        const char* name;
        std::vector<std::string> factions; ///< of teams 2, 3 and 4
        int startTeam;
        std::vector<std::string> sides;   ///< the turns made by five rotations
        int turnAfter;                    ///< "Ture" after them
    };

    class BattleRotationTest : public BattleControlStateTest, public ::testing::WithParamInterface<RotationCase>
    {
    };

    TEST_P(BattleRotationTest, rotationShouldSkipSidesOfFactionNoneAndCountOnlyThePlayersTurns)
    {
        // Teams 2 to 4 get their factions. Five rotations then run from startTeam, and each made
        // entry is cut before " [" so only the side's name is compared.
        const RotationCase& c = GetParam();
        for (int team = 2; team <= 4; ++team)
            setTeam(team, "enemy1", c.factions[team - 2]);
        setCounters(0, c.startTeam);
        BattleState& battle = battleWithController();
        for (int i = 0; i < 5; ++i)
            rotate(battle);

        std::vector<std::string> sides;
        for (const std::string& made : turns->made)
            sides.push_back(made.substr(0, made.find(" [")));
        EXPECT_EQ(c.sides, sides);
        EXPECT_EQ(c.turnAfter, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ(1u, battle.subStateCount());
    }

    // P is the expected name of a new player turn.
    const std::string P = "player start";
    // Worked examples: AllPlay from 4 gives P (turn 1), ai 2, ai 3, ai 4, P (turn 2). With team 3
    // none, ai 3 drops out. FromTeamTwo, with team 4 none, goes ai 3, P (turn 1), ai 2, ai 3, P
    // (turn 2). Start teams 7 and 0 lead to the player just as 4 does.
    INSTANTIATE_TEST_SUITE_P(
        Sides, BattleRotationTest,
        ::testing::Values(RotationCase{"AllPlay", {"Wald", "Wald", "Wald"}, 4, {P, "ai 2", "ai 3", "ai 4", P}, 2},
                          RotationCase{"TwoAndThreeNone", {"none", "none", "Wald"}, 4, {P, "ai 4", P, "ai 4", P}, 3},
                          RotationCase{"OnlyThePlayer", {"none", "none", "none"}, 4, {P, P, P, P, P}, 5},
                          RotationCase{"ThreeNone", {"Wald", "none", "Wald"}, 4, {P, "ai 2", "ai 4", P, "ai 2"}, 2},
                          RotationCase{"TeamAboveFour", {"Wald", "Wald", "Wald"}, 7, {P, "ai 2", "ai 3", "ai 4", P}, 2},
                          RotationCase{"TeamBelowOne", {"Wald", "Wald", "Wald"}, 0, {P, "ai 2", "ai 3", "ai 4", P}, 2},
                          RotationCase{"FromTeamTwo", {"Wald", "Wald", "none"}, 2, {"ai 3", P, "ai 2", "ai 3", P}, 2}),
        [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

    TEST_F(BattleControlStateTest, teamWithoutFactionShouldTakeAnAITurnAndBeLogged)
    {
        // A team with no FactionId is not skipped: the second rotation still makes "ai 2", and a
        // critical line names the missing path.
        data->remove("GameData/BattleData/Team/Team2/FactionId");
        BattleState& battle = battleWithController();
        rotate(battle);
        rotate(battle);
        EXPECT_EQ("ai 2 []", turns->made.back());
        EXPECT_TRUE(log->hasCritical("Team2/FactionId"));
    }

    TEST_F(BattleControlStateTest, continuedBattleShouldHandThePlayerTheSavedTurnWithoutCountingOrDumping)
    {
        // Counters 6/1 with started false stand for a loaded battle. The first run makes "player
        // continue" without running TurnEnd, counting or dumping, and the panel shows 6/1 both
        // times. After the pop, Guard's and the map's triggers see 6 1, the team becomes 2, the
        // turn stays 6 and a dump is written.
        setCounters(6, 1);
        addSquad("Guard", at(2, 2, "Team1"));
        addSquadTurnEndTrigger("Guard");
        triggers->activateTrigger(triggers->addTrigger("TurnEnd", "test_trigger.lua", "onturnend", mapContext));
        BattleState& battle = battleWithController(false);
        EXPECT_FALSE(controller->isStarted());

        frame();
        EXPECT_EQ((std::vector<std::string>{"player continue []"}), turns->made);
        EXPECT_EQ("<none>", dump());
        EXPECT_EQ(6, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ((std::vector<std::string>{"show 6/1", "refresh 6/1"}), hud->calls);
        EXPECT_TRUE(controller->isStarted());

        // The player ends that turn: from now on the rotation runs as in any battle.
        battle.popSubState();
        frame();
        EXPECT_EQ(std::string("ai 2 [squad Ctx/Guard|") + mapContext + " 6 1]", turns->made.back());
        EXPECT_EQ(6, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ(2, storedInt(BattleControlState::TeamPath));
        EXPECT_NE("<none>", dump());
    }

    TEST_F(BattleControlStateTest, missingCountersShouldStartAsANewBattleAndBeLogged)
    {
        // Removing the BattleState subtree drops both counters at once. The controller then starts
        // as a new battle at turn 1, team 1, and logs the missing "Ture".
        data->remove("GameData/BattleData/BattleState");
        battleWithController();
        frame();
        EXPECT_EQ("player start []", turns->made.back());
        EXPECT_EQ(1, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ(1, storedInt(BattleControlState::TeamPath));
        EXPECT_TRUE(log->hasCritical("BattleState/Ture"));
    }

    TEST_F(BattleControlStateTest, rotationWithoutATurnMakerShouldWaitAndChangeNothing)
    {
        // Over two frames, with no factory, the map's TurnEnd never runs, the counters stay 0/4,
        // no dump is written, the stack is unchanged and exactly one critical line is logged.
        turns.reset();
        triggers->activateTrigger(triggers->addTrigger("TurnEnd", "test_trigger.lua", "onturnend", mapContext));
        BattleState& battle = battleWithController();
        frame();
        frame();
        EXPECT_EQ("", traced());
        EXPECT_EQ(0, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ(4, storedInt(BattleControlState::TeamPath));
        EXPECT_EQ("<none>", dump());
        EXPECT_EQ(1u, battle.subStateCount());
        EXPECT_EQ(1u, log->critical().size());
    }

    TEST_F(BattleControlStateTest, aiTurnThatCannotBeMadeShouldPassToTheNextSide)
    {
        // Counters 1/1 end the player's turn. The failed team 2 turn leaves the team at 2 with
        // nothing pushed, and the next three frames end in the player's turn 2. The eight further
        // rotations check that team 2's failure is logged only once.
        turns->aiFails = true;
        setCounters(1, 1);
        BattleState& battle = battleWithController();
        frame();
        EXPECT_EQ(2, storedInt(BattleControlState::TeamPath));
        EXPECT_EQ(1u, battle.subStateCount());
        EXPECT_TRUE(log->hasCritical("team 2"));
        frame();
        frame();
        frame();
        EXPECT_EQ("player start []", turns->made.back());
        EXPECT_EQ(2, storedInt(BattleControlState::TurnPath));
        for (int i = 0; i < 8; ++i)
            rotate(battle);
        EXPECT_GE(storedInt(BattleControlState::TurnPath), 3) << "the rotation came round again";
        const std::vector<std::string> lines = log->critical();
        EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.find("team 2") != std::string::npos; }))
            << "a side that passes is told once for the battle, not every rotation";
    }

    TEST_F(BattleControlStateTest, playerTurnThatCannotBeMadeShouldStopTheRotation)
    {
        // A failed player turn is attempted once and never retried: across three frames only one
        // turn is made and the stack keeps only the controller.
        turns->playerFails = true;
        BattleState& battle = battleWithController();
        frame();
        frame();
        frame();
        EXPECT_EQ(1u, turns->made.size());
        EXPECT_EQ(1u, battle.subStateCount());
        EXPECT_TRUE(log->hasCritical("player's turn could not be made"));
    }

    // A script ends the battle during a turn: the frame in which that turn pops returns to the story without
    // another rotation (no "TurnEnd", no next side, no dump).
    TEST_F(BattleControlStateTest, pendingReturnToTheStoryShouldKeepTheControllerFromRotatingAgain)
    {
        // After the first frame the player's turn is on top. Traces and dump are cleared so the
        // last frame alone is judged. The request to return to the story (type 2) comes before the
        // pop, so the controller must not rotate when it is on top again.
        triggers->activateTrigger(triggers->addTrigger("TurnEnd", "test_trigger.lua", "onturnend", mapContext));
        BattleState& battle = battleWithController();
        frame();
        clearTrace();
        std::remove(BattleControlState::DumpFile);
        battle.requestStateChange(2, "Chapter3.lua");
        battle.popSubState();
        frame();

        EXPECT_EQ(GameState::Story, states->currentType());
        EXPECT_EQ("", traced());
        EXPECT_EQ(1u, turns->made.size());
        EXPECT_EQ("<none>", dump());
    }

    // ---- A battle decided at a turn's end ----------------------------------------------------------------------

    struct DecidedCase
    {
        // This is the team stored in the counters, whose turn ends in the tested frame.
        const char* name;
        int team;               ///< whose turn ends
        const char* functions;  ///< the "TurnEnd" trigger functions, in order, separated by spaces
        int stateAfter;         ///< the game state the frame ends in
        const char* argument;   ///< the story's argument, for the story
    };

    void PrintTo(const DecidedCase& c, std::ostream* out) { *out << c.name; }

    class BattleDecidedTest : public BattleControlStateTest, public ::testing::WithParamInterface<DecidedCase>
    {
    };

    // Fault mended: a "TurnEnd" trigger's "ChangeState" still let the next side have its turn (the player its
    // banner and orders, an AI side its first order, fight included), and a later request replaced the first.
    // Now the battle ends in the frame of the turn's end, with no next turn, no counting and no dump; the first
    // decision stands, and a "StateLib" switch, which is at once by nature, is not replaced by the story.
    TEST_P(BattleDecidedTest, battleDecidedAtATurnsEndShouldHandOutNoTurnAndEndInThatFrame)
    {
        // The counters start at 3/team. Each space-separated function becomes its own map TurnEnd
        // trigger, added in order. The journal is cleared so only the deciding frame's entries
        // count; the counters stay 3/team and no dump appears.
        const DecidedCase& c = GetParam();
        setCounters(3, c.team);
        std::istringstream functions(c.functions);
        for (std::string function; functions >> function;)
            triggers->activateTrigger(triggers->addTrigger("TurnEnd", "test_trigger.lua", function, mapContext));
        battleWithController();
        journal.clear();

        frame();

        EXPECT_TRUE(turns->made.empty());
        EXPECT_EQ(c.stateAfter, states->currentType());
        if (c.stateAfter == GameState::Story)
            EXPECT_EQ((FlowJournal{std::string("enter 2 ") + c.argument}), journal);
        EXPECT_EQ(3, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ(c.team, storedInt(BattleControlState::TeamPath));
        EXPECT_EQ("<none>", dump());
    }

    // "endbattle endbattleagain" expects Chapter3.lua, so the first request stands. The StateLib
    // cases end in the menu, where the argument is empty and the journal is not checked.
    INSTANTIATE_TEST_SUITE_P(
        Triggers, BattleDecidedTest,
        ::testing::Values(DecidedCase{"BeforeThePlayersTurn", 4, "endbattle", GameState::Story, "Chapter3.lua"},
                          DecidedCase{"BeforeAnAITurn", 1, "endbattle", GameState::Story, "Chapter3.lua"},
                          DecidedCase{"FirstDecisionStands", 1, "endbattle endbattleagain", GameState::Story,
                                      "Chapter3.lua"},
                          DecidedCase{"StateLibSwitch", 1, "tomenu", GameState::Menu, ""},
                          DecidedCase{"StateLibBeforeChangeState", 4, "menuthenend", GameState::Menu, ""}),
        [](const ::testing::TestParamInfo<DecidedCase>& info) { return std::string(info.param.name); });

    TEST_F(BattleControlStateTest, laterReturnToTheStoryShouldBeLoggedAndDropped)
    {
        // The second request (type 1, Chapter9.lua) is dropped and logged; the type and argument
        // stay those of the first.
        BattleState& battle = enterBattle();
        battle.requestStateChange(2, "Chapter3.lua");
        battle.requestStateChange(1, "Chapter9.lua");
        EXPECT_EQ(2, battle.getRequestedType());
        EXPECT_EQ("Chapter3.lua", battle.getNextArgument());
        EXPECT_TRUE(log->hasLine("already returns to the story with \"Chapter3.lua\": the return with "
                                 "\"Chapter9.lua\" is dropped"));
    }

    // A "FinishDeploy" trigger decided the battle before the rotation began: the rotation's first run ends it.
    TEST_F(BattleControlStateTest, battleDecidedBeforeTheRotationShouldEndAtItsFirstRun)
    {
        // The request is made before the controller's first frame. That run goes straight to the
        // story without ending any turn or making one.
        triggers->activateTrigger(triggers->addTrigger("TurnEnd", "test_trigger.lua", "onturnend", mapContext));
        BattleState& battle = battleWithController();
        battle.requestStateChange(2, "Chapter3.lua");
        journal.clear();

        frame();

        EXPECT_EQ(GameState::Story, states->currentType());
        EXPECT_EQ((FlowJournal{"enter 2 Chapter3.lua"}), journal);
        EXPECT_EQ("", traced()) << "no turn ends";
        EXPECT_TRUE(turns->made.empty());
    }

    // A squad dies in an order and a "UnitDead" trigger ends the battle: the side's turn sees it at once and
    // starts nothing more; its pop ends the battle without the rotation running again.
    TEST_F(BattleControlStateTest, battleDecidedDuringAnOrderShouldBeSeenAtOnceAndEndWithTheTurnsPop)
    {
        // Wolf belongs to Team2, and the map's UnitDead trigger runs "endbattle". In the second
        // frame the player's turn kills Wolf, fires UnitDead, notes that isEnding is already true,
        // then pops itself. The journal shows no controller run between the delete and the story's
        // enter.
        Squad& wolf = addSquad("Wolf", at(1, 1, "Team2"));
        triggers->activateTrigger(triggers->addTrigger("UnitDead", "test_trigger.lua", "endbattle", mapContext));
        BattleState& battle = battleWithController();
        frame();
        ASSERT_EQ(2u, battle.subStateCount());
        auto* playerTurn = dynamic_cast<JournalSubState*>(battle.topSubState());
        ASSERT_NE(nullptr, playerTurn);
        EXPECT_FALSE(battle.isEnding());
        std::vector<bool> seen;
        playerTurn->onUpdate = [&wolf, &seen](BattleState& owner) {
            wolf.markDead();
            TriggerManager::getSingleton().fireUnitDead(wolf);
            seen.push_back(owner.isEnding());
            owner.popSubState();
        };
        journal.clear();

        frame();

        EXPECT_EQ((std::vector<bool>{true}), seen);
        EXPECT_EQ(GameState::Story, states->currentType());
        EXPECT_EQ(1u, turns->made.size());
        EXPECT_EQ((FlowJournal{"update player start 16", "delete player start", "enter 2 Chapter3.lua"}), journal);
    }

    TEST_F(BattleControlStateTest, stateLibSwitchHeldUntilTheFrameEndsShouldCountAsEnding)
    {
        // The StateLib call runs inside the turn's update. isEnding turns true at once, while the
        // switch to the menu waits until the update returns.
        BattleState& battle = battleWithController();
        frame();
        auto* playerTurn = dynamic_cast<JournalSubState*>(battle.topSubState());
        ASSERT_NE(nullptr, playerTurn);
        std::vector<bool> seen;
        playerTurn->onUpdate = [&seen](BattleState& owner) {
            seen.push_back(owner.isEnding());
            ASSERT_EQ("", ScriptSystem::getSingleton().runStatement("StateLib.MenuState('')"));
            seen.push_back(owner.isEnding());
        };

        frame();

        EXPECT_EQ((std::vector<bool>{false, true}), seen);
        EXPECT_EQ(GameState::Menu, states->currentType());
    }

    TEST(BattleControlStateTeams, nextTeamShouldWrapToThePlayerOutsideTwoToFour)
    {
        // Teams 1 to 3 step to the next team; 4 and every value outside 1 to 4 (5, 0, -3) wrap to
        // the player, team 1.
        EXPECT_EQ(2, BattleControlState::nextTeam(1));
        EXPECT_EQ(4, BattleControlState::nextTeam(3));
        EXPECT_EQ(1, BattleControlState::nextTeam(4));
        EXPECT_EQ(1, BattleControlState::nextTeam(5));
        EXPECT_EQ(1, BattleControlState::nextTeam(0));
        EXPECT_EQ(1, BattleControlState::nextTeam(-3));
    }
}
