/*
 * Drives the title menu with simulated frames and clicks: an optional logo that fades in, holds
 * for three seconds and fades out, then the menu background fading in with its music, then the
 * New, Load, Options and Exit buttons. Timing is checked by exact frame counts: with 20 ms frames
 * each fade ends on its 101st frame, so 100 frames leave it running and one more ends it. New and
 * Exit act only after the closing fade, and Load opens a save/load window whose opener is the menu
 * and must be re-pointed when the menu closes. Each effect is read from the fixture's music calls,
 * events, states and core.
 */
#include "ScreensTest.h"

#include "states/AVGState.h"
#include "states/MenuState.h"
#include "gui/GUIMenu.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISystem.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace
{
    class GUIMenuTest : public ScreensTest
    {
    protected:
        // With "logo" the menu starts on the logo sequence; with "" it starts straight on the menu
        // fade-in.
        GUIMenu* openMenu(const std::string& argument)
        {
            auto* menu = dynamic_cast<GUIMenu*>(gui().createScene(GUIMenu::SceneType));
            menu->show(argument);
            return menu;
        }

        /// The menu faded in and idle, buttons usable.
        GUIMenu* idleMenu()
        {
            // Entering state 1 opens the title menu; runUntilIdle(20) must not return a negative
            // count, and the menu is then looked up by its type.
            states->changeState("", 1);
            EXPECT_GE(runUntilIdle(20), 0);
            return dynamic_cast<GUIMenu*>(gui().findScene(GUIMenu::SceneType));
        }

        /// count frames of 20 ms.
        void steps(int count)
        {
            // Each frame advances 20 ms, the smallest step that moves a fade.
            for (int i = 0; i < count; ++i)
                frame(20);
        }

        // Only recorded calls that start with "open" and contain the name count, so fades and
        // other music commands do not.
        bool musicStarted(const std::string& name)
        {
            return std::any_of(music->calls.begin(), music->calls.end(), [&](const std::string& call) {
                return call.find("open") == 0 && call.find(name) != std::string::npos;
            });
        }

        static MyGUI::Widget* logo(GUIMenu* menu) { return widgetOf(menu, "LogoImage"); }
        static MyGUI::Widget* background(GUIMenu* menu) { return widgetOf(menu, "BackGround"); }
    };
}

// ---- The logo sequence ------------------------------------------------------------------------------------

TEST_F(GUIMenuTest, logoShouldFadeInHoldThreeSecondsFadeOutAndOnlyThenShowTheMenu)
{
    // Alpha starts at 0 and the logo phase needs 101 frames to fade in. The hold lasts exactly
    // 3000 ms: 2999 ms keep it, and 1 ms more starts the fade-out. The menu and the title music
    // appear only after another 101 frames, and the buttons only after a further 101.
    GUIMenu* menu = openMenu("logo");
    EXPECT_EQ(menu->getPhase(), MenuLogoFade);
    EXPECT_TRUE(logo(menu)->getVisible());
    EXPECT_FALSE(background(menu)->getVisible());
    EXPECT_FLOAT_EQ(logo(menu)->getAlpha(), 0.0f);

    steps(100);
    EXPECT_EQ(menu->getPhase(), MenuLogoFade) << "still fading in";
    steps(1);
    EXPECT_EQ(menu->getPhase(), MenuLogoHold);
    // The menu stays the active scene through the logo and hold, and stops being active once its
    // buttons are enabled.
    EXPECT_EQ(gui().getActiveScene(), menu);

    frame(2999);
    EXPECT_EQ(menu->getPhase(), MenuLogoHold);
    frame(1);
    EXPECT_EQ(menu->getPhase(), MenuLogoFade);
    EXPECT_FALSE(menu->isFadingIn());

    steps(100);
    EXPECT_TRUE(logo(menu)->getVisible()) << "still fading out";
    EXPECT_FALSE(musicStarted("op.mp3"));
    steps(1);
    EXPECT_FALSE(logo(menu)->getVisible());
    EXPECT_EQ(menu->getPhase(), MenuFadeIn);
    EXPECT_TRUE(background(menu)->getVisible());
    EXPECT_TRUE(musicStarted("op.mp3"));
    EXPECT_FALSE(menu->areButtonsEnabled());

    steps(100);
    EXPECT_FALSE(menu->areButtonsEnabled()) << "buttons wait for the end of the fade-in";
    steps(1);
    EXPECT_TRUE(menu->areButtonsEnabled());
    EXPECT_EQ(gui().getActiveScene(), nullptr);
}

// A 19 ms frame moves nothing. A 500 ms frame moves alpha by a single 0.01 step, not 25 steps. The
// next 19 ms frame still moves nothing, so no leftover time is carried from the long frame.
TEST_F(GUIMenuTest, fadesShouldTakeAtMostOneStepPerFrameAndNoneBefore20Ms)
{
    GUIMenu* menu = openMenu("logo");

    frame(19);
    EXPECT_FLOAT_EQ(menu->getAlpha(), 0.0f);
    frame(500);
    EXPECT_FLOAT_EQ(menu->getAlpha(), 0.01f);
    frame(19);
    EXPECT_FLOAT_EQ(menu->getAlpha(), 0.01f);
}

