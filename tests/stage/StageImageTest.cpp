/*
 * Exercises the story stage's pictures through the Lua "GUI" calls, running each call on an opened
 * stage and then moving time on with frame(ms) while reading widget state, the stage's layer
 * records and whether the script still waits. StageImageTest opens the stage before every test;
 * showImage builds the call text and textureOf reads an image box's texture. For a layer change,
 * the new picture goes to the layer's "Universal" partner, which fades in while the layer fades
 * out; afterwards the layer itself holds the picture at full alpha and the partner is hidden. A
 * screenshot helper compares pixel brightness to check what is drawn over what.
 */
#include "StageTest.h"

#include "gui/GUISLWindow.h"
#include "gui/GUISystem.h"
#include "gui/StoryScriptLibrary.h"
#include "support/TestPaths.h"

#include <MyGUI.h>
#include <OgreColourValue.h>
#include <OgreDataStream.h>
#include <OgreImage.h>

#include <fstream>

#include <string>

// Pictures on the story stage: the four layers and their cross-fades, clearing the characters, and the
// speaker's name.
namespace
{
    class StageImageTest : public StageTest
    {
    protected:
        void SetUp() override
        {
            StageTest::SetUp();
            openStage();
            // Every test dereferences stage, so a stage that failed to open stops the test here.
            ASSERT_NE(stage, nullptr);
        }

        std::string showImage(const std::string& name, int position, int fadeMs)
        {
            // The name goes inside single quotes and the position and fade time as bare Lua
            // numbers; the tests treat an empty result from run as success.
            return run("GUI.ShowImage('" + name + "', " + std::to_string(position) + ", " + std::to_string(fadeMs) +
                       ")");
        }

        std::string textureOf(const std::string& widgetName)
        {
            return widget<MyGUI::ImageBox>(widgetName)->_getTextureName();
        }
    };

    // One layer's expectations: position is the ShowImage argument, image and partner the widget
    // pair it drives, picture the file shown and coord the box both widgets must take.
    struct LayerCase
    {
        int position;
        const char* image;
        const char* partner;
        const char* picture;
        MyGUI::IntCoord coord;
    };

    void PrintTo(const LayerCase& c, std::ostream* out) { *out << "position " << c.position; }

    class StageLayerTest : public StageImageTest, public ::testing::WithParamInterface<LayerCase>
    {
    };
}

TEST_P(StageLayerTest, showImageShouldCrossFadeTheLayerInHundredStepsToThePicturesSize)
{
    // Sets the left, middle and right origins, so position 2 expects {430, 81, 420, 640}; the
    // background takes the whole 1280 by 720 screen, and position 0 uses LeftLayer at 0, 0.
    ASSERT_EQ(run("GUI.ShowImageSetting(30, 80, 430, 81, 830, 82)"), "");
    const LayerCase& c = GetParam();

    ASSERT_EQ(showImage(c.picture, c.position, 1000), "");

    MyGUI::ImageBox* image = widget<MyGUI::ImageBox>(c.image);
    MyGUI::ImageBox* partner = widget<MyGUI::ImageBox>(c.partner);
    EXPECT_EQ(image->getCoord(), c.coord);
    EXPECT_EQ(partner->getCoord(), c.coord);
    EXPECT_TRUE(partner->getVisible());
    EXPECT_EQ(textureOf(c.partner), c.picture);
    // A 1000 ms fade in 100 steps gives one step every 10 ms.
    EXPECT_EQ(stage->getInterval(), 10.0f);
    EXPECT_EQ(stage->getLayer(c.position).imageName, c.picture);

    // 9 ms is short of one interval, so no alpha step has been taken yet.
    frame(9);
    EXPECT_EQ(partner->getAlpha(), 0.0f) << "no step before 10 ms";
    int steps = 0;
    // The bound of 200 ends a fade that never finishes; 100 to 102 frames of 10 ms are accepted.
    while (stage->getAnimState() == GUIStage::ImageFade && steps < 200)
    {
        frame(10);
        ++steps;
        if (steps == 50)
        {
            // Halfway through, the two alphas still add up to one, give or take the tolerance.
            EXPECT_NEAR(partner->getAlpha(), 0.49f, 0.005f);
            EXPECT_NEAR(image->getAlpha(), 0.51f, 0.005f);
        }
    }
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 102);
    EXPECT_EQ(textureOf(c.image), c.picture);
    EXPECT_EQ(image->getAlpha(), 1.0f);
    EXPECT_FALSE(partner->getVisible());
    EXPECT_EQ(gui().getActiveScene(), nullptr);
    // The script's wait is only released in the frame after the fade has ended.
    frame(1);
    EXPECT_FALSE(script->isWaiting());
}

