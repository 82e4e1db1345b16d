// The battle scene's managers in the real start-up: a battlefield with its squads still standing when the game shuts down
// (the window closed during a battle) goes with its managers before the engine, and a marker freed after the
// engine went finds nothing left to touch.
#include "battle/map/BattleMap.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/terrain/AreaMarker.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/Core.h"
#include "core/DataLib.h"
#include "support/GameFolderCopy.h"
#include "support/XDisplayKeeper.h"

#include <Ogre.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace
{
    TEST(CoreBattleScene, shutdownShouldTakeTheBattlefieldWithItWhenABattleIsStillOpen)
    {
        holdXDisplay();
        const fs::path previous = fs::current_path();
        const std::string game = gamefolder::makeCopy("core_battle_scene");
        fs::current_path(fs::path(game) / "bin");
        {
            Core core;
            ASSERT_TRUE(core.startUp(false)) << "see " << game << "/bin/log.txt";
            ASSERT_TRUE(Terrain::exists());
            ASSERT_TRUE(CameraController::exists());
            EXPECT_EQ(core.camera->getRealPosition(), Ogre::Vector3(50, 0, 50)) << "the camera stays until a battle";

            // An 8 x 8 map: a plateau in the middle, water in a corner.
            DataLib& data = DataLib::getSingleton();
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    const bool high = x >= 3 && x <= 4 && y >= 3 && y <= 4;
                    const bool beside = x >= 2 && x <= 5 && y >= 2 && y <= 5;
                    const int terrainType = high ? 2 : (beside ? 3 : (x + y < 2 ? 0 : 1));
                    data.setInt(BattleMap::cellPath(y * 8 + x) + "/TerrainType", terrainType, true);
                    data.setInt(BattleMap::cellPath(y * 8 + x) + "/GroundType", 1, true);
                }
            BattleMap::getSingleton().size = 8;
            Terrain& terrain = Terrain::getSingleton();
            ASSERT_TRUE(terrain.build());
            terrain.buildGrid();
            EXPECT_EQ(terrain.addMapObject(6, 6, "Fir.mesh"), 1);
            EXPECT_EQ(terrain.addMapParticle(1, 6, "Effect/Flare"), 1);
            auto marker = std::make_unique<AreaMarker>("CUBE_BLUE", std::vector<int>{6, 1, 6, 2});

            // A squad on the plateau, its figures glowing and walking, with its name plate over it.
            const std::string record = "GameData/BattleData/SquadList/Guard";
            const std::vector<std::pair<std::string, std::string>> fields = {
                {"/Name", "王都近卫"}, {"/TeamId", "Team1"}, {"/LeaderMesh", "LightInfLeader.mesh"},
                {"/LeaderMat", "Figure/Blue"}, {"/UnitMesh", "LightInfSoldier.mesh"}, {"/UnitMat", "Figure/Blue"},
                {"/MoveSound", "march.mp3"}, {"/PweaponId", "none"}, {"/SweaponId", "none"}, {"/ShieldId", "none"}};
            for (const auto& field : fields)
                data.setString(record + field.first, field.second, true);
            data.setInt(record + "/SquadType", 0, true);
            data.setString("GameData/BattleData/Team/Team1/Relation", "player", true);
            SquadModel* squad = SquadModelManager::getSingleton().createModel("Guard", record, 1, 3, 3, 0, 0, 4);
            ASSERT_NE(squad, nullptr);
            squad->addParticle("glow", "Effect/Flare", 3);
            squad->startParticle("glow");
            squad->setFormation(2, true);
            core.updateFrame(16);
            core.updateFrame(16);

            core.shutdown();
            EXPECT_FALSE(Terrain::exists()) << "the battle's managers go before the engine";
            EXPECT_FALSE(CameraController::exists());
            EXPECT_FALSE(SquadModelManager::exists()) << "the squads' figures and plates go before the engine";
            EXPECT_TRUE(core.getParticleSystems().empty());
            // A marker whose owner outlived the engine only forgets.
            marker.reset();
        }
        fs::current_path(previous);
    }
}
