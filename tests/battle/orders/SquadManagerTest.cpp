/*
 * Tests SquadManager's lookups, counts, clearing and reserve handling, and the loader that fills
 * its two lists. The fixture pushes squads straight onto squads or reserveSquads after writing
 * their records, so each test sets the list order that find, squadAt, getTeamSquadLeft and
 * commitReserve walk through. The load tests run LoadBattleMap and then LoadBattleSquads, and read
 * each list back as "id@modelId" strings to check the order and numbering. The continued-battle
 * cases save, clear and reload, then load with false, so squad state is rebuilt only from the
 * saved records.
 */
#include "battle/BattleFlowTest.h"
#include "battle/MapText.h"

#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"

namespace
{
    class SquadManagerTest : public BattleFlowTest
    {
    protected:
        void SetUp() override
        {
            // The base setup runs first and the field is made on top of it.
            BattleFlowTest::SetUp();
            makeField();
        }

        /// A squad of team 2 that its own side alone sees.
        Squad& addHiddenEnemy(const std::string& id, int x, int y)
        {
            SquadSpec spec;
            spec.team = "Team2";
            spec.x = x;
            spec.y = y;
            writeSquadRecord(id, spec);
            addModifier(id, ModifierType::Additive, ModifierAttribute::Covert, 3.0f);
            // The squad goes straight onto the squads list with model id 0 and bypasses the
            // loader, so the test alone decides where it sits in the list.
            squadManager->squads.push_back(std::make_unique<Squad>(id, 0, x, y));
            return *squadManager->squads.back();
        }

        Squad& addReserve(const std::string& id)
        {
            writeSquadRecord(id, SquadSpec());
            // Reserves start on (-10, -10), the cell the tests treat as not yet placed:
            // allReservePlaced turns true only once each reserve has moved off it.
            squadManager->reserveSquads.push_back(std::make_unique<Squad>(id, 0, -10, -10));
            return *squadManager->reserveSquads.back();
        }
    };

    TEST_F(SquadManagerTest, findShouldNeverReturnADeadSquadButFindReserveSquads)
    {
        Squad& alive = addSquad("Guard", at(1, 1));
        addSquad("Fallen", at(2, 1)).markDead();
        Squad& waiting = addReserve("Pikes");

        EXPECT_EQ(&alive, squadManager->find("Guard"));
        EXPECT_EQ(nullptr, squadManager->find("Fallen"));
        EXPECT_EQ(&waiting, squadManager->find("Pikes"));
        // Lookup is by exact id, so a different case does not match, and an empty id finds
        // nothing.
        EXPECT_EQ(nullptr, squadManager->find("guard"));
        EXPECT_EQ(nullptr, squadManager->find(""));
    }

    TEST_F(SquadManagerTest, squadAtShouldLetFirstLiveSquadOnCellDecide)
    {
        addSquad("Fallen", at(3, 3)).markDead();
        Squad& hidden = addHiddenEnemy("Shade", 3, 3);
        // This squad shares the cell but comes after the hidden one in the list, so it is never
        // returned for (3, 3).
        addSquad("Behind", at(3, 3));
        Squad& open = addSquad("Guard", at(1, 2));

        // The dead squad is passed over; the hidden one decides: unseen by the player, seen by its own side.
        EXPECT_EQ(nullptr, squadManager->squadAt(3, 3, 1, true));
        EXPECT_EQ(&hidden, squadManager->squadAt(3, 3, 2, true));
        EXPECT_EQ(&hidden, squadManager->squadAt(3, 3, 1, false));
        // A visible team-1 squad is returned to a team-2 viewer even with the visibility check on.
        EXPECT_EQ(&open, squadManager->squadAt(1, 2, 2, true));
        // An empty cell gives null whether or not visibility is checked.
        EXPECT_EQ(nullptr, squadManager->squadAt(2, 2, 1, false));
    }

