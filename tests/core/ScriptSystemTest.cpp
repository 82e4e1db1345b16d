/*
 * Tests a script system that splits a chapter script at semicolons and runs one statement per
 * step. It also covers wait callbacks that are polled in place of statements, saving and restoring
 * the position in DataLib, and nested function calls that each see their own context and file. The
 * suite writes its scripts into two scratch folders served as the "General" and "Other" resource
 * groups. Each fixture registers Lua helpers that call back into the ScriptSystem singleton, plus
 * a trace() that appends strings to a Lua table. Critical log lines are read through CapturedLog.
 */
#include "DataLibTestLog.h"

#include "core/DataLib.h"
#include "core/ScriptSystem.h"
#include "support/TestPaths.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>
#include <memory>

namespace
{
    // Chapter scripts and script files, served through the engine's resource groups like the game's.
    const std::pair<const char*, const char*> generalScripts[] = {
        {"chapter10.lua", "trace(1);trace(2);trace(3);trace(4);trace(5);trace(6);trace(7);trace(8);trace(9);trace(10)"},
        {"gap.lua", "trace(1);;trace(3)"},
        {"errors.lua", "trace(1);\nerror('boom');\ntrace(3);\n\n  this is not lua;\ntrace(5)"},
        {"failthenwait.lua", "trace(1);\nundefinedFunction();\ntrace(3) wait(2);\ntrace(4);\ntrace(5)"},
        {"waiting.lua", "trace(1);trace(2);trace(3);trace(4);trace(5) wait(2);trace(6);trace(7)"},
        {"lastwait.lua", "trace(1);\ntrace(2) wait(1)"},
        {"next.lua", "trace(1);nextScene('second.lua');trace(99)"},
        {"second.lua", "trace(21);trace(22);trace(23)"},
        {"context.lua", "DataLib.SetData(context() .. '/name', 'S', 'chapter')"},
        {"functions.lua",
         "function record() trace(context() .. ':' .. file()) end\n"
         "function outer()\n"
         "  trace('outer:' .. context() .. ':' .. file())\n"
         "  nest('inner.lua', 'inner', 'Ctx/Inner')\n"
         "  trace('back:' .. context() .. ':' .. file())\n"
         "end\n"
         "function fails() error('deliberate') end\n"
         "function outerWithFailures()\n"
         "  trace(tostring(nest('functions.lua', 'fails', 'Ctx/Fail')))\n"
         "  trace('after:' .. context() .. ':' .. file())\n"
         "  trace(tostring(nest('absent.lua', 'x', 'Ctx/Absent')))\n"
         "  trace('after:' .. context() .. ':' .. file())\n"
         "end\n"
         "function resets() resetScripts(); trace('ctx:' .. context() .. ':' .. file()) end\n"},
        {"inner.lua", "function inner() trace('inner:' .. context() .. ':' .. file()) end"},
        {"broken.lua", "function broken( end"},
        {"toplevel.lua", "trace('top')\nfunction f() trace('f') end"},
        {"MixedCase.lua", "function mixed() trace('mixed') end"}};
    // Kept in a separate resource group, so that a lookup has to search every group to find it.
    const std::pair<const char*, const char*> otherScripts[] = {
        {"elsewhere.lua", "function there() trace('there') end"}};

    // Counts polls of every callback installed by luaWait. It is global because the callbacks are
    // plain lambdas, and SetUp zeroes it for each test.
    int pollCount = 0;

    std::string argumentText(lua_State* state, int index)
    {
        size_t length = 0;
        // luaL_checklstring raises a Lua error for a missing argument or one that is not a string
        // or number. Passing the length keeps embedded zero bytes in the copy.
        const char* text = luaL_checklstring(state, index, &length);
        return std::string(text, length);
    }

    int luaContext(lua_State* state)
    {
        // Lets a script observe the top of the context stack, which shows whether nested calls
        // push and pop it correctly.
        lua_pushstring(state, ScriptSystem::getSingleton().currentContext().c_str());
        return 1;
    }

