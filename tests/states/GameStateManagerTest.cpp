/*
 * Tests the game state manager through a subclass whose factories build recording states, each of
 * which appends its creation, entry, updates, exit and deletion to one shared journal, so each
 * test compares the journal with the exact order it expects. The tests cover direct changes, types
 * without a factory, changes asked while a state's own code runs (held until the update, the entry
 * or the outermost guard finishes, with the last valid request winning), the script's StateLib
 * functions, saving and loading, shutting down and destruction. Hooks on the states and on the
 * manager let a test run its own code at those moments.
 */
#include "../core/DataLibTestLog.h"

#include "states/AVGState.h"
#include "core/DataLib.h"
#include "states/GameState.h"
#include "states/GameStateChangeGuard.h"
#include "states/GameStateManager.h"
#include "states/MenuState.h"
#include "core/ScriptSystem.h"
#include "support/GuiTestEnvironment.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Journal = std::vector<std::string>;

    /// A state that writes its life into a journal: "create", "enter", "update", "exit" and "delete", each
    /// followed by its type, so a test sees the order of a change. Its update may run a test's code.
    class RecordingState : public GameState
    {
    public:
        // Writing "create" here, inside the factory call, lets a journal show whether the manager
        // built the new state before or after it exited and deleted the old one.
        RecordingState(int stateType, Journal& stateJournal) : type(stateType), journal(stateJournal)
        {
            journal.push_back("create " + std::to_string(type));
        }
        ~RecordingState() override
        {
            // The entry is written before onDelete runs, so anything the hook asks for (as in the
            // shut-down test) comes after "delete" in the journal.
            journal.push_back("delete " + std::to_string(type));
            if (onDelete)
                onDelete();
        }

        void enter(const std::string& argument) override
        {
            // Kept so a test can check the argument the manager passed on, such as "save.xml"
            // after a load.
            entered = argument;
            journal.push_back("enter " + std::to_string(type) + " " + argument);
            // Runs after the entry is journaled, which lets a test ask for a change from inside
            // enter and see it follow "enter".
            if (onEnter)
                onEnter();
        }
        void exit() override { journal.push_back("exit " + std::to_string(type)); }
        void update(unsigned long elapsedMs) override
        {
            // The hook runs between "update" and "updated": a change it asks for that shows up
            // only after "updated" proves the manager waited for update to return.
            journal.push_back("update " + std::to_string(type) + " " + std::to_string(elapsedMs));
            if (onUpdate)
                onUpdate();
            journal.push_back("updated " + std::to_string(type));
        }

        // Tests turn saveable off to make the manager refuse to save.
        bool canSave() const override { return saveable; }

        // Shown by the journals: Menu is 1, Story is 2 and Battle is 3.
        const int type;
        std::string entered;
        bool saveable = true;
        std::function<void()> onUpdate;
        std::function<void()> onEnter;
        std::function<void()> onDelete;

    private:
        // Held by reference: the fixture or test owns the journal and must keep it alive longer
        // than every state.
        Journal& journal;
    };

    /// The manager with factories of recording states for the game's three state types: the change rules
    /// are the manager's own.
    class RecordingStateManager : public GameStateManager
    {
    public:
        /// The journal outlives the manager: the manager's destructor deletes the last state, which writes.
        explicit RecordingStateManager(Journal& stateJournal) : journal(stateJournal)
        {
            // Only these three types get a factory, so the values 4, 0, -1, 99 and 5 used below
            // have none and the manager refuses them.
            for (int type : {GameState::Menu, GameState::Story, GameState::Battle})
                registerFactory(type, [this, type] {
                    auto* state = new RecordingState(type, journal);
                    if (onCreate)
                        onCreate(*state);
                    return state;
                });
        }

        // The cast holds only while the current state came from one of these factories, which all
        // build RecordingState.
        RecordingState* current() const { return static_cast<RecordingState*>(currentState()); }

        Journal& journal;
        // Runs on each new state before the manager enters it, so a test can attach an onEnter
        // hook in time.
        std::function<void(RecordingState&)> onCreate;
    };

    class GameStateManagerTest : public ::testing::Test
    {
    protected:

        void writeFile(const std::string& path, const std::string& text)
        {
            // The temporary stream flushes and closes at the end of the statement, so the file is
            // complete before load reads it; binary mode writes the text unchanged.
            std::ofstream(path, std::ios::binary) << text;
        }

        std::string marker()
        {
            // "playing" means the running game's data is still in place and "loaded" means the
            // save's data replaced it.
            std::string value;
            data.getString("GameData/StoryData/Marker", value, true);
            return value;
        }

        // The engine with the game folder's resource locations, where a loaded story's chapter is looked for;
        // made before the log, which then listens to the engine's own log manager.
        GuiTestEnvironment& engine = GuiTestEnvironment::instance();
        // Members are built in this order and destroyed in reverse, so the manager goes before the
        // journal and the "delete" its destructor writes lands in a live journal.
        CapturedLog log;
        ScriptSystem script;
        DataLib data;
        Journal journal;
        RecordingStateManager states{journal};
    };
}

