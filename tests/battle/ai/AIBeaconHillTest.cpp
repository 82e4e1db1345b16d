// The first battle's wolves play their turn with the game's own squads, skills and scripts, the player's squads
// deployed on the hill.
#include "battle/BattleOrderTest.h"

#include "battle/ai/BattleAIState.h"
#include "battle/orders/SquadManager.h"

#include <algorithm>

namespace
{
    class AIBeaconHillTest : public BattleOrderTest
    {
    protected:
        void SetUp() override
        {
            BattleOrderTest::SetUp();
            battle = enterFirstBattle();
            ASSERT_NE(battle, nullptr);
            // Deployed on the hill top.
            const int cells[][2] = {{10, 6}, {11, 7}, {13, 6}};
            for (std::size_t i = 0; i < squadManager->reserveSquads.size(); ++i)
                squadManager->reserveSquads[i]->setPosition(cells[i][0], cells[i][1]);
            squadManager->commitReserve();
            battle->replaceTopSubState(new JournalSubState("rotation", journal));
        }

        BattleState* battle = nullptr;
    };

    TEST_F(AIBeaconHillTest, wolvesTurnShouldEndWithEveryWolfWeighingItsOrdersAndNothingMissingFromTheRecords)
    {
        recordScenes();
        battle->pushSubState(BattleAIState::makeStarted(2));
        int frames = 0;
        while (battle->subStateCount() > 1 && frames < 400)
        {
            states->updateCurrentState(16);
            ++frames;
        }
        ASSERT_EQ(battle->subStateCount(), 1u) << "the wolves' turn went on for ever";
        const std::vector<std::string> lines = log->startingWith("AI:");
        const auto has = [&](const std::string& prefix) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
        };
        for (const char* wolf :
             {"WolfVanguard", "WolfShieldwall", "WolfRiders", "WaldCrossbows", "Centurion", "WaldScouts"})
            EXPECT_TRUE(has(std::string("AI:") + wolf + ",APLeft,")) << wolf;
        // Outnumbered by the squads on the hill, the wolves gather at the top of the southern ramp, on the side
        // where their riders stand: the vanguard goes the nearest way up, to the foot of the western ramp, and
        // braces there with the AP it has left.
        EXPECT_TRUE(has("AI:Mission1,Rally,1,4,11,9"));
        EXPECT_TRUE(has("AI:WolfVanguard,Move,6,4"));
        EXPECT_TRUE(has("AI:WolfVanguard,Defence"));
        EXPECT_EQ(std::make_pair(squadManager->find("WolfVanguard")->getGridX(),
                                 squadManager->find("WolfVanguard")->getGridY()),
                  std::make_pair(7, 7));
        // The scouts in the grove come out of hiding beside the archers and strike them.
        EXPECT_TRUE(has("AI:WaldScouts,Attack,GreyrockArchers"));
        EXPECT_FALSE(scenes->directed.empty());
        EXPECT_TRUE(unexpectedCritical().empty()) << unexpectedCritical().front();
    }
}
