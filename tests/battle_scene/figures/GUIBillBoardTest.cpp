// The squad billboards on the real GUI: both layouts load clean with the named widgets, the name plate's
// name, colour, icon and visibility, the rising value in frame-timer units, and the manager placing,
// hiding, removing and deleting billboards over points of the scene.
#include "battle_scene/figures/BillBoardLayout.h"
#include "battle_scene/figures/GUIBillBoardManager.h"
#include "battle_scene/figures/GUISquadBillBoard.h"
#include "battle_scene/figures/GUISquadValueBillBoard.h"
#include "battle_scene/FigureStage.h"
#include "core/FrameTimer.h"
#include "core/VxException.h"
#include "support/GuiTest.h"
#include "support/ManualCounter.h"
#include "support/MyGuiLogCapture.h"
#include "support/TestPaths.h"

#include <MyGUI.h>
#include <Ogre.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::IsEmpty;

namespace
{
    // Fixture that builds what a billboard needs on top of the GUI test environment: a frame timer
    // read from a manual counter, a figure stage whose camera looks at the origin from above and
    // behind, one scene node that every billboard follows, and the billboard manager bound to the
    // environment's camera.
    class GUIBillBoardTest : public GuiTest
    {
    protected:
        // The base environment has to exist first, because the stage, the node and the manager all
        // take its scene manager or camera. The manager is made last, and while it lives a second
        // manager is refused.
        void SetUp() override
        {
            GuiTest::SetUp();
            // The timer reads time only from `counter`, so time in these tests moves only through
            // frame().
            frameTimer = std::make_unique<FrameTimer>(counter);
            stage = std::make_unique<FigureStage>(*env().sceneManager, *env().camera);
            // Looking at the origin from (0, 40, 60) keeps points near the origin on screen, while
            // x = -500 lies well off its left edge.
            stage->lookFrom(Ogre::Vector3(0.0f, 40.0f, 60.0f), Ogre::Vector3(0.0f, 0.0f, 0.0f));
            node = env().sceneManager->getRootSceneNode()->createChildSceneNode();
            manager = std::make_unique<GUIBillBoardManager>(env().camera);
        }

        // Undoes SetUp in reverse order: the manager and the billboards it holds go before the
        // node they follow is destroyed, and the stage and timer go before the base environment is
        // torn down.
        void TearDown() override
        {
            manager.reset();
            env().sceneManager->destroySceneNode(node);
            stage.reset();
            frameTimer.reset();
            GuiTest::TearDown();
        }

        /// One frame of `ms` on the frame timer, then the manager's placement.
        void frame(int ms)
        {
            // The counter moves first and the timer then takes its step from it. Only after that
            // does the manager place the billboards, so each billboard sees this frame's timer
            // step.
            counter.advanceMilliseconds(ms);
            frameTimer->advance();
            manager->update(ms);
        }

        /// The window pixel the camera shows the node's point at.
        Ogre::Vector2 pixelOf(const Ogre::Vector3& world)
        {
            // Uses the same screen matrix and corner calculation as the layout, with the window
            // size the manager holds. It then adds the layout's PointRight and PointBelow offsets
            // to that corner.
            const Ogre::Matrix4 screen =
                BillBoardLayout::screenMatrix(env().camera->getProjectionMatrix(), env().camera->getViewMatrix());
            return BillBoardLayout::corner(screen, world, manager->windowWidth, manager->windowHeight) +
                   Ogre::Vector2(BillBoardLayout::PointRight, BillBoardLayout::PointBelow);
        }

        GUISquadBillBoard* addPlate()
        {
            // The manager takes ownership of the billboard. The raw pointer that comes back is
            // kept only for the test's checks.
            return manager->add(std::make_unique<GUISquadBillBoard>(node));
        }

        GUISquadValueBillBoard* addValue()
        {
            return manager->add(std::make_unique<GUISquadValueBillBoard>(node));
        }

        // Declared before frameTimer, which is built from it, so it is destroyed after the timer.
        ManualCounter counter;
        std::unique_ptr<FrameTimer> frameTimer;
        std::unique_ptr<FigureStage> stage;
        // Created under the root node in SetUp and destroyed explicitly in TearDown, after the
        // manager is gone.
        Ogre::SceneNode* node = nullptr;
        std::unique_ptr<GUIBillBoardManager> manager;
    };

