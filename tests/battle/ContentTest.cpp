/*
 * Checks the shipped game content against the battle code. The fixture reads the game's own data
 * tree, and its helpers turn stored records into grid cells and walk the map's passable cells. The
 * tests cover several things: the squad templates, the skill and effect scripts, the pictures and
 * terrain names, and the first battle map. For that map they check how it loads, whether its
 * layout gives both sides a fair field, whether its hidden scouts stay hidden, and how effect
 * scripts count the squads they are laid on. The map tests follow one order: giveThePlayersSquads
 * first, then LoadBattleMap, then LoadMapObjects and LoadBattleSquads, then StartBattleScript, so
 * that the player's squads can come in as reserve.
 */
#include "BattleTest.h"

#include "battle/MapLoader.h"
#include "battle/orders/MoveFlags.h"
#include "battle/replay/CutScene.h"
#include "battle/squads/Squad.h"
#include "support/TestPaths.h"

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <queue>
#include <set>
#include <utility>

namespace
{
    using Cell = std::pair<int, int>;

    // Prefix of the loaded map's records; paths below append a child name straight after it, so
    // the trailing slash is part of the value.
    const std::string mapData = "GameData/BattleData/MapData/";
    // Prefix of the battle's squad records, used the same way: squadList + id + "/GridX".
    const std::string squadList = "GameData/BattleData/SquadList/";

    // The game's own tables, scripts and first battle map.
    class ContentTest : public BattleTest
    {
    protected:
        void SetUp() override
        {
            // The base setup runs first and the shipped content is switched in after it, so every
            // test of this fixture reads the game's real tables rather than the base fixture's.
            BattleTest::SetUp();
            useShippedContent();
        }

        // Reads an area's cells from the loaded map data: each child of the area's CoordList gives
        // one (X, Y), in the order childNames returns them. The fair-field test aims its
        // reachability checks at the first cell of the list.
        std::vector<Cell> area(const std::string& name)
        {
            std::vector<Cell> cells;
            const std::string list = mapData + "Area/" + name + "/CoordList";
            for (const std::string& entry : data->childNames(list))
                cells.emplace_back(storedInt(list + "/" + entry + "/X"), storedInt(list + "/" + entry + "/Y"));
            return cells;
        }

        // Cells a squad can walk to from the start, through passable cells, leaving out the blocked ones.
        std::set<Cell> reachable(Cell start, const std::set<Cell>& blocked = {})
        {
            // The start counts as reached even when it is itself impassable. seen serves both as
            // the visited set and as the result.
            std::set<Cell> seen{start};
            std::queue<Cell> queue;
            queue.push(start);
            while (!queue.empty())
            {
                const Cell c = queue.front();
                queue.pop();
                // Four-way neighbours only, with no diagonals and no bounds check of its own.
                // isPassable answers for cells off the map. insert().second is true only the first
                // time a cell is met, so each cell is queued at most once. Blocked cells are never
                // entered. Example: from (3, 3) with (4, 3) blocked, the walk goes on only through
                // (2, 3), (3, 2) and (3, 4), and only those of them that are passable.
                for (const Cell step : {Cell{c.first - 1, c.second}, Cell{c.first + 1, c.second},
                                        Cell{c.first, c.second - 1}, Cell{c.first, c.second + 1}})
                    if (map->isPassable(step.first, step.second) && blocked.count(step) == 0 && seen.insert(step).second)
                        queue.push(step);
            }
            return seen;
        }

        // Grid position of a battle squad as (GridX, GridY), read from its record in the squad
        // list.
        Cell squadCell(const std::string& id)
        {
            return {storedInt(squadList + id + "/GridX"), storedInt(squadList + id + "/GridY")};
        }
    };

