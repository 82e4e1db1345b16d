#include "core/DataLibTestLog.h"

#include "battle/map/BattleMap.h"
#include "core/DataLib.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace
{
    // A 4 x 4 map whose cells are written by the tests. Table rows: ground types 0 to 3, terrain types 0 to 4,
    // map objects "Tree", "Wall", "Gate" and "Rock", each with its own passability part and sum values that
    // tell the rows apart (ground tenths, terrain units, objects hundreds).
    class BattleMapTest : public ::testing::Test
    {
    protected:
        static constexpr int N = 4;

        BattleMapTest()
        {
            map.size = N;
            for (int g = 0; g <= 3; ++g)
                writeRow("StaticData/GroundData/Ground" + std::to_string(g), 1, 0.1f * (g + 1));
            for (int t = 0; t <= 4; ++t)
                writeRow("StaticData/TerrainData/Terrain" + std::to_string(t), 1, static_cast<float>(t + 1));
            writeRow("StaticData/MapObjType/Tree", 1, 100.0f);
            writeRow("StaticData/MapObjType/Wall", 0, 200.0f);
            writeRow("StaticData/MapObjType/Gate", 2, 300.0f);
            writeRow("StaticData/MapObjType/Rock", 3, 400.0f);
        }

        // Every value of a row: Passable, and InfAp, CavAp, Defence, Covert as base, 2 base, -base, base / 2.
        void writeRow(const std::string& row, int passable, float base)
        {
            data.setInt(row + "/GroundModifier/Passable", passable, true);
            data.setFloat(row + "/GroundModifier/InfAp", base, true);
            data.setFloat(row + "/GroundModifier/CavAp", 2 * base, true);
            data.setFloat(row + "/GroundModifier/Defence", -base, true);
            data.setFloat(row + "/GroundModifier/Covert", base / 2, true);
        }

        void setCell(int x, int y, std::optional<int> ground, std::optional<int> terrain,
                     const std::string& object = std::string())
        {
            const std::string cell = BattleMap::cellPath(y * N + x);
            if (ground)
                data.setInt(cell + "/GroundType", *ground, true);
            if (terrain)
                data.setInt(cell + "/TerrainType", *terrain, true);
            if (!object.empty())
                data.setString(cell + "/MapObjType", object, true);
        }

        CapturedLog log;
        DataLib data;
        BattleMap map;
    };

    TEST_F(BattleMapTest, cellPathShouldNameTheCellRecordByIndex)
    {
        EXPECT_EQ("GameData/BattleData/MapData/Map/M0", BattleMap::cellPath(0));
        EXPECT_EQ("GameData/BattleData/MapData/Map/M13224", BattleMap::cellPath(115 * 115 - 1));
    }

    TEST_F(BattleMapTest, typeQueriesShouldClampCoordinatesIntoTheMap)
    {
        setCell(0, 2, 3, 1);
        setCell(N - 1, N - 1, 2, 4);
        setCell(N - 1, 0, 1, 0);
        EXPECT_EQ(3, map.getGroundType(-5, 2));
        EXPECT_EQ(1, map.getTerrainType(-5, 2));
        EXPECT_EQ(2, map.getGroundType(N + 3, N + 3));
        EXPECT_EQ(4, map.getTerrainType(N + 3, N + 3));
        EXPECT_EQ(1, map.getGroundType(N, -1));
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(BattleMapTest, missingCellKeyShouldReadAsMinusOneAndBeLoggedOnce)
    {
        setCell(1, 1, std::nullopt, 2);
        EXPECT_EQ(-1, map.getGroundType(1, 1));
        EXPECT_EQ(std::vector<std::string>{"GameData/BattleData/MapData/Map/M5/GroundType is not exist"},
                  log.critical());
        log.clear();
        EXPECT_EQ(2, map.getTerrainType(1, 1));
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(BattleMapTest, queriesBeforeAnyMapShouldFindNoCellAndLogNothing)
    {
        map.size = 0;
        setCell(0, 0, 1, 1);
        EXPECT_EQ(-1, map.getGroundType(0, 0));
        EXPECT_EQ(-1, map.getTerrainType(0, 0));
        EXPECT_FALSE(map.isPassable(0, 0));
        EXPECT_EQ(0.0f, map.getInfantryApCost(0, 0));
        EXPECT_EQ(0.0f, map.getCovert(-10, -10));
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(BattleMapTest, isPassableShouldBeFalseOffTheMap)
    {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                setCell(x, y, 1, 1);
        EXPECT_TRUE(map.isPassable(0, 0));
        EXPECT_TRUE(map.isPassable(N - 1, N - 1));
        EXPECT_FALSE(map.isPassable(-1, 0));
        EXPECT_FALSE(map.isPassable(0, -1));
        EXPECT_FALSE(map.isPassable(N, 0));
        EXPECT_FALSE(map.isPassable(0, N));
        EXPECT_TRUE(log.critical().empty());
    }

    // Passability parts of the ground, the terrain and the map object. A part of a type the tables do not know
    // (or of a missing key, -1) neither opens nor blocks.
    struct PassableCase
    {
        const char* label;
        int groundPart;  // -1: the ground row has no Passable value
        int terrainPart; // the same for the terrain row
        const char* object;
        bool passable;
    };

    class BattleMapPassableTest : public BattleMapTest, public ::testing::WithParamInterface<PassableCase>
    {
    };

    TEST_P(BattleMapPassableTest, isPassableShouldOpenOnAnyTwoElseBlockOnAnyZero)
    {
        const PassableCase& c = GetParam();
        // Ground type 0 and terrain type 0 carry the parts of the case.
        if (c.groundPart < 0)
            data.remove("StaticData/GroundData/Ground0/GroundModifier/Passable");
        else
            data.setInt("StaticData/GroundData/Ground0/GroundModifier/Passable", c.groundPart, false);
        if (c.terrainPart < 0)
            data.remove("StaticData/TerrainData/Terrain0/GroundModifier/Passable");
        else
            data.setInt("StaticData/TerrainData/Terrain0/GroundModifier/Passable", c.terrainPart, false);
        setCell(2, 1, 0, 0, c.object);
        EXPECT_EQ(c.passable, map.isPassable(2, 1));
    }

    INSTANTIATE_TEST_SUITE_P(
        Parts, BattleMapPassableTest,
        ::testing::Values(PassableCase{"neitherBlockGate", 1, 0, "Gate", true},
                          PassableCase{"neitherNeitherWall", 1, 1, "Wall", false},
                          PassableCase{"neitherNeitherNoObject", 1, 1, "", true},
                          PassableCase{"blockOpenRock", 0, 2, "Rock", false},
                          PassableCase{"blockOpenNoObject", 0, 2, "", true},
                          PassableCase{"blockNeither", 0, 1, "", false},
                          PassableCase{"openBlockWall", 2, 0, "Wall", true},
                          PassableCase{"threesOnly", 3, 3, "", true},
                          PassableCase{"missingGroundValueBesideBlock", -1, 0, "", false},
                          PassableCase{"missingBothValues", -1, -1, "", true},
                          PassableCase{"unknownObjectType", 1, 1, "Statue", true},
                          PassableCase{"unknownObjectBesideBlock", 0, 1, "Statue", false}),
        [](const ::testing::TestParamInfo<PassableCase>& info) { return std::string(info.param.label); });

    TEST_F(BattleMapTest, isPassableShouldTreatMissingCellKeysAsNeither)
    {
        setCell(1, 2, std::nullopt, std::nullopt);
        EXPECT_TRUE(map.isPassable(1, 2));
        setCell(2, 2, std::nullopt, std::nullopt, "Wall");
        EXPECT_FALSE(map.isPassable(2, 2));
        // Each missing key is logged once per query.
        EXPECT_EQ(4u, log.critical().size());
    }

    TEST_F(BattleMapTest, passableCellsShouldAnswerForEveryCellWhatIsPassableAnswersOddRecordsIncluded)
    {
        // Every kind of part the cells can combine, and records the data store reads its own way: a key
        // missing, a value that does not convert, a value with a tail ("2.7" reads as 2), an object without a
        // value, a second record of the same name, a name with a leading zero (not a cell), a cell with no
        // record.
        data.setInt("StaticData/GroundData/Ground2/GroundModifier/Passable", 2, false);
        data.setInt("StaticData/TerrainData/Terrain3/GroundModifier/Passable", 0, false);
        for (int i = 0; i < N * N - 1; ++i)
            setCell(i % N, i / N, i % 4, (i * 3) % 5, i % 3 == 0 ? "Wall" : i % 5 == 0 ? "Gate" : "");
        setCell(1, 0, std::nullopt, 3);
        data.remove(BattleMap::cellPath(1) + "/GroundType");
        data.setString(BattleMap::cellPath(2) + "/TerrainType", std::string("abc"), true);
        data.setString(BattleMap::cellPath(5) + "/GroundType", std::string("2.7"), true);
        data.getElement(BattleMap::cellPath(6) + "/MapObjType", true)->RemoveAttribute("value");
        TiXmlElement* cells = data.getElement("GameData/BattleData/MapData/Map", false);
        ASSERT_NE(cells, nullptr);
        TiXmlElement second("M7");
        TiXmlElement wall("MapObjType");
        wall.SetAttribute("value", "Wall");
        second.InsertEndChild(wall);
        cells->InsertEndChild(second);
        TiXmlElement leadingZero("M015");
        leadingZero.InsertEndChild(wall);
        cells->InsertEndChild(leadingZero);

        const std::vector<std::int8_t> all = map.passableCells();
        ASSERT_EQ(all.size(), static_cast<std::size_t>(N * N));
        int open = 0;
        for (int i = 0; i < N * N; ++i)
        {
            EXPECT_EQ(all[static_cast<std::size_t>(i)] == 1, map.isPassable(i % N, i / N)) << "cell " << i;
            open += all[static_cast<std::size_t>(i)];
        }
        EXPECT_GT(open, 2);
        EXPECT_LT(open, N * N - 2);
        // What a cell-by-cell read logs, the one pass logs too: the missing keys and the values that do not
        // convert are named.
        log.clear();
        map.passableCells();
        const std::vector<std::string> lines = log.critical();
        const auto names = [&](const std::string& what) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.find(what) != std::string::npos; });
        };
        EXPECT_TRUE(names(BattleMap::cellPath(1) + "/GroundType is not exist"));
        EXPECT_TRUE(names(BattleMap::cellPath(2) + "/TerrainType"));
        EXPECT_TRUE(names(BattleMap::cellPath(6) + "/MapObjType"));
        EXPECT_TRUE(names(BattleMap::cellPath(N * N - 1) + "/GroundType is not exist"));

        map.size = 0;
        EXPECT_TRUE(map.passableCells().empty()) << "no map, no cell";
    }

    TEST_F(BattleMapTest, sumsShouldAddGroundAndTerrainAndObject)
    {
        setCell(1, 1, 2, 3);          // ground 0.3, terrain 4
        setCell(2, 1, 2, 3, "Tree"); // plus the object's 100
        EXPECT_FLOAT_EQ(4.3f, map.getInfantryApCost(1, 1));
        EXPECT_FLOAT_EQ(8.6f, map.getCavalryApCost(1, 1));
        EXPECT_FLOAT_EQ(-4.3f, map.getDefence(1, 1));
        EXPECT_FLOAT_EQ(2.15f, map.getCovert(1, 1));
        EXPECT_FLOAT_EQ(104.3f, map.getInfantryApCost(2, 1));
        EXPECT_FLOAT_EQ(208.6f, map.getCavalryApCost(2, 1));
        EXPECT_FLOAT_EQ(-104.3f, map.getDefence(2, 1));
        EXPECT_FLOAT_EQ(52.15f, map.getCovert(2, 1));
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(BattleMapTest, sumsOffTheMapShouldUseClampedTypesWithoutTheObject)
    {
        setCell(0, 0, 0, 1, "Wall"); // ground 0.1, terrain 2, object 200
        EXPECT_FLOAT_EQ(200.0f + 2.1f, map.getInfantryApCost(0, 0));
        EXPECT_FLOAT_EQ(2.1f, map.getInfantryApCost(-10, -10));
        EXPECT_FLOAT_EQ(1.05f, map.getCovert(-10, -10));
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(BattleMapTest, sumsShouldCountMissingTypesAndRowsAsZero)
    {
        setCell(1, 1, std::nullopt, 3);   // no ground type: logged once, counts 0
        setCell(2, 2, 9, 3, "Statue");    // ground 9 and "Statue" have no rows: quiet, count 0
        EXPECT_FLOAT_EQ(4.0f, map.getInfantryApCost(1, 1));
        EXPECT_EQ(std::vector<std::string>{"GameData/BattleData/MapData/Map/M5/GroundType is not exist"},
                  log.critical());
        log.clear();
        EXPECT_FLOAT_EQ(4.0f, map.getInfantryApCost(2, 2));
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(BattleMapTest, sumsShouldLogARowThatLacksTheValue)
    {
        data.remove("StaticData/TerrainData/Terrain3/GroundModifier/Covert");
        setCell(1, 1, 2, 3);
        EXPECT_FLOAT_EQ(0.15f, map.getCovert(1, 1));
        EXPECT_EQ(std::vector<std::string>{"StaticData/TerrainData/Terrain3/GroundModifier/Covert is not exist"},
                  log.critical());
    }
}