    TEST_F(GUIBillBoardTest, billboardsShouldLoadTheirLayoutsWithoutComplaintWhenBuilt)
    {
        // The capture is opened before either billboard is built. Any layout or resource complaint
        // raised while building them or setting an icon is therefore recorded.
        MyGuiLogCapture log;
        GUISquadBillBoard* plate = addPlate();
        GUISquadValueBillBoard* value = addValue();
        plate->setTroopIcon(3);
        EXPECT_THAT(log.problems(), IsEmpty());

        EXPECT_EQ(plate->getType(), 0);
        EXPECT_EQ(value->getType(), 0);
        // The plate moves, fades and hides with what is on it.
        EXPECT_EQ(plate->nameText->getParent(), plate->image);
        EXPECT_EQ(plate->icon->getParent(), plate->image);
        EXPECT_EQ(plate->image->getParent(), nullptr);
        // The value's text is a root widget of its own. It starts hidden and inactive, while the
        // plate starts with its squad-visible flag set.
        EXPECT_EQ(value->valueText->getParent(), nullptr);
        EXPECT_FALSE(value->valueText->getVisible());
        EXPECT_FALSE(value->active);
        EXPECT_TRUE(plate->visible);
    }

    TEST_F(GUIBillBoardTest, namePlateShouldShowTheNameInItsColourAndTheTroopIconWhenSet)
    {
        GUISquadBillBoard* plate = addPlate();
        plate->setName("北境轻步兵", MyGUI::Colour::Red);
        EXPECT_EQ(plate->nameText->getCaption().asUTF8(), "北境轻步兵");
        EXPECT_EQ(plate->nameText->getTextColour(), MyGUI::Colour::Red);

        // Expected icon resource names for troop types 0 to 3, in order.
        const char* icons[] = {"LightInfIcon", "HeavyInfIcon", "BowmanIcon", "SaintIcon"};
        for (int type = 0; type < 4; ++type)
        {
            plate->setTroopIcon(type);
            ASSERT_NE(plate->icon->getItemResource(), nullptr);
            EXPECT_EQ(plate->icon->getItemResource()->getResourceName(), icons[type]);
            EXPECT_EQ(plate->icon->getItemSelect(), 0u) << "the badge is shown";
        }
        // Types 7 and -1 fall outside the four known types, so the icon set for type 3 must stay.
        plate->setTroopIcon(7);
        plate->setTroopIcon(-1);
        EXPECT_EQ(plate->icon->getItemResource()->getResourceName(), "SaintIcon") << "an unknown type keeps the icon";
    }

    TEST_F(GUIBillBoardTest, managerShouldPlaceThePlateOverItsPointWhenThePointIsOnScreen)
    {
        GUISquadBillBoard* plate = addPlate();
        node->setPosition(4.0f, 2.0f, -3.0f);
        frame(16);
        // pixelOf is called after the frame, so it uses the same camera state the frame placed the
        // plate with.
        const Ogre::Vector2 point = pixelOf(node->_getDerivedPosition());
        EXPECT_TRUE(plate->image->getVisible());
        // The plate's top-left corner sits 70 pixels left of the point and 150 pixels above it.
        // The expected value is truncated like an int widget coordinate, so a point at x 640.7
        // gives a left of 570.
        EXPECT_EQ(plate->image->getLeft(), static_cast<int>(point.x - 70.0f));
        EXPECT_EQ(plate->image->getTop(), static_cast<int>(point.y - 150.0f));
        EXPECT_FLOAT_EQ(plate->image->getAlpha(), 1.0f);

        // Far off to the left of the view: hidden.
        node->setPosition(-500.0f, 2.0f, -3.0f);
        frame(16);
        EXPECT_FALSE(plate->image->getVisible());
    }

