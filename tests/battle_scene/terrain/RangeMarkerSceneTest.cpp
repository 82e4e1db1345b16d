// The player's ranges on the battlefield: the marked cells and the path arrows toward the hovered cell, where
// they lie and which way they point, and what is left when the range goes.
#include "support/BattleSceneTest.h"

#include "battle/orders/SquadManager.h"
#include "battle/ranges/PlayerRanges.h"
#include "battle/squads/Squad.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/MoveArrowMarker.h"
#include "battle_scene/terrain/RangeMarkerScene.h"

#include <Ogre.h>

#include <cstdio>
#include <memory>

namespace
{
    class RangeMarkerSceneTest : public BattleSceneTest
    {
    protected:
        RangeMarkerSceneTest() : BattleSceneTest("range_marker") {}

        void SetUp() override
        {
            BattleSceneTest::SetUp();
            squads = std::make_unique<SquadManager>();
            scene = std::make_unique<RangeMarkerScene>();
            // Gives ground types 0 to 3 the same InfAp modifier of 1.0, so no ground type weighs
            // differently in the ranges below.
            for (int ground = 0; ground < 4; ++ground)
                data->setFloat("StaticData/GroundData/Ground" + std::to_string(ground) + "/GroundModifier/InfAp",
                               1.0f, true);
        }

        void TearDown() override
        {
            // The range scene and the squads are released before the base fixture's teardown,
            // while the scene manager they used is still there.
            scene.reset();
            squads.reset();
            BattleSceneTest::TearDown();
        }

        /// A squad of the player on a cell of the battlefield with that much AP.
        Squad& guard(int x, int y, float ap)
        {
            // Each call writes the same "Guard" record, team and AP before constructing the
            // `Squad`, so the squad sees these values. A second call would overwrite the first
            // squad's record.
            const std::string record = std::string(Squad::ListPath) + "/Guard";
            data->setString("GameData/BattleData/Team/Team1/Relation", std::string("player"), true);
            data->setString(record + "/TeamId", std::string("Team1"), true);
            data->setString(record + "/HorseId", std::string("none"), true);
            data->setFloat(record + "/ActionPoint", ap, true);
            // The squad lives in a `unique_ptr` inside the manager, so the returned reference
            // stays valid as more squads are added.
            squads->squads.push_back(std::make_unique<Squad>("Guard", 1, x, y));
            return *squads->squads.back();
        }

        std::unique_ptr<SquadManager> squads;
        std::unique_ptr<RangeMarkerScene> scene;
    };

