// The battle camera: keeping the look-at point on the map, panning by screen steps, standing over the ground,
// and the shadow camera that follows it.
#include "support/BattleSceneTest.h"

#include "battle_scene/terrain/GridGeometry.h"

#include <Ogre.h>

namespace
{
    // On a 16-cell map kEdge is 16 × 12 = 192, the limit that the clamp cases below expect on each
    // axis.
    constexpr int N = 16;
    const float kEdge = N * 12.0f;

    float centre(int cell) { return GridGeometry::cellCentre(cell, N); }

    class CameraControllerTest : public BattleSceneTest
    {
    protected:
        CameraControllerTest() : BattleSceneTest("camera") {}

        // Compares the look-at fields exactly, to within float rounding, because every expected
        // value below can be reached exactly.
        void expectLookAt(float x, float z)
        {
            EXPECT_FLOAT_EQ(cameraController->lookAtX, x);
            EXPECT_FLOAT_EQ(cameraController->lookAtZ, z);
        }

        // Uses the world position, which includes any parent nodes, not the camera's local offset.
        Ogre::Vector3 cameraPosition() { return env().camera->getRealPosition(); }
    };

    TEST_F(CameraControllerTest, constructorShouldGiveDefaultsAndLeavePlayerCamWhenNoBattleWasLoaded)
    {
        // A fresh controller on a camera somewhere else: it does not move it.
        cameraController.reset();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        env().camera->setPosition(50, 0, 50);
#pragma GCC diagnostic pop
        cameraController = std::make_unique<CameraController>();
        EXPECT_EQ(cameraPosition(), Ogre::Vector3(50, 0, 50));
        // With zero bounds, any later setLookAt is clamped to the origin until a battlefield gives
        // real bounds.
        EXPECT_FLOAT_EQ(cameraController->distance, 75.0f);
        expectLookAt(0.0f, 0.0f);
        EXPECT_FLOAT_EQ(cameraController->boundX, 0.0f);
        EXPECT_FLOAT_EQ(cameraController->boundZ, 0.0f);
        EXPECT_EQ(cameraController->camera, env().camera);
        EXPECT_EQ(cameraController->terrain, terrain.get());

        const Ogre::Camera* shadow = cameraController->shadowCamera;
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->getName(), "ShadowMapCamera");
        EXPECT_EQ(shadow->getProjectionType(), Ogre::PT_ORTHOGRAPHIC);
        // The orthographic window is 136 units square and its depth runs from 10 to 300; the
        // texProj checks below use these numbers.
        EXPECT_FLOAT_EQ(shadow->getOrthoWindowWidth(), 136.0f);
        EXPECT_FLOAT_EQ(shadow->getOrthoWindowHeight(), 136.0f);
        EXPECT_FLOAT_EQ(shadow->getNearClipDistance(), 10.0f);
        EXPECT_FLOAT_EQ(shadow->getFarClipDistance(), 300.0f);
    }

    // Runs on the plain fixture with no battlefield, so the bounds are still zero.
    TEST_F(CameraControllerTest, setLookAtShouldStayAtTheOriginWhenCalledBeforeAnyBattle)
    {
        // "SetCamera" from a chapter before the first battle: no map, bounds 0.
        cameraController->setLookAt(100.0f, -50.0f);
        expectLookAt(0.0f, 0.0f);
        // (100, -50) is clamped to (0, 0), and the camera then stands at that point plus (45, 75,
        // 45).
        EXPECT_TRUE(cameraPosition().positionEquals(Ogre::Vector3(45, 75, 45), 1e-3f));
        cameraController->pan(30.0f, 10.0f);
        expectLookAt(0.0f, 0.0f);
    }

    TEST_F(CameraControllerTest, texProjShouldMapTheShadowCamerasClipSpaceIntoTheTextureWhenMade)
    {
        // Reads texProj's 16 floats in row-major order to rebuild the stored matrix.
        Ogre::GpuSharedParametersPtr shared = CameraController::shadowParameters();
        ASSERT_TRUE(shared);
        const Ogre::GpuConstantDefinition& texProj = shared->getConstantDefinition("texProj");
        Ogre::Matrix4 stored;
        for (int i = 0; i < 16; ++i)
            stored[i / 4][i % 4] = shared->getFloatPointer(texProj.physicalIndex)[i];
        // A point at the middle of the shadow camera's view lands in the middle of the map; its corners on the
        // texture's corners, v running down.
        const Ogre::Matrix4 projection = cameraController->shadowCamera->getProjectionMatrixWithRSDepth();
        // The bias halves x and adds 0.5, and negates and halves y before adding 0.5, so that v
        // runs down; z passes through unchanged.
        const Ogre::Matrix4 expected = Ogre::Matrix4(0.5f, 0, 0, 0.5f, 0, -0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1) * projection;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(stored[i / 4][i % 4], expected[i / 4][i % 4], 1e-6f) << i;
        // Tracing the corner: x = -68 is clip -1, and 0.5 × -1 + 0.5 = 0; y = 68 is clip 1, and
        // -0.5 × 1 + 0.5 = 0.
        const Ogre::Vector3 topLeft = stored * Ogre::Vector3(-68.0f, 68.0f, -10.0f);
        EXPECT_NEAR(topLeft.x, 0.0f, 1e-4f);
        EXPECT_NEAR(topLeft.y, 0.0f, 1e-4f);
        const Ogre::Vector3 middle = stored * Ogre::Vector3(0.0f, 0.0f, -150.0f);
        EXPECT_NEAR(middle.x, 0.5f, 1e-4f);
        EXPECT_NEAR(middle.y, 0.5f, 1e-4f);
        // GL's depth range: near -1, far 1 (the shaders map it to 0 .. 1 themselves).
        EXPECT_NEAR((stored * Ogre::Vector3(0.0f, 0.0f, -10.0f)).z, -1.0f, 1e-4f);
        EXPECT_NEAR((stored * Ogre::Vector3(0.0f, 0.0f, -300.0f)).z, 1.0f, 1e-4f);
    }

    // Loading the battlefield in SetUp gives the controller the map's bounds; if the ASSERT fails,
    // the test body is skipped.
    class CameraOnMapTest : public CameraControllerTest
    {
    protected:
        void SetUp() override
        {
            CameraControllerTest::SetUp();
            ASSERT_TRUE(loadBattlefield());
        }
    };

    // A requested look-at point and the point expected after clamping.
    struct ClampCase
    {
        float x, z;
        float expectedX, expectedZ;
    };

    class CameraClamp : public CameraOnMapTest, public ::testing::WithParamInterface<ClampCase>
    {
    };

    TEST_P(CameraClamp, setLookAtShouldClampEachAxisAloneWhenThePointLeavesTheMap)
    {
        cameraController->setLookAt(GetParam().x, GetParam().z);
        expectLookAt(GetParam().expectedX, GetParam().expectedZ);
    }

    // The cases cover a point inside the map, x alone beyond the edge, both axes beyond it, a
    // point exactly on the corner, and z one unit past -192 while x stays.
    INSTANTIATE_TEST_SUITE_P(
        Points, CameraClamp,
        ::testing::Values(ClampCase{10.0f, -20.0f, 10.0f, -20.0f}, ClampCase{500.0f, -30.0f, kEdge, -30.0f},
                          ClampCase{-1000.0f, 1000.0f, -kEdge, kEdge}, ClampCase{kEdge, -kEdge, kEdge, -kEdge},
                          ClampCase{3.0f, -193.0f, 3.0f, -kEdge}));

    // A screen step (dx, dy) adds (dx + dy) / 2 to x and (dy - dx) / 2 to z; for (-4, 2) that is x
    // - 1 and z + 3, giving (9, 3).
    TEST_F(CameraOnMapTest, panShouldTurnTheScreenStepAndHalveItWhenTheMouseScrolls)
    {
        cameraController->setLookAt(0.0f, 0.0f);
        cameraController->pan(10.0f, 0.0f); // to the right: toward +x and -z
        expectLookAt(5.0f, -5.0f);
        cameraController->pan(0.0f, 10.0f); // down the screen: toward +x and +z
        expectLookAt(10.0f, 0.0f);
        cameraController->pan(-4.0f, 2.0f);
        expectLookAt(9.0f, 3.0f);
    }

    TEST_F(CameraOnMapTest, panShouldStopOnTheEdgeWhileTheOtherAxisMovesWhenItPushesAgainstTheMap)
    {
        // Each pan(-20, 0) moves x by -10, which the clamp holds at -192, while z gains 10 each
        // time.
        cameraController->setLookAt(-kEdge, 0.0f);
        cameraController->pan(-20.0f, 0.0f);
        expectLookAt(-kEdge, 10.0f);
        cameraController->pan(-20.0f, 0.0f);
        expectLookAt(-kEdge, 20.0f);
    }

    // On the plain the ground is at 0, so the camera sits at the point plus (45, 75, 45); the
    // shadow camera sits at the point plus (-98, 62) at height 80.
    TEST_F(CameraOnMapTest, updateShouldLiftTheMainCameraWhenTheGroundIsHigh)
    {
        cameraController->setLookAt(centre(8), centre(12));
        const Ogre::Vector3 plain = cameraPosition();
        EXPECT_TRUE(plain.positionEquals(Ogre::Vector3(centre(8) + 45, 75, centre(12) + 45), 1e-3f));
        const Ogre::Vector3 shadowOnPlain = cameraController->shadowCamera->getRealPosition();
        EXPECT_TRUE(shadowOnPlain.positionEquals(Ogre::Vector3(centre(8) - 98, 80, centre(12) + 62), 1e-3f));

        cameraController->setLookAt(centre(4), centre(2)); // on the plateau
        // On the plateau, ground height 10 lifts the main camera from 75 to 85.
        EXPECT_TRUE(cameraPosition().positionEquals(Ogre::Vector3(centre(4) + 45, 85, centre(2) + 45), 1e-3f));
        EXPECT_FLOAT_EQ(cameraController->shadowCamera->getRealPosition().y, 80.0f) << "the shadow camera stays level";

        // Both look where they should: the main camera at the point, the shadow camera along the light.
        const Ogre::Vector3 view = env().camera->getRealDirection();
        // The main camera's view points from its offset back toward the look-at point; the shadow
        // camera looks along (1, -1, -1).
        EXPECT_TRUE(view.directionEquals(Ogre::Vector3(-45, -75, -45), Ogre::Degree(0.01f)));
        const Ogre::Vector3 light = cameraController->shadowCamera->getRealDirection();
        EXPECT_TRUE(light.directionEquals(Ogre::Vector3(1, -1, -1), Ogre::Degree(0.01f)));
    }

    TEST_F(CameraOnMapTest, setLookAtShouldStandOverTheRampWhenThePointIsOnASlope)
    {
        // On a slope the camera rises with the ground below the point.
        const float x = centre(4) - 12.0f;
        const float z = centre(4) + 14.0f;
        cameraController->setLookAt(x, z);
        // The expected height is 75 plus 10 × 10 / 24 ≈ 4.17 of the plateau's 10, about 79.17,
        // with 0.05 allowed for interpolation.
        EXPECT_NEAR(cameraPosition().y, 75.0f + 10.0f * 10.0f / 24.0f, 0.05f);
    }
}
