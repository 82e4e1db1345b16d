/*
 * Tests for the map and squad triggers of a battle and for the Lua trigger library, run on the
 * BattleFlowTest fixture. Triggers are stored as records under the battle's trigger list and fired
 * by event passes. The test script's functions leave entries that traced() returns joined by "|",
 * and each test compares that string. The addActive helper adds and activates in one step, so
 * tests that need an inactive record call triggers->addTrigger directly. Game-state changes asked
 * for from a script are checked to wait until the pass or frame that holds them is over.
 */
#include "battle/BattleFlowTest.h"

#include "battle/orders/SquadManager.h"
#include "states/GameStateChangeGuard.h"

#include <lua.hpp>

namespace
{
    // Prefix of the map trigger records: a record's path is this plus its name, for example
    // "GameData/BattleData/Trigger/T0". Its value is the active flag, and its fields sit below it
    // as /type, /file, /func and /context.
    const std::string triggerList = "GameData/BattleData/Trigger/";
    // Goes into every record's /file and names the script that callScriptFunction runs, so the
    // helpers and the triggers run the same functions.
    const char* const scriptFile = "test_trigger.lua";

    // Fixture that adds the trigger and script helpers to BattleFlowTest. Every test reaches the
    // trigger manager, data store, log and script system through the base fixture's members.
    class TriggerTest : public BattleFlowTest
    {
    protected:
        /// A new active map trigger of the test script.
        std::string addActive(const std::string& type, const std::string& function,
                              const std::string& context = "GameData/BattleData/MapData/MapScript/ScriptContext")
        {
            // addTrigger returns the name it chose, and activation needs that name. The record is
            // therefore written inactive first and switched on afterwards.
            const std::string name = triggers->addTrigger(type, scriptFile, function, context);
            triggers->activateTrigger(name);
            return name;
        }

        /// Runs a function of the test script as the game runs script functions.
        void call(const std::string& function, const std::string& context)
        {
            // The failure message appends the last critical log line, so a failing script call
            // shows its reason. Because this is an ASSERT inside a void helper, it returns from
            // the helper only, and the test goes on.
            ASSERT_TRUE(lua().callScriptFunction(scriptFile, function, context)) << log->critical().back();
        }

        // Dereferences the base fixture's script pointer, so it can be used only while that system
        // exists.
        ScriptSystem& lua() { return *script; }
    };

    // ---- Records --------------------------------------------------------------------------------------------

    TEST_F(TriggerTest, addTriggerShouldNumberFromZeroAndUseARemovedNumberAgainAtTheEnd)
    {
        // Names count up from T0. Once T0 is removed, the next trigger takes the name T0 again
        // rather than T2.
        EXPECT_EQ("T0", addActive("FinishDeploy", "first"));
        EXPECT_EQ("T1", addActive("FinishDeploy", "second"));
        triggers->removeTrigger("T0");
        EXPECT_EQ("T0", addActive("FinishDeploy", "third"));
        // Added without activation, so T2 stays in the list but never fires.
        EXPECT_EQ("T2", triggers->addTrigger("FinishDeploy", scriptFile, "first", "C"));

        triggers->fireFinishDeploy();

        // Triggers fire in list order, T1 ("second") and then the reused T0 ("third"), not in
        // order of their numbers. The inactive T2 ("first") is skipped.
        EXPECT_EQ("second|third", traced());
        // The reused name goes to the end of the list, not back to its old place.
        EXPECT_EQ((std::vector<std::string>{"T1", "T0", "T2"}), data->childNames("GameData/BattleData/Trigger"));
    }

    TEST_F(TriggerTest, addTriggerShouldWriteAnInactiveRecord)
    {
        const std::string name = triggers->addTrigger("UnitDead", "map.lua", "ondead", "Ctx/Path");
        const std::string record = triggerList + name;
        // The record's own value is the active flag: 0 just after addTrigger, and 1 after
        // activation, as the Lua test further down shows.
        EXPECT_EQ(0, storedInt(record));
        EXPECT_EQ("UnitDead", stored(record + "/type"));
        EXPECT_EQ("map.lua", stored(record + "/file"));
        EXPECT_EQ("ondead", stored(record + "/func"));
        EXPECT_EQ("Ctx/Path", stored(record + "/context"));
    }