TEST_F(GUIMenuTest, showWithoutLogoShouldFadeTheMenuInAtOnceWithItsMusic)
{
    GUIMenu* menu = openMenu("");

    EXPECT_EQ(menu->getPhase(), MenuFadeIn);
    EXPECT_FALSE(logo(menu)->getVisible());
    EXPECT_TRUE(background(menu)->getVisible());
    EXPECT_THAT(music->calls, Contains("open ../media/bgm/op.mp3"));
    // Without the logo the fade-in alone takes the 101 frames.
    EXPECT_EQ(runUntilIdle(20), 101);
    EXPECT_TRUE(menu->areButtonsEnabled());
}

// When the title music cannot be opened, the menu must still reach idle in the same 101 frames
// with its buttons enabled.
TEST_F(GUIMenuTest, aMissingTitleMusicShouldNotStopTheMenu)
{
    music->missing.insert("../media/bgm/op.mp3");
    GUIMenu* menu = openMenu("");

    EXPECT_EQ(runUntilIdle(20), 101);
    EXPECT_TRUE(menu->areButtonsEnabled());
}

TEST_F(GUIMenuTest, clicksShouldDoNothingWhileTheMenuFadesIn)
{
    states->changeState("", 1);
    auto* menu = dynamic_cast<GUIMenu*>(gui().findScene(GUIMenu::SceneType));
    // After 50 frames the fade-in is about half done, and the clicks below must change neither the
    // phase nor the open scenes.
    steps(50);

    click(widgetOf(menu, "New"));
    click(widgetOf(menu, "Load"));

    EXPECT_EQ(menu->getPhase(), MenuFadeIn);
    EXPECT_EQ(gui().findScene(GUISLWindow::SceneType), nullptr);
}

// ---- New, Load, Exit --------------------------------------------------------------------------------------

TEST_F(GUIMenuTest, newShouldFadeTheMenuOutAndThenStartTheFirstChapter)
{
    // New disables the buttons at once, but the story starts only on the 101st frame, once the
    // fade-out has ended.
    GUIMenu* menu = idleMenu();

    click(widgetOf(menu, "New"));
    EXPECT_FALSE(menu->areButtonsEnabled());
    EXPECT_EQ(menu->getPhase(), MenuLeavingForNewGame);
    steps(100);
    EXPECT_TRUE(events.empty()) << "the story waits for the fade";
    steps(1);

    // The story state's stage is created and then shown with an empty argument, in that order.
    EXPECT_THAT(events, ElementsAre("stage created", "stage shown ''"));
    EXPECT_NE(dynamic_cast<AVGState*>(states->currentState()), nullptr);
    EXPECT_EQ(script->getScriptName(), "Chapter1.lua");
    EXPECT_EQ(gui().findScene(GUIMenu::SceneType), nullptr);
    // A deferred count of zero shows that the menu, destroyed during its own update, was freed
    // after that update instead of staying queued.
    EXPECT_EQ(gui().getDeferredCount(), 0u) << "the menu closed in its own update and was freed after it";
}

TEST_F(GUIMenuTest, exitShouldFadeTheMenuOutAndThenEndTheFrameLoop)
{
    GUIMenu* menu = idleMenu();
    // The test sets running itself, so the change below can only come from the menu.
    core->running = true;

    click(widgetOf(menu, "Exit"));
    EXPECT_EQ(menu->getPhase(), MenuLeavingProgram);
    steps(100);
    EXPECT_TRUE(core->running);
    // The frame loop stops only on the 101st frame, and the menu is left registered for the
    // shutdown to close.
    steps(1);

    EXPECT_FALSE(core->running);
    EXPECT_EQ(gui().findScene(GUIMenu::SceneType), menu) << "the shutdown closes it";
}

// A click on the options widget must leave the phase, the buttons, the active scene and the count
// of open scenes (one) as they were.
TEST_F(GUIMenuTest, optionsShouldDoNothing)
{
    GUIMenu* menu = idleMenu();

    click(widgetOf(menu, "Opiton"));

    EXPECT_EQ(menu->getPhase(), MenuFadeIn);
    EXPECT_TRUE(menu->areButtonsEnabled());
    EXPECT_EQ(gui().getActiveScene(), nullptr);
    EXPECT_EQ(gui().getOpenScenes().size(), 1u);
}

// Load opens the window in load mode with the menu as its opener, and the menu's phase and
// background stay untouched.
TEST_F(GUIMenuTest, loadShouldOpenTheLoadWindowOverTheUnchangedMenu)
{
    GUIMenu* menu = idleMenu();

    click(widgetOf(menu, "Load"));

    GUISLWindow* window = menu->getSaveLoadWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gui().findScene(GUISLWindow::SceneType), window);
    EXPECT_EQ(window->getOpener(), menu);
    EXPECT_FALSE(window->isSaveMode());
    EXPECT_EQ(menu->getPhase(), MenuFadeIn);
    EXPECT_TRUE(background(menu)->getVisible());
}

