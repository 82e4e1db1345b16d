// The battle scene's managers in the real start-up: a battlefield still standing when the game shuts down
// (the window closed during a battle) goes with the engine, and what frees the scene afterwards finds
// nothing left to touch.
#include "battle/BattleMap.h"
#include "battle_scene/AreaMarker.h"
#include "battle_scene/CameraController.h"
#include "battle_scene/Terrain.h"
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
            core.updateFrame(16);
            core.updateFrame(16);

            core.shutdown();
            // A battle that ends after the engine went: the terrain and the marker only forget.
            terrain.destroyScene();
            marker.reset();
            EXPECT_FALSE(terrain.isBuilt());
            EXPECT_TRUE(terrain.getPieces().empty());
            EXPECT_TRUE(terrain.getMapObjects().empty());
        }
        fs::current_path(previous);
    }
}
