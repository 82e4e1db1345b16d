// Where cells show in the window, as the whole-program walks work it out (CellLocator, cell_locator) from the
// camera's arithmetic and the cells' terrain types, checked against the real camera and the terrain's own
// picking: a walk that clicks there must pick the cell it meant.
#include "support/BattleSceneTest.h"
#include "support/CellLocator.h"

#include "battle/map/MapFile.h"
#include "battle_scene/terrain/CameraGeometry.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/TileLayout.h"

#include <Ogre.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
    struct Cell
    {
        int x, y;
    };

    class CellLocatorTest : public BattleSceneTest
    {
    protected:
        CellLocatorTest() : BattleSceneTest("cell_locator") {}

        /// The grid the locator gets in the walks, from the map file the game read.
        CellTypeGrid gridOf(const std::string& mapName)
        {
            MapFile map;
            EXPECT_TRUE(map.read(mapName));
            CellTypeGrid cells;
            cells.read(
                map.size, [&map](int x, int y) { return map.terrainType(x, y); },
                [&map](int x, int y) { return map.groundType(x, y); });
            return cells;
        }

        /// Where the engine's camera shows a world point, through its own view and projection matrices.
        Ogre::Vector2 engineWindowPosition(const Ogre::Vector3& point)
        {
            const Ogre::Vector3 ndc = env().camera->getProjectionMatrix() * (env().camera->getViewMatrix() * point);
            return {(ndc.x + 1.0f) * 0.5f * env().window->getWidth(), (1.0f - ndc.y) * 0.5f * env().window->getHeight()};
        }

        /// Every cell whose centre the locator puts in the window, picked at that (whole) pixel with the camera
        /// where the controller puts it for the same look-at point: the cells picked otherwise.
        std::vector<std::string> misses(const CellLocator& locator, int& checked)
        {
            std::vector<std::string> wrong;
            const int size = battleMap->size;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    float windowX = 0.0f;
                    float windowY = 0.0f;
                    if (!locator.windowPosition(x, y, windowX, windowY))
                        continue;
                    ++checked;
                    int pickedX = -99;
                    int pickedY = -99;
                    const bool picked =
                        terrain->pickCell(std::round(windowX), std::round(windowY), pickedX, pickedY);
                    if (!picked || pickedX != x || pickedY != y)
                        wrong.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") at " +
                                        std::to_string(windowX) + ", " + std::to_string(windowY) + " picked " +
                                        (picked ? std::to_string(pickedX) + ", " + std::to_string(pickedY) : "nothing"));
                }
            return wrong;
        }
    };

    TEST_F(CellLocatorTest, toWindowShouldMatchTheEngineCameraWhenTheControllerPlacesIt)
    {
        ASSERT_TRUE(loadSampleMap());
        const int size = battleMap->size;
        for (const Cell look : {Cell{12, 7}, Cell{14, 5}, Cell{0, 19}, Cell{11, 10}})
        {
            const float x = GridGeometry::cellCentre(look.x, size);
            const float z = GridGeometry::cellCentre(look.y, size);
            cameraController->setLookAt(x, z);
            const CameraGeometry::Placement view =
                CameraGeometry::place(x, z, terrain->getHeight(x, z), cameraController->distance);
            for (const Ogre::Vector3& point : {Ogre::Vector3(x, 0, z), Ogre::Vector3(x - 30, 10, z + 5),
                                               Ogre::Vector3(x + 20, -3, z - 40), Ogre::Vector3(x - 60, 0, z + 10)})
            {
                float windowX = 0.0f;
                float windowY = 0.0f;
                ASSERT_TRUE(CameraGeometry::toWindow(view, {point.x, point.y, point.z}, 1280.0f, 720.0f, windowX,
                                                     windowY));
                const Ogre::Vector2 engine = engineWindowPosition(point);
                EXPECT_NEAR(windowX, engine.x, 0.05f) << look.x << ", " << look.y << ": " << point;
                EXPECT_NEAR(windowY, engine.y, 0.05f) << look.x << ", " << look.y << ": " << point;
            }
        }
        // Behind the camera nothing shows.
        float windowX = 0.0f;
        float windowY = 0.0f;
        const CameraGeometry::Placement view = CameraGeometry::place(0, 0, 0, CameraGeometry::StartDistance);
        EXPECT_FALSE(CameraGeometry::toWindow(view, {100, 80, 100}, 1280.0f, 720.0f, windowX, windowY));
    }

    TEST_F(CellLocatorTest, centreHeightShouldBeWhatTheTerrainAnswersWhenAskedAtEveryCellCentre)
    {
        // The sample map (cliffs, two ramps, a pond, a lake) and the test battlefield (a plateau with a ramp
        // beside a pond) together hold every terrain type beside every other.
        for (bool sample : {true, false})
        {
            ASSERT_TRUE(sample ? loadSampleMap() : loadBattlefield());
            const int size = battleMap->size;
            int slopes = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const int type = battleMap->getTerrainType(x, y);
                    slopes += type == TileLayout::LowBesideHigh || type == TileLayout::Ramp ? 1 : 0;
                    const float height =
                        terrain->getHeight(GridGeometry::cellCentre(x, size), GridGeometry::cellCentre(y, size));
                    EXPECT_NEAR(TileLayout::centreHeight(type), height, 1e-3f) << x << ", " << y << " type " << type;
                }
            EXPECT_GT(slopes, 8) << "the map has slopes to try";
            terrain->destroyScene();
        }
    }

    TEST_F(CellLocatorTest, windowPositionShouldPickTheSameCellWhenTheCameraLooksAtACell)
    {
        struct Battlefield
        {
            bool sample;
            std::string map;
            std::vector<Cell> looks;
        };
        // The sample map: the deploy area's middle, the beacon on the hill, a ramp, the cliff's foot, the
        // pond, the corners and edges of the map (where the view shows ground beyond it). The test
        // battlefield: the plateau, its ramp, the pond and the open plain.
        const std::vector<Battlefield> battlefields = {
            {true, SampleMap, {{12, 7}, {14, 5}, {11, 10}, {8, 7}, {3, 2}, {0, 0}, {19, 19}, {0, 12}, {19, 3}}},
            {false, "battlefield.map", {{4, 2}, {3, 5}, {11, 5}, {7, 7}, {12, 12}, {2, 8}}}};
        for (const Battlefield& battlefield : battlefields)
        {
            ASSERT_TRUE(battlefield.sample ? loadSampleMap() : loadBattlefield());
            const CellLocator base(gridOf(battlefield.map));
            const int size = battleMap->size;
            int checked = 0;
            for (const Cell look : battlefield.looks)
            {
                cameraController->setLookAt(GridGeometry::cellCentre(look.x, size),
                                            GridGeometry::cellCentre(look.y, size));
                CellLocator locator = base;
                locator.lookAtCell(look.x, look.y);
                EXPECT_FLOAT_EQ(locator.getLookAtX(), cameraController->lookAtX);
                EXPECT_FLOAT_EQ(locator.getLookAtZ(), cameraController->lookAtZ);
                const std::vector<std::string> wrong = misses(locator, checked);
                EXPECT_TRUE(wrong.empty()) << battlefield.map << " looking at " << look.x << ", " << look.y << ": "
                                           << ::testing::PrintToString(wrong);
            }
            EXPECT_GT(checked, 100) << battlefield.map << ": cells in view over all the looks";
            terrain->destroyScene();
        }
    }

    TEST_F(CellLocatorTest, windowPositionShouldAimOffTheCentreWhenTheCliffInFrontHidesIt)
    {
        // Looking at the deploy area, the cells north of the hill show near the window's top, over the hill's
        // northern cliff: their centres lie behind it, their northern parts show.
        ASSERT_TRUE(loadSampleMap());
        const int size = battleMap->size;
        cameraController->setLookAt(GridGeometry::cellCentre(12, size), GridGeometry::cellCentre(7, size));
        CellLocator locator(gridOf(SampleMap));
        locator.lookAtCell(12, 7);
        const CameraGeometry::Placement view = CameraGeometry::place(
            locator.getLookAtX(), locator.getLookAtZ(), TileLayout::HighHeight, CameraGeometry::StartDistance);
        for (const Cell cell : {Cell{11, 3}, Cell{12, 3}, Cell{13, 3}})
        {
            float centreX = 0.0f;
            float centreY = 0.0f;
            ASSERT_TRUE(CameraGeometry::toWindow(view,
                                                 {GridGeometry::cellCentre(cell.x, size), 0.0f,
                                                  GridGeometry::cellCentre(cell.y, size)},
                                                 1280.0f, 720.0f, centreX, centreY));
            int pickedX = 0;
            int pickedY = 0;
            ASSERT_TRUE(terrain->pickCell(std::round(centreX), std::round(centreY), pickedX, pickedY));
            EXPECT_EQ(pickedY, cell.y + 1) << "the centre of " << cell.x << ", " << cell.y << " lies behind the cliff";

            float windowX = 0.0f;
            float windowY = 0.0f;
            ASSERT_TRUE(locator.windowPosition(cell.x, cell.y, windowX, windowY)) << cell.x << ", " << cell.y;
            EXPECT_LT(windowY, centreY - 5.0f) << "aimed further north, up the window";
            ASSERT_TRUE(terrain->pickCell(std::round(windowX), std::round(windowY), pickedX, pickedY));
            EXPECT_EQ(pickedX, cell.x);
            EXPECT_EQ(pickedY, cell.y);
        }
    }

    TEST_F(CellLocatorTest, windowPositionShouldPickTheSameCellWhenTheCameraFollowedALeader)
    {
        ASSERT_TRUE(loadSampleMap());
        const int size = battleMap->size;
        int checked = 0;
        struct Walk
        {
            Cell end;
            int direction, formation;
        };
        for (const Walk walk : {Walk{{12, 7}, 0, 0}, Walk{{10, 13}, 3, 1}, Walk{{16, 8}, 2, 0}, Walk{{13, 9}, 1, 2}, Walk{{11, 10}, 0, 0}})
        {
            CellLocator locator(gridOf(SampleMap));
            locator.lookAtLeader(walk.end.x, walk.end.y, walk.direction, walk.formation);
            cameraController->setLookAt(locator.getLookAtX(), locator.getLookAtZ());
            const std::vector<std::string> wrong = misses(locator, checked);
            EXPECT_TRUE(wrong.empty()) << "after a walk to " << walk.end.x << ", " << walk.end.y << ": "
                                       << ::testing::PrintToString(wrong);
        }
        // A line formation facing North puts the leader 6 units north of the cell's centre.
        CellLocator locator(gridOf(SampleMap));
        locator.lookAtLeader(12, 7, 0, 0);
        EXPECT_FLOAT_EQ(locator.getLookAtX(), GridGeometry::cellCentre(12, size));
        EXPECT_FLOAT_EQ(locator.getLookAtZ(), GridGeometry::cellCentre(7, size) - 6.0f);
        EXPECT_GT(checked, 60);
    }
}