    int luaFile(lua_State* state)
    {
        lua_pushstring(state, ScriptSystem::getSingleton().currentScriptFile().c_str());
        return 1;
    }

    int luaNest(lua_State* state)
    {
        // Calls back into callScriptFunction while a Lua function is already running, so the
        // stacks nest. The result goes to Lua as a boolean, which is why failed nested calls trace
        // as "false".
        const bool ok = ScriptSystem::getSingleton().callScriptFunction(argumentText(state, 1), argumentText(state, 2),
                                                                        argumentText(state, 3));
        lua_pushboolean(state, ok);
        return 1;
    }

    // Waits the given number of polls, then clears itself, as the story stage's waits do.
    int luaWait(lua_State* state)
    {
        const int polls = static_cast<int>(luaL_checkinteger(state, 1));
        // The shared counter lives as long as the callback copy that holds it. With wait(2), the
        // first poll leaves 1 and the second reaches 0 and clears the callback. A count of zero or
        // less clears on the first poll.
        auto remaining = std::make_shared<int>(polls);
        ScriptSystem::getSingleton().setWaitCallback([remaining] {
            ++pollCount;
            if (--*remaining <= 0)
                ScriptSystem::getSingleton().setWaitCallback(nullptr);
        });
        return 0;
    }

    int luaNextScene(lua_State* state)
    {
        // Loading from inside a running statement replaces the pending statements, so the rest of
        // the current script never runs.
        ScriptSystem::getSingleton().loadScript(argumentText(state, 1), 0);
        return 0;
    }

    int luaResetScripts(lua_State*)
    {
        // Lets a script reset the system in the middle of its own call, which tests that the
        // call's later pops do not go past the emptied stacks.
        ScriptSystem::getSingleton().reset();
        return 0;
    }

