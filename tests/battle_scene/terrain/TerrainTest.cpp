// The battlefield on the real engine under the virtual display: building a map through the game's loader,
// heights, picking, the map's objects and effects, the render passes, and tearing it all down again.
#include "support/BattleSceneTest.h"

#include "battle/MapLoader.h"
#include "battle_scene/terrain/DepthMapSchemeListener.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/RayPicker.h"
#include "battle_scene/terrain/TerrainParticle.h"
#include "battle_scene/terrain/TerrainPiece.h"
#include "platform/ParticleSystem.h"

#include <Ogre.h>

#include <map>
#include <set>

namespace
{
    constexpr int N = 16;                           // the battlefield's side
    // 16 + 13 = 29, the same as `GridGeometry::tileCount(16)`.
    constexpr int T = N + 13;                       // its tiles per side
    // The pond's rows hold 2, 4, 4 and 3 cells, 13 in all.
    const int kWaterCells = 2 + 4 + 4 + 3;          // the pond, row by row
    // 7 × 24 - 16 × 12 = 168 - 192 = -24, the same as `GridGeometry::cellLow(7, 16)`.
    const float kCliffBorder = 7 * 24.0f - N * 12;  // world x of the border between plateau column 6 and column 7
    const std::string kMapData = "GameData/BattleData/MapData/";

    float centre(int cell) { return GridGeometry::cellCentre(cell, N); }

    std::size_t vertexCountOf(const Ogre::ManualObject* object)
    {
        // Sums the vertices of every section, since a manual object may split its geometry over
        // several sections.
        std::size_t count = 0;
        for (Ogre::ManualObject::ManualObjectSection* section : object->getSections())
            count += section->getRenderOperation()->vertexData->vertexCount;
        return count;
    }

    class TerrainTest : public BattleSceneTest
    {
    protected:
        TerrainTest() : BattleSceneTest("terrain") {}

        /// The piece standing on the tile whose centre is (x, z), or null.
        const TerrainPiece* pieceAt(float x, float z) const
        {
            // `positionEquals` compares all three axes, so only pieces whose node stands at height
            // 0 can match.
            for (const TerrainPiece* piece : terrain->getPieces())
                if (piece->node->getPosition().positionEquals(Ogre::Vector3(x, 0, z), 0.01f))
                    return piece;
            return nullptr;
        }

        /// The cell "picked" at the window's centre after the camera looked at a cell's centre.
        bool pickCentreOf(int cellX, int cellY, int& pickedX, int& pickedY)
        {
            // One frame is rendered so the camera's new view is applied before the pick. The pick
            // point (640, 360) is the centre of the 1280 × 720 window that the edge tests below
            // rely on.
            cameraController->setLookAt(centre(cellX), centre(cellY));
            renderFrames(1);
            return terrain->pickCell(640.0f, 360.0f, pickedX, pickedY);
        }

        /// Texture unit 0 of pass 1 of a material's technique "default".
        static std::string shadowUnitTexture(const std::string& material)
        {
            Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
            return m->getTechnique("default")->getPass(1)->getTextureUnitState(0)->getTextureName();
        }
    };

