// Cell markers: the cells they hold, the quads they draw on the ground, and what they leave behind.
#include "support/BattleSceneTest.h"

#include "battle_scene/terrain/AreaMarker.h"
#include "battle_scene/terrain/GridGeometry.h"

#include <Ogre.h>

namespace
{
    // Adds up the vertex counts of every section of the marker's manual object, so a test can
    // check how much geometry the marker submitted without rendering it.
    std::size_t vertexCountOf(const AreaMarker& marker)
    {
        std::size_t count = 0;
        for (Ogre::ManualObject::ManualObjectSection* section : marker.getObject()->getSections())
            count += section->getRenderOperation()->vertexData->vertexCount;
        return count;
    }

    class AreaMarkerTest : public BattleSceneTest
    {
    protected:
        AreaMarkerTest() : BattleSceneTest("area_marker") {}
    };

    // The cells are a flat list of x, z values read two at a time, so {3, 4, 5, 6, 3, 4} holds (3,
    // 4), (5, 6) and (3, 4) again.
    TEST_F(AreaMarkerTest, containsShouldFindACellListedTwiceWhenTheListRepeatsIt)
    {
        ASSERT_TRUE(loadBattlefield());
        const AreaMarker marker("CUBE_BLUE", std::vector<int>{3, 4, 5, 6, 3, 4});
        EXPECT_EQ(marker.getCells(), (std::vector<int>{3, 4, 5, 6, 3, 4})) << "kept as given, repeats included";
        EXPECT_TRUE(marker.contains(3, 4));
        EXPECT_TRUE(marker.contains(5, 6));
        EXPECT_FALSE(marker.contains(4, 3));
        // (4, 5) is made of the second and third values, but pairs only start at even indices, so
        // no cell matches it.
        EXPECT_FALSE(marker.contains(4, 5)) << "pairs are not read across their borders";
        // Three pairs at six vertices each give 18: the repeated pair is not merged.
        EXPECT_EQ(vertexCountOf(marker), 18u) << "six vertices a cell, the repeated one drawn twice";
    }

    TEST_F(AreaMarkerTest, containsShouldAnswerFalseWhenTheMarkerIsEmpty)
    {
        ASSERT_TRUE(loadBattlefield());
        const AreaMarker empty("CUBE_BLUE", std::vector<int>{});
        EXPECT_FALSE(empty.contains(0, 0));
        // An empty list produces sections with no vertices at all.
        EXPECT_EQ(vertexCountOf(empty), 0u);
        // A single trailing value has no partner, so the list holds no cell and (7, 0) is not
        // found either.
        const AreaMarker odd("CUBE_BLUE", std::vector<int>{7});
        EXPECT_FALSE(odd.contains(7, 0)) << "a value without its partner is no cell";
        // Renders one frame with the empty and odd markers in the scene.
        renderFrames(1);
    }

    TEST_F(AreaMarkerTest, constructorShouldReadTheCellsInDocumentOrderWhenGivenAListPath)
    {
        ASSERT_TRUE(loadBattlefield());
        // This constructor takes the data path first and the material second, the reverse of the
        // list constructor's order.
        const AreaMarker deploy("GameData/BattleData/MapData/Area/DeployArea/CoordList", "CUBE_BLUE");
        // The data holds the cells (1, 12) and (2, 12), in the order they appear.
        EXPECT_EQ(deploy.getCells(), (std::vector<int>{1, 12, 2, 12}));
        EXPECT_TRUE(deploy.contains(2, 12));
        EXPECT_EQ(deploy.getObject()->getSections().front()->getMaterialName(), "CUBE_BLUE");
    }

    TEST_F(AreaMarkerTest, destructorShouldRemoveItsNodeAndObjectWhenTheMarkerGoes)
    {
        ASSERT_TRUE(loadBattlefield());
        // Counts the root's children before and after, so the test only sees the marker's own
        // node.
        Ogre::SceneNode* root = env().sceneManager->getRootSceneNode();
        const auto before = root->numChildren();
        {
            // The inner block ends the marker's life before the final check, which is what runs
            // the destructor.
            const AreaMarker marker("CUBE_BLUE", std::vector<int>{1, 1, 2, 1});
            EXPECT_EQ(root->numChildren(), before + 1);
            // The node sits at the origin, so any height on the ground comes from the vertices
            // themselves.
            EXPECT_EQ(marker.getNode()->getPosition(), Ogre::Vector3::ZERO);
            renderFrames(1);
        }
        EXPECT_EQ(root->numChildren(), before);
    }

    TEST_F(AreaMarkerTest, markerShouldLieOnTheGroundWhenItCoversPlateauRampAndField)
    {
        ASSERT_TRUE(loadBattlefield());
        // The grid is built before the marker is made, so the marker's vertices can take the
        // ground heights checked below.
        terrain->buildGrid();
        // The deploy area's field, a plateau cell, the ramp and the cell at the foot of the cliff.
        AreaMarker marker("CUBE_BLUE", std::vector<int>{4, 2, 3, 5, 4, 5, 7, 2, 8, 12, 8, 13});
        // Both y limits come from corners lifted 0.5 above the ground: 10 + 0.5 on the plateau and
        // 0 + 0.5 on the field.
        const Ogre::AxisAlignedBox box = marker.getObject()->getBoundingBox();
        EXPECT_NEAR(box.getMaximum().y, 10.5f, 0.01f) << "plateau corners at 10 + 0.5";
        EXPECT_NEAR(box.getMinimum().y, 0.5f, 0.01f) << "field corners at 0 + 0.5";
        // Aims the camera at the centre of cell 5 on both axes and prints the saved image's path,
        // so the result can be inspected by eye.
        cameraController->setLookAt(GridGeometry::cellCentre(5, 16), GridGeometry::cellCentre(5, 16));
        std::printf("screenshot: %s\n", screenshot("markers").c_str());
    }
}
