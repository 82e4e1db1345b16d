/*
 * Drives the first battle's map script, BeaconHill.map with the game's own data, and checks what
 * its triggers do. Each test starts from the same SetUp: shipped content, the player's squads, a
 * battle state, the loaded map and squads, then the map script. Tests then fire turn-end and
 * unit-dead triggers through TriggerManager, or run squads' turn starts directly, and read the
 * results back from the data store and the battle state. Camera moves the script requests are
 * recorded in a list, so the map script's first look can be checked.
 */
#include "BattleFlowTest.h"

#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "battle/scripts/CommonScriptLibrary.h"
#include "support/TestPaths.h"

#include <filesystem>

namespace
{
    const std::string mapData = "GameData/BattleData/MapData/";
    // The context path that every trigger record of this map must name, battle triggers and squad
    // triggers alike.
    const std::string context = "GameData/BattleData/MapData/MapScript/ScriptContext";

    // The first battle's map script: how its triggers end the battle and how its squad triggers act.
    class BeaconHillTriggerTest : public BattleFlowTest
    {
    protected:
        void SetUp() override
        {
            BattleFlowTest::SetUp();
            useShippedContent();
            giveThePlayersSquads();
            battle = &enterBattle("BeaconHill.map");
            // Installed before StartBattleScript, since the script's init moves the camera once;
            // installed later, that move would not be recorded. Coordinates are truncated to int.
            CommonScriptLibrary::setCameraMover(
                [this](float x, float z) { cameraMoves.push_back({static_cast<int>(x), static_cast<int>(z)}); });
            ASSERT_TRUE(LoadBattleMap("BeaconHill.map"));
            LoadBattleSquads(true);
            StartBattleScript();
        }

        void TearDown() override
        {
            // The mover captures this, so it is cleared before the fixture goes away and later
            // tests start with none.
            CommonScriptLibrary::setCameraMover(nullptr);
            BattleFlowTest::TearDown();
        }

        // Kills a squad the way a battle loss looks to the script: no units in its record, marked
        // dead, then the unit-dead trigger. A failed ASSERT only leaves this helper, not the test.
        void fall(const std::string& id)
        {
            data->setInt(path(id) + "/UnitNumber", 0, true);
            Squad* squad = squadManager->find(id);
            ASSERT_NE(nullptr, squad) << id;
            squad->markDead();
            triggers->fireUnitDead(*squad);
        }

        BattleState* battle = nullptr;
        std::vector<std::pair<int, int>> cameraMoves;
    };

    TEST_F(BeaconHillTriggerTest, initmapShouldSetUpActiveTriggersRunningTheMapScript)
    {
        const std::string list = "GameData/BattleData/Trigger/";
        // Exactly two battle triggers, in this order; a third trigger or a renamed one fails here
        // before the loop.
        ASSERT_EQ((std::vector<std::string>{"T0", "T1"}), data->childNames("GameData/BattleData/Trigger"));
        EXPECT_EQ("TurnEnd", stored(list + "T0/type"));
        EXPECT_EQ("UnitDead", stored(list + "T1/type"));
        for (const std::string& record : {list + "T0", list + "T1", path("GlenGuard") + "/Trigger/T0",
                                          path("WolfRiders") + "/Trigger/T0"})
        {
            EXPECT_EQ(1, storedInt(record)) << record;
            EXPECT_EQ("map_beacon_hill.lua", stored(record + "/file")) << record;
            EXPECT_EQ(context, stored(record + "/context")) << record;
        }
        EXPECT_EQ("TurnStart", stored(path("GlenGuard") + "/Trigger/T0/type"));
        EXPECT_EQ("TurnStart", stored(path("WolfRiders") + "/Trigger/T0/type"));
    }

    TEST_F(BeaconHillTriggerTest, initmapShouldStartTheBattlesOwnMusicAndLookAtTheDeployArea)
    {
        // Recorded, so that a battle continued from a save starts it again.
        const std::string music = stored("GameData/StoryData/MusicName");
        EXPECT_EQ("battle_hill.mp3", music);
        EXPECT_EQ(music, sound->currentMusic());
        EXPECT_TRUE(std::filesystem::exists(testpaths::gameDir() + "/media/bgm/" + music)) << music;

        // The centre of cell (12, 7) on the 20 x 20 map: the middle of the hill top where the squads deploy.
        ASSERT_EQ(1u, cameraMoves.size());
        // Worked example: x = (12 - 10) * 24 + 12 = 60 and z = (7 - 10) * 24 + 12 = -60.
        EXPECT_EQ(std::make_pair((12 - 10) * 24 + 12, (7 - 10) * 24 + 12), cameraMoves.front());
        const std::string area = mapData + "Area/DeployArea/CoordList/";
        bool inArea = false;
        for (const std::string& cell : data->childNames(mapData + "Area/DeployArea/CoordList"))
            inArea = inArea || (storedInt(area + cell + "/X") == 12 && storedInt(area + cell + "/Y") == 7);
        EXPECT_TRUE(inArea);
    }