    class ScriptSystemTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // The log manager is made before Root, so every fixture's CapturedLog finds an
            // existing manager instead of making its own.
            logManager = std::make_unique<Ogre::LogManager>();
            logManager->createLog("log.txt", true, false, true);
            root = std::make_unique<Ogre::Root>("", "", "");
            const std::string general = testpaths::makeScratchDir("ScriptSystemTest/general");
            const std::string other = testpaths::makeScratchDir("ScriptSystemTest/other");
            // Files are written once per suite, before the groups are initialised, so every test
            // sees the same set.
            for (const auto& script : generalScripts)
                std::ofstream(general + "/" + script.first) << script.second;
            for (const auto& script : otherScripts)
                std::ofstream(other + "/" + script.first) << script.second;
            Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
            resources.addResourceLocation(general, "FileSystem", "General");
            resources.addResourceLocation(other, "FileSystem", "Other");
            resources.initialiseAllResourceGroups();
        }

        static void TearDownTestSuite()
        {
            // Root goes before the log manager it logs through.
            root.reset();
            logManager.reset();
        }

        void SetUp() override
        {
            // Each fixture has a fresh ScriptSystem and Lua state, so the helpers and trace() are
            // registered again every time. The ASSERT stops the test if trace() could not be
            // defined.
            pollCount = 0;
            lua_State* state = scripts.getLuaState();
            lua_register(state, "context", luaContext);
            lua_register(state, "file", luaFile);
            lua_register(state, "nest", luaNest);
            lua_register(state, "wait", luaWait);
            lua_register(state, "nextScene", luaNextScene);
            lua_register(state, "resetScripts", luaResetScripts);
            ASSERT_EQ("", scripts.runStatement("traced = {} function trace(x) traced[#traced + 1] = tostring(x) end"));
        }

        // Every test must leave the Lua stack empty, which catches values left behind by calls
        // into the system or by traced().
        void TearDown() override { EXPECT_EQ(0, lua_gettop(scripts.getLuaState())); }

        std::string traced()
        {
            // Joining the strings in Lua turns the traced table into one comma-separated string,
            // e.g. "1,3". The value is popped again so TearDown's stack check still holds.
            EXPECT_EQ("", scripts.runStatement("shown = table.concat(traced, ',')"));
            lua_State* state = scripts.getLuaState();
            lua_getglobal(state, "shown");
            const std::string text = lua_tostring(state, -1);
            lua_pop(state, 1);
            return text;
        }

        // Steps n frames and gives the statement count after each.
        std::vector<int> stepCounts(int frames)
        {
            std::vector<int> counts;
            for (int i = 0; i < frames; ++i)
            {
                // The count is sampled after each step, so a vector shows how the count moves from
                // frame to frame.
                scripts.step();
                counts.push_back(scripts.getStatementCount());
            }
            return counts;
        }

        static std::unique_ptr<Ogre::LogManager> logManager;
        static std::unique_ptr<Ogre::Root> root;

        // Declared first, so it listens before the ScriptSystem and DataLib are built and is
        // destroyed after them, catching anything they log.
        CapturedLog log;
        ScriptSystem scripts;
        // The DataLib the tests read back, where saved positions and values set through
        // DataLib.SetData are looked up.
        DataLib data;
    };

    std::unique_ptr<Ogre::LogManager> ScriptSystemTest::logManager;
    std::unique_ptr<Ogre::Root> ScriptSystemTest::root;

    // ---- Splitting ----------------------------------------------------------------------------------------

    struct SplitCase
    {
        const char* text;
        std::vector<std::string> statements;
    };

    // Texts hold semicolons, spaces and newlines, so testLabel turns them into names the runner
    // accepts.
    void PrintTo(const SplitCase& c, std::ostream* os) { *os << testLabel(c.text); }

    class ScriptSystemSplitTest : public ScriptSystemTest, public ::testing::WithParamInterface<SplitCase>
    {
    };

    TEST_P(ScriptSystemSplitTest, splitStatementsShouldCutAtEverySemicolon)
    {
        scripts.splitStatements(GetParam().text);
        const std::deque<std::string>& pending = scripts.getPendingStatements();
        EXPECT_EQ(GetParam().statements, std::vector<std::string>(pending.begin(), pending.end()));
    }

    // The expected splits show that a single empty piece after a final semicolon is dropped
    // ("a();" gives one statement), while ";" and ";;" keep their empty pieces and trailing
    // whitespace stays as a statement.
    INSTANTIATE_TEST_SUITE_P(
        Texts, ScriptSystemSplitTest,
        ::testing::Values(SplitCase{"a();;b()", {"a()", "", "b()"}}, SplitCase{"", {}}, SplitCase{";", {""}},
                          SplitCase{"a();", {"a()"}}, SplitCase{"a(); ", {"a()", " "}},
                          SplitCase{"a()\n;\n", {"a()\n", "\n"}},
                          SplitCase{"s = 'x;y'", {"s = 'x", "y'"}},          // no look at Lua syntax
                          SplitCase{"-- c;\nf()", {"-- c", "\nf()"}}));

    TEST_F(ScriptSystemTest, splitStatementsShouldStopWaiting)
    {
        // Loading new statements clears a wait installed earlier.
        scripts.setWaitCallback([] {});
        scripts.splitStatements("a()");
        EXPECT_FALSE(scripts.isWaiting());
    }

    // ---- Running a chapter --------------------------------------------------------------------------------

    TEST_F(ScriptSystemTest, emptyStatementShouldTakeAFrameAndCount)
    {
        scripts.loadScript("gap.lua", 0);
        // gap.lua is three statements, and the empty middle one still takes a frame and raises the
        // count to 2. Running the final statement leaves the count at 2, as in every chapter
        // below.
        EXPECT_EQ(std::vector<int>({1, 2, 2, 2}), stepCounts(4));
        EXPECT_EQ("1,3", traced());
    }

    struct StartCase
    {
        int start;
        const char* firstTraced; // after one frame
        int countAfterFirstFrame;
        size_t pendingAtLoad;
    };

    void PrintTo(const StartCase& c, std::ostream* os) { *os << "start" << c.start; }

    class ScriptSystemStartTest : public ScriptSystemTest, public ::testing::WithParamInterface<StartCase>
    {
    };

    // Starting at 3 drops three statements (7 pending), and the first frame runs trace(4).
    // Starting at 9 leaves only the last statement, which runs without raising the count. Starting
    // at 12, past the ten statements, leaves nothing pending and keeps the count at 12.
    TEST_P(ScriptSystemStartTest, loadScriptShouldSkipStartStatementsAndCountThemDone)
    {
        const StartCase& c = GetParam();
        scripts.loadScript("chapter10.lua", c.start);
        EXPECT_EQ("chapter10.lua", scripts.getScriptName());
        EXPECT_EQ(c.start, scripts.getStatementCount());
        EXPECT_EQ(c.pendingAtLoad, scripts.getPendingStatements().size());
        scripts.step();
        EXPECT_EQ(c.firstTraced, traced());
        EXPECT_EQ(c.countAfterFirstFrame, scripts.getStatementCount());
    }

    INSTANTIATE_TEST_SUITE_P(Starts, ScriptSystemStartTest,
                             ::testing::Values(StartCase{0, "1", 1, 10}, StartCase{3, "4", 4, 7},
                                               StartCase{9, "10", 9, 1}, StartCase{10, "", 10, 0},
                                               StartCase{12, "", 12, 0}));

    TEST_F(ScriptSystemTest, wholeChapterShouldRunOneStatementPerFrame)
    {
        scripts.loadScript("chapter10.lua", 0);
        // Ten statements give counts 1 to 9 and then stay at 9, because running the last one does
        // not raise the count. Extra frames after the end do nothing.
        EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}), stepCounts(11));
        EXPECT_EQ("1,2,3,4,5,6,7,8,9,10", traced());
    }

    TEST_F(ScriptSystemTest, failingStatementShouldBeCountedAndLoggedWithItsScriptAndLine)
    {
        scripts.loadScript("errors.lua", 0);
        EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 4}), stepCounts(5));
        EXPECT_EQ("1,3,5", traced());
        const std::vector<std::string> errors = log.critical();
        ASSERT_EQ(2u, errors.size());
        EXPECT_NE(std::string::npos, errors[0].find("errors.lua, the statement at line 2 failed")) << errors[0];
        EXPECT_NE(std::string::npos, errors[0].find("errors.lua:2: boom")) << "Lua's own position is the file's";
        EXPECT_NE(std::string::npos, errors[1].find("errors.lua, the statement at line 5 failed")) << errors[1];
        EXPECT_NE(std::string::npos, errors[1].find("errors.lua:5:")) << errors[1];
    }

    TEST_F(ScriptSystemTest, positionSavedAfterAFailingStatementShouldResumeAfterTheWaitingOne)
    {
        scripts.loadScript("failthenwait.lua", 0);
        // Frame three runs "trace(3) wait(2)" and frame four is the first poll, so the system is
        // still waiting when the position is saved.
        stepCounts(4); // the second statement fails, the third waits
        ASSERT_TRUE(scripts.isWaiting());
        scripts.saveScriptPosition();

        scripts.reset();
        scripts.restoreScriptPosition();
        // The saved count of 3 includes the failed second statement, so restoring skips the first
        // three statements and resumes at trace(4).
        EXPECT_EQ(3, scripts.getStatementCount());
        scripts.step();
        EXPECT_EQ("1,3,4", traced()) << "the waiting statement does not run again";
    }

    TEST_F(ScriptSystemTest, runStatementShouldReturnLuaErrorText)
    {
        EXPECT_EQ("", scripts.runStatement("x = 1"));
        EXPECT_NE(std::string::npos, scripts.runStatement("error('boom')").find("boom"));
        EXPECT_NE("", scripts.runStatement("this is not lua"));
        // runStatement reports failure by returning non-empty text, so these cases check that nil,
        // empty-string and table error objects are not mistaken for success.
        EXPECT_NE("", scripts.runStatement("error()"));          // a nil error object is still an error
        EXPECT_NE("", scripts.runStatement("error('')"));        // and so is an empty message
        EXPECT_NE("", scripts.runStatement("error({})"));
    }

    TEST_F(ScriptSystemTest, waitCallbackShouldBePolledInsteadOfStatementsUntilItClears)
    {
        scripts.loadScript("waiting.lua", 0);
        // Five frames run statements one to five, and the fifth installs a wait of two polls.
        stepCounts(5);
        EXPECT_EQ("1,2,3,4,5", traced());
        EXPECT_TRUE(scripts.isWaiting());
        // These two frames poll the callback instead of running statements, and the second poll
        // clears it.
        stepCounts(2);
        EXPECT_EQ(2, pollCount);
        EXPECT_FALSE(scripts.isWaiting());
        EXPECT_EQ("1,2,3,4,5", traced());
        scripts.step();
        EXPECT_EQ("1,2,3,4,5,6", traced());
        EXPECT_EQ(2, pollCount);
    }

    TEST_F(ScriptSystemTest, waitInstalledByLastStatementShouldNeverBePolled)
    {
        scripts.loadScript("lastwait.lua", 0);
        // lastwait.lua's second statement is the last, so after it there is nothing to step and
        // the wait it installs is never polled.
        stepCounts(4);
        EXPECT_EQ("1,2", traced());
        EXPECT_TRUE(scripts.isWaiting());
        EXPECT_EQ(0, pollCount);
    }

    TEST_F(ScriptSystemTest, savedPositionShouldResumeWithStatementAfterTheWaitingOne)
    {
        scripts.loadScript("waiting.lua", 0);
        stepCounts(5); // the fifth statement now waits
        scripts.saveScriptPosition();
        int line = 0;
        std::string name;
        EXPECT_TRUE(data.getInt("GameData/StoryData/ScriptLine", line));
        EXPECT_TRUE(data.getString("GameData/StoryData/ScriptName", name));
        // The saved line is the statement count, 5, so restoring skips the waiting fifth statement
        // instead of running it again.
        EXPECT_EQ(5, line);
        EXPECT_EQ("waiting.lua", name);

        scripts.loadScript("second.lua", 1);
        scripts.reset();
        scripts.restoreScriptPosition();
        // The restored position replaces second.lua, and the wait active at save time does not
        // come back: the next frame runs trace(6) without a poll.
        EXPECT_FALSE(scripts.isWaiting());
        EXPECT_EQ("waiting.lua", scripts.getScriptName());
        EXPECT_EQ(5, scripts.getStatementCount());
        scripts.step();
        EXPECT_EQ("1,2,3,4,5,6", traced());
        EXPECT_EQ(0, pollCount);
    }

    TEST_F(ScriptSystemTest, restoreWithoutSavedPositionShouldLogAndLeaveNothingToRun)
    {
        scripts.restoreScriptPosition();
        // The messages are matched exactly as the code logs them.
        EXPECT_TRUE(log.hasCritical("GameData/StoryData/ScriptName is not exist"));
        EXPECT_TRUE(log.hasCritical("GameData/StoryData/ScriptLine is not exist"));
        EXPECT_TRUE(scripts.getPendingStatements().empty());
        scripts.step();
        EXPECT_EQ("", traced());
    }

    TEST_F(ScriptSystemTest, statementLoadingNextSceneShouldLeaveNewScriptCountAsLoaded)
    {
        scripts.loadScript("next.lua", 0);
        EXPECT_EQ(std::vector<int>({1, 0, 1, 2, 2}), stepCounts(5));
        EXPECT_EQ("second.lua", scripts.getScriptName());
        EXPECT_EQ("1,21,22,23", traced());
    }

    TEST_F(ScriptSystemTest, missingChapterShouldBeLoggedAndRunAsEmpty)
    {
        scripts.setWaitCallback([] { ++pollCount; });
        // A start of 2 and a missing file: the name and count are still kept, the statements are
        // empty, and the wait installed just before is cleared.
        scripts.loadScript("nothere.lua", 2);
        EXPECT_TRUE(log.hasCritical("nothere.lua"));
        EXPECT_TRUE(scripts.getPendingStatements().empty());
        EXPECT_FALSE(scripts.isWaiting());
        EXPECT_EQ("nothere.lua", scripts.getScriptName());
        EXPECT_EQ(2, scripts.getStatementCount());
        scripts.step();
        EXPECT_EQ(0, pollCount);
    }

    TEST_F(ScriptSystemTest, chapterStatementsShouldRunWithEmptyContext)
    {
        // The chapter's context is empty, so context() .. '/name' gives "/name", which the test
        // expects to land at SystemConfig/name.
        scripts.loadScript("context.lua", 0);
        scripts.step();
        std::string text;
        EXPECT_TRUE(data.getString("SystemConfig/name", text));
        EXPECT_EQ("chapter", text);
    }

    TEST_F(ScriptSystemTest, resetShouldStopChapterAndForgetCallsButKeepPosition)
    {
        scripts.loadScript("waiting.lua", 2);
        scripts.setWaitCallback([] {});
        // reset empties the context and file stacks, the wait and the pending statements, but
        // keeps the script name and count so a position can still be saved.
        scripts.reset();
        EXPECT_EQ("", scripts.currentContext());
        EXPECT_EQ("", scripts.currentScriptFile());
        EXPECT_FALSE(scripts.isWaiting());
        EXPECT_TRUE(scripts.getPendingStatements().empty());
        EXPECT_EQ("waiting.lua", scripts.getScriptName());
        EXPECT_EQ(2, scripts.getStatementCount());
    }

    // ---- Script functions ---------------------------------------------------------------------------------

    TEST_F(ScriptSystemTest, nestedCallsShouldSeeTheirOwnContextAndFile)
    {
        EXPECT_EQ("", scripts.currentContext());
        // outer pushes Ctx/Outer and functions.lua, the nested call pushes Ctx/Inner and
        // inner.lua, and each return pops back. The trace shows every level seeing its own pair,
        // and the stacks end empty again.
        EXPECT_TRUE(scripts.callScriptFunction("functions.lua", "outer", "Ctx/Outer"));
        EXPECT_EQ("outer:Ctx/Outer:functions.lua,inner:Ctx/Inner:inner.lua,back:Ctx/Outer:functions.lua", traced());
        EXPECT_EQ("", scripts.currentContext());
        EXPECT_EQ("", scripts.currentScriptFile());
        EXPECT_TRUE(log.critical().empty());
    }

    struct FailureCase
    {
        const char* file;
        const char* function;
        std::vector<const char*> logged;
    };

    void PrintTo(const FailureCase& c, std::ostream* os) { *os << testLabel(c.file) << "_" << c.function; }

    class ScriptSystemFailureTest : public ScriptSystemTest, public ::testing::WithParamInterface<FailureCase>
    {
    };

    TEST_P(ScriptSystemFailureTest, failingCallShouldLogWithScriptNameAndRestoreStacks)
    {
        const FailureCase& c = GetParam();
        // Each case fails at a different point: a missing function, a Lua error raised inside the
        // function (logged with a traceback), a file that does not parse, and a file that is not
        // found. Each gives exactly one critical line naming the script.
        EXPECT_FALSE(scripts.callScriptFunction(c.file, c.function, "Ctx/Call"));
        ASSERT_EQ(1u, log.critical().size());
        for (const char* text : c.logged)
            EXPECT_NE(std::string::npos, log.critical()[0].find(text)) << log.critical()[0];
        EXPECT_EQ("", scripts.currentContext());
        EXPECT_EQ("", scripts.currentScriptFile());
        // The stacks hold what they held before: the one empty context of a fresh system.
        EXPECT_TRUE(scripts.callScriptFunction("functions.lua", "record", "Ctx/Next"));
        EXPECT_EQ("Ctx/Next:functions.lua", traced());
    }

    INSTANTIATE_TEST_SUITE_P(
        Failures, ScriptSystemFailureTest,
        ::testing::Values(FailureCase{"functions.lua", "nofunc", {"functions.lua", "nofunc", "attempt to call a nil value"}},
                          FailureCase{"functions.lua", "fails", {"functions.lua:", "deliberate", "traceback"}},
                          FailureCase{"broken.lua", "broken", {"broken.lua"}},
                          FailureCase{"absent.lua", "x", {"absent.lua"}}));

    TEST_F(ScriptSystemTest, failedInnerCallShouldGiveBackTheOuterContext)
    {
        EXPECT_TRUE(scripts.callScriptFunction("functions.lua", "outerWithFailures", "Ctx/Outer"));
        // Both failed nested calls return false to Lua, and the outer call continues with its own
        // context and file, logging one critical line per failure.
        EXPECT_EQ("false,after:Ctx/Outer:functions.lua,false,after:Ctx/Outer:functions.lua", traced());
        EXPECT_EQ(2u, log.critical().size());
    }

    TEST_F(ScriptSystemTest, emptyContextShouldBeRefusedSilently)
    {
        // An empty context makes the call return false without running anything and without
        // logging.
        EXPECT_FALSE(scripts.callScriptFunction("functions.lua", "record", ""));
        EXPECT_EQ("", traced());
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(ScriptSystemTest, fileTopLevelShouldRunOnEveryCall)
    {
        EXPECT_TRUE(scripts.callScriptFunction("toplevel.lua", "f", "Ctx"));
        EXPECT_TRUE(scripts.callScriptFunction("toplevel.lua", "f", "Ctx"));
        // The file's top level runs again on every call, so "top" is traced before each "f".
        EXPECT_EQ("top,f,top,f", traced());
    }

    TEST_F(ScriptSystemTest, scriptFileShouldBeFoundInAnyGroupAndWhateverItsLetterCase)
    {
        // elsewhere.lua lives only in the "Other" group, and mixedcase.lua is found although the
        // file is named MixedCase.lua.
        EXPECT_TRUE(scripts.callScriptFunction("elsewhere.lua", "there", "Ctx"));
        EXPECT_TRUE(scripts.callScriptFunction("mixedcase.lua", "mixed", "Ctx"));
        EXPECT_EQ("there,mixed", traced());
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(ScriptSystemTest, resetDuringCallShouldLeaveStacksEmptyWithoutPoppingTooFar)
    {
        // resetScripts() inside the call empties the stacks, so the trace shows an empty context
        // and file. The call's own pop afterwards must leave them empty rather than underflow, and
        // a later call still works.
        EXPECT_TRUE(scripts.callScriptFunction("functions.lua", "resets", "Ctx/Reset"));
        EXPECT_EQ("ctx::", traced());
        EXPECT_EQ("", scripts.currentContext());
        EXPECT_TRUE(scripts.callScriptFunction("functions.lua", "record", "Ctx/After"));
        EXPECT_EQ("ctx::,Ctx/After:functions.lua", traced());
        EXPECT_EQ("", scripts.currentContext());
    }

    TEST_F(ScriptSystemTest, stateShouldHoldStandardLibrariesAndDataLibButNoLibraryOfHigherFloors)
    {
        // Every standard Lua library named here must be open in the state.
        EXPECT_EQ("", scripts.runStatement("assert(string.format and table.concat and math.floor and io.open and "
                                           "os.time and debug.traceback and coroutine.create and package.path)"));
        EXPECT_EQ("", scripts.runStatement("assert(type(DataLib.SetData) == 'function')"));
        // The story library belongs to the GUI: the start-up registers it, not the script system.
        EXPECT_EQ("", scripts.runStatement("assert(GUI == nil and StateLib == nil)"));
    }
}