    TEST_F(TriggerTest, onlyActiveTriggersShouldFireAndUnknownNamesChangeNothing)
    {
        triggers->addTrigger("FinishDeploy", scriptFile, "first", "C");
        const std::string second = addActive("FinishDeploy", "second");
        // None of T7, T8 or T9 was ever added. Each call on an unknown name must be ignored.
        triggers->activateTrigger("T7");
        triggers->disableTrigger("T8");
        triggers->removeTrigger("T9");
        // Neither activating nor disabling an unknown name creates a record for it.
        EXPECT_FALSE(exists(triggerList + "T7"));
        EXPECT_FALSE(exists(triggerList + "T8"));

        triggers->fireFinishDeploy();
        // Only the trigger made by addActive runs. The first one was added but never activated.
        EXPECT_EQ("second", traced());

        clearTrace();
        // Disabling sets the flag back to inactive, so the next pass runs nothing and the trace
        // stays empty.
        triggers->disableTrigger(second);
        triggers->fireFinishDeploy();
        EXPECT_EQ("", traced());
    }

    // Fault mended: a trigger whose flag does not read used to fire on whatever the flag's local held.
    TEST_F(TriggerTest, triggerWhoseFlagDoesNotReadShouldCountAsInactive)
    {
        addActive("FinishDeploy", "first");
        // T1 gets all four fields but no value of its own, so its active flag cannot be read.
        data->setString(triggerList + "T1/type", std::string("FinishDeploy"), true);
        data->setString(triggerList + "T1/file", std::string(scriptFile), true);
        data->setString(triggerList + "T1/func", std::string("second"), true);
        data->setString(triggerList + "T1/context", std::string("C"), true);
        // T2's own value is the string "yes", not a number that reads as the flag.
        data->setString(triggerList + "T2", std::string("yes"), true);
        data->setString(triggerList + "T2/type", std::string("FinishDeploy"), true);
        data->setString(triggerList + "T2/file", std::string(scriptFile), true);
        data->setString(triggerList + "T2/func", std::string("third"), true);
        data->setString(triggerList + "T2/context", std::string("C"), true);

        triggers->fireFinishDeploy();

        // Both hand-written records count as inactive, so only T0's "first" runs.
        EXPECT_EQ("first", traced());
        // The critical message for an unreadable flag starts with the record's path and ": ".
        EXPECT_TRUE(log->hasCritical(triggerList + "T1: "));
    }

    TEST_F(TriggerTest, firingShouldRunOnlyTriggersOfTheEventType)
    {
        // Four triggers of four event types. "first" serves both TurnEnd and TurnStart, so the
        // trace shows that only the fired type ran.
        addActive("TurnEnd", "first");
        addActive("UnitDead", "second");
        addActive("FinishDeploy", "third");
        addActive("TurnStart", "first");
        // fireUnitDead takes a squad, so one has to exist before it is fired.
        addSquad("Guard", SquadSpec());

        triggers->fireFinishDeploy();
        EXPECT_EQ("third", traced());
        clearTrace();
        triggers->fireUnitDead(*squadManager->find("Guard"));
        EXPECT_EQ("second", traced());
        clearTrace();
        // Only the TurnEnd trigger runs. The TurnStart trigger with the same function stays
        // silent.
        triggers->fireTurnEnd(1, 1);
        EXPECT_EQ("first", traced());
    }

    // ---- Parameters -----------------------------------------------------------------------------------------

    TEST_F(TriggerTest, turnEndShouldWriteTrunAndTeamForEveryTriggerOfThePass)
    {
        // Two triggers share one context path, so both read the same parameter fields.
        addActive("TurnEnd", "onturnend", "Ctx/Shared");
        addActive("TurnEnd", "onturnend", "Ctx/Shared");

        // The first argument is stored as "trun" and the second as "team" under each trigger's
        // context, as the checks below read them.
        triggers->fireTurnEnd(0, 4);

        // Each trigger traces its context followed by the two values it read, so both saw trun 0
        // and team 4.
        EXPECT_EQ("Ctx/Shared 0 4|Ctx/Shared 0 4", traced());
        EXPECT_EQ(0, storedInt("Ctx/Shared/trun"));
        EXPECT_EQ(4, storedInt("Ctx/Shared/team"));
    }