// ---- Changing state -------------------------------------------------------------------------------------

TEST_F(GameStateManagerTest, changeStateShouldExitAndDeleteOldBeforeCreatingAndEnteringNew)
{
    EXPECT_EQ(states.currentState(), nullptr);
    states.changeState("logo", GameState::Menu);
    // Cleared so that only the second change's events are compared.
    journal.clear();

    states.changeState("Chapter1.lua", GameState::Story);

    EXPECT_EQ(journal, Journal({"exit 1", "delete 1", "create 2", "enter 2 Chapter1.lua"}));
    EXPECT_EQ(states.current()->type, GameState::Story);
    // Building the manager makes it the singleton that getSingleton returns.
    EXPECT_EQ(&GameStateManager::getSingleton(), &states);
}

TEST_F(GameStateManagerTest, changeStateShouldEnterFirstStateWhenNoneExists)
{
    states.changeState("logo", GameState::Menu);

    // With nothing current there is nothing to exit or delete.
    EXPECT_EQ(journal, Journal({"create 1", "enter 1 logo"}));
}

class GameStateManagerUnknownTypeTest : public GameStateManagerTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(GameStateManagerUnknownTypeTest, changeStateShouldLogAndKeepCurrentStateWhenTypeIsUnknown)
{
    // A battle state is entered first so there is a current state that the refused change must
    // leave alone.
    states.changeState("map01.xml", GameState::Battle);
    RecordingState* before = states.current();
    journal.clear();

    states.changeState("camp", GetParam());

    EXPECT_EQ(states.current(), before);
    EXPECT_TRUE(journal.empty());
    // The critical log line names the refused type's number.
    EXPECT_TRUE(log.hasCritical("game state type " + std::to_string(GetParam())));
    // A refused request is not kept for later.
    EXPECT_FALSE(states.hasPendingChange());
}

INSTANTIATE_TEST_SUITE_P(Types, GameStateManagerUnknownTypeTest, ::testing::Values(4, 0, -1, 99));

TEST_F(GameStateManagerTest, changeStateShouldLeaveNoStateCreatedWhenTypeIsUnknownAndNoneExists)
{
    // Type 5 has no factory and nothing is current; the update that follows has no state to call
    // and must return normally.
    states.changeState("", 5);

    EXPECT_EQ(states.currentState(), nullptr);
    EXPECT_TRUE(journal.empty());
    states.updateCurrentState(16);
}