    TEST_F(RangeMarkerSceneTest, showPathArrowsShouldLayArrowsOnThePathPointingTheWayItGoesWhenACellIsHovered)
    {
        ASSERT_TRUE(loadBattlefield());
        terrain->buildGrid();
        const Squad& squad = guard(4, 8, 5.0f);
        PlayerRanges ranges;
        // Computing the range is what makes the scene create the marker and arrows; the test never
        // calls the scene directly.
        ranges.computeMoveRange(squad);
        ASSERT_NE(scene->getMarker(), nullptr);
        EXPECT_EQ(scene->getMarker()->getCells(), ranges.getRange().getMarkedCells());
        EXPECT_EQ(scene->getMarker()->getObject()->getSections().front()->getMaterialName(), "CUBE_BLUE");
        // The arrow count follows the squad: five here with 5 AP, and four in the next test with
        // 3.5 AP.
        ASSERT_EQ(scene->getArrows().size(), 5u);
        for (const auto& arrow : scene->getArrows())
            EXPECT_FALSE(arrow->isVisible()) << "hidden until a cell is hovered";

        // Up the ramp onto the plateau: (4, 7), (4, 6), (4, 5) ramp, (4, 4) and (4, 3) on top.
        ASSERT_EQ(ranges.buildPath(4, 3), (std::vector<int>{4, 7, 4, 6, 4, 5, 4, 4, 4, 3}));
        // The path has five steps from (4, 8). Arrow i stands on cell (4, 3 + i), so arrow 0 sits
        // on the hovered goal (4, 3) and arrow 4 on the first step (4, 7). The start cell gets no
        // arrow.
        ranges.showPathArrows(true, 4, 3);
        for (int i = 0; i < 5; ++i)
        {
            const MoveArrowMarker& arrow = *scene->getArrows()[i];
            ASSERT_TRUE(arrow.isVisible()) << "arrow " << i;
            const int cellY = 3 + i;
            const Ogre::Vector3 at = arrow.getNode()->getPosition();
            EXPECT_FLOAT_EQ(at.x, GridGeometry::cellCentre(4, 16));
            EXPECT_FLOAT_EQ(at.z, GridGeometry::cellCentre(cellY, 16));
            // Each arrow floats 4 units above the terrain height under its own centre, so arrows
            // on the ramp climb with it.
            EXPECT_NEAR(at.y, terrain->getHeight(at.x, at.z) + 4.0f, 0.001f);
            // Rotating -Z by the node's orientation gives the arrow's forward direction. Moving to
            // a smaller cell y means moving toward -z in the world.
            const Ogre::Vector3 forward = arrow.getNode()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
            EXPECT_NEAR(forward.z, -1.0f, 0.001f) << "walking north, toward smaller y";
            EXPECT_EQ(arrow.getEntity()->getSubEntity(0)->getMaterialName(), "MoveArrow");
        }
        // Arrow 0 stands on (4, 3) on the plateau top, so it sits higher than the plateau's 10.
        EXPECT_GT(scene->getArrows()[0]->getNode()->getPosition().y, 10.0f) << "the first arrow is on the plateau";

        // The target (7, 8) is three cells east of (4, 8). Only arrows 0 to 2 are used, and they
        // turn to +x.
        ranges.showPathArrows(true, 7, 8); // three steps east
        const Ogre::Vector3 east = scene->getArrows()[0]->getNode()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
        EXPECT_NEAR(east.x, 1.0f, 0.001f);
        EXPECT_FALSE(scene->getArrows()[3]->isVisible());
        // (15, 15) lies outside the 5 AP range, so no path exists and every arrow is hidden.
        ranges.showPathArrows(true, 15, 15);
        for (const auto& arrow : scene->getArrows())
            EXPECT_FALSE(arrow->isVisible()) << "a cell outside the range hides them";
    }

    TEST_F(RangeMarkerSceneTest, leaveRangeModeShouldRemoveTheMarkerAndEveryArrowFromTheScene)
    {
        ASSERT_TRUE(loadBattlefield());
        Ogre::SceneNode* root = env().sceneManager->getRootSceneNode();
        const auto nodesBefore = root->numChildren();
        const Squad& squad = guard(8, 12, 3.5f);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        // The marker and each of the four arrows hang directly under the root node, one child
        // apiece.
        EXPECT_EQ(root->numChildren(), nodesBefore + 1 + 4) << "the marker and four arrows";
        ranges.showPathArrows(true, 8, 14);
        renderFrames(1);
        // Leaving range mode removes the marker and all arrows, including those shown by the hover
        // just before, and rendering one frame in between does not keep any of them.
        ranges.leaveRangeMode(false);
        EXPECT_EQ(root->numChildren(), nodesBefore);
        EXPECT_EQ(scene->getMarker(), nullptr);

        // Target cells use the marker alone, so only one node comes back.
        ranges.computeTargetCells(squad, 5, 2, 3);
        EXPECT_EQ(root->numChildren(), nodesBefore + 1) << "target cells come without arrows";
        // Destroying the scene removes the marker it still shows and clears the current-scene
        // pointer.
        scene.reset();
        EXPECT_EQ(root->numChildren(), nodesBefore) << "the scene takes down what it still shows when it goes";
        EXPECT_EQ(RangeScene::getCurrent(), nullptr);
    }

    TEST_F(RangeMarkerSceneTest, moveRangeShouldBePicturedWithItsArrowsUpTheRamp)
    {
        ASSERT_TRUE(loadBattlefield());
        terrain->buildGrid();
        const Squad& squad = guard(4, 8, 5.0f);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        // Hovering (5, 4) shows all five arrows, which the count at the end checks.
        ranges.showPathArrows(true, 5, 4);
        // Further out than in play, to show the whole range: the field, the ramp and the plateau's edge.
        cameraController->distance = 170.0f;
        cameraController->setLookAt(GridGeometry::cellCentre(4, 16), GridGeometry::cellCentre(7, 16));
        // The screenshot's path is printed so the picture can be found after the run.
        std::printf("screenshot: %s\n", screenshot("ranges").c_str());
        int shown = 0;
        for (const auto& arrow : scene->getArrows())
            shown += arrow->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 5);
    }
}