    // A "UnitDead" function that kills another squad fires a nested pass for it; the outer pass then writes
    // its own squad into "squad" again before each of its later triggers.
    TEST_F(TriggerTest, nestedUnitDeadPassShouldRunBeforeOuterPassGoesOnWithItsOwnSquad)
    {
        addActive("UnitDead", "ondead", "Ctx/Dead");
        addActive("UnitDead", "ondeadlate", "Ctx/Dead");
        addSquad("Alpha", SquadSpec());
        addSquad("Bravo", SquadSpec());
        // Alpha is marked dead before its pass, as a real death would be.
        squadManager->find("Alpha")->markDead();

        // squads[0] is Alpha, the first squad added.
        triggers->fireUnitDead(*squadManager->squads[0]);

        // Alpha's "ondead" kills Bravo, which fires a whole nested pass ("dead Bravo", "late
        // Bravo") before the outer pass reaches its own "ondeadlate" for Alpha.
        EXPECT_EQ("dead Alpha|dead Bravo|late Bravo|late Alpha", traced());
        // The outer pass wrote its own squad back into the shared context before its later
        // trigger, so Alpha is left there.
        EXPECT_EQ("Alpha", stored("Ctx/Dead/squad"));
        EXPECT_TRUE(squadManager->squads[1]->isDead());
    }

    TEST_F(TriggerTest, triggerEmptyContextShouldFireWithoutParametersAndBeRefused)
    {
        // An empty context: the trigger is active and of the fired type, but has no path to write
        // parameters under.
        addActive("TurnEnd", "first", "");
        triggers->fireTurnEnd(2, 1);
        EXPECT_EQ("", traced());
        // No parameter is written at a path built from the empty context, which would be the bare
        // key "trun".
        EXPECT_FALSE(exists("trun"));
        EXPECT_TRUE(log->hasCritical("has no context: its function first is not run"));
    }

    // ---- Triggers changed during a pass ---------------------------------------------------------------------

    TEST_F(TriggerTest, triggersMadeDuringAPassShouldWaitForTheNextAndRemovedOnesBeSkipped)
    {
        // Three triggers in list order, T0 "meddler", T1 "second" and T2 "first". The meddler
        // changes the list while the pass runs.
        addActive("FinishDeploy", "meddler");
        addActive("FinishDeploy", "second");
        addActive("FinishDeploy", "first");

        triggers->fireFinishDeploy();
        // T1 was removed during the pass and is skipped. The T3 made during the pass does not run
        // in that pass.
        EXPECT_EQ("meddler|first", traced());
        // The meddler removed T1 and added T3, which went to the end of the list.
        EXPECT_EQ((std::vector<std::string>{"T0", "T2", "T3"}), data->childNames("GameData/BattleData/Trigger"));

        clearTrace();
        triggers->disableTrigger("T0");
        triggers->fireFinishDeploy();
        // In the next pass, with the meddler disabled, T2 runs and then the T3 made earlier, which
        // traces "third".
        EXPECT_EQ("first|third", traced());
    }

    // ---- The Lua library ------------------------------------------------------------------------------------

    TEST_F(TriggerTest, addTriggerFromLuaShouldTakeTheRunningScriptsFileAndContext)
    {
        // The script's "setup" function adds a trigger through TriggerLib.AddTrigger and traces
        // the name it got.
        call("setup", "GameData/BattleData/MapData/MapScript/ScriptContext");

        EXPECT_EQ("added T0", traced());
        // A trigger added from Lua is active at once (flag 1), unlike a bare addTrigger from C++.
        EXPECT_EQ(1, storedInt(triggerList + "T0"));
        EXPECT_EQ("TurnEnd", stored(triggerList + "T0/type"));
        // File and context are those of the running script call, not arguments of the Lua
        // function.
        EXPECT_EQ(scriptFile, stored(triggerList + "T0/file"));
        EXPECT_EQ("onturnend", stored(triggerList + "T0/func"));
        EXPECT_EQ("GameData/BattleData/MapData/MapScript/ScriptContext", stored(triggerList + "T0/context"));
    }