    // Makes a battle squad named "Test" + id from every squad template, then checks the made
    // record. It must have a name, a leader name unlike the template's raw value, a full unit
    // count, exactly one modifier per equipped slot, and the template's skill table.
    TEST_F(ContentTest, everySquadTemplateShouldMakeACompleteRecord)
    {
        const std::vector<std::string> templates = data->childNames("StaticData/SquadData");
        // At least eight templates are required, so an empty or half-read table fails here instead
        // of passing the loop with nothing checked.
        ASSERT_GE(templates.size(), 8u);
        for (const std::string& id : templates)
        {
            ASSERT_TRUE(squads->addSquad("Test" + id, id, "GameData/BattleData/SquadList")) << id;
            const std::string record = squadList + "Test" + id;
            EXPECT_NE("", stored(record + "/Name")) << id;
            EXPECT_NE(stored("StaticData/SquadData/" + id + "/LeaderName"), stored(record + "/LeaderName")) << id;
            EXPECT_EQ(storedInt(record + "/UnitMaxNumber"), storedInt(record + "/UnitNumber")) << id;
            // items counts the slots that hold anything but "none". Each such slot must name a
            // modifier under ModifierList, and the count is then compared with ModifierList's
            // size, so no modifier exists without its slot.
            size_t items = 0;
            for (const char* slot : {"SoilderId", "HorseId", "PweaponId", "SweaponId", "ArmorId", "ShieldId"})
                if (stored(record + "/" + slot) != "none")
                {
                    ++items;
                    EXPECT_TRUE(exists(record + "/ModifierList/" + stored(record + "/" + slot + "/Modifierid")))
                        << id << " " << slot;
                }
            EXPECT_EQ(items, data->childNames(record + "/ModifierList").size()) << id;
            EXPECT_EQ(data->childNames("StaticData/SquadData/" + id + "/SkillTable"),
                      data->childNames(record + "/SkillTable"))
                << id;
        }
        // The failure message calls front() only when the expectation fails, that is, only when
        // the list is not empty.
        EXPECT_TRUE(log->critical().empty()) << log->critical().front();
        // The passive skills the player's squads learn are remembered by the campaign.
        EXPECT_EQ(1, storedInt("GameData/StoryData/Chronicle/KnightVow"));
        EXPECT_EQ(1, storedInt("GameData/StoryData/Chronicle/HoldTheLine"));
    }

    // Each skill needs a name and a script file present under media/scripts, and each skill's Type
    // is collected. Every effect needs its script in the same folder, and every faction needs a
    // name.
    TEST_F(ContentTest, everyScriptTheTablesNameShouldExistForSkillsAndEffects)
    {
        const std::string scripts = testpaths::sourceDir() + "/media/scripts/";
        std::set<int> types;
        for (const std::string& skill : data->childNames("StaticData/SkillData"))
        {
            EXPECT_NE("", stored("StaticData/SkillData/" + skill + "/Name")) << skill;
            EXPECT_TRUE(std::filesystem::exists(scripts + stored("StaticData/SkillData/" + skill + "/Script")))
                << skill;
            // types is a set, so several skills of one type count once; the check below only asks
            // that each listed type be present.
            types.insert(storedInt("StaticData/SkillData/" + skill + "/Type"));
        }
        // Every kind of order of the player's turn has a skill to be played with: on the squad itself (1), an
        // enemy (2), a friend (3), any squad (4), cells only (5) and the secondary weapon (7).
        for (const int type : {0, 1, 2, 3, 4, 5, 7})
            EXPECT_EQ(1u, types.count(type)) << type;
        for (const std::string& effect : data->childNames("StaticData/EffectData"))
            EXPECT_TRUE(std::filesystem::exists(scripts + stored("StaticData/EffectData/" + effect + "/Script")))
                << effect;
        for (const std::string& faction : data->childNames("StaticData/FactionData"))
            EXPECT_NE("", stored("StaticData/FactionData/" + faction + "/Name")) << faction;
    }