INSTANTIATE_TEST_SUITE_P(
    Positions, StageLayerTest,
    ::testing::Values(LayerCase{1, "LeftLayer", "LeftLayerUniversal", "char_knight.png", {30, 80, 420, 640}},
                      LayerCase{2, "MidLayer", "MidLayerUniversal", "char_mage.png", {430, 81, 420, 640}},
                      LayerCase{3, "RightLayer", "RightLayerUniversal", "char_captain.png", {830, 82, 420, 640}},
                      LayerCase{4, "BackGround", "BackGroundUniversal", "bg_castle_hall.jpg", {0, 0, 1280, 720}},
                      LayerCase{0, "LeftLayer", "LeftLayerUniversal", "char_messenger.png", {0, 0, 420, 640}}));

TEST_F(StageImageTest, showImageWithoutFadeShouldChangeAtOnceAndLetTheChapterGoOnNextFrame)
{
    ASSERT_EQ(showImage("char_mage.png", 2, 0), "");

    EXPECT_EQ(textureOf("MidLayer"), "char_mage.png");
    EXPECT_TRUE(stage->isIdle());
    // Even a change with no fade holds the script for exactly one frame.
    EXPECT_EQ(framesUntilNotWaiting(0), 1);
}

TEST_F(StageImageTest, shortFadesShouldStillStepWithFractionalIntervals)
{
    ASSERT_EQ(showImage("bg_black.jpg", 4, 50), "");

    // 50 ms over 100 steps gives 0.5 ms, so a 1 ms frame must already have moved alpha to 0.01.
    EXPECT_FLOAT_EQ(stage->getInterval(), 0.5f);
    frame(1);
    EXPECT_FLOAT_EQ(stage->getAlpha(), 0.01f) << "a 0.5 ms step is due after 1 ms";
    EXPECT_GE(framesUntilNotWaiting(1, 200), 100);
    EXPECT_EQ(textureOf("BackGround"), "bg_black.jpg");
}

TEST_F(StageImageTest, unknownPictureShouldBeLoggedAndLeaveTheLayerEmpty)
{
    ASSERT_EQ(showImage("char_knight.png", 1, 0), "");
    // A failed load on the same layer must also empty the record of the picture shown before it.
    ASSERT_EQ(showImage("no_such_picture.png", 1, 300), "");

    EXPECT_TRUE(log->hasCritical("no_such_picture.png"));
    EXPECT_EQ(stage->getLayer(1).imageName, "");
    ASSERT_GE(framesUntilNotWaiting(3), 0);
    EXPECT_EQ(textureOf("LeftLayer"), "");
}

class StageBadPositionTest : public StageImageTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(StageBadPositionTest, showImageShouldIgnorePositionsThatNameNoLayerAndGoOnNextFrame)
{
    ASSERT_EQ(showImage("char_knight.png", 1, 0), "");
    ASSERT_EQ(run("GUI.ShowText('还在打字', 0)"), "");

    // Positions outside 0 to 5 must neither stop the typing already running nor touch any layer.
    ASSERT_EQ(showImage("bg_black.jpg", GetParam(), 500), "");

    EXPECT_TRUE(stage->isTyping()) << "what ran goes on";
    EXPECT_EQ(textureOf("LeftLayer"), "char_knight.png");
    EXPECT_EQ(textureOf("BackGround"), "");
    EXPECT_EQ(framesUntilNotWaiting(0), 1);
    EXPECT_EQ(stage->getLayer(1).imageName, "char_knight.png");
}

INSTANTIATE_TEST_SUITE_P(Positions, StageBadPositionTest, ::testing::Values(-1, 6, 42));

TEST_F(StageImageTest, clearingShouldFadeTheThreeCharactersOutAndForgetTheirNames)
{
    for (int position = 1; position <= 3; ++position)
        ASSERT_EQ(showImage("char_knight.png", position, 0), "");
    ASSERT_EQ(showImage("bg_village_dawn.jpg", 4, 0), "");

    // An empty name at position 5 clears the three characters; 200 ms gives a 2 ms interval, so
    // one 2 ms frame lowers MidLayer to 0.99.
    ASSERT_EQ(showImage("", 5, 200), "");
    EXPECT_EQ(stage->getInterval(), 2.0f);
    frame(2);
    EXPECT_FLOAT_EQ(widget("MidLayer")->getAlpha(), 0.99f);
    ASSERT_GE(framesUntilNotWaiting(2), 99);

    for (const char* name : {"LeftLayer", "MidLayer", "RightLayer"})
    {
        EXPECT_EQ(textureOf(name), "") << name;
        // After clearing, alpha is back at 1 so the next picture shows without a fade.
        EXPECT_EQ(widget(name)->getAlpha(), 1.0f) << name;
    }
    for (int position = 1; position <= 3; ++position)
        EXPECT_EQ(stage->getLayer(position).imageName, "");
    EXPECT_EQ(textureOf("BackGround"), "bg_village_dawn.jpg");

    // The save record is written only on this call, and then the stored layer names are read back
    // from it.
    stage->writeSaveRecord();
    EXPECT_EQ(stored("GameData/StoryData/LeftName"), "");
    EXPECT_EQ(stored("GameData/StoryData/MidName"), "");
    EXPECT_EQ(stored("GameData/StoryData/RightName"), "");
    EXPECT_EQ(stored("GameData/StoryData/BackGroundName"), "bg_village_dawn.jpg");
}

