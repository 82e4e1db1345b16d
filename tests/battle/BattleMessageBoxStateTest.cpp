/*
 * Tests the battle's question sub-state. A BattleMessageBoxState is pushed over an AskingSubState
 * and asks the current question box the string-table text "IsContinueMove". It keeps waiting
 * across frames until the box is answered, then hands 1 or 0 to the asker through
 * QuestionAsker::setAnswer, closes the box and pops itself so the asker resumes. FakeQuestionBox
 * makes itself the current box while it lives and notes its calls in the shared journal; the tests
 * steer it through its public fields. The cases cover both answers, a box that cannot open, no box
 * at all, leaving the battle with the question open, and an answer that arrives while the battle
 * is already exiting.
 */
#include "BattleFlowTest.h"

#include "battle/BattleMessageBoxState.h"
#include "battle/BattleQuestionBox.h"
#include "battle/QuestionAsker.h"

namespace
{
    /// A question box whose answer the test gives; notes "ask <text>" and "close".
    class FakeQuestionBox : public BattleQuestionBox
    {
    public:
        // The destructor clears the current box again, so resetting the fixture's pointer leaves
        // the battle with no box; questionWithoutABoxShouldBeAnsweredNo relies on this.
        explicit FakeQuestionBox(FlowJournal& journal) : journal(journal) { setCurrent(this); }
        ~FakeQuestionBox() override { setCurrent(nullptr); }

        bool ask(const std::string& text) override
        {
            journal.push_back("ask " + text);
            // Each question starts unanswered until a test sets answered, so an answer given to an
            // earlier question is not taken for the new one.
            answered = false;
            return opens;
        }
        bool isAnswered() override { return answered; }
        bool answer() override { return yes; }
        void close() override { journal.push_back("close"); }

        // ask() returns this flag; false plays a box that cannot show the question.
        bool opens = true;
        bool answered = false;
        bool yes = false;

    private:
        FlowJournal& journal;
    };

    /// The sub-state below the question: notes the answer it got and when it resumed.
    class AskingSubState : public JournalSubState, public QuestionAsker
    {
    public:
        // Named "player", so its resume and delete show in the journal as "resume player" and
        // "delete player".
        AskingSubState(FlowJournal& journal) : JournalSubState("player", journal), journal(journal) {}
        // The answer is noted as a number: the tests expect 1 for yes and 0 for no.
        void setAnswer(int answer) override { journal.push_back("answer " + std::to_string(answer)); }

    private:
        FlowJournal& journal;
    };

    class BattleMessageBoxStateTest : public BattleFlowTest
    {
    protected:
        void SetUp() override
        {
            BattleFlowTest::SetUp();
            // The text the state asks comes from this entry, which is why the journal reads "ask
            // Go on?".
            data->setString("StaticData/StringTable/IsContinueMove", std::string("Go on?"), true);
            // Made after the base SetUp and reset before the base TearDown at 58, so the box is
            // registered only while the rest of the fixture exists.
            box = std::make_unique<FakeQuestionBox>(journal);
        }

        void TearDown() override
        {
            box.reset();
            BattleFlowTest::TearDown();
        }

        /// A battle with the asker, in the loader's place, under the question.
        BattleState& battleWithQuestion()
        {
            BattleState& battle = enterBattle();
            // The battle takes the raw pointers: the asker replaces the loader that enterBattle
            // put on top, and the question goes over it, giving two sub-states.
            auto* asker = new AskingSubState(journal);
            battle.replaceTopSubState(asker);
            battle.pushSubState(new BattleMessageBoxState(*asker));
            return battle;
        }

        // One 16 ms frame of the current state, which reaches the top sub-state.
        void frame() { states->updateCurrentState(16); }

        std::unique_ptr<FakeQuestionBox> box;
    };

    class AnswerTest : public BattleMessageBoxStateTest, public ::testing::WithParamInterface<bool>
    {
    };

    TEST_P(AnswerTest, answerShouldReachTheAskerThenTheBoxCloseBeforeTheAskerResumes)
    {
        BattleState& battle = battleWithQuestion();
        frame();
        // A second frame with no answer must neither ask again nor pop the question.
        frame();
        EXPECT_EQ((FlowJournal{"ask Go on?"}), journal);
        EXPECT_EQ(2u, battle.subStateCount());

        box->answered = true;
        // The parameter from ::testing::Bool() runs the test once with yes and once with no.
        box->yes = GetParam();
        frame();
        // The order is the point: the asker has its answer before the box closes, and it resumes
        // only after the close.
        EXPECT_EQ((FlowJournal{"ask Go on?", std::string("answer ") + (GetParam() ? "1" : "0"), "close", "resume player"}),
                  journal);
        EXPECT_EQ(1u, battle.subStateCount());
    }

    INSTANTIATE_TEST_SUITE_P(YesAndNo, AnswerTest, ::testing::Bool());

    TEST_F(BattleMessageBoxStateTest, questionThatCannotBeAskedShouldBeAnsweredNoAndLogged)
    {
        // ask() now fails, so within the same frame the state answers 0, pops itself and logs a
        // critical line.
        box->opens = false;
        BattleState& battle = battleWithQuestion();
        frame();
        EXPECT_EQ((FlowJournal{"ask Go on?", "answer 0", "resume player"}), journal);
        EXPECT_EQ(1u, battle.subStateCount());
        EXPECT_TRUE(log->hasCritical("could not be asked"));
    }

    TEST_F(BattleMessageBoxStateTest, questionWithoutABoxShouldBeAnsweredNo)
    {
        // No box is current: nothing is asked or closed, yet the asker still gets 0 and resumes.
        box.reset();
        BattleState& battle = battleWithQuestion();
        frame();
        EXPECT_EQ((FlowJournal{"answer 0", "resume player"}), journal);
        EXPECT_EQ(1u, battle.subStateCount());
    }

    // The battle ends under an open question (the system menu's Exit): the box must not stay on the screen.
    TEST_F(BattleMessageBoxStateTest, leavingTheBattleShouldCloseAnOpenQuestion)
    {
        battleWithQuestion();
        frame();
        // Leaving for the menu while the question is open must close the box before the asker is
        // deleted.
        states->changeState("", GameState::Menu);
        EXPECT_EQ((FlowJournal{"ask Go on?", "close", "delete player", "enter 1 "}),
                  FlowJournal(journal.begin(), journal.begin() + 4));
    }

    // A script ended the battle during the move: the answer still reaches the asker, which is not resumed.
    TEST_F(BattleMessageBoxStateTest, answerInAnExitingBattleShouldReturnToTheStoryWithoutResuming)
    {
        BattleState& battle = battleWithQuestion();
        // The requested change makes the battle exit at the next pop, so the question's own pop
        // deletes the asker instead of resuming it.
        battle.requestStateChange(2, "Chapter3.lua");
        box->answered = true;
        box->yes = true;
        frame();
        EXPECT_EQ(GameState::Story, states->currentType());
        // The first five entries fix the order of answer, close and delete before the story is
        // entered.
        EXPECT_EQ((FlowJournal{"ask Go on?", "answer 1", "close", "delete player", "enter 2 Chapter3.lua"}),
                  FlowJournal(journal.begin(), journal.begin() + 5));
    }
}