    TEST_F(ContentTest, everyLeaderAndSideShouldHaveItsPictureAndEveryKindOfCellItsName)
    {
        // The pictures are painted by the build into the game folder's textures.
        std::set<std::string> pictures;
        // Only file names are kept, so a picture is found in any subfolder of the textures, and
        // the stored values are matched by bare file name.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(testpaths::gameDir() + "/media/textures"))
            pictures.insert(entry.path().filename().string());
        // Looks the stored file name up in the set and reports both the path and the name it holds
        // when it is not found.
        const auto hasPicture = [&](const std::string& path) {
            EXPECT_EQ(pictures.count(stored(path)), 1u) << path << " names " << stored(path);
        };
        for (const std::string& id : data->childNames("StaticData/SquadData"))
            hasPicture("StaticData/SquadData/" + id + "/LeaderPicture");
        for (const std::string& faction : data->childNames("StaticData/FactionData"))
            hasPicture("StaticData/FactionData/" + faction + "/LittlePicture");

        // Names the terrain panel shows: words of the game's language, not the map's letters.
        for (const char* table : {"GroundData", "TerrainData", "MapObjType"})
        {
            // Each of the three tables must have entries. Each entry's name must be at least 6
            // bytes long and start with a byte of 0x80 or above, so a short ASCII code such as a
            // map letter fails.
            const std::vector<std::string> kinds = data->childNames(std::string("StaticData/") + table);
            EXPECT_FALSE(kinds.empty()) << table;
            for (const std::string& kind : kinds)
            {
                const std::string name = stored(std::string("StaticData/") + table + "/" + kind + "/Name");
                EXPECT_GE(name.size(), 6u) << table << " " << kind << " is called \"" << name << "\"";
                // The cast to unsigned char keeps the comparison meaningful where char is signed.
                EXPECT_TRUE(static_cast<unsigned char>(name[0]) >= 0x80) << table << " " << kind;
            }
        }
    }

    TEST_F(ContentTest, beaconHillShouldLoadWholeWithItsTeamsAndSquads)
    {
        // The player's squads must exist in the story data before LoadBattleSquads(true) can bring
        // them in as reserve.
        giveThePlayersSquads();
        // Clearing the log here limits the check below to messages of the load itself.
        log->clear();
        ASSERT_TRUE(LoadBattleMap("BeaconHill.map"));
        LoadMapObjects();
        LoadBattleSquads(true);
        StartBattleScript();
        EXPECT_TRUE(unexpectedCritical().empty()) << unexpectedCritical().front();

        // A 20 x 20 map; the cell index used below is y * 20 + x.
        EXPECT_EQ(20, map->size);
        EXPECT_EQ("烽火台", stored(mapData + "MapName"));
        // MapInfo holds a key. Its entry in the string table must differ from the key itself, so
        // the key has a real text behind it.
        EXPECT_NE(stored(mapData + "MapInfo"), stored("StaticData/StringTable/" + stored(mapData + "MapInfo")));
        EXPECT_TRUE(std::filesystem::exists(testpaths::gameDir() + "/media/textures/story/" +
                                            stored(mapData + "MapLoadBG")));
        for (int team = 1; team <= 4; ++team)
        {
            const std::string faction = stored("GameData/BattleData/Team/Team" + std::to_string(team) + "/FactionId");
            // Each of the four teams names either no faction or an existing one.
            EXPECT_TRUE(faction == "none" || exists("StaticData/FactionData/" + faction)) << team << " " << faction;
        }
        // Team3 carries no faction on this map.
        EXPECT_EQ("none", stored("GameData/BattleData/Team/Team3/FactionId"));
        for (const std::string& object : data->childNames(mapData + "MapObjModleInfo"))
        {
            // Each object's cell index is y * 20 + x, so an object at (3, 2) is looked up at index
            // 43. That cell must carry a MapObjType naming an existing type.
            const Cell c{storedInt(mapData + "MapObjModleInfo/" + object + "/GridX"),
                         storedInt(mapData + "MapObjModleInfo/" + object + "/GridY")};
            EXPECT_TRUE(exists("StaticData/MapObjType/" +
                               stored(BattleMap::cellPath(c.second * 20 + c.first) + "/MapObjType")))
                << object;
        }
        EXPECT_FALSE(data->childNames(mapData + "MapParticleInfo").empty());

        // The map's own squads and the player's three reserve squads.
        EXPECT_EQ(8u + 3u, data->childNames("GameData/BattleData/SquadList").size());
        // After StartBattleScript the turn counter Ture is 0 and CurTeam is 4, the same values the
        // map loader tests expect.
        EXPECT_EQ(0, storedInt("GameData/BattleData/BattleState/Ture"));
        EXPECT_EQ(4, storedInt("GameData/BattleData/BattleState/CurTeam"));
        // GlenGuard starts this battle with six wounded.
        EXPECT_EQ(6, storedInt(squadList + "GlenGuard/WoundNum"));
        // The beacon starts unlit.
        EXPECT_EQ(0, storedInt(mapData + "Beacon/Lit"));
    }