TEST_F(GameStateManagerTest, createStateShouldUseFactoryRegisteredForTypeAndGiveNoneForTypeWithout)
{
    // These replace the recording factories for Menu and Story; createState hands back a new
    // object that the caller owns, hence the unique_ptrs.
    states.registerFactory(GameState::Menu, [] { return new MenuState(); });
    states.registerFactory(GameState::Story, [] { return new AVGState(); });
    std::unique_ptr<GameState> menu(states.createState(GameState::Menu));
    std::unique_ptr<GameState> story(states.createState(GameState::Story));

    EXPECT_NE(dynamic_cast<MenuState*>(menu.get()), nullptr);
    EXPECT_NE(dynamic_cast<AVGState*>(story.get()), nullptr);
    EXPECT_EQ(states.createState(4), nullptr);
    EXPECT_EQ(states.createState(0), nullptr);

    // Registering null removes the factory: hasFactory then reports none and createState gives
    // null.
    states.registerFactory(GameState::Battle, nullptr);
    EXPECT_FALSE(states.hasFactory(GameState::Battle));
    EXPECT_EQ(states.createState(GameState::Battle), nullptr);
}

TEST_F(GameStateManagerTest, changeStateShouldStayWhereItIsWhenTypeHasNoFactory)
{
    states.changeState("Chapter1.lua", GameState::Story);
    // With its factory removed, Battle is refused like an unknown type, and the log names type 3.
    states.registerFactory(GameState::Battle, nullptr);
    journal.clear();

    states.changeState("map01.xml", GameState::Battle);

    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(states.current()->type, GameState::Story);
    EXPECT_TRUE(log.hasCritical("game state type 3"));
}

// ---- Changes asked for while a state's code runs ------------------------------------------------------

TEST_F(GameStateManagerTest, changeAskedDuringUpdateShouldWaitUntilUpdateReturnsThenHappenSameFrame)
{
    states.changeState("map01.xml", GameState::Battle);
    states.current()->onUpdate = [this] {
        // Asked while the battle state's update runs: the manager only notes it, and the running
        // state stays current until the hook and update return.
        states.changeState("Chapter2.lua", GameState::Story);
        EXPECT_EQ(states.current()->type, GameState::Battle) << "the running state must not be deleted";
    };
    journal.clear();

    states.updateCurrentState(35);

    EXPECT_EQ(journal,
              Journal({"update 3 35", "updated 3", "exit 3", "delete 3", "create 2", "enter 2 Chapter2.lua"}));
    EXPECT_FALSE(states.areChangesHeld());
}

TEST_F(GameStateManagerTest, lastChangeAskedWhileHeldShouldWin)
{
    states.changeState("map01.xml", GameState::Battle);
    states.current()->onUpdate = [this] {
        states.changeState("Chapter2.lua", GameState::Story);
        states.changeState("", GameState::Menu);
        // Type 4 has no factory, so this request is refused and the held request for Menu with ""
        // stays; the journal shows Menu entered with an empty argument.
        states.changeState("nowhere", 4);
    };
    journal.clear();

    states.updateCurrentState(16);

    EXPECT_EQ(journal, Journal({"update 3 16", "updated 3", "exit 3", "delete 3", "create 1", "enter 1 "}));
}

TEST_F(GameStateManagerTest, changeShouldWaitForOutermostGuard)
{
    states.changeState("logo", GameState::Menu);
    journal.clear();
    {
        // The outer guard is built without naming a manager; releasing the inner one alone must
        // not let the change through.
        GameStateChangeGuard outer;
        {
            GameStateChangeGuard inner(states);
            states.changeState("Chapter1.lua", GameState::Story);
        }
        EXPECT_TRUE(journal.empty());
        // The request waits as pending while the old state stays current.
        EXPECT_TRUE(states.hasPendingChange());
        EXPECT_EQ(states.current()->type, GameState::Menu);
    }
    // Releasing the outer guard runs the whole change at once.
    EXPECT_EQ(journal, Journal({"exit 1", "delete 1", "create 2", "enter 2 Chapter1.lua"}));
    EXPECT_FALSE(states.hasPendingChange());
}