// A story save in slot 4 replaces the menu with the story state. The new stage is told LoadSelect
// at once and LoadComplete once the window has finished, and the window's opener is re-pointed to
// the scene registered under type 1.
TEST_F(GUIMenuTest, loadingAStorySaveShouldReplaceTheMenuByTheStoryAndTellTheNewStage)
{
    writeSave(4, "第二章", "AVG");
    GUIMenu* menu = idleMenu();
    click(widgetOf(menu, "Load"));
    GUISLWindow* window = menu->getSaveLoadWindow();
    ASSERT_GE(runUntilIdle(5), 0);
    click(window->getSlotText(4));

    click(widgetOf(window, "YesButton"));

    EXPECT_EQ(gui().findScene(GUIMenu::SceneType), nullptr);
    EXPECT_THAT(events, ElementsAre("stage created", "stage shown ''", "stage told LoadSelect"));
    EXPECT_EQ(window->getOpener(), gui().findScene(1));
    ASSERT_GE(runUntilIdle(5), 0);
    EXPECT_THAT(events, ElementsAre("stage created", "stage shown ''", "stage told LoadSelect", "stage told LoadComplete"));
    EXPECT_EQ(gui().findScene(GUISLWindow::SceneType), nullptr);
    EXPECT_EQ(stored("GameData/StoryData/FileName"), "第二章");
}

// A load that would change no state is refused: replacing the data under the menu would leave the menu
// showing over a game it does not play.
TEST_F(GUIMenuTest, aLoadThatChangesNoStateShouldLeaveTheMenuWithoutItsWindow)
{
    // A battle's save: this program builds no battle state, so the load cannot resume it.
    writeSave(1, "残局", "Battle");
    // The state before the load, kept so the test can show that the refused load left it in place.
    GUIMenu* menu = idleMenu();
    GameState* before = states->currentState();
    click(widgetOf(menu, "Load"));
    ASSERT_GE(runUntilIdle(5), 0);
    click(menu->getSaveLoadWindow()->getSlotText(1));
    click(widgetOf(menu->getSaveLoadWindow(), "YesButton"));
    // The refusal appears as a message box with text("LoadFailed"). Once it is acknowledged and
    // the frames run, the window is gone, the state and the stored file name are unchanged, and
    // the log names type 3.
    auto* notice = dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType));
    ASSERT_NE(notice, nullptr) << "the player is told";
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(notice, "Caption")->getCaption().asUTF8(), text("LoadFailed"));
    click(widgetOf(notice, "Yes"));
    ASSERT_GE(runUntilIdle(5), 0);

    EXPECT_EQ(menu->getSaveLoadWindow(), nullptr);
    EXPECT_EQ(states->currentState(), before);
    EXPECT_NE(stored("GameData/StoryData/FileName"), "残局") << "the data stays the menu's";
    EXPECT_TRUE(log->hasCritical("(type 3) cannot be entered"));
    // Closing the menu afterwards must not reach for the window that is gone.
    states->changeState("", 1);
    // After state 1 is entered again, a title menu is open.
    EXPECT_NE(gui().findScene(GUIMenu::SceneType), nullptr);
}

// ---- Closing ----------------------------------------------------------------------------------------------

TEST_F(GUIMenuTest, closingShouldFadeTheMusicOutOverHalfASecond)
{
    // The calls are cleared after the menu goes idle, so only what the close records is counted.
    idleMenu();
    music->calls.clear();

    gui().destroyScene(GUIMenu::SceneType);

    ASSERT_EQ(music->calls.size(), 1u);
    // Closing records exactly one call, a "slide" command that carries " 500 ", the half second.
    EXPECT_EQ(music->calls[0].rfind("slide ", 0), 0u);
    EXPECT_NE(music->calls[0].find(" 500 "), std::string::npos) << music->calls[0];
}

// Destroying the menu while its load window is open points the window's opener at the window
// itself, so it no longer refers to the freed menu. Cancel then closes the window in the usual
// way.
TEST_F(GUIMenuTest, closingWithItsLoadWindowOpenShouldLeaveTheWindowReportingToItself)
{
    GUIMenu* menu = idleMenu();
    click(widgetOf(menu, "Load"));
    GUISLWindow* window = menu->getSaveLoadWindow();
    ASSERT_GE(runUntilIdle(5), 0);

    gui().destroyScene(GUIMenu::SceneType);

    EXPECT_EQ(window->getOpener(), window);
    click(widgetOf(window, "NoButton"));
    ASSERT_GE(runUntilIdle(5), 0);
    EXPECT_EQ(gui().findScene(GUISLWindow::SceneType), nullptr);
}