    TEST_F(SquadManagerTest, squadAtShouldFallBackOnReserveSquadsWithoutVisibilityTest)
    {
        addSquad("Fallen", at(-10, -10)).markDead();
        Squad& waiting = addReserve("Pikes");
        addReserve("Lancers");
        waiting.setPosition(4, 4);

        EXPECT_EQ(&waiting, squadManager->squadAt(4, 4, 2, true));
        // The dead map squad on (-10, -10) is skipped, and Lancers, still on the unplaced cell,
        // comes from the reserve list even for a team-1 check with visibility on.
        EXPECT_EQ(squadManager->reserveSquads[1].get(), squadManager->squadAt(-10, -10, 1, true));
    }

    TEST_F(SquadManagerTest, getTeamSquadLeftShouldCountLiveSquadsOnTheMapOnly)
    {
        addSquad("WolfA", at(1, 1, "Team2"));
        addSquad("WolfB", at(2, 1, "Team2"));
        addSquad("WolfC", at(3, 1, "Team2")).markDead();
        addSquad("Guard", at(4, 1));
        // The reserve is not counted: team 1 has only Guard on the map, so its count is 1.
        addReserve("Pikes");

        EXPECT_EQ(2, squadManager->getTeamSquadLeft(2));
        EXPECT_EQ(1, squadManager->getTeamSquadLeft(1));
        // A team with no squads at all counts 0.
        EXPECT_EQ(0, squadManager->getTeamSquadLeft(3));
    }

    TEST_F(SquadManagerTest, clearShouldDeleteEverySquadAndKeepModelIdsGrowing)
    {
        addSquad("Guard", at(1, 1));
        addReserve("Pikes");
        squadManager->nextModelId = 12;

        squadManager->clear();

        EXPECT_TRUE(squadManager->squads.empty());
        EXPECT_TRUE(squadManager->reserveSquads.empty());
        // nextModelId survives clear, so squads loaded after a clear never reuse an earlier model
        // id.
        EXPECT_EQ(12, squadManager->nextModelId);
        EXPECT_EQ(nullptr, squadManager->find("Guard"));
    }

    TEST_F(SquadManagerTest, commitReserveShouldMoveThePlacedReserveLastFirstBehindTheMapSquads)
    {
        addSquad("Guard", at(1, 1));
        // With no reserves at all, every reserve counts as placed.
        EXPECT_TRUE(squadManager->allReservePlaced());
        Squad& pikes = addReserve("Pikes");
        Squad& lancers = addReserve("Lancers");
        pikes.setPosition(0, 3);
        EXPECT_FALSE(squadManager->allReservePlaced());
        lancers.setPosition(2, 3);
        EXPECT_TRUE(squadManager->allReservePlaced());

        squadManager->commitReserve();

        EXPECT_TRUE(squadManager->reserveSquads.empty());
        ASSERT_EQ(3u, squadManager->squads.size());
        EXPECT_EQ(&lancers, squadManager->squads[1].get());
        // Reserves are appended in reverse order: Lancers, added last, lands at index 1 directly
        // after Guard, and Pikes at index 2.
        EXPECT_EQ(&pikes, squadManager->squads[2].get());
    }

    // ---- The loader builds the squads ----------------------------------------------------------------------

    class SquadLoadTest : public BattleFlowTest
    {
    protected:
        std::vector<std::string> ids(const std::vector<std::unique_ptr<Squad>>& list)
        {
            std::vector<std::string> result;
            for (const std::unique_ptr<Squad>& squad : list)
                result.push_back(squad->getId() + "@" + std::to_string(squad->getModelId()));
            return result;
        }
    };