TEST_F(GameStateManagerTest, releasingGuardWithoutRequestShouldChangeNothing)
{
    states.changeState("logo", GameState::Menu);
    journal.clear();

    { GameStateChangeGuard guard; }
    // With nothing asked, releasing the guard changes nothing and the next update reaches the same
    // menu state.
    states.updateCurrentState(0);

    EXPECT_EQ(journal, Journal({"update 1 0", "updated 1"}));
}

TEST_F(GameStateManagerTest, changeAskedByEnteringStateShouldFollowOnceItHasEntered)
{
    // Only the story state gets the hook; it asks for a battle while it is still being entered.
    states.onCreate = [this](RecordingState& created) {
        if (created.type == GameState::Story)
            created.onEnter = [this] { states.changeState("map02.xml", GameState::Battle); };
    };
    states.changeState("logo", GameState::Menu);
    journal.clear();

    states.changeState("Chapter3.lua", GameState::Story);

    // The change asked from enter runs as soon as that enter returns, within the same changeState
    // call: the story is exited and deleted before the battle is created.
    EXPECT_EQ(journal, Journal({"exit 1", "delete 1", "create 2", "enter 2 Chapter3.lua", "exit 2",
                                       "delete 2", "create 3", "enter 3 map02.xml"}));
}

// ---- "StateLib" ---------------------------------------------------------------------------------------

struct StateLibCase
{
    // The StateLib function name called from the script.
    const char* function;
    // The state type that function must reach.
    int type;
};

class StateLibTest : public GameStateManagerTest, public ::testing::WithParamInterface<StateLibCase>
{
};

TEST_P(StateLibTest, functionShouldChangeStateBeforeReturningWhenCalledFromChapter)
{
    states.changeState("logo", GameState::Menu);

    // Run outside any update or guard, so the change must be complete when runStatement returns;
    // an empty string means the script raised no error.
    const std::string error = script.runStatement(std::string("StateLib.") + GetParam().function +
                                                  "('next.lua')");

    EXPECT_EQ(error, "");
    EXPECT_EQ(states.current()->type, GetParam().type);
    EXPECT_EQ(states.current()->entered, "next.lua");
}

INSTANTIATE_TEST_SUITE_P(Functions, StateLibTest,
                         ::testing::Values(StateLibCase{"AvgState", GameState::Story},
                                           StateLibCase{"BattleState", GameState::Battle},
                                           StateLibCase{"MenuState", GameState::Menu}));

// SupplyState asks for type 4, which has no factory: the script sees no error, but the manager
// logs the refusal and keeps the story.
TEST_F(GameStateManagerTest, supplyStateShouldBeLoggedAndChangeNothing)
{
    states.changeState("Chapter1.lua", GameState::Story);
    RecordingState* story = states.current();

    EXPECT_EQ(script.runStatement("StateLib.SupplyState('camp')"), "");

    EXPECT_EQ(states.current(), story);
    EXPECT_TRUE(log.hasCritical("game state type 4"));
}

TEST_F(GameStateManagerTest, stateLibShouldRaiseArgumentErrorForNonStringArgument)
{
    states.changeState("logo", GameState::Menu);
    journal.clear();

    const std::string number = script.runStatement("StateLib.AvgState(12)");
    const std::string missing = script.runStatement("StateLib.BattleState()");
    const std::string table = script.runStatement("StateLib.MenuState({})");

    // These are the standard Lua argument-check messages; substrings are matched so the error's
    // position prefix does not matter.
    EXPECT_NE(number.find("bad argument #1 to 'AvgState' (string expected, got number)"), std::string::npos) << number;
    EXPECT_NE(missing.find("bad argument #1 to 'BattleState' (string expected, got no value)"), std::string::npos)
        << missing;
    EXPECT_NE(table.find("string expected, got table"), std::string::npos) << table;
    // A call that fails on its argument asks for no change at all.
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameStateManagerTest, stateLibCalledFromStateUpdateShouldNotDeleteRunningState)
{
    // As a battle trigger does when a squad falls during the state's update.
    states.changeState("map01.xml", GameState::Battle);
    states.current()->onUpdate = [this] {
        // Going through the script from inside an update is held back just like a direct
        // changeState.
        EXPECT_EQ(script.runStatement("StateLib.AvgState('Chapter4.lua')"), "");
        EXPECT_EQ(states.current()->type, GameState::Battle);
    };
    journal.clear();

    states.updateCurrentState(20);

    EXPECT_EQ(journal,
              Journal({"update 3 20", "updated 3", "exit 3", "delete 3", "create 2", "enter 2 Chapter4.lua"}));
}