    TEST_F(ContentTest, beaconHillShouldBeAFairField)
    {
        giveThePlayersSquads();
        ASSERT_TRUE(LoadBattleMap("BeaconHill.map"));
        LoadBattleSquads(true);

        // Reserve squads take their first visibility from the cell nearest (-10, -10): no cover there.
        EXPECT_LE(map->getCovert(-10, -10), 0.0f);
        // The cell (0, 0) has no cover either.
        EXPECT_LE(map->getCovert(0, 0), 0.0f);

        std::set<Cell> squadCells;
        // Only squads with CreateType 1 are checked: the reserve squads carry 0 and have no map
        // cell of their own yet.
        for (const std::string& id : data->childNames("GameData/BattleData/SquadList"))
            if (stored(squadList + id + "/CreateType") == "1")
            {
                const Cell c = squadCell(id);
                EXPECT_TRUE(map->isPassable(c.first, c.second)) << id;
                // A second squad on a cell already in the set makes insert fail.
                EXPECT_TRUE(squadCells.insert(c).second) << id << " shares its cell";
            }

        // Room on the hill top for every squad the player brings, on free, passable cells.
        const std::vector<Cell> deploy = area("DeployArea");
        // The deploy area needs at least two cells more than the player has enabled squads.
        EXPECT_GE(deploy.size(), data->childNames("GameData/StoryData/SquadData/EnableSquad").size() + 2);
        for (const Cell& c : deploy)
        {
            EXPECT_TRUE(map->isPassable(c.first, c.second)) << c.first << "," << c.second;
            // Terrain type 2 is high ground, the letter h in the map loader tests.
            EXPECT_EQ(2, map->getTerrainType(c.first, c.second)) << c.first << "," << c.second;
            EXPECT_EQ(0u, squadCells.count(c)) << c.first << "," << c.second;
        }
        for (const Cell& c : area("Beacon"))
            EXPECT_TRUE(map->isPassable(c.first, c.second)) << c.first << "," << c.second;

        // Every enemy can reach the hill top, but only up a ramp: the cliffs hold everywhere else.
        std::set<Cell> ramps;
        // Type 4 cells are the ramps, the letter r in the map loader tests.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (map->getTerrainType(x, y) == 4)
                    ramps.insert({x, y});
        EXPECT_GE(ramps.size(), 2u);
        for (const char* enemy : {"WolfVanguard", "WolfShieldwall", "WolfRiders", "WaldCrossbows", "Centurion"})
        {
            // With the ramps open, each enemy must reach the first deploy cell. With every ramp
            // blocked, it must not. Together the two checks make the ramps the only way onto the
            // hill top.
            const std::set<Cell> open = reachable(squadCell(enemy));
            EXPECT_EQ(1u, open.count(deploy.front())) << enemy;
            EXPECT_EQ(0u, reachable(squadCell(enemy), ramps).count(deploy.front())) << enemy;
        }
        // The militia too can reach the hill top.
        EXPECT_EQ(1u, reachable(squadCell("OakMilitia")).count(deploy.front()));

        // The pond and the beacon block; the woods hide; the hill defends; a ramp costs more than the road.
        int water = 0;
        int cover = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
            {
                // Terrain type 0 is water: every such cell must be impassable, and the map needs
                // at least ten of them.
                if (map->getTerrainType(x, y) == 0)
                {
                    ++water;
                    EXPECT_FALSE(map->isPassable(x, y)) << x << "," << y;
                }
                // The bool adds 1 for each cell with cover; at least twenty are needed.
                cover += map->getCovert(x, y) > 0.0f;
            }
        EXPECT_GE(water, 10);
        EXPECT_GE(cover, 20);
        EXPECT_GT(map->getCovert(1, 17), 0.0f); // the militia's wood
        // The cell (14, 5) must be impassable.
        EXPECT_FALSE(map->isPassable(14, 5));
        // High ground defends better: (12, 7) must give more defence than (12, 14), and a ramp
        // must cost infantry more than the road.
        EXPECT_GT(map->getDefence(12, 7), map->getDefence(12, 14));
        EXPECT_GT(map->getInfantryApCost(11, 10), map->getInfantryApCost(11, 12));
        // On (3, 2) cavalry must pay more action points than infantry.
        EXPECT_GT(map->getCavalryApCost(3, 2), map->getInfantryApCost(3, 2));
    }