    TEST_F(GUIBillBoardTest, namePlateShouldStayHiddenButKeepMovingWhenItsSquadIsHidden)
    {
        GUISquadBillBoard* plate = addPlate();
        // Only the squad's hidden flag is cleared. The node stays at the origin, which is on
        // screen.
        plate->visible = false;
        node->setPosition(0.0f, 0.0f, 0.0f);
        frame(16);
        EXPECT_FALSE(plate->image->getVisible());
        // The left edge is read while the plate is hidden. The later comparison shows that
        // placement still runs for hidden plates.
        const int firstLeft = plate->image->getLeft();
        node->setPosition(6.0f, 0.0f, 0.0f);
        frame(16);
        EXPECT_FALSE(plate->image->getVisible());
        // With this camera, moving the node toward +x moves its pixel to the right, so the left
        // edge grows.
        EXPECT_GT(plate->image->getLeft(), firstLeft);
    }

    TEST_F(GUIBillBoardTest, valueShouldRiseFadeAndClearInAboutTwoAndAHalfSecondsWhenShown)
    {
        GUISquadValueBillBoard* value = addValue();
        node->setPosition(0.0f, 0.0f, 0.0f);
        value->showValue("-3", MyGUI::Colour(1.0f, 0.2f, 0.2f, 1.0f));
        EXPECT_TRUE(value->active);
        EXPECT_EQ(value->valueText->getCaption().asUTF8(), "-3");

        frame(1000); // a long first frame: the climb counts the frame timer's sixtieths
        // 1000 ms at sixty steps a second gives a rise of 60, and the text is still fully opaque.
        EXPECT_FLOAT_EQ(value->rise, 60.0f);
        EXPECT_TRUE(value->valueText->getVisible());
        EXPECT_FLOAT_EQ(value->valueText->getAlpha(), 1.0f);

        frame(500);
        // Another 500 ms adds 30 steps, and the fade has begun.
        EXPECT_FLOAT_EQ(value->rise, 90.0f);
        EXPECT_NEAR(value->valueText->getAlpha(), 0.8f, 1e-5f);

        frame(1000);
        // After 2.5 s in all, the rise is 150 and the text is fully faded, but the value still
        // counts as active. Clearing waits for the next frame.
        EXPECT_FLOAT_EQ(value->rise, 150.0f);
        EXPECT_FLOAT_EQ(value->valueText->getAlpha(), 0.0f);
        EXPECT_TRUE(value->active);

        // This extra frame clears everything at once: the value goes inactive, the text is hidden,
        // the caption is emptied and the rise is reset to zero.
        frame(16);
        EXPECT_FALSE(value->active);
        EXPECT_FALSE(value->valueText->getVisible());
        EXPECT_EQ(value->valueText->getCaption().asUTF8(), "");
        EXPECT_FLOAT_EQ(value->rise, 0.0f);
    }

    TEST_F(GUIBillBoardTest, valueShouldRestartFromTheBottomAtFullOpacityWhenShownAgainWhileRising)
    {
        GUISquadValueBillBoard* value = addValue();
        value->showValue("-3", MyGUI::Colour::Red);
        // 1600 ms leaves the first value rising and part way through its fade.
        frame(1600);
        // Showing a new value resets the rise to 0 and the alpha to 1, and replaces the colour and
        // caption, without waiting for the first value to clear.
        value->showValue("全灭", MyGUI::Colour::White);
        EXPECT_FLOAT_EQ(value->rise, 0.0f);
        EXPECT_FLOAT_EQ(value->valueText->getAlpha(), 1.0f);
        EXPECT_EQ(value->valueText->getTextColour(), MyGUI::Colour::White);
        EXPECT_EQ(value->valueText->getCaption().asUTF8(), "全灭");
    }

    TEST_F(GUIBillBoardTest, idleValueShouldDrawNothingWhenOnScreen)
    {
        GUISquadValueBillBoard* value = addValue();
        // The node is at the origin, on screen, yet an idle value draws nothing and its rise stays
        // at 0.
        frame(16);
        EXPECT_FALSE(value->valueText->getVisible());
        EXPECT_FLOAT_EQ(value->rise, 0.0f);
    }

    TEST_F(GUIBillBoardTest, valueShouldWaitWhileItsSquadIsOffScreen)
    {
        GUISquadValueBillBoard* value = addValue();
        value->showValue("-1", MyGUI::Colour::Red);
        node->setPosition(-500.0f, 0.0f, 0.0f); // far off to the left of the view
        // While the point is off screen the rise does not advance, and the value stays active.
        frame(500);
        EXPECT_FALSE(value->valueText->getVisible());
        EXPECT_TRUE(value->active);
        EXPECT_FLOAT_EQ(value->rise, 0.0f);
    }