TEST_F(StageImageTest, clearingWithoutTimeShouldClearAtOnce)
{
    ASSERT_EQ(showImage("char_mage.png", 3, 0), "");

    ASSERT_EQ(showImage("", 5, 0), "");

    EXPECT_EQ(textureOf("RightLayer"), "");
    EXPECT_EQ(stage->getLayer(3).imageName, "");
    EXPECT_TRUE(stage->isIdle());
}

TEST_F(StageImageTest, speakerNameShouldCrossFadeOneStepPerFrame)
{
    ASSERT_EQ(run("GUI.ShowRoleName('艾德温')"), "");
    MyGUI::EditBox* name = widget<MyGUI::EditBox>("RoleName");
    MyGUI::EditBox* partner = widget<MyGUI::EditBox>("RoleNameUniversal");
    EXPECT_EQ(partner->getOnlyText().asUTF8(), "艾德温");
    EXPECT_TRUE(partner->getVisible());

    // Frames of 1 ms still take 100 or more frames, so the name's fade moves one step per frame
    // rather than by time.
    const int frames = framesUntilNotWaiting(1);

    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 103);
    EXPECT_EQ(name->getOnlyText().asUTF8(), "艾德温");
    EXPECT_EQ(name->getAlpha(), 1.0f);
    EXPECT_FALSE(partner->getVisible());
}

TEST_F(StageImageTest, waitShouldEndWhenItsTimeIsUp)
{
    ASSERT_EQ(run("GUI.Wait(300)"), "");
    EXPECT_EQ(stage->getAnimState(), GUIStage::Waiting);

    // At 299 ms the wait still holds; the 300th millisecond releases it.
    frame(299);
    EXPECT_TRUE(script->isWaiting());
    frame(1);
    EXPECT_FALSE(script->isWaiting());
}

TEST_F(StageImageTest, waitOfNoTimeShouldEndInTheNextFrame)
{
    ASSERT_EQ(run("GUI.Wait(0)"), "");

    frame(0);

    EXPECT_TRUE(stage->isIdle());
    EXPECT_FALSE(script->isWaiting());
}

TEST_F(StageImageTest, newAnimationShouldReplaceTheOneThatRuns)
{
    ASSERT_EQ(run("GUI.ShowText('一二三四五', 0)"), "");
    // After 100 ms of typing the box shows "一".
    frame(100);

    // Starting the wait replaces the typing, so no later frame types another character.
    ASSERT_EQ(run("GUI.Wait(200)"), "");
    frame(100);
    frame(100);

    EXPECT_EQ(shownText(), "一") << "the typing stopped where the wait began";
    EXPECT_FALSE(script->isWaiting());
}

namespace
{
    /// Brightness (0 to 3) of the window's pixel at x, y as the stage is drawn now.
    float brightnessAt(GuiTestEnvironment& environment, const std::string& file, int x, int y)
    {
        // Writes the screenshot to file, reads it back as PNG and adds the three channels of one
        // pixel, giving 0 to 3.
        environment.screenshot(file);
        std::ifstream in(file, std::ios::binary);
        Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&in, false));
        Ogre::Image picture;
        picture.load(stream, "png");
        const Ogre::ColourValue colour = picture.getColourAt(x, y, 0);
        return colour.r + colour.g + colour.b;
    }
}

TEST_F(StageImageTest, dialogBoxAndButtonsShouldBeDrawnOverPicturesGivenAfterThem)
{
    // The dialog box got its picture from "AVGInit"; the background and a character come later, and the
    // middle character is replaced once more.
    ASSERT_EQ(showImage("bg_village_dawn.jpg", 4, 0), "");
    ASSERT_EQ(showImage("char_captain.png", 2, 0), "");
    ASSERT_EQ(showImage("char_mage.png", 2, 0), "");
    const std::string file = testpaths::makeScratchDir("stage-look") + "/stage.png";
    // One pixel lies inside the dialog box and one on a button, each measured before and after
    // those widgets are hidden.
    const float withBox = brightnessAt(env(), file, 1100, 660);
    const float button = brightnessAt(env(), file, 842, 486);

    widget("TextBoxBG")->setVisible(false);
    for (const char* name : {"SaveButton", "LoadButton", "HideButton", "SystemButton"})
        widget(name)->setVisible(false);
    const float withoutBox = brightnessAt(env(), file, 1100, 660);
    const float withoutButton = brightnessAt(env(), file, 842, 486);

    // The box is dark, so hiding it must raise that pixel's brightness by more than a fifth.
    EXPECT_LT(withBox, withoutBox * 0.8f) << "the dark box is drawn over the picture";
    EXPECT_GT(std::abs(button - withoutButton), 0.1f) << "the button's frame is drawn over the picture";
}