    TEST_F(BeaconHillTriggerTest, turnEndShouldEndTheBattleWonOnlyAfterTheLastRoundToHold)
    {
        // None of these pairs ends the battle: a different second argument, or a first argument
        // below 8.
        triggers->fireTurnEnd(0, 4);
        triggers->fireTurnEnd(8, 1);
        triggers->fireTurnEnd(8, 2);
        triggers->fireTurnEnd(7, 4);
        EXPECT_FALSE(battle->isExiting());
        EXPECT_EQ(0, storedInt(mapData + "Beacon/Lit"));

        // Only this pair ends it, won, lights the beacon and sends the story on to the third
        // chapter.
        triggers->fireTurnEnd(8, 4);

        EXPECT_TRUE(battle->isExiting());
        EXPECT_EQ(2, battle->getRequestedType());
        EXPECT_EQ("Chapter3.lua", battle->getNextArgument());
        EXPECT_EQ(1, storedInt(mapData + "Beacon/Lit"));
        EXPECT_EQ("held", stored("GameData/StoryData/Chapter2/BattleResult"));
        EXPECT_TRUE(unexpectedCritical().empty()) << unexpectedCritical().front();
    }

    // One side's squads in the order they fall, the last being the one whose death ends the
    // battle, with the expected result and next chapter. The label names the test instance.
    struct SideCase
    {
        const char* label;
        std::vector<std::string> squads;
        const char* result;
        const char* chapter;
    };

    class BeaconHillSideTest : public BeaconHillTriggerTest, public ::testing::WithParamInterface<SideCase>
    {
    };

    TEST_P(BeaconHillSideTest, unitDeadShouldEndTheBattleWhenTheLastSquadOfASideFalls)
    {
        const SideCase& c = GetParam();
        // All but the last squad fall, so the side still has one squad standing when the check
        // below runs.
        for (size_t i = 0; i + 1 < c.squads.size(); ++i)
            fall(c.squads[i]);
        // The militia of the allied team falls too: it is not the player's own.
        fall("OakMilitia");
        EXPECT_FALSE(battle->isExiting());

        fall(c.squads.back());

        EXPECT_TRUE(battle->isExiting());
        EXPECT_EQ(c.chapter, battle->getNextArgument());
        EXPECT_EQ(c.result, stored("GameData/StoryData/Chapter2/BattleResult"));
        // Over once: a later end of the round does not overwrite how it ended.
        triggers->fireTurnEnd(9, 4);
        EXPECT_EQ(c.result, stored("GameData/StoryData/Chapter2/BattleResult"));
        EXPECT_EQ(c.chapter, battle->getNextArgument());
    }

    // The generator turns each label into the instance name, giving
    // Sides/BeaconHillSideTest.unitDead…/wolves and …/player.
    INSTANTIATE_TEST_SUITE_P(
        Sides, BeaconHillSideTest,
        ::testing::Values(SideCase{"wolves",
                                   {"WolfVanguard", "WolfShieldwall", "WolfRiders", "WaldCrossbows", "Centurion",
                                    "WaldScouts"},
                                   "routed",
                                   "Chapter3.lua"},
                          SideCase{"player",
                                   {"Allen", "GlenGuard", "GreyrockArchers", "Lia"},
                                   "lost",
                                   "Chapter2Defeat.lua"}),
        [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.label); });

    TEST_F(BeaconHillTriggerTest, squadTriggersShouldHealTheGarrisonAndTireTheRidersForTwoTurns)
    {
        Squad& glen = *squadManager->find("GlenGuard");
        Squad& riders = *squadManager->find("WolfRiders");
        // The riders' full action points, read before any turn start, as the reference for the
        // tired turns.
        const float fullAp = riders.getAttribute(Direction::North, 5);
        ASSERT_GT(fullAp, 2.0f);

        std::vector<int> wounded;
        std::vector<float> riderAp;
        for (int turn = 0; turn < 3; ++turn)
        {
            glen.onTurnStart();
            riders.onTurnStart();
            // -1 marks a turn in which the garrison has no units left, so a dead garrison cannot
            // pass as healed.
            wounded.push_back(glen.getUnitNumber() > 0 ? storedInt(path("GlenGuard") + "/WoundNum") : -1);
            riderAp.push_back(riders.getActionPoint());
        }

        EXPECT_EQ((std::vector<int>{5, 4, 3}), wounded);
        // The riders lose 2 points in each of the first two turn starts and are back to full in
        // the third.
        EXPECT_EQ((std::vector<float>{fullAp - 2.0f, fullAp - 2.0f, fullAp}), riderAp);
    }
}