    TEST_F(TerrainTest, buildShouldMakeGroundWaterAndRenderTexturesWhenTheMapLoads)
    {
        ASSERT_TRUE(loadBattlefield());
        ASSERT_TRUE(terrain->isBuilt());
        Ogre::SceneManager* scene = env().sceneManager;
        EXPECT_TRUE(scene->hasSceneNode("TerrainNode"));
        EXPECT_TRUE(scene->hasSceneNode("WaterNode"));
        EXPECT_TRUE(scene->hasLight("TerrainLight"));
        EXPECT_EQ(scene->getAmbientLight(), Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_TRUE(scene->isSkyBoxEnabled());

        Ogre::MeshPtr ground = Ogre::MeshManager::getSingleton().getByName("TerrianMesh");
        ASSERT_TRUE(ground);
        const Ogre::SubMesh* sub = ground->getSubMesh(0);
        // The tiles share no vertices: 4 × 29 × 29 = 3364 vertices and 6 × 29 × 29 = 5046 indices,
        // two triangles per tile.
        EXPECT_EQ(sub->vertexData->vertexCount, static_cast<std::size_t>(4 * T * T));
        EXPECT_EQ(sub->indexData->indexCount, static_cast<std::size_t>(6 * T * T));
        EXPECT_EQ(sub->vertexData->vertexBufferBinding->getBufferCount(), 3u);
        EXPECT_EQ(sub->getMaterialName(), "TerrainTile");
        // The ground is pickable with flag 1, while map objects carry 0 and the grid lines carry
        // 4, as the later tests check.
        EXPECT_EQ(terrain->getGroundEntity()->getQueryFlags(), 1u);
        // The box holds every tile, from the water's bottom (-3) to the plateau (10), or picking skips them.
        EXPECT_LE(ground->getBounds().getMinimum().y, -3.0f);
        EXPECT_GE(ground->getBounds().getMaximum().y, 10.0f);

        // Water over the pond's cells alone, at -0.5.
        EXPECT_EQ(vertexCountOf(terrain->getWaterObject()), static_cast<std::size_t>(6 * kWaterCells));
        EXPECT_FLOAT_EQ(terrain->getWaterNode()->getPosition().y, -0.5f);

        Ogre::TexturePtr shadow = Ogre::TextureManager::getSingleton().getByName("shadowdepthmap");
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->getFormat(), Ogre::PF_FLOAT32_R);
        EXPECT_EQ(shadow->getWidth(), 1024u);
        ASSERT_EQ(terrain->getShadowTarget()->getNumViewports(), 1u);
        const Ogre::Viewport* shadowView = terrain->getShadowTarget()->getViewport(0);
        EXPECT_EQ(shadowView->getCamera()->getName(), "ShadowMapCamera");
        EXPECT_EQ(shadowView->getMaterialScheme(), "WriteDepthMap");
        // The shadow view's mask 1 leaves out anything that carries only visibility flag 2, such
        // as the map's particle effects.
        EXPECT_EQ(shadowView->getVisibilityMask(), 1u);
        EXPECT_FALSE(shadowView->getSkiesEnabled());
        ASSERT_TRUE(Ogre::TextureManager::getSingleton().getByName("reflection"));
        EXPECT_EQ(terrain->getReflectionTarget()->getViewport(0)->getCamera()->getName(), "PlayerCam");

        // Pass 1 of each shadowed material must sample the depth texture rendered above, by its
        // name "shadowdepthmap".
        for (const std::string& material : Terrain::shadowedMaterials())
            EXPECT_EQ(shadowUnitTexture(material), "shadowdepthmap") << material;
        Ogre::MaterialPtr water = Ogre::MaterialManager::getSingleton().getByName("ReflectionWater");
        EXPECT_EQ(water->getTechnique(0)->getPass(0)->getTextureUnitState(1)->getTextureName(), "reflection");

        // The view starts over the map's middle, kept on the map.
        EXPECT_FLOAT_EQ(cameraController->boundX, -N * 12.0f);
        EXPECT_FLOAT_EQ(cameraController->boundZ, -N * 12.0f);
        EXPECT_FLOAT_EQ(cameraController->lookAtX, 0.0f);
        EXPECT_FLOAT_EQ(cameraController->distance, 75.0f);
    }

    TEST_F(TerrainTest, buildShouldDrawTheSampleMapWithAllItsObjectsWhenTheBeaconHillLoads)
    {
        ASSERT_TRUE(loadSampleMap());
        terrain->buildGrid();
        // The sample map is 20 cells wide, so positions use `cellCentre(cell, 20)`, not the
        // 16-cell helper `centre`.
        ASSERT_EQ(battleMap->size, 20);
        // Every mesh and effect the map names is there.
        EXPECT_EQ(terrain->getMapObjects().size(), 6u);
        EXPECT_EQ(terrain->getMapParticles().size(), 2u);
        // A missing mesh, material or effect is reported through critical log lines. Their absence
        // shows every file the map names resolved.
        EXPECT_FALSE(log->hasCritical("cannot be loaded"));
        EXPECT_FALSE(log->hasCritical("lacks"));
        EXPECT_FALSE(log->hasCritical("missing"));
        const auto centreOf = [](int cell) { return GridGeometry::cellCentre(cell, 20); };
        // The beacon stands on the hill (high ground, 10).
        const TerrainPiece* beacon = terrain->getMapObjects().at(1);
        EXPECT_EQ(beacon->entity->getMesh()->getName(), "Beacon_Tower.mesh");
        // Index 1 is the second entry in the map's object list. The beacon is placed at the height
        // of the hill it stands on, 10, not at 0.
        EXPECT_EQ(beacon->node->getPosition(), Ogre::Vector3(centreOf(14), 10.0f, centreOf(5)));

        cameraController->setLookAt(centreOf(13), centreOf(7));
        std::printf("screenshot: %s\n", screenshot("beacon_hill").c_str());
        int x = 0;
        int y = 0;
        // After looking at (13, 7), a pick at the window centre must return that same cell.
        ASSERT_TRUE(terrain->pickCell(640.0f, 360.0f, x, y));
        EXPECT_EQ(x, 13);
        EXPECT_EQ(y, 7);
        cameraController->setLookAt(centreOf(11), centreOf(11));
        std::printf("screenshot: %s\n", screenshot("beacon_hill_ramp").c_str());
        cameraController->setLookAt(centreOf(4), centreOf(13));
        std::printf("screenshot: %s\n", screenshot("beacon_hill_pond").c_str());
        cameraController->setLookAt(centreOf(16), centreOf(14));
        std::printf("screenshot: %s\n", screenshot("beacon_hill_wood").c_str());
    }

