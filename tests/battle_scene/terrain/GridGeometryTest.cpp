// Where cells lie in the world, which borders the grid draws, where the water lies: without the engine.
#include "battle_scene/terrain/CellTypeGrid.h"
#include "battle_scene/terrain/GridGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    TEST(GridGeometryTest, tileCountShouldBeMapSizePlusThirteenWhenAnySizeIsGiven)
    {
        for (int n : {1, 2, 20, 114, 115})
            EXPECT_EQ(GridGeometry::tileCount(n), n + 13) << n;
    }

    TEST(GridGeometryTest, isSupportedSizeShouldStopWhereSixteenBitIndicesEndWhenTheMapGrows)
    {
        // Four vertices per tile: the largest map must still address every vertex with 16 bits.
        const int largest = GridGeometry::MaxMapSize;
        EXPECT_LE(4 * GridGeometry::tileCount(largest) * GridGeometry::tileCount(largest), 65536);
        EXPECT_GT(4 * GridGeometry::tileCount(largest + 1) * GridGeometry::tileCount(largest + 1), 65536);
        EXPECT_TRUE(GridGeometry::isSupportedSize(1));
        EXPECT_TRUE(GridGeometry::isSupportedSize(largest));
        EXPECT_FALSE(GridGeometry::isSupportedSize(largest + 1));
        EXPECT_FALSE(GridGeometry::isSupportedSize(0));
        EXPECT_FALSE(GridGeometry::isSupportedSize(-4));
    }

    struct CellAtCase
    {
        float world;
        int cell;
    };

    class CellAt : public ::testing::TestWithParam<CellAtCase>
    {
    };

    TEST_P(CellAt, cellAtShouldTruncateTowardZeroWhenTheWorldPointIsNearAnEdge)
    {
        // A 10-cell map spans -120 .. 120.
        EXPECT_EQ(GridGeometry::cellAt(GetParam().world, 10), GetParam().cell) << GetParam().world;
    }

    INSTANTIATE_TEST_SUITE_P(
        TenCellMap, CellAt,
        ::testing::Values(CellAtCase{-120.0f, 0}, CellAtCase{-96.01f, 0}, CellAtCase{-96.0f, 1}, // a border reads east
                          CellAtCase{-120.5f, 0}, CellAtCase{-143.9f, 0}, // up to a cell west: still 0, not -1
                          CellAtCase{-144.5f, -1}, CellAtCase{0.0f, 5}, CellAtCase{119.9f, 9},
                          CellAtCase{120.0f, 10}, CellAtCase{150.0f, 11})); // beyond the east edge: N and more

    TEST(GridGeometryTest, cellCentreShouldFollowTheGridToWorldRuleWhenTheMapIsOddOrEven)
    {
        EXPECT_FLOAT_EQ(GridGeometry::cellCentre(0, 10), -108.0f);
        EXPECT_FLOAT_EQ(GridGeometry::cellCentre(9, 10), 108.0f);
        EXPECT_FLOAT_EQ(GridGeometry::cellCentre(1, 3), 0.0f);
        EXPECT_FLOAT_EQ(GridGeometry::tileLow(0, 23), -276.0f);
        for (int n : {3, 10, 115})
            for (int x : {0, n / 2, n - 1})
                EXPECT_EQ(GridGeometry::cellAt(GridGeometry::cellCentre(x, n), n), x) << n << " " << x;
    }

    // ---- Grid lines -------------------------------------------------------------------------------------

    using Segment = std::tuple<int, int, int, int>; // rounded, end points ordered

    Segment segmentOf(const GridGeometry::Line& l)
    {
        std::pair<int, int> a{static_cast<int>(std::lround(l.x0)), static_cast<int>(std::lround(l.z0))};
        std::pair<int, int> b{static_cast<int>(std::lround(l.x1)), static_cast<int>(std::lround(l.z1))};
        if (b < a)
            std::swap(a, b);
        return {a.first, a.second, b.first, b.second};
    }

    /// A map drawn as text, one row per string, '.' passable and '#' not.
    std::vector<GridGeometry::Line> linesOf(const std::vector<std::string>& rows)
    {
        const int n = static_cast<int>(rows.size());
        return GridGeometry::gridLines(n, [&](int x, int y) { return rows[y][x] == '.'; });
    }

    TEST(GridGeometryTest, gridLinesShouldShareOneLineWhenTwoPassableCellsTouch)
    {
        // A 2 x 2 map, the bottom row blocked: the two open cells draw 4 + 3 borders.
        const auto lines = linesOf({"..", "##"});
        EXPECT_EQ(lines.size(), 7u);
        std::set<Segment> unique;
        for (const auto& l : lines)
            unique.insert(segmentOf(l));
        EXPECT_EQ(unique.size(), lines.size()) << "a shared border is drawn once";
    }

    TEST(GridGeometryTest, gridLinesShouldDrawAllFourBordersWhenAPassableCellIsAtTheEdge)
    {
        const auto lines = linesOf({"."});
        ASSERT_EQ(lines.size(), 4u);
        const std::set<Segment> expected = {{-12, -12, 12, -12}, {-12, -12, -12, 12}, {12, -12, 12, 12}, {-12, 12, 12, 12}};
        std::set<Segment> got;
        for (const auto& l : lines)
            got.insert(segmentOf(l));
        EXPECT_EQ(got, expected);
    }

    TEST(GridGeometryTest, gridLinesShouldDrawExactlyTheBordersOfPassableCellsWhenTheMapMixes)
    {
        const std::vector<std::string> rows = {".#..#", "##.#.", "..###", "#.#..", "....#"};
        const int n = static_cast<int>(rows.size());
        auto open = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < n && rows[y][x] == '.'; };

        // Every border of every cell, kept when a passable cell lies on either side of it.
        std::set<Segment> expected;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x <= n; ++x) // vertical borders between (x - 1, y) and (x, y)
                if (open(x - 1, y) || open(x, y))
                {
                    const float wx = GridGeometry::cellLow(x, n);
                    const float z0 = GridGeometry::cellLow(y, n);
                    expected.insert(segmentOf({wx, z0, wx, z0 + 24.0f}));
                }
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x < n; ++x) // horizontal borders between (x, y - 1) and (x, y)
                if (open(x, y - 1) || open(x, y))
                {
                    const float x0 = GridGeometry::cellLow(x, n);
                    const float wz = GridGeometry::cellLow(y, n);
                    expected.insert(segmentOf({x0, wz, x0 + 24.0f, wz}));
                }

        const auto lines = linesOf(rows);
        std::multiset<Segment> got;
        for (const auto& l : lines)
            got.insert(segmentOf(l));
        EXPECT_EQ(std::set<Segment>(got.begin(), got.end()), expected);
        EXPECT_EQ(got.size(), expected.size()) << "no border twice";
    }

    TEST(GridGeometryTest, gridLinesShouldDrawNothingWhenNoCellIsPassable)
    {
        EXPECT_TRUE(linesOf({"##", "##"}).empty());
        EXPECT_TRUE(GridGeometry::gridLines(0, [](int, int) { return true; }).empty());
    }

    TEST(GridGeometryTest, gridLinesShouldAskOncePerCellWhenBuilt)
    {
        int asked = 0;
        GridGeometry::gridLines(6, [&](int, int) {
            ++asked;
            return true;
        });
        EXPECT_EQ(asked, 36);
    }

    // ---- Cell types and water ---------------------------------------------------------------------------

    CellTypeGrid gridOf(const std::vector<std::string>& terrainRows)
    {
        CellTypeGrid cells;
        const int n = static_cast<int>(terrainRows.size());
        cells.read(
            n, [&](int x, int y) { return terrainRows[y][x] - '0'; }, [&](int x, int y) { return (x + y) % 4; });
        return cells;
    }

    TEST(GridGeometryTest, cellQuadShouldCoverTheCellFacingUpWithItsGridCornersWhenAnyCellIsGiven)
    {
        // A cell inside, one off the map to the west: the quad lies where the grid rule puts either.
        for (const GridGeometry::Cell cell : {GridGeometry::Cell{3, 1}, GridGeometry::Cell{-1, 4}})
        {
            const auto quad = GridGeometry::cellQuad(cell.x, cell.y, 8);
            const float x0 = GridGeometry::cellLow(cell.x, 8);
            const float z0 = GridGeometry::cellLow(cell.y, 8);
            const int order[6][2] = {{0, 0}, {1, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}};
            for (int i = 0; i < 6; ++i)
            {
                EXPECT_FLOAT_EQ(quad[i].x, x0 + 24.0f * order[i][0]) << i;
                EXPECT_FLOAT_EQ(quad[i].z, z0 + 24.0f * order[i][1]) << i;
                EXPECT_EQ(quad[i].cornerX, cell.x + order[i][0]) << i;
                EXPECT_EQ(quad[i].cornerY, cell.y + order[i][1]) << i;
                EXPECT_FLOAT_EQ(quad[i].u, static_cast<float>(order[i][0])) << i;
                EXPECT_FLOAT_EQ(quad[i].v, static_cast<float>(order[i][1])) << i;
                // The corner named is the low corner of the cell it names, at the same world point.
                EXPECT_FLOAT_EQ(GridGeometry::cellLow(quad[i].cornerX, 8), quad[i].x) << i;
                EXPECT_FLOAT_EQ(GridGeometry::cellLow(quad[i].cornerY, 8), quad[i].z) << i;
            }
            for (int t = 0; t < 6; t += 3)
            {
                // Wound to face up: the cross product of the two edges points along +y.
                const float ax = quad[t + 1].x - quad[t].x, az = quad[t + 1].z - quad[t].z;
                const float bx = quad[t + 2].x - quad[t].x, bz = quad[t + 2].z - quad[t].z;
                EXPECT_GT(az * bx - ax * bz, 0.0f) << "triangle " << t / 3;
            }
        }
    }

    TEST(CellTypeGridTest, readsShouldClampIntoTheMapWhenOffTheMap)
    {
        const CellTypeGrid cells = gridOf({"012", "340", "123"});
        EXPECT_EQ(cells.terrain(-5, 2), cells.terrain(0, 2));
        EXPECT_EQ(cells.terrain(7, 7), 3);
        EXPECT_EQ(cells.terrain(1, -1), 1);
        EXPECT_EQ(cells.ground(-1, -1), 0);
        EXPECT_EQ(cells.ground(9, 0), 2);
        CellTypeGrid empty;
        EXPECT_EQ(empty.terrain(0, 0), -1);
        EXPECT_EQ(empty.ground(3, 3), -1);
        CellTypeGrid cleared = gridOf({"12", "34"});
        cleared.clear();
        EXPECT_EQ(cleared.getSize(), 0);
        EXPECT_EQ(cleared.terrain(1, 1), -1);
    }

    TEST(GridGeometryTest, waterCellsShouldLieOnlyOverWaterWhenWaterTouchesTheBorder)
    {
        // Water in the north-west corner cell only: the border cells west and north of it repeat it.
        const CellTypeGrid cells = gridOf({"011", "111", "112"});
        const auto water = GridGeometry::waterCells(cells);
        EXPECT_EQ(water.size(), 49u) << "cells -6 .. 0 on both axes";
        for (const auto& c : water)
        {
            EXPECT_LE(c.x, 0);
            EXPECT_LE(c.y, 0);
            EXPECT_EQ(cells.terrain(c.x, c.y), 0);
        }
        EXPECT_NE(std::find(water.begin(), water.end(), GridGeometry::Cell{-6, -6}), water.end());
        EXPECT_TRUE(GridGeometry::waterCells(gridOf({"12", "34"})).empty());
    }

    TEST(GridGeometryTest, waterCellsShouldStayInsideWhenThePondIsInTheMiddle)
    {
        const auto water = GridGeometry::waterCells(gridOf({"1111", "1001", "1111", "1111"}));
        EXPECT_EQ(water, (std::vector<GridGeometry::Cell>{{1, 1}, {2, 1}}));
    }
}