// ---- Saving and loading -------------------------------------------------------------------------------

struct LoadCase
{
    // Used as the case's printed and generated name and as part of its scratch folder.
    const char* what;
    const char* savedState; // null: the save has no GameState
    const char* chapter;    // null: the save names no chapter script
    int enteredType;        // 0: the load is refused and the running game goes on as it was
    /// Done to the manager while the story plays, before the load (null: nothing).
    void (*prepare)(GameStateManager& states);
    /// What the log gives as the reason of a refusal (null: not looked at).
    const char* why;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.what; }

class GameStateManagerLoadTest : public GameStateManagerTest, public ::testing::WithParamInterface<LoadCase>
{
};

// Fault mended: a save that names no state this game resumes (none, an unknown one, a story whose chapter is
// gone) replaced the game's data and counted as loaded, while the running story or battle went on over data
// that was no longer its own.
TEST_P(GameStateManagerLoadTest, loadShouldResumeOnlyASaveThatNamesAStateThisGameResumes)
{
    const LoadCase& c = GetParam();
    // For "battle" this builds a StoryData element holding Marker "loaded" and GameState "Battle"
    // and no ScriptName.
    std::string story = "<StoryData><Marker value=\"loaded\" type=\"String\" />";
    if (c.savedState != nullptr)
        story += std::string("<GameState value=\"") + c.savedState + "\" type=\"String\" />";
    // The chapter is looked for among the game folder's resources: Chapter9.lua is not found,
    // while "chapter1.LUA" is accepted for Chapter1.lua.
    if (c.chapter != nullptr)
        story += std::string("<ScriptName value=\"") + c.chapter + "\" type=\"String\" />";
    // Each case gets its own folder so save files from different cases do not collide.
    const std::string path = testpaths::makeScratchDir(std::string("GameStateManagerTest_load_") + c.what) + "/save.xml";
    writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<GameData>" + story + "</StoryData></GameData>\n");
    // The live data is marked "playing" so the test can tell whether the load replaced it.
    data.setString("GameData/StoryData/Marker", std::string("playing"), true);
    states.changeState("Chapter1.lua", GameState::Story);
    if (c.prepare != nullptr)
        c.prepare(states);
    RecordingState* before = states.current();
    // Three pending statements stand in for a chapter in progress: a successful load leaves none,
    // a refused one keeps all three.
    script.splitStatements("Wait(1);Text('a');Text('b')");
    journal.clear();

    const bool loaded = states.load(path);

    if (c.enteredType != 0)
    {
        EXPECT_TRUE(loaded);
        EXPECT_EQ(marker(), "loaded");
        EXPECT_EQ(states.current()->type, c.enteredType);
        // The entered state receives the bare name "save.xml", not the full path.
        EXPECT_EQ(states.current()->entered, "save.xml");
        EXPECT_TRUE(script.getPendingStatements().empty()) << "the chapter stopped";
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(marker(), "playing") << "the running game's data stays";
    EXPECT_EQ(states.current(), before);
    EXPECT_TRUE(journal.empty()) << "no change of state";
    EXPECT_EQ(script.getPendingStatements().size(), 3u) << "the chapter goes on";
    // Every refusal logs this line with the path, and some cases also check the reason.
    EXPECT_TRUE(log.hasCritical("Cannot load the saved game " + path));
    if (c.why != nullptr)
        EXPECT_TRUE(log.hasCritical(c.why));
}

// Fault mended: a save whose state could not be entered (a program without that state, or one that is ending)
// replaced the game's data and counted as loaded, and the change to its state was dropped: the running state
// went on over the loaded game's data.
INSTANTIATE_TEST_SUITE_P(
    SavedStates, GameStateManagerLoadTest,
    ::testing::Values(LoadCase{"story", "AVG", "Chapter1.lua", GameState::Story},
                      LoadCase{"story_any_case", "AVG", "chapter1.LUA", GameState::Story},
                      LoadCase{"battle", "Battle", nullptr, GameState::Battle},
                      LoadCase{"no_state", nullptr, "Chapter1.lua", 0},
                      LoadCase{"empty_state", "", "Chapter1.lua", 0},
                      LoadCase{"unknown_state", "Supply", "Chapter1.lua", 0},
                      LoadCase{"missing_chapter", "AVG", "Chapter9.lua", 0},
                      LoadCase{"no_chapter", "AVG", nullptr, 0},
                      LoadCase{"battle_not_built", "Battle", nullptr, 0,
                               [](GameStateManager& states) { states.registerFactory(GameState::Battle, nullptr); },
                               "(type 3) cannot be entered: there is no such state; the game goes on as it was"},
                      LoadCase{"game_ending", "AVG", "Chapter1.lua", 0,
                               [](GameStateManager& states) { states.shutDown(); },
                               "(type 2) cannot be entered: the game is ending"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.what); });

struct BadSaveCase
{
    const char* what;
    const char* content; // null: no file at all
};

class GameStateManagerBadSaveTest : public GameStateManagerTest, public ::testing::WithParamInterface<BadSaveCase>
{
};

// Each file that cannot be read as a save (missing, cut off, empty or plain text) must fail
// without touching the data, the state or the chapter.
TEST_P(GameStateManagerBadSaveTest, loadShouldFailAndKeepGameAndStateWhenSaveCannotBeRead)
{
    const BadSaveCase& c = GetParam();
    const std::string path = testpaths::makeScratchDir(std::string("GameStateManagerTest_bad_") + c.what) + "/save3.xml";
    if (c.content != nullptr)
        writeFile(path, c.content);
    data.setString("GameData/StoryData/Marker", std::string("playing"), true);
    states.changeState("Chapter1.lua", GameState::Story);
    // Two pending statements, so the check below shows the chapter was left as it was.
    script.splitStatements("Text('a');Text('b')");
    journal.clear();

    EXPECT_FALSE(states.load(path));

    EXPECT_EQ(marker(), "playing");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(states.current()->type, GameState::Story);
    EXPECT_EQ(script.getPendingStatements().size(), 2u);
    EXPECT_TRUE(log.hasCritical("Cannot load the saved game " + path));
}

INSTANTIATE_TEST_SUITE_P(
    Files, GameStateManagerBadSaveTest,
    ::testing::Values(BadSaveCase{"missing", nullptr},
                      BadSaveCase{"cut_off", "<?xml version=\"1.0\" ?>\n<GameData><StoryData><GameState value=\"AVG\""},
                      BadSaveCase{"empty", ""}, BadSaveCase{"text", "this is not a saved game\n"}),
    [](const ::testing::TestParamInfo<BadSaveCase>& info) { return std::string(info.param.what); });

TEST_F(GameStateManagerTest, saveShouldWriteGameDataThatLoadResumes)
{
    const std::string path = testpaths::makeScratchDir("GameStateManagerTest_roundtrip") + "/save1.xml";
    // The values written are what a later load checks: GameState "AVG" with a chapter that exists.
    data.setString("GameData/StoryData/GameState", std::string("AVG"), true);
    data.setString("GameData/StoryData/ScriptName", std::string("Chapter1.lua"), true);
    data.setString("GameData/StoryData/Marker", std::string("loaded"), true);

    ASSERT_TRUE(states.save(path));
    data.setString("GameData/StoryData/Marker", std::string("changed since"), true);
    // Switching to the menu shows that load enters the saved state rather than keeping the current
    // one.
    states.changeState("logo", GameState::Menu);

    EXPECT_TRUE(states.load(path));

    EXPECT_EQ(marker(), "loaded");
    EXPECT_EQ(states.current()->type, GameState::Story);
    // The load entered a story state with "save.xml", as in the load cases above.
    EXPECT_EQ(states.current()->entered, "save.xml");
}

TEST_F(GameStateManagerTest, saveShouldWriteNothingWhileTheStateOrAChangeOnItsWaySaysNo)
{
    const std::string path = testpaths::makeScratchDir("GameStateManagerTest_refused") + "/save1.xml";
    states.changeState("battle.map", GameState::Battle);
    // The current state refusing makes canSave false, so save writes no file and logs the refusal
    // with the path.
    states.current()->saveable = false;
    EXPECT_FALSE(states.canSave());
    EXPECT_FALSE(states.save(path));
    EXPECT_FALSE(std::ifstream(path).good()) << "nothing written";
    EXPECT_TRUE(log.hasCritical("The game is not saved into " + path));

    states.current()->saveable = true;
    EXPECT_TRUE(states.canSave());
    {
        // A change held back until the frame's update returns: the state is going away.
        GameStateChangeGuard held(states);
        states.changeState("Chapter3.lua", GameState::Story);
        // A pending change also makes canSave false, even though the current state says yes.
        EXPECT_FALSE(states.canSave());
        EXPECT_FALSE(states.save(path));
    }
    EXPECT_TRUE(states.canSave());
    // The count is read before the save, and after a save plus one change it has grown by one, so
    // saving does not count as a change.
    const unsigned int changes = states.getChangeCount();
    EXPECT_TRUE(states.save(path));
    states.changeState("", GameState::Menu);
    EXPECT_EQ(states.getChangeCount(), changes + 1);
}

// A plain test with its own journal, so it can check what happens after the manager is gone.
TEST(GameStateManager, destructorShouldDeleteCurrentStateWithoutExitingIt)
{
    Journal journal;
    {
        RecordingStateManager states(journal);
        states.changeState("logo", GameState::Menu);
        journal.clear();
    }
    // The destructor deletes the current state without calling exit, and afterwards no manager
    // exists.
    EXPECT_EQ(journal, Journal({"delete 1"}));
    EXPECT_FALSE(GameStateManager::exists());
}

TEST_F(GameStateManagerTest, shutDownShouldDeleteStateUnexitedAndDropChangesAskedThenOrLater)
{
    states.changeState("Chapter1.lua", GameState::Story);
    bool currentDuringDelete = false;
    // Records whether the manager still reports a current state while that state's destructor
    // runs, then asks for a change from there.
    states.current()->onDelete = [this, &currentDuringDelete] {
        currentDuringDelete = states.currentState() != nullptr;
        states.changeState("", GameState::Menu);
    };
    journal.clear();

    states.shutDown();

    // shutDown deletes without calling exit, and the change asked from the destructor is dropped.
    EXPECT_EQ(journal, Journal({"delete 2"}));
    EXPECT_TRUE(currentDuringDelete) << "its destructor may still reach the state through the manager";
    EXPECT_EQ(states.currentState(), nullptr);
    EXPECT_TRUE(states.isShutDown());

    // After shutting down, changes asked directly, through the script or by an update are all
    // dropped, each with a logged line giving its type and its argument in quotes.
    states.changeState("logo", GameState::Menu);
    EXPECT_EQ(script.runStatement("StateLib.AvgState('Chapter2.lua')"), "");
    states.updateCurrentState(16);
    EXPECT_EQ(journal, Journal({"delete 2"}));
    EXPECT_EQ(states.currentState(), nullptr);
    EXPECT_FALSE(states.hasPendingChange());
    EXPECT_TRUE(log.hasLine("The game is ending: the change to game state type 1 with \"\" is dropped"));
    EXPECT_TRUE(log.hasLine("type 2 with \"Chapter2.lua\" is dropped"));
}