    TEST_F(TerrainTest, buildShouldLayThePiecesTheCornersAskForWhenCliffsRampsAndBanksMeet)
    {
        ASSERT_TRUE(loadBattlefield());
        ASSERT_FALSE(terrain->getPieces().empty());
        // Every terrain piece carries query flag 1 like the ground, so picking a cell over a cliff
        // or ramp hits the piece.
        for (const TerrainPiece* piece : terrain->getPieces())
            EXPECT_EQ(piece->entity->getQueryFlags(), 1u) << piece->entity->getMesh()->getName();

        // The ramp of two cells (3, 5), (4, 5) below the plateau's south edge: a tile with both low corners
        // ramps between them, half ramps on either side. A tile's centre lies 12 east and south of the centre of
        // its north-west corner cell; its index (tx, ty) is that cell's plus 7.
        auto tileCentre = [](int cell) { return centre(cell) + 12.0f; };
        struct Expected
        {
            int x, y; // the tile's north-west corner cell
            const char* mesh;
            float yaw;
        };
        for (const Expected& e : {Expected{3, 4, "Ramp2_3_2.mesh", 0.0f}, Expected{2, 4, "Ramp2_1_1.mesh", 0.0f},
                                  Expected{4, 4, "Ramp2_2_1.mesh", 0.0f}, Expected{6, 2, "Cliff2_1.mesh", 90.0f},
                                  Expected{6, 4, "Cliff1_1.mesh", 90.0f}, Expected{9, 4, "Bank2_2.mesh", -90.0f}})
        {
            SCOPED_TRACE(std::string("tile at cell ") + std::to_string(e.x) + "," + std::to_string(e.y));
            const TerrainPiece* piece = pieceAt(tileCentre(e.x), tileCentre(e.y));
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->entity->getMesh()->getName(), e.mesh);
            // Yaw is compared in degrees; 90 and -90 are cliffs and banks turned to face along x.
            EXPECT_NEAR(piece->node->getOrientation().getYaw().valueDegrees(), e.yaw, 0.01f);
        }
        // The plateau's inside and the open field get no piece.
        EXPECT_EQ(pieceAt(tileCentre(3), tileCentre(2)), nullptr);
        EXPECT_EQ(pieceAt(tileCentre(8), tileCentre(12)), nullptr);
    }

    TEST_F(TerrainTest, piecesShouldBeReadableForPickingWhenLoadedFromFiles)
    {
        // Meshes from files keep no copy of their buffers unless asked; read back, they would be blank.
        ASSERT_TRUE(loadBattlefield());
        std::set<std::string> checked;
        for (const TerrainPiece* piece : terrain->getPieces())
        {
            const Ogre::MeshPtr& mesh = piece->entity->getMesh();
            // Each distinct mesh is read back once, however many pieces use it.
            if (!checked.insert(mesh->getName()).second)
                continue;
            std::vector<Ogre::Vector3> vertices;
            std::vector<std::uint32_t> indices;
            ASSERT_TRUE(RayPicker::getMeshInformation(*mesh, vertices, indices)) << mesh->getName();
            ASSERT_FALSE(vertices.empty());
            float highest = -100.0f;
            for (const Ogre::Vector3& v : vertices)
                highest = std::max(highest, v.y);
            EXPECT_GT(highest, -0.01f) << mesh->getName() << " read back as blank memory";
        }
        std::vector<Ogre::Vector3> vertices;
        std::vector<std::uint32_t> indices;
        ASSERT_TRUE(RayPicker::getMeshInformation(*terrain->getGroundEntity()->getMesh(), vertices, indices));
        // Vertex 0 is the north-west corner of the outermost border tile: -29 × 12 = -348 on both
        // axes, at height 0.
        ASSERT_EQ(vertices.size(), static_cast<std::size_t>(4 * T * T));
        EXPECT_EQ(vertices[0], Ogre::Vector3(-T * 12.0f, 0.0f, -T * 12.0f));
        EXPECT_EQ(indices.size(), static_cast<std::size_t>(6 * T * T));
        // The first tile's two triangles share its vertices 0 and 3, the ends of one diagonal.
        EXPECT_EQ((std::vector<std::uint32_t>(indices.begin(), indices.begin() + 6)),
                  (std::vector<std::uint32_t>{2, 3, 0, 3, 1, 0}));
    }

    TEST_F(TerrainTest, getHeightShouldFollowTheRampWhenTheCellIsARamp)
    {
        ASSERT_TRUE(loadBattlefield());
        // The ramp between the plateau edge (row 4, height 10) and the ramp cells' centres (row 5, height 0)
        // rises evenly: 2 units south of the cell border it stands 10 x 10 / 24 high.
        const float x = centre(4) - 12.0f;
        // The ramp falls 10 over the 24 units from row 4's centre to row 5's centre. At
        // `centre(4)` + 14 the point is 10 units short of `centre(5)`, giving 10 × 10 / 24 ≈ 4.17;
        // at + 20 it is 4 short, giving ≈ 1.67.
        EXPECT_NEAR(terrain->getHeight(x, centre(4) + 14.0f), 10.0f * 10.0f / 24.0f, 0.05f);
        EXPECT_NEAR(terrain->getHeight(x, centre(4) + 20.0f), 10.0f * 4.0f / 24.0f, 0.05f);
        EXPECT_NEAR(terrain->getHeight(x, centre(5)), 0.0f, 0.05f);
        EXPECT_FLOAT_EQ(terrain->getHeight(x, centre(4)), 10.0f) << "high ground needs no ray";
    }

    TEST_F(TerrainTest, getHeightShouldAnswerWhatTheMapAndARayAnsweredWhenTheSampleMapStands)
    {
        ASSERT_TRUE(loadSampleMap());
        const int n = battleMap->size;
        // The heights as they were read before the terrain kept its own cells: the cell's type from the map
        // in the data store, and on a slope a ray cast down through the scene's query.
        RayPicker probe(env().sceneManager);
        // Type 2 stands at 10, and types other than 3 and 4 at 0. Types 3 and 4 cast a ray down
        // from height 20 and give 20 minus the hit distance, or 0 when the ray hits nothing.
        const auto mapHeight = [&](float x, float z, int& type) {
            type = battleMap->getTerrainType(GridGeometry::cellAt(x, n), GridGeometry::cellAt(z, n));
            if (type == 2)
                return 10.0f;
            if (type != 3 && type != 4)
                return 0.0f;
            Ogre::Vector3 hit;
            Ogre::Entity* entity = nullptr;
            float distance = 0.0f;
            return probe.raycastFromPoint(Ogre::Vector3(x, 20.0f, z), Ogre::Vector3::NEGATIVE_UNIT_Y, hit, entity,
                                          distance)
                       ? 20.0f - distance
                       : 0.0f;
        };
        // Every 4 units over the map and two cells beyond it, so exact cell borders, cliffs, ramps, water and
        // the border strips are all met.
        std::map<int, int> metTypes;
        // For n = 20 this runs from -288 to 288 in steps of 4, 145 samples per axis. `ASSERT_EQ`
        // asks for bit-equal floats, so `getHeight` must reach the same number, not merely a close
        // one.
        for (float z = -n * 12.0f - 48.0f; z <= n * 12.0f + 48.0f; z += 4.0f)
            for (float x = -n * 12.0f - 48.0f; x <= n * 12.0f + 48.0f; x += 4.0f)
            {
                int type = -1;
                const float expected = mapHeight(x, z, type);
                ++metTypes[type];
                ASSERT_EQ(terrain->getHeight(x, z), expected) << "at (" << x << ", " << z << "), type " << type;
            }
        // A type never sampled would leave one of the height rules untested; `metTypes[type]`
        // reads 0 for it.
        for (int type = 0; type <= 4; ++type)
            EXPECT_GT(metTypes[type], 0) << "type " << type << " was never met";
    }

    TEST_F(TerrainTest, getCornerHeightShouldBeTheHeightAtTheCornerWhenAskedOnceOrAgain)
    {
        ASSERT_TRUE(loadSampleMap());
        const int n = battleMap->size;
        // The second pass asks every corner again, so a stored corner height must equal the first
        // answer. Corners run two cells past the map on each side.
        for (int pass = 0; pass < 2; ++pass)
            for (int y = -2; y <= n + 2; ++y)
                for (int x = -2; x <= n + 2; ++x)
                    ASSERT_EQ(terrain->getCornerHeight(x, y),
                              terrain->getHeight(GridGeometry::cellLow(x, n), GridGeometry::cellLow(y, n)))
                        << "corner (" << x << ", " << y << "), pass " << pass;
        // The hill's corners stand at 10 until the battle's ground is taken down.
        EXPECT_EQ(terrain->getCornerHeight(14, 5), 10.0f);
        // After `destroyScene`, corners and heights read 0, even where the hill stood.
        terrain->destroyScene();
        EXPECT_EQ(terrain->getCornerHeight(14, 5), 0.0f);
        EXPECT_EQ(terrain->getHeight(centre(14), centre(5)), 0.0f) << "no terrain stands";
    }

    TEST_F(TerrainTest, getHeightShouldStandOnTheWallWhenTheCellIsBesideACliff)
    {
        ASSERT_TRUE(loadBattlefield());
        const float z = centre(2);
        // 0.3 west of x = -24 lies in plateau column 6, flat at 10.
        EXPECT_FLOAT_EQ(terrain->getHeight(kCliffBorder - 0.3f, z), 10.0f);
        // 0.3 east lies in column 7 on the cliff's wall, so the ray meets the slope partway down.
        const float onWall = terrain->getHeight(kCliffBorder + 0.3f, z);
        EXPECT_GT(onWall, 1.0f);
        EXPECT_LT(onWall, 9.0f);
        EXPECT_NEAR(terrain->getHeight(kCliffBorder + 6.0f, z), 0.0f, 0.2f) << "the foot of the wall";
        // An exact cell border reads the cell east of it (low beside high: a ray, not the plateau's 10).
        EXPECT_LT(terrain->getHeight(kCliffBorder, z), 10.0f);
    }

    TEST_F(TerrainTest, pickCellShouldFindTheCellUnderTheWindowCentreWhenTheBattlefieldIsDrawn)
    {
        ASSERT_TRUE(loadBattlefield());
        terrain->buildGrid();
        struct Case
        {
            int x, y;
        };
        // Open field, the plateau (height 10), the pond (under its water), a ramp cell.
        for (const Case& c : {Case{8, 12}, Case{4, 2}, Case{11, 5}, Case{3, 5}, Case{0, 0}, Case{15, 15}})
        {
            int x = -1;
            int y = -1;
            ASSERT_TRUE(pickCentreOf(c.x, c.y, x, y)) << c.x << "," << c.y;
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
        std::printf("screenshot: %s\n", screenshot("picked").c_str());
    }

    TEST_F(TerrainTest, pickCellShouldRefuseWhenThePositionIsOutsideTheWindow)
    {
        ASSERT_TRUE(loadBattlefield());
        int x = 99;
        int y = 99;
        // Coordinates below 0 or beyond 1280 × 720 are refused, and `x`/`y` keep their old value
        // of 99.
        EXPECT_FALSE(terrain->pickCell(-1.0f, 100.0f, x, y));
        EXPECT_FALSE(terrain->pickCell(100.0f, -0.5f, x, y));
        EXPECT_FALSE(terrain->pickCell(1281.0f, 100.0f, x, y));
        EXPECT_FALSE(terrain->pickCell(100.0f, 721.0f, x, y));
        EXPECT_EQ(x, 99);
        // The bounds are inclusive: exactly 1280 and 720 still pick.
        EXPECT_TRUE(terrain->pickCell(1280.0f, 720.0f, x, y)) << "the window's edge still counts";
    }

    TEST_F(TerrainTest, pickCellShouldFindNoCellWhenTheGroundUnderThePointerLiesOffTheMap)
    {
        ASSERT_TRUE(loadBattlefield());
        // 16 × 12 = 192, the distance from the map's centre to each edge.
        const float edge = N * 12.0f;
        struct Case
        {
            const char* what;
            float x, z;
            bool onMap;
            int cellX, cellY;
        };
        // Column and row 3 are open field at height 0, and so are the border tiles beyond them.
        const Case cases[] = {
            {"a border tile west of the map", -edge - 40.0f, centre(3), false, 0, 0},
            {"the strip west that truncation reads as column 0", -edge - 6.0f, centre(3), false, 0, 0},
            {"the strip north that truncation reads as row 0", centre(3), -edge - 6.0f, false, 0, 0},
            {"a border tile east of the map", edge + 6.0f, centre(3), false, 0, 0},
            {"a border tile south of the map", centre(3), edge + 30.0f, false, 0, 0},
            {"the west column", -edge + 6.0f, centre(3), true, 0, 3},
            {"the north row", centre(3), -edge + 6.0f, true, 3, 0},
            {"the east column", edge - 6.0f, centre(3), true, N - 1, 3},
            {"the south row", centre(3), edge - 6.0f, true, 3, N - 1},
        };
        Ogre::Camera* camera = env().camera;
        for (const Case& c : cases)
        {
            // The camera looks at the nearest point of the map; the case's point is found in the window.
            cameraController->setLookAt(c.x, c.z);
            renderFrames(1);
            const Ogre::Vector3 projected =
                camera->getProjectionMatrix() * (camera->getViewMatrix() * Ogre::Vector3(c.x, 0.0f, c.z));
            const float screenX = (projected.x + 1.0f) * 0.5f * env().window->getWidth();
            const float screenY = (1.0f - projected.y) * 0.5f * env().window->getHeight();
            // Only the sides a point could fall off toward are checked; the look-at keeps it near
            // the window's middle.
            ASSERT_GT(screenX, 0.0f) << c.what;
            ASSERT_LT(screenY, static_cast<float>(env().window->getHeight())) << c.what;
            // -7 is a value no pick produces, so an unchanged value shows that a refused pick left
            // the outputs alone.
            int x = -7;
            int y = -7;
            EXPECT_EQ(terrain->pickCell(screenX, screenY, x, y), c.onMap) << c.what;
            if (c.onMap)
            {
                EXPECT_EQ(x, c.cellX) << c.what;
                EXPECT_EQ(y, c.cellY) << c.what;
            }
            else
            {
                EXPECT_EQ(x, -7) << c.what << ": no cell is reported";
                EXPECT_EQ(y, -7) << c.what;
            }
        }
    }

    TEST_F(TerrainTest, loadMapObjectsShouldPlaceObjectsAndEffectsAndStoreTheirIdsWhenTheMapHasThem)
    {
        ASSERT_TRUE(loadBattlefield());
        int id = 0;
        // Objects and particle effects are numbered separately, each from 1: Fir1 is 1, Stone1 is
        // 2, and Sparks is 1.
        ASSERT_TRUE(data->getInt(kMapData + "MapObjModleInfo/Fir1/Index", id, true));
        EXPECT_EQ(id, 1);
        ASSERT_TRUE(data->getInt(kMapData + "MapObjModleInfo/Stone1/Index", id, true));
        EXPECT_EQ(id, 2);
        ASSERT_TRUE(data->getInt(kMapData + "MapParticleInfo/Sparks/Index", id, true));
        EXPECT_EQ(id, 1);

        const TerrainPiece* fir = terrain->getMapObjects().at(1);
        EXPECT_EQ(fir->entity->getMesh()->getName(), "Fir.mesh");
        EXPECT_EQ(fir->node->getPosition(), Ogre::Vector3(centre(8), 0.0f, centre(9)));
        // Query flag 0 keeps map objects out of the ground-and-pieces picking, which uses flag 1.
        EXPECT_EQ(fir->entity->getQueryFlags(), 0u) << "picking never hits map objects";
        EXPECT_EQ(fir->node->getParent()->getName(), "TerrainNode");

        const TerrainParticle* sparks = terrain->getMapParticles().at(1);
        EXPECT_EQ(sparks->system->getTemplateName(), "Effect/Flare");
        EXPECT_EQ(sparks->system->getState(), platform::ParticleSystem::State::Started);
        EXPECT_EQ(sparks->node->getPosition(), Ogre::Vector3(centre(5), 0.0f, centre(10)));
        // Flag 2 is outside the shadow viewport's mask of 1, so the effect does not enter the
        // depth texture.
        EXPECT_EQ(sparks->system->getVisibilityFlags(), 2u) << "kept out of the shadow map";
    }

    TEST_F(TerrainTest, addMapParticleShouldGiveEachEffectItsOwnSystemWhenAMapHasTwo)
    {
        // Named after unnamed nodes, the second system would clash with the first and end the game.
        writeMap("two_effects.map", mapText(battlefieldTerrain(), battlefieldGround(), "",
                                            R"(<Left GridX="1" GridY="1" Type="Effect/Flare" />)"
                                            R"(<Right GridX="14" GridY="1" Type="Effect/Flare" />)"));
        ASSERT_TRUE(LoadBattleMap("two_effects.map"));
        LoadMapObjects();
        ASSERT_EQ(terrain->getMapParticles().size(), 2u);
        const platform::ParticleSystem* left = terrain->getMapParticles().at(1)->system;
        const platform::ParticleSystem* right = terrain->getMapParticles().at(2)->system;
        // Distinct names and distinct movable objects show each effect got its own system.
        EXPECT_NE(left->getName(), right->getName());
        EXPECT_NE(left->getMovableObject(), right->getMovableObject());
        EXPECT_EQ(particles->getNumParticleSystems(), 2u);
        // Rendering a few frames shows both systems update together without failing.
        renderFrames(3);
    }

    TEST_F(TerrainTest, buildShouldStartAgainWithIdsCountingOnWhenTheSceneWasDestroyed)
    {
        ASSERT_TRUE(loadBattlefield());
        terrain->buildGrid();
        renderFrames(2);
        terrain->destroyScene();

        Ogre::SceneManager* scene = env().sceneManager;
        EXPECT_FALSE(terrain->isBuilt());
        for (const char* node : {"TerrainNode", "WaterNode", "GridNode"})
            EXPECT_FALSE(scene->hasSceneNode(node)) << node;
        EXPECT_FALSE(scene->hasLight("TerrainLight"));
        EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("TerrianMesh"));
        EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists("shadowdepthmap"));
        EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists("reflection"));
        EXPECT_TRUE(terrain->getPieces().empty());
        EXPECT_TRUE(terrain->getMapObjects().empty());
        // Every particle system the map made is gone, not merely detached.
        EXPECT_EQ(particles->getNumParticleSystems(), 0u);
        EXPECT_TRUE(scene->isSkyBoxEnabled()) << "the sky stays";
        renderFrames(2);

        // A second battle on the same run: the names are free again, the ids go on.
        ASSERT_TRUE(loadBattlefield());
        terrain->buildGrid();
        // The first battle used object ids 1 and 2 and particle id 1. The counters survive
        // `destroyScene`, so the second build starts at 3 and 2.
        EXPECT_EQ(terrain->getMapObjects().begin()->first, 3);
        EXPECT_EQ(terrain->getMapParticles().begin()->first, 2);
        renderFrames(2);
        int x = 0;
        int y = 0;
        // Picking must work again on the rebuilt ground.
        EXPECT_TRUE(pickCentreOf(8, 12, x, y));
        EXPECT_EQ(x, 8);
    }

    TEST_F(TerrainTest, destroySceneShouldDoNothingWhenNothingWasBuilt)
    {
        // A battle left before its map loaded, and a battle state that ends twice.
        terrain->destroyScene();
        terrain->destroyScene();
        EXPECT_FALSE(terrain->isBuilt());
        ASSERT_TRUE(loadBattlefield());
        terrain->destroyScene();
        terrain->destroyScene();
        EXPECT_EQ(terrain->getWaterNode(), nullptr);
        EXPECT_EQ(terrain->getGridNode(), nullptr);
        EXPECT_EQ(terrain->getShadowTarget(), nullptr);
        renderFrames(1);
    }

    TEST_F(TerrainTest, buildShouldRefuseAndBuildNothingWhenTheMapIsLargerThanTheIndicesReach)
    {
        // The upper limit follows `GridGeometry::isSupportedSize`. Sizes of 0 and below are
        // refused too, each with a critical log line containing "cells wide" and without creating
        // the light.
        for (int size : {GridGeometry::MaxMapSize + 1, 0, -3})
        {
            battleMap->size = size;
            EXPECT_FALSE(terrain->build()) << size;
            EXPECT_FALSE(terrain->isBuilt());
            EXPECT_FALSE(env().sceneManager->hasLight("TerrainLight"));
            EXPECT_TRUE(log->hasCritical("cells wide")) << size;
        }
        // The same limit holds when the size comes from the data store and the map is rebuilt
        // through the loader.
        data->setInt(kMapData + "MapSize", GridGeometry::MaxMapSize + 1, true);
        EXPECT_FALSE(RebuildBattleMap());
        EXPECT_FALSE(terrain->isBuilt());
    }

    TEST_F(TerrainTest, buildShouldDrawTheTileWhenACornerHasAnUnknownType)
    {
        // A letter outside the tables leaves the cell without types; a script may write any value.
        std::vector<std::string> terrainRows(4, "llll");
        // 'x' at (1, 1) is a terrain letter and 'q' at (2, 2) a ground letter that the loader's
        // tables do not know.
        terrainRows[1][1] = 'x';
        std::vector<std::string> groundRows(4, "gggg");
        groundRows[2][2] = 'q';
        writeMap("odd.map", mapText(terrainRows, groundRows));
        ASSERT_TRUE(LoadBattleMap("odd.map"));
        terrain->destroyScene();
        // After loading, cell index 3 × 4 + 3 (the last of 16) gets terrain type 9 and cell 0 gets
        // ground type -7, written directly into the store before building again.
        data->setInt(BattleMap::cellPath(3 * 4 + 3) + "/TerrainType", 9, true);
        data->setInt(BattleMap::cellPath(0) + "/GroundType", -7, true);
        ASSERT_TRUE(terrain->build());

        std::vector<Ogre::Vector3> vertices;
        std::vector<std::uint32_t> indices;
        ASSERT_TRUE(RayPicker::getMeshInformation(*terrain->getGroundEntity()->getMesh(), vertices, indices));
        const int tiles = 4 + 13;
        // The tile whose south-east corner is the cell without a type (its north-west corner cell (0, 0), its
        // index that plus 7): no corner mask holds that corner, so the tile is not flat low ground; it is still
        // written.
        const std::size_t first = 4u * ((0 + 7) * tiles + (0 + 7));
        // With an unmatched corner, the tile is not flat low ground; its first vertex sits at -3.
        EXPECT_FLOAT_EQ(vertices[first].y, -3.0f);
        // Vertex 3 minus vertex 0 is (24, 0, 24): the tile is still a full-size flat square.
        EXPECT_EQ(vertices[first + 3] - vertices[first], Ogre::Vector3(24.0f, 0.0f, 24.0f));
        // A tile of ordinary low ground (north-west corner cell (0, 2)) is flat at 0.
        const std::size_t plain = 4u * ((2 + 7) * tiles + (0 + 7));
        EXPECT_FLOAT_EQ(vertices[plain].y, 0.0f);
        // The grid and a frame must also cope with the odd types.
        terrain->buildGrid();
        renderFrames(1);
    }

    TEST_F(TerrainTest, buildGridShouldLineThePassableCellsWhenTheLoaderDrawsIt)
    {
        ASSERT_TRUE(loadBattlefield());
        terrain->buildGrid();
        Ogre::SceneNode* grid = terrain->getGridNode();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getName(), "GridNode");
        // The grid floats 0.5 above ground level, and its lines carry query flag 4, apart from the
        // ground's 1.
        EXPECT_FLOAT_EQ(grid->getPosition().y, 0.5f);
        ASSERT_EQ(grid->numAttachedObjects(), 1u);
        auto* lines = static_cast<Ogre::ManualObject*>(grid->getAttachedObject(0));
        EXPECT_EQ(lines->getName(), "GridObject");
        EXPECT_EQ(lines->getQueryFlags(), 4u);
        const auto expected = GridGeometry::gridLines(N, [&](int x, int y) { return battleMap->isPassable(x, y); });
        // Each line is two vertices in the manual object.
        EXPECT_EQ(vertexCountOf(lines), 2 * expected.size());
        // The pond's cells are closed: fewer lines than an open 16 x 16 field's 2 x 16 x 17.
        EXPECT_LT(expected.size(), static_cast<std::size_t>(2 * N * (N + 1)));

        // Built again (a loader step run twice), it replaces itself.
        terrain->buildGrid();
        EXPECT_EQ(terrain->getGridNode()->numAttachedObjects(), 1u);
    }

    TEST_F(TerrainTest, renderTargetUpdatesShouldHideWaterAndGridAndSetTheShadowViewWhenTheyRun)
    {
        ASSERT_TRUE(loadBattlefield());
        terrain->buildGrid();
        Ogre::RenderTargetEvent shadowPass;
        shadowPass.source = terrain->getShadowTarget();
        // Before the shadow target renders, water and grid lines are hidden, the player camera is
        // set reflected, and the shadow camera's view goes into the shared `texView` parameter.
        terrain->preRenderTargetUpdate(shadowPass);
        EXPECT_FALSE(terrain->getWaterNode()->getAttachedObject(0)->isVisible());
        EXPECT_FALSE(terrain->getGridNode()->getAttachedObject(0)->isVisible());
        EXPECT_TRUE(env().camera->isReflected());
        Ogre::GpuSharedParametersPtr shared = CameraController::shadowParameters();
        ASSERT_TRUE(shared);
        const Ogre::GpuConstantDefinition& view = shared->getConstantDefinition("texView");
        const Ogre::Matrix4 expected = cameraController->shadowCamera->getViewMatrix();
        // Element i is compared with row i / 4, column i % 4 of the shadow camera's view matrix.
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(shared->getFloatPointer(view.physicalIndex)[i], expected[i / 4][i % 4]) << i;

        // After the update, the water and grid are shown again and the reflection is undone.
        terrain->postRenderTargetUpdate(shadowPass);
        EXPECT_TRUE(terrain->getWaterNode()->getAttachedObject(0)->isVisible());
        EXPECT_TRUE(terrain->getGridNode()->getAttachedObject(0)->isVisible());
        EXPECT_FALSE(env().camera->isReflected());

        // Rendering leaves them shown and the camera unmirrored.
        renderFrames(2);
        EXPECT_TRUE(terrain->getWaterNode()->getAttachedObject(0)->isVisible());
        EXPECT_FALSE(env().camera->isReflected());
    }

    TEST_F(TerrainTest, shadowPassShouldGiveEveryMaterialADepthTechniqueWhenItHasNone)
    {
        ASSERT_TRUE(loadBattlefield());
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        const Ogre::String previous = materials.getActiveScheme();
        // Under this scheme, materials without a depth technique get one through the listener.
        // `CUBE_BLUE` gets the skipping material instead.
        materials.setActiveScheme(DepthMapSchemeListener::SchemeName);
        auto techniqueFor = [&](const char* name) {
            Ogre::MaterialPtr material = materials.getByName(name);
            material->load();
            return material->getBestTechnique()->getParent()->getName();
        };
        const std::string ground = techniqueFor("TerrainTile");
        const std::string cliff = techniqueFor("CliffMat3");
        const std::string fir = techniqueFor("MapObject/Fir");
        const std::string marker = techniqueFor("CUBE_BLUE");
        // The earlier scheme is restored before the checks, so rendering after this test uses it
        // again.
        materials.setActiveScheme(previous);
        EXPECT_EQ(ground, DepthMapSchemeListener::DepthMaterial);
        EXPECT_EQ(cliff, DepthMapSchemeListener::DepthMaterial);
        EXPECT_EQ(fir, DepthMapSchemeListener::DepthMaterial);
        EXPECT_EQ(marker, DepthMapSchemeListener::SkipMaterial) << "see-through markers cast no shadow";
    }

    TEST_F(TerrainTest, addMapObjectShouldSkipTheObjectWhenItsMeshCannotBeLoaded)
    {
        writeMap("bad_mesh.map", mapText(battlefieldTerrain(), battlefieldGround(),
                                         R"(<Gone GridX="2" GridY="9" Mesh="NoSuchThing.mesh" Type="Tree" />)"
                                         R"(<Fir1 GridX="8" GridY="9" Mesh="Fir.mesh" Type="Tree" />)"));
        ASSERT_TRUE(LoadBattleMap("bad_mesh.map"));
        LoadMapObjects();
        int id = -1;
        ASSERT_TRUE(data->getInt(kMapData + "MapObjModleInfo/Gone/Index", id, true));
        // The object whose mesh failed gets index 0, and it uses up no id: Fir1 still gets 1.
        EXPECT_EQ(id, 0);
        ASSERT_TRUE(data->getInt(kMapData + "MapObjModleInfo/Fir1/Index", id, true));
        EXPECT_EQ(id, 1);
        EXPECT_EQ(terrain->getMapObjects().size(), 1u);
        EXPECT_TRUE(log->hasCritical("NoSuchThing.mesh"));
    }

    TEST_F(TerrainTest, addOperationsShouldRefuseWhenNoTerrainStands)
    {
        battleMap->size = N;
        // Without a build, both adds return 0 and `buildGrid` makes no grid node; each logs a
        // critical line.
        EXPECT_EQ(terrain->addMapObject(1, 1, "Fir.mesh"), 0);
        EXPECT_EQ(terrain->addMapParticle(1, 1, "Effect/Flare"), 0);
        terrain->buildGrid();
        EXPECT_EQ(terrain->getGridNode(), nullptr);
        EXPECT_TRUE(log->hasCritical("needs a built terrain"));
    }

    TEST_F(TerrainTest, renderShouldDrawTheBattlefieldWhenTheCameraLooksAround)
    {
        ASSERT_TRUE(loadBattlefield());
        terrain->buildGrid();
        cameraController->setLookAt(centre(7), centre(6));
        // The screenshots are only printed; the colour check below is what the test asserts.
        const std::string overview = screenshot("overview");
        std::printf("screenshot: %s\n", overview.c_str());
        cameraController->setLookAt(centre(4), centre(6));
        std::printf("screenshot: %s\n", screenshot("ramp").c_str());
        cameraController->setLookAt(centre(12), centre(5));
        std::printf("screenshot: %s\n", screenshot("pond").c_str());

        // The frame has ground colours (green grass), not the viewport's background.
        cameraController->setLookAt(centre(7), centre(6));
        renderFrames(2);
        // Copies the rendered window into an RGBA image so its pixels can be read.
        Ogre::Image image(Ogre::PF_BYTE_RGBA, env().window->getWidth(), env().window->getHeight());
        env().window->copyContentsToMemory(Ogre::Box(0, 0, image.getWidth(), image.getHeight()), image.getPixelBox());
        int green = 0;
        // Sampling every 40 pixels gives 32 × 18 = 576 points; over 100 of them must be mostly
        // green.
        for (std::size_t y = 0; y < image.getHeight(); y += 40)
            for (std::size_t x = 0; x < image.getWidth(); x += 40)
            {
                const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                if (c.g > c.r && c.g > c.b)
                    ++green;
            }
        EXPECT_GT(green, 100);
    }
}
