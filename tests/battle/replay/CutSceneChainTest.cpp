// The rules of a cut-scene chain without the engine: when links start, when they are done, timed and forced
// ends, and links played side by side as one.
#include "battle/replay/CombineCutScene.h"
#include "battle/replay/CutScene.h"
#include "core/DataLibTestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    /// A link that writes what is done to it into a shared journal and is done when told.
    class JournalLink : public CutScene
    {
    public:
        // The duration is kept in the base class's field; links left at 0 finish only when done is
        // set, as the other tests show.
        JournalLink(std::string name, std::vector<std::string>& journal, unsigned int durationMs = 0)
            : name(std::move(name)), journal(journal)
        {
            duration = durationMs;
        }
        // The journal's "delete" lines show which links a chain or combine deletes, and in what
        // order.
        ~JournalLink() override { journal.push_back("delete " + name); }

        void onStart() override { journal.push_back("start " + name); }
        bool isDone() override { return done; }
        void onEnd() override { journal.push_back("end " + name); }
        void update(unsigned int elapsedMs) override
        {
            journal.push_back("update " + name + " " + std::to_string(elapsedMs));
        }

        // Flipped by the tests to make isDone answer true.
        bool done = false;

    private:
        std::string name;
        std::vector<std::string>& journal;
    };

    using Journal = std::vector<std::string>;

    TEST(CutSceneChainTest, linkShouldStartOnceAndLogEachStart)
    {
        Journal journal;
        CapturedLog log;
        JournalLink link("a", journal);
        // A second start on a started link is ignored: onStart runs once and one start line is
        // logged.
        CutScene::start(&link);
        CutScene::start(&link);
        EXPECT_EQ(journal, (Journal{"start a"}));
        EXPECT_EQ(log.count("CutScene:Start"), 1);
    }

    TEST(CutSceneChainTest, chainShouldNotBeDoneWhileItsNextLinkHasNotStarted)
    {
        Journal journal;
        CapturedLog log;
        auto* head = new JournalLink("a", journal);
        auto* second = new JournalLink("b", journal);
        head->setNext(second);
        CutScene::start(head);
        // A link that ends by isDone logs an end line without calling onEnd, since the journal
        // never shows "end a". The next link starts on the following update and is updated in that
        // same call.
        head->done = true;
        second->done = true;
        EXPECT_FALSE(CutScene::isChainDone(head)) << "b waits for the update that starts it";
        EXPECT_TRUE(head->isFinished());
        EXPECT_EQ(log.count("CutScene:End"), 1);
        CutScene::updateChain(16, head);
        EXPECT_TRUE(second->isStarted());
        EXPECT_TRUE(CutScene::isChainDone(head));
        EXPECT_EQ(log.count("CutScene:End"), 2);
        // Deleting the head deletes the links after it.
        delete head;
        EXPECT_EQ(journal, (Journal{"start a", "start b", "update b 16", "delete a", "delete b"}));
    }

    TEST(CutSceneChainTest, timedLinkShouldEndOnTheFirstUpdateBeyondItsDurationWithoutAnEndLine)
    {
        Journal journal;
        CapturedLog log;
        JournalLink link("t", journal, 100);
        CutScene::start(&link);
        // 50 + 50 = 100 ms is not beyond the 100 ms duration; one more ms is. A timed end calls
        // onEnd but logs no end line.
        CutScene::updateChain(50, &link);
        CutScene::updateChain(50, &link);
        EXPECT_FALSE(link.isFinished()) << "100 ms are not more than 100";
        CutScene::updateChain(1, &link);
        EXPECT_TRUE(link.isFinished());
        EXPECT_TRUE(CutScene::isChainDone(&link));
        EXPECT_EQ(log.count("CutScene:End"), 0);
        EXPECT_EQ(journal, (Journal{"start t", "update t 50", "update t 50", "end t"}));
    }

    TEST(CutSceneChainTest, finishChainShouldEndEveryLinkLeftWithoutStartingAny)
    {
        Journal journal;
        auto* head = new JournalLink("a", journal);
        head->setNext(new JournalLink("b", journal));
        CutScene::start(head);
        // A forced end calls onEnd on the started head and also on the unstarted next link, which
        // counts as finished but never as started, so it is never done.
        CutScene::finishChain(head);
        EXPECT_FALSE(head->getNext()->isStarted());
        EXPECT_TRUE(head->getNext()->isFinished());
        EXPECT_EQ(journal, (Journal{"start a", "end a", "end b"}));
        EXPECT_FALSE(CutScene::isChainDone(head->getNext())) << "a link never started is never done";
        delete head;
    }

    TEST(CutSceneChainTest, playChainShouldSayDoneOrPlayAFrame)
    {
        Journal journal;
        JournalLink link("p", journal);
        CutScene::start(&link);
        // playChain plays one frame and returns false, or returns true for a done chain without
        // updating it again.
        EXPECT_FALSE(CutScene::playChain(20, &link));
        link.done = true;
        EXPECT_TRUE(CutScene::playChain(20, &link));
        EXPECT_EQ(journal, (Journal{"start p", "update p 20"}));
    }

    TEST(CutSceneChainTest, combineShouldBeDoneWhenEveryChildIsAndDeleteFinishedChildren)
    {
        Journal journal;
        auto* quick = new JournalLink("quick", journal);
        auto* slow = new JournalLink("slow", journal);
        auto* combine = new CombineCutScene();
        combine->addChild(quick);
        combine->addChild(slow);
        // A null child is not added.
        combine->addChild(nullptr);
        EXPECT_EQ(combine->getChildren().size(), 2u);
        CutScene::start(combine);
        quick->done = true;
        EXPECT_FALSE(CutScene::isChainDone(combine));
        // The update deletes the finished child before updating the one still running, and
        // deleting the combine deletes the rest.
        CutScene::updateChain(10, combine);
        EXPECT_EQ(combine->getChildren().size(), 1u);
        slow->done = true;
        EXPECT_TRUE(CutScene::isChainDone(combine));
        delete combine;
        EXPECT_EQ(journal, (Journal{"start quick", "start slow", "delete quick", "update slow 10", "delete slow"}));
    }

    TEST(CutSceneChainTest, forcedEndOfACombineShouldEndEveryChildChain)
    {
        Journal journal;
        auto* child = new JournalLink("a", journal);
        child->setNext(new JournalLink("b", journal));
        auto* combine = new CombineCutScene();
        combine->addChild(child);
        combine->addChild(new JournalLink("c", journal));
        CutScene::start(combine);
        // A forced end of the combine ends each child's whole chain, unstarted links included,
        // before any link is deleted.
        CutScene::finishChain(combine);
        EXPECT_TRUE(CutScene::isChainDone(combine));
        delete combine;
        EXPECT_EQ(journal, (Journal{"start a", "start c", "end a", "end b", "end c", "delete a", "delete b", "delete c"}));
    }
}
