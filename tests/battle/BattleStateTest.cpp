/*
 * Tests BattleState as a stack of sub-states run by the game's state manager. Entering marks the
 * story data as in battle and puts a loader on the stack. Pushing adds a sub-state on top, popping
 * deletes the top and resumes the one below, and replacing swaps the top without a resume. A
 * requested state change waits for a pop, is carried out by the battle's own update or by the next
 * frame, and always returns to the story. Other tests cover exit and plain deletion freeing
 * sub-states top first, the dice seeding, and SubBattleState::edgeScrollStep's panning. The shared
 * journal of JournalSubState entries is the evidence for every order checked.
 */
#include "BattleFlowTest.h"

#include "battle/BattleLoadState.h"
#include "battle/orders/SquadManager.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace
{
    class BattleStateTest : public BattleFlowTest
    {
    protected:
        // The battle owns the sub-state; the returned pointer is only for setting its hooks and
        // stays valid until it is popped or replaced.
        JournalSubState* push(BattleState& battle, const std::string& name)
        {
            auto* s = new JournalSubState(name, journal);
            battle.pushSubState(s);
            return s;
        }

        /// One frame of the game's loop for the current state.
        void frame(unsigned long ms = 16) { states->updateCurrentState(ms); }

        bool journalHas(const std::string& entry) const
        {
            return std::find(journal.begin(), journal.end(), entry) != journal.end();
        }

        // Static so it can serve as onUpdate, which takes the battle; a sub-state using it pops
        // itself in its own update.
        static void popSelf(BattleState& battle) { battle.popSubState(); }

        void TearDown() override
        {
            // The seed is static, so it is cleared here to keep it from reaching the battles of
            // later tests.
            BattleState::setDiceSeed(std::nullopt);
            BattleFlowTest::TearDown();
        }

        /// The next dice of the battle.
        static std::vector<int> dice()
        {
            std::vector<int> rolled;
            // Eight rolls through Squad::rollDie form the sequence the tests compare.
            for (int i = 0; i < 8; ++i)
                rolled.push_back(Squad::rollDie());
            return rolled;
        }

        static std::vector<int> diceSeededWith(unsigned int seed)
        {
            // The sequence rolled right after std::srand(seed); a battle's dice match it only when
            // the battle seeded the same generator with that seed.
            std::srand(seed);
            return dice();
        }
    };

    TEST_F(BattleStateTest, enterShouldMarkTheGameAsInBattleAndMakeTheBattleRunning)
    {
        data->setString("GameData/StoryData/GameState", std::string("AVG"), true);
        BattleState& battle = enterBattle();
        EXPECT_EQ("Battle", stored("GameData/StoryData/GameState"));
        EXPECT_EQ(&battle, triggers->runningBattle);
        ASSERT_EQ(1u, battle.subStateCount());
        auto* loader = dynamic_cast<BattleLoadState*>(battle.topSubState());
        ASSERT_NE(nullptr, loader);
        EXPECT_EQ(&battle, loader->owner);
        EXPECT_TRUE(loader->isNewBattle());
        EXPECT_EQ(0, loader->getStep());
        EXPECT_FALSE(battle.isExiting());
        frame();
        EXPECT_EQ(&battle, states->battle());
    }

    TEST_F(BattleStateTest, aSetDiceSeedShouldSeedTheDiceOfEveryBattleEnteredWhateverWasRolledBefore)
    {
        BattleState::setDiceSeed(7);
        const std::vector<int> seeded = diceSeededWith(7);
        std::vector<std::vector<int>> battles;
        for (const unsigned int before : {1u, 2u})
        {
            // A different seed before each battle: both battles must still roll the dice of 7, so
            // entering reseeds whatever was rolled before.
            std::srand(before);
            enterBattle();
            battles.push_back(dice());
            // Returning to the story ends the battle, so the next pass enters a fresh one.
            states->changeState("", GameState::Story);
        }
        EXPECT_EQ((std::vector<std::vector<int>>{seeded, seeded}), battles);
    }

    TEST_F(BattleStateTest, withoutADiceSeedABattleShouldSeedItsDiceFromTheClock)
    {
        // A battle that rolled on from here, or kept the seed set before, would roll the dice of 7.
        BattleState::setDiceSeed(7);
        // Setting and then clearing checks that clearing really forgets 7; std::srand(7) then
        // makes dice from 7 mean the battle did not reseed.
        BattleState::setDiceSeed(std::nullopt);
        std::srand(7);
        const std::time_t before = std::time(nullptr);
        enterBattle();
        const std::vector<int> rolled = dice();
        const std::time_t after = std::time(nullptr);
        bool fromTheClock = false;
        // The clock's second may turn while the battle is entered.
        for (std::time_t second = before; second <= after; ++second)
            fromTheClock = fromTheClock || rolled == diceSeededWith(static_cast<unsigned int>(second));
        EXPECT_TRUE(fromTheClock);
    }

    TEST_F(BattleStateTest, pushSubStateShouldPutItOnTopWithoutTellingTheOneBelow)
    {
        BattleState& battle = enterBattle();
        JournalSubState* below = push(battle, "A");
        JournalSubState* top = push(battle, "B");
        frame(16);
        frame(33);

        // Only the top sub-state B is updated, and it gets each frame's milliseconds: 16, then 33.
        EXPECT_EQ((FlowJournal{"update B 16", "update B 33"}), journal);
        EXPECT_EQ(top, battle.topSubState());
        EXPECT_EQ(&battle, top->owner);
        EXPECT_EQ(&battle, below->owner);
        EXPECT_EQ(3u, battle.subStateCount()) << "A and B over the loader";
    }

    TEST_F(BattleStateTest, popSubStateShouldDeleteTheTopAndResumeTheOneBelow)
    {
        BattleState& battle = enterBattle();
        push(battle, "A");
        // B pops itself during its update, so the first frame deletes B and resumes A in the same
        // frame; only the second frame updates A.
        push(battle, "B")->onUpdate = popSelf;
        frame();
        frame();

        EXPECT_EQ((FlowJournal{"update B 16", "delete B", "resume A", "update A 16"}), journal);
        EXPECT_EQ(2u, battle.subStateCount()) << "A over the loader";
    }

    TEST_F(BattleStateTest, replaceTopSubStateShouldNeitherResumeNorMakeAChangePending)
    {
        BattleState& battle = enterBattle();
        push(battle, "A");
        push(battle, "B");
        // The request is made before the replacements; they must leave it waiting, not pending.
        battle.requestStateChange(2, "Chapter2.lua");
        battle.replaceTopSubState(new JournalSubState("C", journal));
        // Replacing with nullptr deletes nothing and leaves C on top; the count stays at 3.
        battle.replaceTopSubState(nullptr);
        frame();

        EXPECT_EQ((FlowJournal{"delete B", "update C 16"}), journal);
        EXPECT_FALSE(battle.isChangePending());
        EXPECT_EQ(&battle, states->battle());
        // The new top gets the battle as its owner.
        EXPECT_EQ(&battle, battle.topSubState()->owner);
        EXPECT_EQ(3u, battle.subStateCount()) << "A and C over the loader";
    }

    // A script's "ChangeState" waits for the next pop; the sub-state below is then not resumed, and the
    // battle's own update returns to the story once the frame's update is over.
    TEST_F(BattleStateTest, changeStateShouldTakeEffectAtTheNextPopWithoutResumingAndLeaveTheBattle)
    {
        BattleState& battle = enterBattle();
        addSquad("Guard", SquadSpec());
        push(battle, "A");
        JournalSubState* top = push(battle, "B");
        top->onUpdate = [](BattleState&) {
            // A failing ASSERT here returns from the lambda only; the battle's frame goes on.
            ASSERT_TRUE(ScriptSystem::getSingleton().callScriptFunction("test_trigger.lua", "endbattle", "Ctx"));
        };
        frame();
        EXPECT_EQ(&battle, states->battle()) << "the request alone must not end the battle";
        EXPECT_TRUE(battle.isExiting());

        top->onUpdate = popSelf;
        journal.clear();
        // B now pops itself; with the change requested, A is deleted instead of resumed and the
        // story is entered, all within this frame.
        frame(20);

        EXPECT_EQ((FlowJournal{"update B 20", "delete B", "delete A", "enter 2 Chapter3.lua"}), journal);
        EXPECT_EQ(GameState::Story, states->currentType());
        EXPECT_EQ(nullptr, triggers->runningBattle);
        EXPECT_TRUE(squadManager->squads.empty());
    }

    // A pop outside the battle's update (a HUD button) makes the change pending; the next frame carries it out.
    TEST_F(BattleStateTest, pendingChangeShouldBeCarriedOutByTheNextUpdate)
    {
        BattleState& battle = enterBattle();
        push(battle, "A");
        push(battle, "B");
        // The request goes through the trigger manager, and the pop at 482 happens outside any
        // frame, so the change can only become pending.
        triggers->requestStateChange(1, "Chapter2.lua");
        battle.popSubState();

        EXPECT_TRUE(battle.isChangePending());
        EXPECT_EQ((FlowJournal{"delete B"}), journal);
        EXPECT_EQ(&battle, states->battle());

        frame();
        // The requested type does not matter: the battle always returns to the story.
        EXPECT_EQ((FlowJournal{"delete B", "update A 16", "delete A", "enter 2 Chapter2.lua"}), journal);
        EXPECT_EQ(GameState::Story, states->currentType());
    }

    TEST_F(BattleStateTest, exitShouldDeleteSubStatesTopFirstAndClearTheBattle)
    {
        BattleState& battle = enterBattle();
        push(battle, "A");
        push(battle, "B");
        push(battle, "C");
        addSquad("Guard", SquadSpec());
        // The record is written before the reserve squad is made from it.
        writeSquadRecord("Pikes", SquadSpec());
        squadManager->reserveSquads.push_back(std::make_unique<Squad>("Pikes", 1, -10, -10));

        // The battle is left by the manager's changeState, which runs the battle's exit.
        states->changeState("", GameState::Menu);

        EXPECT_EQ((FlowJournal{"delete C", "delete B", "delete A", "enter 1 "}), journal);
        EXPECT_EQ(nullptr, triggers->runningBattle);
        EXPECT_TRUE(squadManager->squads.empty());
        EXPECT_TRUE(squadManager->reserveSquads.empty());
        ASSERT_FALSE(music->calls.empty());
        EXPECT_EQ("slide 0 100 100 1000 0 0", music->calls.back());
    }

    // The program may end in the middle of a battle: the state is deleted without exit(), after or before the
    // managers, and must free its sub-states without touching anything else.
    TEST_F(BattleStateTest, deletingABattleWithoutExitShouldFreeSubStatesAndTouchNoManager)
    {
        // Made directly, not through the state manager, to play deletion at program end.
        auto battle = std::make_unique<BattleState>();
        battle->enter("test.map");
        battle->pushSubState(new JournalSubState("A", journal));
        battle->pushSubState(new JournalSubState("B", journal));
        addSquad("Guard", SquadSpec());

        battle.reset();

        EXPECT_EQ((FlowJournal{"delete B", "delete A"}), journal);
        EXPECT_EQ(nullptr, triggers->runningBattle) << "ChangeState must not reach a deleted battle";
        // The squad added after enter must still be there: deletion without exit leaves the squad
        // manager alone.
        EXPECT_EQ(1u, squadManager->squads.size());
    }

    TEST_F(BattleStateTest, deletingABattleAfterTheManagersAreGoneShouldNotTouchThem)
    {
        auto battle = std::make_unique<BattleState>();
        battle->enter("test.map");
        battle->pushSubState(new JournalSubState("A", journal));
        // The managers are reset before the battle, the order in which the program may end.
        states.reset();
        triggers.reset();
        squadManager.reset();
        sound.reset();

        battle.reset();

        EXPECT_EQ((FlowJournal{"delete A"}), journal);
    }

    // ---- Edge scrolling -------------------------------------------------------------------------------------

    struct ScrollCase
    {
        // The pointer position, the frame's milliseconds, and the pan expected on each axis.
        int x;
        int y;
        int ms;
        float dx;
        float dy;
    };

    class EdgeScrollTest : public ::testing::TestWithParam<ScrollCase>
    {
    };

    TEST_P(EdgeScrollTest, edgeScrollStepShouldPanByAFifthOfTheFrameNearTheEdges)
    {
        const ScrollCase& c = GetParam();
        const SubBattleState::ScrollStep step = SubBattleState::edgeScrollStep(c.x, c.y, c.ms);
        EXPECT_FLOAT_EQ(c.dx, step.dx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(c.dy, step.dy) << c.x << "," << c.y;
    }

    // Each case pans one fifth of the frame per axis near an edge: 16 ms gives 3.2, 17 ms gives
    // 3.4 and 50 ms gives 10. The bounds 19/20, 1260/1261 and 680/681 place the edge lines; a
    // corner pans on both axes, a pointer off the screen at (-30, 900) still pans, and 0 ms gives
    // no pan.
    INSTANTIATE_TEST_SUITE_P(
        Margins, EdgeScrollTest,
        ::testing::Values(ScrollCase{640, 360, 16, 0.0f, 0.0f}, ScrollCase{19, 360, 16, -3.2f, 0.0f},
                          ScrollCase{20, 360, 16, 0.0f, 0.0f}, ScrollCase{1260, 360, 16, 0.0f, 0.0f},
                          ScrollCase{1261, 360, 16, 3.2f, 0.0f}, ScrollCase{640, 19, 16, 0.0f, -3.2f},
                          ScrollCase{640, 20, 16, 0.0f, 0.0f}, ScrollCase{640, 680, 16, 0.0f, 0.0f},
                          ScrollCase{640, 681, 16, 0.0f, 3.2f}, ScrollCase{0, 0, 17, -3.4f, -3.4f},
                          ScrollCase{1279, 719, 50, 10.0f, 10.0f}, ScrollCase{-30, 900, 16, -3.2f, 3.2f},
                          ScrollCase{5, 5, 0, 0.0f, 0.0f}));
}