    TEST_F(SquadLoadTest, loadBattleSquadsShouldBuildMapSquadsAndReserveWithGrowingModelIds)
    {
        squadManager->nextModelId = 5;
        ASSERT_TRUE(squads->addSquad("Lancers", "Rider", SquadDataManager::StoryList));
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", SquadDataManager::StoryList));
        writeMap("test.map", MapText().text());
        ASSERT_TRUE(LoadBattleMap("test.map"));

        LoadBattleSquads(true);

        // Map squads take ids in map order from the preset 5, and reserves follow in the order
        // they were added to the story list, which leaves 10 as the next id.
        EXPECT_EQ((std::vector<std::string>{"WolfA@5", "WolfB@6", "Guard@7"}), ids(squadManager->squads));
        EXPECT_EQ((std::vector<std::string>{"Lancers@8", "Pikes@9"}), ids(squadManager->reserveSquads));
        EXPECT_EQ(10, squadManager->nextModelId);
        for (const char* id : {"WolfA", "WolfB", "Guard", "Lancers", "Pikes"})
            EXPECT_EQ(squadManager->find(id)->getModelId(), storedInt(path(id) + "/Grapid")) << id;
        const Squad& wolf = *squadManager->find("WolfB");
        EXPECT_EQ(3, wolf.getGridX());
        EXPECT_EQ(3, wolf.getGridY());
        EXPECT_EQ(2, wolf.getTeam());
        const Squad& lancers = *squadManager->find("Lancers");
        EXPECT_EQ(-10, lancers.getGridX());
        EXPECT_EQ(-10, lancers.getGridY());
        // The unplaced position is stored in the record as well as on the object.
        EXPECT_EQ(-10, storedInt(path("Lancers") + "/GridX"));
        EXPECT_EQ(1, lancers.getTeam());
        EXPECT_EQ(lancers.getId(), squadManager->squadAt(-10, -10, 1, true)->getId());
    }

    // Fault mended: the dead flag is not saved, so a squad that died before the save came back to life.
    TEST_F(SquadLoadTest, continuedBattleShouldBringSquadsWithoutSoldiersBackDead)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", SquadDataManager::StoryList));
        writeMap("test.map", MapText().text());
        ASSERT_TRUE(LoadBattleMap("test.map"));
        LoadBattleSquads(true);
        // Zero and negative soldier counts are both written, so that both bring a squad back dead.
        data->setInt(path("WolfB") + "/UnitNumber", 0, true);
        data->setInt(path("Pikes") + "/UnitNumber", -2, true);
        ASSERT_TRUE(data->saveGameData(scratch + "/save.xml"));
        squadManager->clear();
        ASSERT_TRUE(data->load(DataLib::GameData, scratch + "/save.xml", false));

        LoadBattleSquads(false);

        // The first load used ids 0 to 3 (three map squads and one reserve), and clear kept the
        // counter, so the reload numbers from 4. In a continued battle the reserve Pikes is put on
        // the map list, and none are left in reserve.
        EXPECT_EQ((std::vector<std::string>{"WolfA@4", "WolfB@5", "Guard@6", "Pikes@7"}), ids(squadManager->squads));
        EXPECT_TRUE(squadManager->reserveSquads.empty());
        EXPECT_EQ(nullptr, squadManager->find("WolfB"));
        EXPECT_EQ(nullptr, squadManager->find("Pikes"));
        EXPECT_NE(nullptr, squadManager->find("WolfA"));
        // Only WolfA still counts for team 2, and a visibility-free squadAt on WolfB's cell (3, 3)
        // skips the dead squad and gives null.
        EXPECT_EQ(1, squadManager->getTeamSquadLeft(2));
        EXPECT_EQ(nullptr, squadManager->squadAt(3, 3, 2, false));
    }

    TEST_F(SquadLoadTest, continuedBattleShouldKeepVisibilityAsSaved)
    {
        writeMap("test.map", MapText().text());
        ASSERT_TRUE(LoadBattleMap("test.map"));
        LoadBattleSquads(true);
        ASSERT_TRUE(squadManager->find("WolfA")->isViewBy(RelationSlot::Player));
        data->setInt(path("WolfA") + "/ViewbyPlayer", 0, true);
        // The records are edited after the first load, so the second load can only see these
        // values by reading them back.
        data->setInt(path("WolfA") + "/AmbushEnemy1", 1, true);
        squadManager->clear();

        LoadBattleSquads(false);

        const Squad& wolf = *squadManager->find("WolfA");
        EXPECT_FALSE(wolf.isViewBy(RelationSlot::Player));
        EXPECT_TRUE(wolf.isViewBy(RelationSlot::Enemy1));
        EXPECT_TRUE(wolf.isAmbushBy(RelationSlot::Enemy1));
        // WolfA, now hidden from the player, is not returned for its cell (2, 3) to a team-1 check
        // with visibility on.
        EXPECT_EQ(nullptr, squadManager->squadAt(2, 3, 1, true));
    }
}