    TEST_F(ContentTest, beaconHillShouldHideTheScoutsInTheGroveUntilAWalkAcrossTheHillTopFindsThem)
    {
        giveThePlayersSquads();
        ASSERT_TRUE(LoadBattleMap("BeaconHill.map"));
        LoadBattleSquads(true);
        StartBattleScript();

        // Every other squad of the Iron Wolves is in plain sight; the scouts lie in the wood on the hill.
        for (const auto& squad : squadManager->squads)
            EXPECT_EQ(squad->getId() != "WaldScouts", squad->isViewBy(RelationSlot::Player)) << squad->getId();
        // The scouts stand on high ground (type 2) under cover.
        const Cell scouts = squadCell("WaldScouts");
        EXPECT_EQ(2, map->getTerrainType(scouts.first, scouts.second));
        EXPECT_GT(map->getCovert(scouts.first, scouts.second), 0.0f);

        // Lia deployed on the hill top walks east: on her first step the scouts come into view and the walk
        // stops there, so the player is asked whether to go on.
        Squad* lia = squadManager->find("Lia");
        // The squad is found by its id in the squad manager; the test stops here if it is absent.
        ASSERT_NE(nullptr, lia);
        // Placing the squad on (10, 8) and committing the reserve puts it on the map as deployment
        // would.
        lia->setPosition(10, 8);
        squadManager->commitReserve();
        // Action points are set before the move, so lack of them cannot be what cuts the walk
        // short.
        data->setFloat(lia->getDataPath() + "/ActionPoint", 6.0f, true);
        unsigned flags = 0;
        unsigned steps = 0;
        // The path is a flat list of x, y pairs: (11, 8), (12, 8), (13, 8). flags and steps are
        // outputs: the stop reasons as bits, and the steps actually taken.
        squadManager->moveAlongPath(lia, {11, 8, 12, 8, 13, 8}, flags, steps);
        // The move leaves a chain of actions with the manager; the test takes the chain and
        // deletes it.
        delete squadManager->takeChain();

        // Only the SpottedEnemy bit is set, and the walk ends after one of its three steps.
        EXPECT_EQ(static_cast<unsigned>(MoveFlags::SpottedEnemy), flags);
        EXPECT_EQ(1u, steps);
        EXPECT_TRUE(squadManager->find("WaldScouts")->isViewBy(RelationSlot::Player));
    }

    TEST_F(ContentTest, effectScriptsShouldCountTheEffectsLaidOnSquads)
    {
        // Only the map is loaded: GlenGuard and WolfVanguard exist as records from the map file,
        // with no LoadBattleSquads call.
        ASSERT_TRUE(LoadBattleMap("BeaconHill.map"));
        StartBattleScript();
        log->clear();
        // The counter each effect script keeps of the squads it is laid on.
        const std::string count = "GameData/BattleData/EffectCount";
        for (const std::string& effect : data->childNames("StaticData/EffectData"))
        {
            std::string first;
            std::string second;
            // first and second receive the ids of the laid effects; removeEffect needs these ids
            // later.
            ASSERT_TRUE(squads->applyEffect(squadList + "GlenGuard", effect, first)) << effect;
            ASSERT_TRUE(squads->applyEffect(squadList + "WolfVanguard", effect, second)) << effect;
            EXPECT_EQ(2, storedInt(count)) << effect;
            // Laid again, the effect ends and begins anew: still two squads.
            ASSERT_TRUE(squads->applyEffect(squadList + "GlenGuard", effect, first)) << effect;
            EXPECT_EQ(2, storedInt(count)) << effect;
            squads->removeEffect(squadList + "GlenGuard", first);
            squads->removeEffect(squadList + "WolfVanguard", second);
            // Removing both effects must bring the counter back to 0, so each script's removal
            // undoes its own count.
            EXPECT_EQ(0, storedInt(count)) << effect;
        }
        // The failure message reads front() only when the expectation fails.
        EXPECT_TRUE(log->critical().empty()) << log->critical().front();
    }
}
