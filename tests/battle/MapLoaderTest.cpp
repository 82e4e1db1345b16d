/*
 * Tests the battle map loader on small generated map files. MapText holds a 4 x 4 map as named XML
 * elements that a test can drop, replace or reorder. load writes it as test.map and calls
 * LoadBattleMap, and the tests then read the records written under GameData/BattleData.
 * Parameterized suites cover the marking of low ground beside high ground, files that must be
 * refused with nothing written, map names that would leave the map folder, player squads without
 * soldiers, and saved sizes out of range. The later tests follow the battle order: LoadBattleMap
 * or RebuildBattleMap, then LoadMapObjects and LoadBattleSquads, then StartBattleScript.
 */
#include "BattleTest.h"
#include "MapText.h"

#include "battle/map/MapFile.h"
#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
    // Prefix of the map records; names are appended straight after the slash.
    const std::string mapData = "GameData/BattleData/MapData/";
    const std::string squadList = "GameData/BattleData/SquadList/";
    // Team prefix: the team number follows directly, as in team + "2/FactionId".
    const std::string team = "GameData/BattleData/Team/Team";

    class MapLoaderTest : public BattleTest
    {
    protected:
        // Writes the given MapText as test.map, passing between on to MapText::text, and returns
        // what LoadBattleMap answers for that file.
        bool load(const MapText& text, const std::string& between = std::string())
        {
            writeMap("test.map", text.text(between));
            return LoadBattleMap("test.map");
        }

        // Reads an int key of the cell at a flat index y * size + x. On the 4 x 4 map, index 9 is
        // (1, 2).
        int cellInt(int index, const char* key) { return storedInt(BattleMap::cellPath(index) + "/" + key); }

        // The battle's data as XML text, to compare two loads.
        std::string battleData()
        {
            // Prints the whole GameData/BattleData element, or an empty string when it is absent.
            // Two loads can then be compared as text, the order of children included.
            TiXmlPrinter printer;
            if (const TiXmlElement* battle = data->getElement("GameData/BattleData", false))
                battle->Accept(&printer);
            return printer.Str();
        }
    };

    // ---- Map files: letters --------------------------------------------------------------------------------

    TEST_F(MapLoaderTest, loadBattleMapShouldDecodeTheLettersOfEveryCell)
    {
        // Each cell takes two letters, terrain first and ground second: cell 0 reads "hd", giving
        // terrain 2 and ground 0.
        ASSERT_TRUE(load(MapText()));
        // Terrain: h h l(3) w / l(3) r l(3) l / l l l l / q l l l
        const int terrain[16] = {2, 2, 3, 0, 3, 4, 3, 1, 1, 1, 1, 1, -999, 1, 1, 1};
        // Ground: d g g d / g s g x / w g g g / d g g g
        const int ground[16] = {0, 1, 1, 0, 1, 3, 1, -999, 2, 1, 1, 1, 0, 1, 1, 1};
        // The cells with the unknown letters q and x get no key written for that letter, and
        // cellInt reads -999 for them here.
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ(terrain[i], cellInt(i, "TerrainType")) << "cell " << i;
            EXPECT_EQ(ground[i], cellInt(i, "GroundType")) << "cell " << i;
        }
        EXPECT_EQ(4, map->size);
        // The size is kept both on the map object and in the data tree.
        EXPECT_EQ(4, storedInt(mapData + "MapSize"));
    }

    // One map for the high-ground test: a square of size x size cells, all low ground except a
    // single h at (highX, highY). label names the instance.
    struct HighGroundCase
    {
        const char* label;
        // Side length of the square map.
        int size;
        int highX;
        int highY;
    };

    // Runs the high-ground test once for each HighGroundCase listed below.
    class MapLoaderHighGroundTest : public MapLoaderTest, public ::testing::WithParamInterface<HighGroundCase>
    {
    };

    // Low ground turns into "low ground beside high ground" on the cells of the 3 x 3 block around an "h",
    // clamped into the map, judged on the file's letters.
    TEST_P(MapLoaderHighGroundTest, lowGroundShouldBecomeThreeExactlyBesideHighGround)
    {
        const HighGroundCase& c = GetParam();
        std::string letters;
        // Builds the letters row by row, two per cell: "hg" at the high cell and "lg" everywhere
        // else.
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
                letters += (x == c.highX && y == c.highY) ? "hg" : "lg";
        MapText text;
        // Only the size and the letters vary. The other elements are present but empty, because a
        // file missing any element is refused.
        text.elements["MapSize"] = "<MapSize>" + std::to_string(c.size) + "</MapSize>";
        text.elements["MapData"] = "<MapData>" + letters + "</MapData>";
        text.elements["MapObject"] = "<MapObject />";
        text.elements["MapEffect"] = "<MapEffect />";
        text.elements["MapArea"] = "<MapArea />";
        text.elements["MapSquad"] = "<MapSquad />";
        ASSERT_TRUE(load(text));
        int beside = 0;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
            {
                const int type = cellInt(y * c.size + x, "TerrainType");
                // A cell touches the high ground when both its x and y lie within one of the h's.
                const bool touching = std::abs(x - c.highX) <= 1 && std::abs(y - c.highY) <= 1;
                if (x == c.highX && y == c.highY)
                    EXPECT_EQ(2, type);
                else
                    EXPECT_EQ(touching ? 3 : 1, type) << "(" << x << ", " << y << ")";
                // The bool adds 1 for each cell marked as beside high ground.
                beside += type == 3;
            }
        // On the 3 x 3 map with h in the middle, all 8 other cells become 3. On 5 x 5, a corner h
        // has only 3 neighbours inside the map: (0, 0) touches (1, 0), (0, 1) and (1, 1).
        EXPECT_EQ(c.size == 3 ? 8 : 3, beside);
    }

    // Each instance is named by its label.
    INSTANTIATE_TEST_SUITE_P(Maps, MapLoaderHighGroundTest,
                             ::testing::Values(HighGroundCase{"centreOfThree", 3, 1, 1},
                                               HighGroundCase{"cornerOfFive", 5, 0, 0},
                                               HighGroundCase{"farCornerOfFive", 5, 4, 4}),
                             [](const auto& info) { return std::string(info.param.label); });

    // ---- Map files: what the loader writes -----------------------------------------------------------------

    TEST_F(MapLoaderTest, loadBattleMapShouldWriteTheMapsTextsObjectsParticlesAndAreas)
    {
        // The player's faction comes from the story data and must be set before the load for Team1
        // to take it.
        data->setString("GameData/StoryData/Faction", std::string("Kestrion"), true);
        ASSERT_TRUE(load(MapText()));
        EXPECT_EQ("试炼之野", stored(mapData + "MapName"));
        EXPECT_EQ("map_test_info", stored(mapData + "MapInfo"));
        EXPECT_EQ("test_map.lua", stored(mapData + "MapScript"));
        EXPECT_EQ("load_test.jpg", stored(mapData + "MapLoadBG"));

        // Tower1 stands at (1, 2), which is cell 9 on a 4 x 4 map.
        EXPECT_EQ(1, storedInt(mapData + "MapObjModleInfo/Tower1/GridX"));
        EXPECT_EQ(2, storedInt(mapData + "MapObjModleInfo/Tower1/GridY"));
        EXPECT_EQ("tower.mesh", stored(mapData + "MapObjModleInfo/Tower1/Mesh"));
        // The cell records the object's type, and under that the object's module id.
        EXPECT_EQ("Tower", stored(BattleMap::cellPath(9) + "/MapObjType"));
        EXPECT_EQ("Tower1", stored(BattleMap::cellPath(9) + "/MapObjType/MapObjModuleId"));
        // The neighbouring cell 8 gets no object type.
        EXPECT_FALSE(exists(BattleMap::cellPath(8) + "/MapObjType"));

        EXPECT_EQ(1, storedInt(mapData + "MapParticleInfo/Fire1/GridX"));
        EXPECT_EQ(2, storedInt(mapData + "MapParticleInfo/Fire1/GridY"));
        EXPECT_EQ("Map/BeaconFire", stored(mapData + "MapParticleInfo/Fire1/Script"));

        // Area cells keep their names (c0, c1) and their order from the file.
        EXPECT_EQ((std::vector<std::string>{"c0", "c1"}), data->childNames(mapData + "Area/DeployArea/CoordList"));
        EXPECT_EQ(3, storedInt(mapData + "Area/DeployArea/CoordList/c1/X"));
        EXPECT_EQ(2, storedInt(mapData + "Area/DeployArea/CoordList/c1/Y"));
        EXPECT_EQ(3, storedInt(mapData + "Area/Ambush/CoordList/a0/Y"));
        // Only the gaps of WolfB's template (its leader's text, its tabard's attributes) are logged.
        for (const std::string& line : log->critical())
            EXPECT_EQ(0u, line.rfind("StaticData/", 0)) << line;
    }

    // Four team records are written. Team3, whose faction is "none", gets no Relation at all.
    TEST_F(MapLoaderTest, loadBattleMapShouldWriteTheFourTeamRecords)
    {
        data->setString("GameData/StoryData/Faction", std::string("Kestrion"), true);
        // Team1's faction comes from the story data, while Team2 and Team4 take theirs from the
        // file.
        ASSERT_TRUE(load(MapText()));
        EXPECT_EQ("Kestrion", stored(team + "1/FactionId"));
        EXPECT_EQ("player", stored(team + "1/Relation"));
        EXPECT_EQ("Wald", stored(team + "2/FactionId"));
        EXPECT_EQ("enemy1", stored(team + "2/Relation"));
        EXPECT_EQ("none", stored(team + "3/FactionId"));
        EXPECT_FALSE(exists(team + "3/Relation"));
        EXPECT_EQ("Militia", stored(team + "4/FactionId"));
        EXPECT_EQ("alliance", stored(team + "4/Relation"));
    }

    // Without a story faction, the load still succeeds: Team1 stores an empty faction, and the
    // missing key is logged as critical.
    TEST_F(MapLoaderTest, loadBattleMapWithoutStoryFactionShouldStoreEmptyFactionAndLogIt)
    {
        ASSERT_TRUE(load(MapText()));
        EXPECT_EQ("", stored(team + "1/FactionId"));
        EXPECT_EQ("player", stored(team + "1/Relation"));
        EXPECT_TRUE(log->hasCritical("GameData/StoryData/Faction is not exist"));
    }

    TEST_F(MapLoaderTest, loadBattleMapShouldMakeTheMapSquadsWithTheirBattleKeys)
    {
        ASSERT_TRUE(load(MapText()));
        // Only the map's three squads are made at this point; the player's squads come later with
        // LoadBattleSquads.
        EXPECT_EQ((std::vector<std::string>{"WolfA", "WolfB", "Guard"}),
                  data->childNames("GameData/BattleData/SquadList"));

        const std::string wolfA = squadList + "WolfA/";
        EXPECT_EQ("步兵队", stored(wolfA + "Name"));
        // The maximum comes from the template while UnitNumber comes from the file, so the two can
        // differ: 40 against 25.
        EXPECT_EQ(40, storedInt(wolfA + "UnitMaxNumber"));
        EXPECT_EQ(25, storedInt(wolfA + "UnitNumber")); // the file's count, not the template's
        EXPECT_EQ(2, storedInt(wolfA + "GridX"));
        EXPECT_EQ(3, storedInt(wolfA + "GridY"));
        EXPECT_EQ(0, storedInt(wolfA + "WoundNum"));
        EXPECT_EQ(0, storedInt(wolfA + "Direction"));
        EXPECT_EQ(0, storedInt(wolfA + "Formation")); // type 0: line
        EXPECT_EQ("Team2", stored(wolfA + "TeamId"));
        EXPECT_EQ(1, storedInt(wolfA + "CreateType"));
        // ActionPoint is written with the type attribute Float, so an int 0 would fail the second
        // check.
        EXPECT_EQ(0.0f, storedFloat(wolfA + "ActionPoint"));
        EXPECT_EQ("Float", attributeOf(*data, wolfA + "ActionPoint", "type"));

        const std::string wolfB = squadList + "WolfB/";
        EXPECT_EQ(12, storedInt(wolfB + "UnitNumber"));
        EXPECT_EQ(3, storedInt(wolfB + "Direction"));
        EXPECT_EQ(2, storedInt(wolfB + "Formation")); // type 1: loose
        // The map's own Guard belongs to Team1 and is marked as made by the map (CreateType 1).
        EXPECT_EQ("Team1", stored(squadList + "Guard/TeamId"));
        EXPECT_EQ(1, storedInt(squadList + "Guard/CreateType"));
    }

    TEST_F(MapLoaderTest, loadBattleMapShouldReadElementsInAnyOrderAmongComments)
    {
        data->setString("GameData/StoryData/Faction", std::string("Kestrion"), true);
        ASSERT_TRUE(load(MapText()));
        // Keeps the first load's records as text for the comparison below.
        const std::string inOrder = battleData();
        // Removing the battle data keeps the second load from inheriting anything from the first.
        data->remove("GameData/BattleData");

        MapText shuffled;
        // Reverses the element order, then swaps the third and eighth elements, giving an order
        // unlike both the default and a plain reverse.
        std::reverse(shuffled.order.begin(), shuffled.order.end());
        std::swap(shuffled.order[2], shuffled.order[7]);
        // A comment is passed as between for MapText::text to place in the file. The records must
        // then match the in-order load exactly.
        ASSERT_TRUE(load(shuffled, "<!-- a note of the map's author -->\n"));
        EXPECT_EQ(inOrder, battleData());
    }

    TEST_F(MapLoaderTest, loadBattleMapShouldAcceptUnknownLettersAndLongerMapData)
    {
        MapText text;
        text.elements["MapData"] = "<MapData>hdhglgwdlgrslglxlwlglglgqdlglglg??zz</MapData>";
        ASSERT_TRUE(load(text));
        // Cell 12 reads "qd". The unknown q writes no TerrainType, while d still gives ground 0.
        EXPECT_FALSE(exists(BattleMap::cellPath(12) + "/TerrainType"));
        EXPECT_EQ(0, cellInt(12, "GroundType"));
        // Letters past the 16th cell are ignored, so no cell 16 is made.
        EXPECT_FALSE(exists(BattleMap::cellPath(16)));
    }

    // ---- Map files: entries that cannot be placed ----------------------------------------------------------

    TEST_F(MapLoaderTest, loadBattleMapShouldLeaveOutEntriesThatCannotBePlacedAndLoadTheRest)
    {
        MapText text;
        // On a 4 x 4 map, x = 4 and x = -5 lie off the map, and Crowd stands on Tower1's cell. The
        // second Tower1 repeats a module id. Rock2 at (0, 3) is then free to take cell 12, since
        // that Tower1 was refused.
        text.elements["MapObject"] =
            R"(<MapObject><Tower1 GridX="1" GridY="2" Mesh="tower.mesh" Type="Tower" />)"
            R"(<Edge GridX="4" GridY="0" Mesh="rock.mesh" Type="Rock" />)"
            R"(<Below GridX="-5" GridY="1" Mesh="rock.mesh" Type="Rock" />)"
            R"(<Crowd GridX="1" GridY="2" Mesh="rock.mesh" Type="Rock" />)"
            R"(<Tower1 GridX="0" GridY="3" Mesh="tree.mesh" Type="Tree" />)"
            R"(<Rock2 GridX="0" GridY="3" Mesh="rock.mesh" Type="Rock" /></MapObject>)";
        // Far lies off the map at y = 9, and the second Fire1 repeats a name. In both cases the
        // first entry is kept.
        text.elements["MapEffect"] = R"(<MapEffect><Fire1 GridX="1" GridY="2" Type="Map/BeaconFire" />)"
                                     R"(<Far GridX="0" GridY="9" Type="Map/BeaconFire" />)"
                                     R"(<Fire1 GridX="2" GridY="2" Type="Map/Smoke" /></MapEffect>)";
        // The cell out at y = 4 lies off the map, and the second c0 repeats a name.
        text.elements["MapArea"] = R"(<MapArea><DeployArea><c0 X="2" Y="2" /><out X="2" Y="4" />)"
                                   R"(<c0 X="3" Y="3" /></DeployArea></MapArea>)";
        // Lost lies off the map, and the second WolfA repeats a name. Ghost's type names no
        // template. Team7 lies outside Team1 to Team4, so its squad is refused as well.
        text.elements["MapSquad"] =
            R"(<MapSquad><Team2><WolfA Type="Foot" GridX="2" GridY="3" UnitNum="25" Direction="0" />)"
            R"(<Lost Type="Foot" GridX="-1" GridY="0" UnitNum="5" Direction="0" />)"
            R"(<WolfA Type="Rider" GridX="3" GridY="3" UnitNum="12" Direction="3" />)"
            R"(<Ghost Type="Phantom" GridX="3" GridY="0" UnitNum="12" Direction="3" /></Team2>)"
            R"(<Team7><Stray Type="Foot" GridX="0" GridY="0" UnitNum="5" Direction="0" /></Team7></MapSquad>)";
        // None of these entries refuses the file; the rest is loaded.
        ASSERT_TRUE(load(text));

        EXPECT_EQ((std::vector<std::string>{"Tower1", "Rock2"}), data->childNames(mapData + "MapObjModleInfo"));
        EXPECT_EQ(1, storedInt(mapData + "MapObjModleInfo/Tower1/GridX"));
        EXPECT_EQ("Tower", stored(BattleMap::cellPath(9) + "/MapObjType"));
        EXPECT_EQ("Rock", stored(BattleMap::cellPath(12) + "/MapObjType"));
        EXPECT_FALSE(exists(BattleMap::cellPath(4) + "/MapObjType")); // x = 4 is not (0, 1)
        // Nothing is written for the negative x.
        EXPECT_FALSE(exists("GameData/BattleData/MapData/Map/M-5"));
        EXPECT_EQ((std::vector<std::string>{"Fire1"}), data->childNames(mapData + "MapParticleInfo"));
        EXPECT_EQ("Map/BeaconFire", stored(mapData + "MapParticleInfo/Fire1/Script"));
        EXPECT_EQ((std::vector<std::string>{"c0"}), data->childNames(mapData + "Area/DeployArea/CoordList"));
        EXPECT_EQ(2, storedInt(mapData + "Area/DeployArea/CoordList/c0/Y"));
        // Only the first WolfA survives: 25 units and Formation 0, not the Rider copy's 12.
        EXPECT_EQ((std::vector<std::string>{"WolfA"}), data->childNames("GameData/BattleData/SquadList"));
        EXPECT_EQ(25, storedInt(squadList + "WolfA/UnitNumber"));
        EXPECT_EQ(0, storedInt(squadList + "WolfA/Formation"));

        // Each left-out entry is logged with its name and position.
        for (const char* line :
             {"Map test.map: the map object Edge at (4, 0) lies off the map; left out",
              "Map test.map: the map object Below at (-5, 1) lies off the map; left out",
              "Map test.map: the map object Crowd at (1, 2) stands on a cell that holds a map object already; left out",
              "Map test.map: the map object Tower1 at (0, 3) repeats a module id; left out",
              "Map test.map: the map effect Far at (0, 9) lies off the map; left out",
              "Map test.map: the map effect Fire1 at (2, 2) repeats a name; left out",
              "Map test.map: the cell out (2, 4) of the area DeployArea lies off the map; left out",
              "Map test.map: the cell c0 (3, 3) of the area DeployArea repeats a name; left out",
              "Map test.map: the squad Lost at (-1, 0) lies off the map; left out",
              "Map test.map: the squads of <Team7> belong to no team (Team1 ... Team4); left out",
              "Map test.map: the squad WolfA of Team2 cannot be made; left out",
              "Map test.map: the squad Ghost of Team2 cannot be made; left out"})
            EXPECT_TRUE(log->hasCritical(line)) << line;
    }

    // Fault mended: a battle started from inside another (a script's "StateLib.BattleState") was loaded over the
    // old battle's records, its squads, triggers and cells; an old squad's id even kept the map's squad out.
    TEST_F(MapLoaderTest, loadBattleMapShouldStartFromEmptyBattleDataAndARefusedFileShouldRemoveNothing)
    {
        // Puts old battle records of every kind in place before the load: two squads, an active
        // trigger, a cell, an object, an area cell, a team relation and two counters.
        ASSERT_TRUE(squads->addSquad("WolfA", "Rider", "GameData/BattleData/SquadList"));
        ASSERT_TRUE(squads->addSquad("Elder", "Foot", "GameData/BattleData/SquadList"));
        triggers->activateTrigger(triggers->addTrigger("TurnEnd", "old.lua", "onturnend", "Old"));
        data->setInt(BattleMap::cellPath(40) + "/GroundType", 1, true);
        data->setInt(mapData + "MapObjModleInfo/Hut/GridX", 6, true);
        data->setInt(mapData + "Area/Ambush/CoordList/a9/X", 6, true);
        data->setString(team + "3/Relation", std::string("enemy2"), true);
        data->setInt("GameData/BattleData/BattleState/Ture", 9, true);
        data->setInt("GameData/BattleData/EffectCount", 4, true);

        // A file without MapSquad is refused, and after it the old records must still be there.
        MapText refused;
        refused.elements.erase("MapSquad");
        EXPECT_FALSE(load(refused));
        EXPECT_TRUE(exists(squadList + "Elder"));
        EXPECT_TRUE(exists("GameData/BattleData/Trigger/T0"));

        // An accepted file replaces the whole battle data. Only what the map writes is left.
        ASSERT_TRUE(load(MapText()));
        EXPECT_EQ((std::vector<std::string>{"WolfA", "WolfB", "Guard"}), data->childNames("GameData/BattleData/SquadList"));
        // WolfA now holds the map's record, not the Rider record added above under the same id.
        EXPECT_EQ(25, storedInt(squadList + "WolfA/UnitNumber"));
        EXPECT_EQ("Team2", stored(squadList + "WolfA/TeamId"));
        EXPECT_EQ("none", stored(squadList + "WolfA/HorseId")) << "made from the map's template, not the old one";
        EXPECT_FALSE(exists("GameData/BattleData/Trigger"));
        // 16 cells for the 4 x 4 map, so the old cell 40 is gone.
        EXPECT_EQ(16u, data->childNames(mapData + "Map").size());
        EXPECT_EQ((std::vector<std::string>{"Tower1"}), data->childNames(mapData + "MapObjModleInfo"));
        // Ambush comes from the file with its single cell, and the old a9 is gone.
        EXPECT_EQ((std::vector<std::string>{"DeployArea", "Ambush"}), data->childNames(mapData + "Area"));
        EXPECT_EQ(1u, data->childNames(mapData + "Area/Ambush/CoordList").size());
        EXPECT_FALSE(exists(team + "3/Relation")) << "Team3 of this map has no faction";
        EXPECT_FALSE(exists("GameData/BattleData/BattleState"));
        EXPECT_FALSE(exists("GameData/BattleData/EffectCount"));
        // No squad was refused because an old squad already held its id.
        EXPECT_FALSE(log->hasCritical("cannot be made"));
    }

    // ---- Map files that cannot be loaded -------------------------------------------------------------------

    struct RefusedCase
    {
        // Names the instance. change edits a default MapText into a file the loader must refuse.
        const char* label;
        // Edits a default MapText into a file the loader must refuse.
        std::function<void(MapText&)> change;
        const char* logged; // a part of the log line
    };

    // Google Test prints a parameter through PrintTo when it shows a test. The std::function
    // member has no printed form, so only the label is shown.
    void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

    class MapLoaderRefusedTest : public MapLoaderTest, public ::testing::WithParamInterface<RefusedCase>
    {
    };

    // A refused file must leave no GameData/BattleData, keep the map size, and log one line naming
    // the file and the cause.
    TEST_P(MapLoaderRefusedTest, loadBattleMapShouldWriteNothingAndReturnFalse)
    {
        // A size unlike the file's 4, so a change to map->size by the refused load would show.
        map->size = 7;
        MapText text;
        GetParam().change(text);
        EXPECT_FALSE(load(text));
        EXPECT_FALSE(exists("GameData/BattleData"));
        EXPECT_EQ(7, map->size);
        // On failure, the message shows the last critical line, or a note that nothing was logged.
        EXPECT_TRUE(log->hasCritical(std::string("Cannot load the map \"test.map\": ") + GetParam().logged))
            << (log->critical().empty() ? "(nothing logged)" : log->critical().back());
    }

    // The lambda keeps only the pointer it is given. Every call below passes a string literal,
    // which lives for the whole program.
    std::function<void(MapText&)> drop(const char* element)
    {
        // Erasing by name removes the element from the generated file.
        return [element](MapText& text) { text.elements.erase(element); };
    }

    // Swaps in a whole element text; both pointers are string literals in every call below.
    std::function<void(MapText&)> replace(const char* element, const char* with)
    {
        return [element, with](MapText& text) { text.elements[element] = with; };
    }

    // Refused files: each of the eleven elements missing; an empty script; a size that is not a
    // number, lies outside 1 to 115, or reaches the int maximum; and 31 letters where 4 x 4 cells
    // need 32. Also refused are objects, effects, area cells, teams and squads missing a required
    // attribute, a GridX that is not a number, a MapTeam without Team3, and a file whose tags are
    // left open.
    INSTANTIATE_TEST_SUITE_P(
        Files, MapLoaderRefusedTest,
        ::testing::Values(
            RefusedCase{"noName", drop("MapName"), "the element <MapName> is missing"},
            RefusedCase{"noScript", drop("MapScript"), "the element <MapScript> is missing"},
            RefusedCase{"noInfo", drop("MapInfo"), "the element <MapInfo> is missing"},
            RefusedCase{"noLoadBG", drop("MapLoadBG"), "the element <MapLoadBG> is missing"},
            RefusedCase{"noSize", drop("MapSize"), "the element <MapSize> is missing"},
            RefusedCase{"noData", drop("MapData"), "the element <MapData> is missing"},
            RefusedCase{"noObject", drop("MapObject"), "the element <MapObject> is missing"},
            RefusedCase{"noEffect", drop("MapEffect"), "the element <MapEffect> is missing"},
            RefusedCase{"noArea", drop("MapArea"), "the element <MapArea> is missing"},
            RefusedCase{"noTeam", drop("MapTeam"), "the element <MapTeam> is missing"},
            RefusedCase{"noSquad", drop("MapSquad"), "the element <MapSquad> is missing"},
            RefusedCase{"emptyScript", replace("MapScript", "<MapScript></MapScript>"),
                        "the element <MapScript> holds no text"},
            RefusedCase{"sizeNotANumber", replace("MapSize", "<MapSize>four</MapSize>"),
                        "the map size \"four\" is not a number"},
            RefusedCase{"sizeZero", replace("MapSize", "<MapSize>0</MapSize>"), "the map size 0 lies outside 1 ... 115"},
            RefusedCase{"sizeNegative", replace("MapSize", "<MapSize>-3</MapSize>"),
                        "the map size -3 lies outside 1 ... 115"},
            RefusedCase{"sizeTooLarge", replace("MapSize", "<MapSize>116</MapSize>"),
                        "the map size 116 lies outside 1 ... 115"},
            RefusedCase{"sizeOverflowing", replace("MapSize", "<MapSize>2147483647</MapSize>"),
                        "the map size 2147483647 lies outside 1 ... 115"},
            RefusedCase{"dataShort", replace("MapData", "<MapData>hdhglgwdlgrslglxlwlglglgqdlglgl</MapData>"),
                        "<MapData> holds 31 letters, but a map of 4 x 4 cells needs 32"},
            RefusedCase{"objectWithoutMesh",
                        replace("MapObject", R"(<MapObject><T GridX="1" GridY="2" Type="Tower" /></MapObject>)"),
                        "Attribute 'Mesh' does not exist in element <T>"},
            RefusedCase{"objectBadNumber",
                        replace("MapObject",
                                R"(<MapObject><T GridX="one" GridY="2" Mesh="t.mesh" Type="Tower" /></MapObject>)"),
                        "Could not convert \"one\" of attribute 'GridX' of element <T>"},
            RefusedCase{"effectWithoutType",
                        replace("MapEffect", R"(<MapEffect><F GridX="1" GridY="2" /></MapEffect>)"),
                        "Attribute 'Type' does not exist in element <F>"},
            RefusedCase{"areaCellWithoutY",
                        replace("MapArea", R"(<MapArea><DeployArea><c0 X="1" /></DeployArea></MapArea>)"),
                        "Attribute 'Y' does not exist in element <c0>"},
            RefusedCase{"teamMissing",
                        replace("MapTeam", R"(<MapTeam><Team2 TeamFaction="none" /><Team4 TeamFaction="none" /></MapTeam>)"),
                        "<MapTeam> has no element <Team3>"},
            RefusedCase{"teamWithoutFaction",
                        replace("MapTeam", R"(<MapTeam><Team2 TeamType="enemy1" /><Team3 TeamFaction="none" />)"
                                           R"(<Team4 TeamFaction="none" /></MapTeam>)"),
                        "Attribute 'TeamFaction' does not exist in element <Team2>"},
            RefusedCase{"teamWithoutRelation",
                        replace("MapTeam", R"(<MapTeam><Team2 TeamFaction="Wald" /><Team3 TeamFaction="none" />)"
                                           R"(<Team4 TeamFaction="none" /></MapTeam>)"),
                        "Attribute 'TeamType' does not exist in element <Team2>"},
            RefusedCase{"squadWithoutCount",
                        replace("MapSquad", R"(<MapSquad><Team2><W Type="Foot" GridX="1" GridY="1" Direction="0" />)"
                                            R"(</Team2></MapSquad>)"),
                        "Attribute 'UnitNum' does not exist in element <W>"},
            RefusedCase{"notXml", [](MapText& text) { text.elements["MapSquad"] = "<MapSquad><Team2>"; },
                        "The file .\\..\\Media\\Map\\test.map cannot be read: it is not valid XML"}),
        [](const auto& info) { return std::string(info.param.label); });

    // A missing file is refused with its full path in the log, and nothing is written.
    TEST_F(MapLoaderTest, loadBattleMapShouldRefuseAMissingFile)
    {
        EXPECT_FALSE(LoadBattleMap("absent.map"));
        // The path is built from the map folder with backslashes and the given name appended.
        EXPECT_TRUE(log->hasCritical("Cannot load the map \"absent.map\": Cannot open the file .\\..\\Media\\Map\\absent.map"));
        EXPECT_FALSE(exists("GameData/BattleData"));
    }

    struct NameCase
    {
        // A map name and the answer isSafeName must give for it.
        const char* name;
        bool safe;
    };

    // Runs the name check once for each NameCase listed below.
    class MapLoaderNameTest : public MapLoaderTest, public ::testing::WithParamInterface<NameCase>
    {
    };

    // Map names come from chapter scripts and are appended to the map folder.
    TEST_P(MapLoaderNameTest, isSafeNameShouldKeepMapsInsideTheMapFolder)
    {
        // Compares the expected answer with MapFile::isSafeName for one name.
        EXPECT_EQ(GetParam().safe, MapFile::isSafeName(GetParam().name));
    }

    // Accepted: plain names, subfolders written with / or \, and ".." inside a longer part such as
    // "..pass.map" or "a..b". Refused: the empty name, ".." as a path part, names starting with /
    // or \, and a drive letter. testLabel turns each name into the instance label.
    INSTANTIATE_TEST_SUITE_P(Names, MapLoaderNameTest,
                             ::testing::Values(NameCase{"pass.map", true}, NameCase{"chapter2/pass.map", true},
                                               NameCase{"chapter2\\pass.map", true}, NameCase{"..pass.map", true},
                                               NameCase{"a..b/c.map", true}, NameCase{"", false},
                                               NameCase{"..", false}, NameCase{"../save/save1.xml", false},
                                               NameCase{"maps/../../save/x", false}, NameCase{"maps\\..\\x", false},
                                               NameCase{"/etc/passwd", false}, NameCase{"\\x.map", false},
                                               NameCase{"C:\\x.map", false}),
                             [](const auto& info) { return testLabel(info.param.name); });

    TEST_F(MapLoaderTest, loadBattleMapShouldRefuseANameLeavingTheMapFolderAndLoadOneInASubfolder)
    {
        // The file is really written, so the refusal comes from the name and not from a missing
        // file.
        writeMap("../save/escape.map", MapText().text());
        EXPECT_FALSE(LoadBattleMap("../save/escape.map"));
        EXPECT_TRUE(log->hasCritical("Cannot load the map \"../save/escape.map\": a map is named by a path inside"));
        EXPECT_FALSE(exists("GameData/BattleData"));

        // The file is written with / but loaded with \, and both reach the same subfolder.
        writeMap("chapter2/test.map", MapText().text());
        EXPECT_TRUE(LoadBattleMap("chapter2\\test.map"));
        EXPECT_EQ(4, map->size);
    }

    // ---- Squads of the battle ------------------------------------------------------------------------------

    TEST_F(MapLoaderTest, loadBattleSquadsOfANewBattleShouldBringThePlayersSquadsAsReserve)
    {
        // Adds two squads to the story data for the player to bring into the battle.
        ASSERT_TRUE(squads->addSquad("Lancers", "Rider", "GameData/StoryData/SquadData"));
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", "GameData/StoryData/SquadData"));
        const std::string story = "GameData/StoryData/SquadData/EnableSquad/";
        // Story values the new battle must not take over: direction 2 and four wounded.
        data->setInt(story + "Pikes/Direction", 2, true);
        data->setInt(story + "Pikes/WoundNum", 4, true);
        ASSERT_TRUE(load(MapText()));
        // true marks a new battle; only a new battle brings the player's squads in.
        LoadBattleSquads(true);

        // The player's squads are appended after the map's own squads.
        EXPECT_EQ((std::vector<std::string>{"WolfA", "WolfB", "Guard", "Lancers", "Pikes"}),
                  data->childNames("GameData/BattleData/SquadList"));
        for (const char* id : {"Lancers", "Pikes"})
        {
            const std::string record = squadList + id + "/";
            EXPECT_EQ("Team1", stored(record + "TeamId")) << id;
            EXPECT_EQ(0, storedInt(record + "CreateType")) << id;
            EXPECT_EQ(0, storedInt(record + "Direction")) << id;
            EXPECT_EQ(0.0f, storedFloat(record + "ActionPoint")) << id;
            EXPECT_EQ(0, storedInt(record + "WoundNum")) << id;
        }
        // Formation follows the template as for map squads: Rider gives 2, Foot gives 0.
        EXPECT_EQ(2, storedInt(squadList + "Lancers/Formation"));
        EXPECT_EQ(0, storedInt(squadList + "Pikes/Formation"));
        // The whole story record comes along: equipment with its modifiers, skills.
        EXPECT_EQ("Steed", stored(squadList + "Lancers/HorseId"));
        EXPECT_EQ(data->childNames(story + "Pikes/ModifierList"), data->childNames(squadList + "Pikes/ModifierList"));
        EXPECT_EQ(0, storedInt(squadList + "Pikes/SkillTable/Drill"));
        // The story records stay as they were.
        EXPECT_EQ(2, storedInt(story + "Pikes/Direction"));
        EXPECT_FALSE(exists(story + "Pikes/TeamId"));
    }

    TEST_F(MapLoaderTest, loadBattleSquadsShouldLeaveOutAStorySquadWithTheIdOfAMapSquad)
    {
        // A story squad shares the id WolfB with a squad of the map.
        ASSERT_TRUE(squads->addSquad("WolfB", "Foot", "GameData/StoryData/SquadData"));
        ASSERT_TRUE(load(MapText()));
        LoadBattleSquads(true);
        // The map's WolfB record stays whole; nothing of the story squad, such as its SkillTable,
        // is merged in. The clash is logged.
        EXPECT_EQ("Team2", stored(squadList + "WolfB/TeamId"));
        EXPECT_EQ(1, storedInt(squadList + "WolfB/CreateType"));
        EXPECT_EQ(12, storedInt(squadList + "WolfB/UnitNumber"));
        EXPECT_FALSE(exists(squadList + "WolfB/SkillTable"));
        EXPECT_TRUE(log->hasCritical("The player's squad WolfB has the id of a squad of the map"));
    }

    TEST_F(MapLoaderTest, loadBattleSquadsOfAContinuedBattleShouldAddNoReserve)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", "GameData/StoryData/SquadData"));
        ASSERT_TRUE(load(MapText()));
        // false marks a continued battle: no reserve is added from the story.
        LoadBattleSquads(false);
        EXPECT_FALSE(exists(squadList + "Pikes"));
    }

    // Runs the soldierless-squad test with true for a new battle and false for a continued one.
    class MapLoaderEmptySquadTest : public MapLoaderTest, public ::testing::WithParamInterface<bool>
    {
    };

    // Fault mended: a story squad without soldiers came into a new battle alive, so "GetTeamSquadLeft" counted it
    // and a defeat trigger on that count never fired; a continued battle already took such a squad as dead.
    TEST_P(MapLoaderEmptySquadTest, loadBattleSquadsShouldTakeAPlayersSquadWithoutSoldiersAsDead)
    {
        // For a new battle the squads start in the story data. For a continued battle they are
        // made straight in the battle list, as a save would hold them.
        const bool isNew = GetParam();
        const std::string list = isNew ? "GameData/StoryData/SquadData" : "GameData/BattleData/SquadList";
        const std::string records = isNew ? "GameData/StoryData/SquadData/EnableSquad/" : squadList;
        ASSERT_TRUE(load(MapText()));
        for (const char* id : {"Pikes", "Lancers"})
        {
            ASSERT_TRUE(squads->addSquad(id, "Foot", list));
            // TeamId Team1 is set so that both squads count for the player's team.
            data->setString(records + id + "/TeamId", std::string("Team1"), true);
        }
        // Pikes has no soldiers left.
        data->setInt(records + "Pikes/UnitNumber", 0, true);

        LoadBattleSquads(isNew);
        // Committing the reserve lets the reserve squads join the manager's list as deployment
        // would.
        squadManager->commitReserve();

        // Pikes is still in the manager's list, but find returns no dead squad.
        const auto pikes = std::find_if(squadManager->squads.begin(), squadManager->squads.end(),
                                        [](const auto& squad) { return squad->getId() == "Pikes"; });
        ASSERT_NE(squadManager->squads.end(), pikes);
        EXPECT_TRUE((*pikes)->isDead());
        EXPECT_EQ(nullptr, squadManager->find("Pikes"));
        // The living Lancers can still be found.
        EXPECT_NE(nullptr, squadManager->find("Lancers"));
        // Guard of the map and the Lancers.
        EXPECT_EQ(2, squadManager->getTeamSquadLeft(1));
    }

    // The instances are named newBattle and continuedBattle.
    INSTANTIATE_TEST_SUITE_P(Battles, MapLoaderEmptySquadTest, ::testing::Values(true, false),
                             [](const ::testing::TestParamInfo<bool>& info) {
                                 return std::string(info.param ? "newBattle" : "continuedBattle");
                             });

    // A dead story squad has nobody to deploy: deployment waits for the living alone.
    TEST_F(MapLoaderTest, loadBattleSquadsShouldLeaveAStorySquadWithoutSoldiersOutOfTheDeployment)
    {
        // A story squad whose unit count is set to 0 before the map is loaded.
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", "GameData/StoryData/SquadData"));
        data->setInt("GameData/StoryData/SquadData/EnableSquad/Pikes/UnitNumber", 0, true);
        ASSERT_TRUE(load(MapText()));

        LoadBattleSquads(true);

        // No reserve squad waits, so deployment counts as complete at once. The battle record is
        // still made, with 0 units.
        EXPECT_TRUE(squadManager->reserveSquads.empty());
        EXPECT_TRUE(squadManager->allReservePlaced());
        EXPECT_EQ(0, storedInt(squadList + "Pikes/UnitNumber"));
    }

    // ---- Starting and continuing a battle ------------------------------------------------------------------

    TEST_F(MapLoaderTest, startBattleScriptShouldSetTheCountersAndRunInitmap)
    {
        ASSERT_TRUE(load(MapText()));
        // Clearing the trace leaves only the script calls made by StartBattleScript.
        clearTrace();
        StartBattleScript();
        EXPECT_EQ(0, storedInt("GameData/BattleData/BattleState/Ture"));
        EXPECT_EQ(4, storedInt("GameData/BattleData/BattleState/CurTeam"));
        // initmap is called once, with the data path of the map script's context.
        EXPECT_EQ("initmap GameData/BattleData/MapData/MapScript/ScriptContext", traced());
    }

    TEST_F(MapLoaderTest, continuedBattleShouldKeepItsCountersAndNotRunInitmap)
    {
        // The music name is taken from the story data when the battle is rebuilt.
        data->setString("GameData/StoryData/MusicName", std::string("battle_pass.mp3"), true);
        ASSERT_TRUE(load(MapText()));
        LoadMapObjects();
        LoadBattleSquads(true);
        StartBattleScript();
        // Counters changed after the start, with values a continued battle must keep.
        data->setInt("GameData/BattleData/BattleState/Ture", 6, true);
        data->setInt("GameData/BattleData/BattleState/CurTeam", 2, true);
        // Saves the game data to a file in the scratch folder; the battle is then rebuilt from it.
        ASSERT_TRUE(data->saveGameData(scratch + "/save.xml"));
        // Zeroing the size makes sure RebuildBattleMap sets it from the saved data.
        map->size = 0;
        clearTrace();
        // The game data is loaded back from the saved file before the map is rebuilt.
        ASSERT_TRUE(data->load(DataLib::GameData, scratch + "/save.xml", false));

        // A continued battle rebuilds from the saved records instead of reading the map file
        // again.
        ASSERT_TRUE(RebuildBattleMap());
        LoadMapObjects();
        LoadBattleSquads(false);
        EXPECT_EQ(4, map->size);
        EXPECT_EQ(6, storedInt("GameData/BattleData/BattleState/Ture"));
        EXPECT_EQ(2, storedInt("GameData/BattleData/BattleState/CurTeam"));
        // No initmap runs for a continued battle.
        EXPECT_EQ("", traced());
        // The saved story music plays again once the battle is rebuilt.
        EXPECT_EQ("battle_pass.mp3", sound->currentMusic());
        // Looped, faded in over 2000 ms.
        EXPECT_EQ((std::vector<std::string>{"open ../media/bgm/battle_pass.mp3", "playLoop 0 30000 9999 1",
                                            "slide 0 0 0 2000 100 100"}),
                  music->calls);
    }

    // A saved map size the rebuild must refuse, with the text its log line must contain.
    struct SavedSizeCase
    {
        const char* label;
        int size; // -1: no MapSize in the save
        // A part of the critical log line expected for this size.
        const char* logged;
    };

    class MapLoaderSavedSizeTest : public MapLoaderTest, public ::testing::WithParamInterface<SavedSizeCase>
    {
    };

    // A refused rebuild keeps the map size, starts no music and logs the cause.
    TEST_P(MapLoaderSavedSizeTest, rebuildBattleMapShouldRefuseASizeOutsideTheTerrainsRange)
    {
        map->size = 9;
        // With -1 the MapSize key is never written, so the rebuild meets a missing key.
        if (GetParam().size != -1)
            data->setInt(mapData + "MapSize", GetParam().size, true);
        EXPECT_FALSE(RebuildBattleMap());
        EXPECT_EQ(9, map->size);
        EXPECT_TRUE(music->calls.empty());
        EXPECT_TRUE(log->hasCritical(GetParam().logged));
    }

    // Three saves: no MapSize at all, a size of 0, and a size of 200.
    INSTANTIATE_TEST_SUITE_P(
        Saves, MapLoaderSavedSizeTest,
        ::testing::Values(SavedSizeCase{"missing", -1, "GameData/BattleData/MapData/MapSize is not exist"},
                          SavedSizeCase{"zero", 0, "its size 0 lies outside 1 ... 115"},
                          SavedSizeCase{"tooLarge", 200, "its size 200 lies outside 1 ... 115"}),
        [](const auto& info) { return std::string(info.param.label); });
}
