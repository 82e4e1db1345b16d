// The steps a squad walks to a target: round what cannot be entered, as far as the search must look.
#include "BattleFlowTest.h"

#include "battle/WalkingSteps.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
    class WalkingStepsTest : public BattleFlowTest
    {
    protected:
        void SetUp() override
        {
            BattleFlowTest::SetUp();
            makeMap(12);
            data->setInt("StaticData/GroundData/Ground0/GroundModifier/Passable", 1, true);
            data->setInt("StaticData/GroundData/Ground2/GroundModifier/Passable", 0, true);
        }

        void wall(int x0, int y0, int x1, int y1)
        {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    setCellGround(x, y, 2);
        }

        WalkingSteps steps;
    };

    TEST_F(WalkingStepsTest, openGroundShouldBeWalkedInAsManyStepsAsTheCrowFlies)
    {
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {11, 11}, {6, 2}, {3, 9}, {5, 5}})
            EXPECT_EQ(steps.steps(x, y, 5, 5), std::abs(x - 5) + std::abs(y - 5)) << x << "," << y;
    }

    TEST_F(WalkingStepsTest, aWallShouldBeWalkedRoundAndAnEnclosureNotEnteredAtAll)
    {
        // A wall along x = 6 from the north edge to y = 7: from (5, 4) to (8, 4) round its end, 4 + 2 + 5.
        wall(6, 0, 6, 7);
        // A ring round (2, 10): nothing leads in or out.
        wall(1, 9, 3, 9);
        wall(1, 11, 3, 11);
        wall(1, 10, 1, 10);
        wall(3, 10, 3, 10);
        EXPECT_EQ(steps.steps(5, 4, 8, 4), 11);
        EXPECT_EQ(steps.steps(7, 4, 8, 4), 1);
        EXPECT_EQ(steps.steps(5, 4, 2, 10), -1) << "cut off";
        EXPECT_EQ(steps.steps(6, 3, 8, 4), -1) << "no walk ends inside the wall";
        EXPECT_EQ(steps.steps(5, 4, 12, 4), -1) << "off the map";
        // Several cells in one search, the first the squad's own: each its own steps.
        EXPECT_EQ(steps.steps({{5, 4}, {5, 8}, {4, 4}, {2, 10}, {6, 8}}, 8, 4), (std::vector<int>{11, 7, 12, -1, 6}));
    }

    TEST_F(WalkingStepsTest, targetOnACellThatCannotBeEnteredShouldBeLeftIntoItsOpenNeighbours)
    {
        // The centre of a group between two squads may fall on a cliff's foot.
        wall(5, 5, 5, 5);
        EXPECT_EQ(steps.steps(5, 5, 5, 5), 0);
        EXPECT_EQ(steps.steps(4, 5, 5, 5), 1);
        EXPECT_EQ(steps.steps(5, 8, 5, 5), 3);
    }

    TEST_F(WalkingStepsTest, whatWasReadOfTheMapShouldHoldUntilForgotten)
    {
        EXPECT_EQ(steps.steps(5, 4, 8, 4), 3);
        wall(6, 0, 6, 7);
        EXPECT_EQ(steps.steps(5, 4, 8, 4), 3) << "read once for the turn";
        steps.forget();
        EXPECT_EQ(steps.steps(5, 4, 8, 4), 11);
    }
}
