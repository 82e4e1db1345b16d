// The steps a squad walks to a target: round what cannot be entered, as far as the search must look.
#include "battle/BattleFlowTest.h"

#include "battle/ai/WalkingSteps.h"

#include <algorithm>
#include <cstdlib>
#include <string>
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

    /// A field of every kind of ground that a walk must go round or may cross: a river along a column with one
    /// ford and one bridge (a ground that opens the water), the feet of cliffs (a terrain that blocks) with a
    /// ramp through them, boulders (a map object that blocks) and a barricade (one that neither blocks nor
    /// opens), a walled-in pocket, and scattered rocks.
    class WalkingFieldTest : public WalkingStepsTest
    {
    protected:
        static constexpr int N = 23;

        void SetUp() override
        {
            WalkingStepsTest::SetUp();
            makeMap(N);
            data->setInt("StaticData/GroundData/Ground0/GroundModifier/Passable", 1, true);
            data->setInt("StaticData/GroundData/Ground2/GroundModifier/Passable", 0, true);
            data->setInt("StaticData/GroundData/Ground3/GroundModifier/Passable", 2, true);
            data->setInt("StaticData/TerrainData/Terrain0/GroundModifier/Passable", 1, true);
            data->setInt("StaticData/TerrainData/Terrain1/GroundModifier/Passable", 0, true);
            data->setInt("StaticData/TerrainData/Terrain2/GroundModifier/Passable", 0, true);
            data->setInt("StaticData/MapObjType/Boulder/GroundModifier/Passable", 0, true);
            data->setInt("StaticData/MapObjType/Barricade/GroundModifier/Passable", 1, true);
            // The river along x = 11: a ford at its south end, a bridge at y = 4.
            for (int y = 0; y < N - 1; ++y)
                setTerrain(11, y, 1);
            setCellGround(11, 4, 3);
            // Cliff feet along y = 15 west of the river, with a ramp of bridge ground at x = 3.
            for (int x = 0; x < 11; ++x)
                setTerrain(x, 15, 2);
            setCellGround(3, 15, 3);
            // A walled-in pocket round (18, 18).
            wall(16, 16, 20, 16);
            wall(16, 20, 20, 20);
            wall(16, 17, 16, 19);
            wall(20, 17, 20, 19);
            // Boulders and a barricade across the way east of the river.
            for (int y = 6; y < 12; ++y)
                setObject(14, y, "Boulder");
            setObject(14, 12, "Barricade");
            // Rocks where a simple rule puts them.
            for (int i = 0; i < N * N; ++i)
                if ((i * 7919) % 23 == 5 && i % N != 11 && i / N != 15)
                    setCellGround(i % N, i / N, 2);
        }

        void setTerrain(int x, int y, int type)
        {
            data->setInt(BattleMap::cellPath(y * N + x) + "/TerrainType", type, true);
        }
        void setObject(int x, int y, const std::string& type)
        {
            data->setString(BattleMap::cellPath(y * N + x) + "/MapObjType", type, true);
        }

        /// The steps from every cell to the target by the plainest rule there is: a cell that can be entered is
        /// one step farther than its nearest neighbour, until nothing changes. -1 where no way leads.
        static std::vector<int> reference(int tx, int ty)
        {
            const BattleMap& battleMap = BattleMap::getSingleton();
            std::vector<int> d(N * N, -1);
            d[static_cast<std::size_t>(ty * N + tx)] = 0;
            for (bool changed = true; changed;)
            {
                changed = false;
                for (int y = 0; y < N; ++y)
                    for (int x = 0; x < N; ++x)
                    {
                        if ((x == tx && y == ty) || !battleMap.isPassable(x, y))
                            continue;
                        int best = -1;
                        for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                        {
                            if (nx < 0 || ny < 0 || nx >= N || ny >= N)
                                continue;
                            const int dn = d[static_cast<std::size_t>(ny * N + nx)];
                            if (dn >= 0 && (best < 0 || dn + 1 < best))
                                best = dn + 1;
                        }
                        int& here = d[static_cast<std::size_t>(y * N + x)];
                        if (best >= 0 && (here < 0 || best < here))
                        {
                            here = best;
                            changed = true;
                        }
                    }
            }
            return d;
        }
    };

    TEST_F(WalkingFieldTest, everyCellShouldBeAsManyStepsFromATargetAsTheWalkRoundWaterCliffsAndObjectsTakes)
    {
        // Targets on open ground on both banks, on the bridge, on the ford, on a cliff's foot (which cannot be
        // entered), on a boulder, inside the walled-in pocket (cut off), in the corners.
        const std::vector<std::pair<int, int>> targets{{2, 2},   {20, 3},  {11, 4}, {11, 22}, {5, 15}, {3, 15},
                                                       {14, 8},  {18, 18}, {0, 0},  {22, 22}, {6, 20}, {13, 12}};
        std::vector<std::pair<int, int>> everyCell;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                everyCell.emplace_back(x, y);
        int farCells = 0;
        for (const auto& [tx, ty] : targets)
        {
            const std::vector<int> expected = reference(tx, ty);
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x)
                {
                    const int want = expected[static_cast<std::size_t>(y * N + x)];
                    ASSERT_EQ(steps.steps(x, y, tx, ty), want) << "from " << x << "," << y << " to " << tx << "," << ty;
                    farCells += want > std::abs(x - tx) + std::abs(y - ty) ? 1 : 0;
                }
            // Many cells at once, the way a squad's range asks: the same answers in the same order, the
            // squad's own cell first.
            std::vector<std::pair<int, int>> cells = everyCell;
            std::rotate(cells.begin(), cells.begin() + (tx * 7 + ty) % (N * N), cells.end());
            cells.emplace_back(-1, 3);
            cells.emplace_back(4, N);
            std::vector<int> want;
            for (const auto& [x, y] : cells)
                want.push_back(x < 0 || y >= N ? -1 : expected[static_cast<std::size_t>(y * N + x)]);
            EXPECT_EQ(steps.steps(cells, tx, ty), want) << "to " << tx << "," << ty;
        }
        EXPECT_GT(farCells, 500) << "the field should make many ways longer than the straight line";
        EXPECT_EQ(steps.steps(4, 4, N, 4), -1) << "a target off the map";
    }
}