    TEST_F(TriggerTest, squadTriggerFunctionsFromLuaShouldActOnTheSquadsList)
    {
        addSquad("Guard", SquadSpec());
        const std::string squadPath = path("Guard");
        // The squad's record path is handed to the script through its context, where
        // "addsquadtrigger" reads it.
        data->setString("Ctx/Setup/squadpath", squadPath, true);
        call("addsquadtrigger", "Ctx/Setup");
        EXPECT_EQ("id T0", traced());
        // Squad triggers go under the squad's own "/Trigger" list and are numbered from T0 apart
        // from the map list.
        EXPECT_EQ(scriptFile, stored(squadPath + "/Trigger/T0/file"));
        EXPECT_EQ("Ctx/Setup", stored(squadPath + "/Trigger/T0/context"));

        const std::string text = "TriggerLib.ActiveSquadTrigger('" + squadPath + "', 'T0')";
        // runStatement returns an empty string on success and the error text otherwise, as the
        // argument tests below use it.
        EXPECT_EQ("", lua().runStatement(text));
        EXPECT_EQ(1, storedInt(squadPath + "/Trigger/T0"));
        EXPECT_EQ("", lua().runStatement("TriggerLib.DisableSquadTrigger('" + squadPath + "', 'T0')"));
        EXPECT_EQ(0, storedInt(squadPath + "/Trigger/T0"));
        EXPECT_EQ("", lua().runStatement("TriggerLib.RemoveSquadTrigger('" + squadPath + "', 'T0')"));
        EXPECT_FALSE(exists(squadPath + "/Trigger/T0"));

        // No squad record at the path: refused with the empty id, nothing written.
        data->setString("Ctx/Setup/squadpath", path("Nobody"), true);
        clearTrace();
        call("addsquadtrigger", "Ctx/Setup");
        // With no squad record at the path, the script gets an empty id back and traces "id " with
        // nothing after it.
        EXPECT_EQ("id ", traced());
        EXPECT_FALSE(exists(path("Nobody")));
    }

    TEST_F(TriggerTest, mapTriggerFunctionsFromLuaShouldSwitchAndRemoveByName)
    {
        // Added inactive from C++, so the Lua calls below are the only ones that change its flag.
        triggers->addTrigger("FinishDeploy", scriptFile, "first", "C");
        EXPECT_EQ("", lua().runStatement("TriggerLib.ActiveTrigger('T0')"));
        EXPECT_EQ(1, storedInt(triggerList + "T0"));
        EXPECT_EQ("", lua().runStatement("TriggerLib.DisableTrigger('T0')"));
        EXPECT_EQ(0, storedInt(triggerList + "T0"));
        EXPECT_EQ("", lua().runStatement("TriggerLib.RemoveTrigger('T0')"));
        EXPECT_FALSE(exists(triggerList + "T0"));
    }

    // One argument case: a Lua statement and a piece of text its error message must contain.
    struct ArgumentCase
    {
        const char* statement;
        const char* error;
    };

    // Runs TriggerTest once for each ArgumentCase given by INSTANTIATE_TEST_SUITE_P.
    class TriggerLibArgumentTest : public TriggerTest, public ::testing::WithParamInterface<ArgumentCase>
    {
    };

    TEST_P(TriggerLibArgumentTest, functionShouldRaiseTheStandardArgumentError)
    {
        // The statement fails, so the returned string is the error text.
        const std::string error = lua().runStatement(GetParam().statement);
        // A substring search, since the error may carry more text around the standard message.
        EXPECT_NE(std::string::npos, error.find(GetParam().error)) << error;
        // A call refused for its arguments must write no trigger record.
        EXPECT_TRUE(data->childNames("GameData/BattleData/Trigger").empty());
        // The failed call must leave nothing on the Lua stack.
        EXPECT_EQ(0, lua_gettop(lua().getLuaState()));
    }

    // Each case leaves out one argument or gives it the wrong type. The expected text follows
    // Lua's standard "bad argument #n to 'name' (T expected, got U)" form.
    INSTANTIATE_TEST_SUITE_P(
        Functions, TriggerLibArgumentTest,
        ::testing::Values(
            ArgumentCase{"TriggerLib.AddTrigger('TurnEnd')",
                         "bad argument #2 to 'AddTrigger' (string expected, got no value)"},
            ArgumentCase{"TriggerLib.AddTrigger({}, 'f')",
                         "bad argument #1 to 'AddTrigger' (string expected, got table)"},
            ArgumentCase{"TriggerLib.RemoveTrigger()",
                         "bad argument #1 to 'RemoveTrigger' (string expected, got no value)"},
            ArgumentCase{"TriggerLib.ActiveTrigger(nil)",
                         "bad argument #1 to 'ActiveTrigger' (string expected, got nil)"},
            ArgumentCase{"TriggerLib.DisableTrigger()",
                         "bad argument #1 to 'DisableTrigger' (string expected, got no value)"},
            ArgumentCase{"TriggerLib.AddSquadTrigger('p', 'TurnStart')",
                         "bad argument #3 to 'AddSquadTrigger' (string expected, got no value)"},
            ArgumentCase{"TriggerLib.RemoveSquadTrigger('p')",
                         "bad argument #2 to 'RemoveSquadTrigger' (string expected, got no value)"},
            ArgumentCase{"TriggerLib.ActiveSquadTrigger(true, 'T0')",
                         "bad argument #1 to 'ActiveSquadTrigger' (string expected, got boolean)"},
            ArgumentCase{"TriggerLib.DisableSquadTrigger('p', {})",
                         "bad argument #2 to 'DisableSquadTrigger' (string expected, got table)"},
            ArgumentCase{"TriggerLib.ChangeState('story', 'Chapter2.lua')",
                         "bad argument #1 to 'ChangeState' (number expected, got string)"},
            ArgumentCase{"TriggerLib.ChangeState(2)",
                         "bad argument #2 to 'ChangeState' (string expected, got no value)"}));