    TEST_F(GUIBillBoardTest, removeShouldDeleteAListedBillboardAndIgnoreAnyOther)
    {
        GUISquadBillBoard* first = addPlate();
        GUISquadValueBillBoard* second = addValue();
        GUISquadBillBoard* third = addPlate();
        // Built on the stack and never added to the manager. Its destructor runs at the end of the
        // scope, so remove must not take it.
        GUISquadBillBoard stranger(node);

        manager->remove(&stranger);
        EXPECT_EQ(manager->getBillboards().size(), 3u);
        // Removing the middle entry deletes it and keeps the other two in their original order.
        manager->remove(second);
        ASSERT_EQ(manager->getBillboards().size(), 2u);
        EXPECT_EQ(manager->getBillboards()[0].get(), first);
        EXPECT_EQ(manager->getBillboards()[1].get(), third);
        // The pointer now only holds the address of a deleted billboard. It matches no entry, so
        // nothing changes.
        manager->remove(second);
        EXPECT_EQ(manager->getBillboards().size(), 2u);
    }

    TEST_F(GUIBillBoardTest, secondManagerShouldBeRefusedWhileOneExists)
    {
        try
        {
            // The fixture's manager still exists, so constructing another throws the singleton's
            // constructor error.
            GUIBillBoardManager second(env().camera);
            FAIL() << "a second manager was made";
        }
        catch (const velkai::VxException& e)
        {
            EXPECT_EQ(e.getMessage(), "VxSingleton error : constructor");
        }
        // The fixture's manager is untouched by the refused construction.
        EXPECT_EQ(manager->windowWidth, 1280);
        EXPECT_EQ(manager->windowHeight, 720);
    }

    TEST_F(GUIBillBoardTest, platesShouldReadOverTheFiguresWhenPictured)
    {
        struct Squad
        {
            const char* mesh;
            const char* material;
            const char* name;
            MyGUI::Colour colour;
            int type;
            Ogre::Vector3 at;
        };
        // Three squads, each with its own mesh, material, name colour, troop type and place on the
        // stage.
        const Squad squads[] = {
            {"LightInfLeader.mesh", "Figure/Blue", "王都近卫", MyGUI::Colour::Blue, 0, Ogre::Vector3(-14.0f, 0.0f, 0.0f)},
            {"BowmanLeader.mesh", "Figure/Red", "北境弓手", MyGUI::Colour::Red, 2, Ogre::Vector3(0.0f, 0.0f, -6.0f)},
            {"SaintLeader.mesh", "Figure/Green", "白塔圣徒", MyGUI::Colour::Green, 3, Ogre::Vector3(14.0f, 0.0f, 0.0f)},
        };
        std::vector<Ogre::SceneNode*> leaders;
        for (const Squad& squad : squads)
        {
            Ogre::Entity* figure = stage->figure(squad.mesh, squad.material);
            stage->place(figure, squad.at, 0.0f);
            // Each plate and value follows the node that the stage put its figure on.
            auto* plate = manager->add(std::make_unique<GUISquadBillBoard>(figure->getParentSceneNode()));
            plate->setName(squad.name, squad.colour);
            plate->setTroopIcon(squad.type);
            auto* value = manager->add(std::make_unique<GUISquadValueBillBoard>(figure->getParentSceneNode()));
            // The type 3 squad gets a different caption from the others.
            value->showValue(squad.type == 3 ? "全灭" : "-2", MyGUI::Colour(1.0f, 0.3f, 0.2f, 1.0f));
        }
        // The camera moves after the billboards exist. The 400 ms frame then places them for the
        // new view before the screenshot is taken.
        stage->lookFrom(Ogre::Vector3(10.0f, 45.0f, 40.0f), Ogre::Vector3(0.0f, 0.0f, -8.0f));
        frame(400);
        env().screenshot(testpaths::testBinaryDir() + "/billboards.png");
        // Only the name plates are checked. Value billboards fail the cast and are skipped.
        for (const std::unique_ptr<GUIBillBoard>& billboard : manager->getBillboards())
            if (auto* plate = dynamic_cast<GUISquadBillBoard*>(billboard.get()))
                EXPECT_TRUE(plate->image->getVisible());
    }
}