    TEST_F(TriggerTest, changeStateOutsideABattleShouldDoNothing)
    {
        // A story state is entered, so there is no battle for ChangeState to act on.
        states->changeState("Chapter1.lua", GameState::Story);
        // Cleared so that only what the ChangeState call below records could show up.
        journal.clear();

        // The call raises no error even though it has nothing to change.
        EXPECT_EQ("", lua().runStatement("TriggerLib.ChangeState(2, 'Chapter2.lua')"));
        // An update gives any pending change its chance to apply. The state must still be Story
        // afterwards.
        states->updateCurrentState(16);

        EXPECT_EQ(GameState::Story, states->currentType());
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(nullptr, triggers->runningBattle);
    }

    TEST_F(TriggerTest, changeStateShouldTruncateTheTypeAndRecordTheArgument)
    {
        BattleState& battle = enterBattle();
        call("endbattle", "Ctx");
        // The request is recorded on the battle, which is marked as exiting, while no change is
        // left pending there.
        EXPECT_TRUE(battle.isExiting());
        EXPECT_FALSE(battle.isChangePending());
        // The type is checked as the whole number 2, and the script's second argument is kept as
        // the next state's argument.
        EXPECT_EQ(2, battle.getRequestedType());
        EXPECT_EQ("Chapter3.lua", battle.getNextArgument());
    }

    // ---- Game-state changes during a pass -------------------------------------------------------------------

    // Fault mended: a trigger reached from input (the deployment's confirmation) that switched the game state
    // through "StateLib" deleted the battle and its squads while the pass still walked them.
    TEST_F(TriggerTest, stateChangeAskedForDuringAPassShouldWaitUntilThePassIsOver)
    {
        enterBattle();
        addSquad("Guard", SquadSpec());
        addActive("FinishDeploy", "tomenu");
        // "tomenu" asks for the menu state, and "where" traces whether the battle still exists
        // when it runs.
        addActive("FinishDeploy", "where");

        triggers->fireFinishDeploy();

        // "battle true": the battle outlived the state change asked for earlier in the same pass.
        EXPECT_EQ("to menu|battle true", traced());
        EXPECT_EQ(GameState::Menu, states->currentType());
        // Once the pass is over the change is applied, and the battle's squads are gone with it.
        EXPECT_TRUE(squadManager->squads.empty());
    }

    TEST_F(TriggerTest, stateChangeAskedForBySquadTriggerShouldWaitUntilTheSquadsTriggersAreDone)
    {
        enterBattle();
        Squad& guard = addSquad("Guard", SquadSpec());
        const std::string record = path("Guard");
        // Each squad trigger is added and then activated in turn, so they fire in the order
        // tomenu, where.
        for (const char* function : {"tomenu", "where"})
            squads->activateSquadTrigger(record, squads->addSquadTrigger(record, "TurnEnd", scriptFile, function, "C"));
        // The turn rotation walks the squads of a team with changes held, as every frame's update does.
        {
            // The guard holds state changes for as long as this block lasts.
            GameStateChangeGuard frame(*states);
            guard.onTurnEnd();
            EXPECT_EQ("to menu|battle true", traced());
            // While the guard is alive, the change asked for by "tomenu" is still waiting.
            EXPECT_EQ(GameState::Battle, states->currentType());
        }
        // Destroying the guard at the end of the block lets the held change apply.
        EXPECT_EQ(GameState::Menu, states->currentType());
    }
}
