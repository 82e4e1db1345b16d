/*
 * Exercises the in-story system menu, a window that is created once and then hidden and shown,
 * whose buttons open the save or load window, hide it, or leave the story. The menu hides while
 * its save/load window is open and shows again when that window has finished closing, unless a
 * story load hands the window to a new stage. Exit destroys the menu and changes to the title menu
 * state, so the next creation gives a fresh, hidden menu. The last test uses the real stage
 * factory and a chapter file on disk to check what a save records and writes.
 */
#include "ScreensTest.h"

#include "states/AVGState.h"
#include "states/MenuState.h"
#include "gui/GUIMenu.h"
#include "gui/GUIMenuWindow.h"
#include "gui/GUISLWindow.h"
#include "gui/GUIStage.h"
#include "gui/GUIStageFactory.h"
#include "gui/GUISystem.h"

#include <OgreResourceGroupManager.h>

#include <gmock/gmock.h>

#include <fstream>

using ::testing::Contains;

namespace
{
    class GUIMenuWindowTest : public ScreensTest
    {
    protected:
        /// The system menu as the story opens it.
        GUIMenuWindow* openSystemMenu()
        {
            // Later calls get back the menu already registered, as the reuse test checks.
            auto* menu = dynamic_cast<GUIMenuWindow*>(gui().createScene(GUIMenuWindow::SceneType));
            menu->show("");
            return menu;
        }

        /// The save/load window the system menu opened with button, faded in.
        GUISLWindow* openWindowWith(GUIMenuWindow* menu, const std::string& button)
        {
            // Clicks the button, looks up the window it opened, and runs 5 ms frames until the
            // window's fade-in ends.
            click(widgetOf(menu, button));
            auto* window = dynamic_cast<GUISLWindow*>(gui().findScene(GUISLWindow::SceneType));
            EXPECT_NE(window, nullptr);
            EXPECT_GE(runUntilIdle(5), 0);
            return window;
        }
    };
}

TEST_F(GUIMenuWindowTest, aNewSystemMenuShouldStayHiddenUntilShown)
{
    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().createScene(GUIMenuWindow::SceneType));

    // A newly created menu is hidden, and show and hide switch isShown on and off.
    EXPECT_FALSE(menu->isShown());
    menu->show("anything");
    EXPECT_TRUE(menu->isShown());
    menu->hide();
    EXPECT_FALSE(menu->isShown());
}

TEST_F(GUIMenuWindowTest, laterOpeningsShouldReuseTheSameMenu)
{
    GUIMenuWindow* first = openSystemMenu();
    click(widgetOf(first, "MenuRestartButton"));

    GUIMenuWindow* second = openSystemMenu();

    // Creating the menu again returns the same object and shows it.
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isShown());
}

TEST_F(GUIMenuWindowTest, restartShouldOnlyHideTheMenu)
{
    GUIMenuWindow* menu = openSystemMenu();

    // Restart only hides the menu: it stays registered and opens no window.
    click(widgetOf(menu, "MenuRestartButton"));

    EXPECT_FALSE(menu->isShown());
    EXPECT_EQ(gui().findScene(GUIMenuWindow::SceneType), menu);
    EXPECT_EQ(gui().findScene(GUISLWindow::SceneType), nullptr);
}

TEST_F(GUIMenuWindowTest, onlyReturnShouldShowTheMenuAgain)
{
    GUIMenuWindow* menu = openSystemMenu();
    menu->hide();

    // Only the exact message "Return" shows the menu again. Other messages, and "return" in lower
    // case, leave it hidden.
    for (const char* message : {"LoadSelect", "LoadComplete", "FadeOver", "return"})
    {
        menu->notify(message);
        EXPECT_FALSE(menu->isShown()) << message;
    }
    menu->notify("Return");
    EXPECT_TRUE(menu->isShown());
}

TEST_F(GUIMenuWindowTest, optionsShouldDoNothing)
{
    GUIMenuWindow* menu = openSystemMenu();

    click(widgetOf(menu, "MenuOptionButton"));

    EXPECT_TRUE(menu->isShown());
    // The options button opens nothing, and the menu stays shown as the only scene.
    EXPECT_EQ(gui().getOpenScenes().size(), 1u);
}

struct WindowCase
{
    // Button on the system menu that opens the window.
    const char* button;
    // Whether that window must open in save mode.
    bool saveMode;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.button; }

class GUIMenuWindowOpensWindow : public GUIMenuWindowTest, public ::testing::WithParamInterface<WindowCase>
{
};

// The menu hides while the window is open. After Cancel it stays hidden until the window's closing
// fade ends, and only then shows again.
TEST_P(GUIMenuWindowOpensWindow, buttonShouldHideTheMenuBehindItsSaveLoadWindowUntilCancelled)
{
    GUIMenuWindow* menu = openSystemMenu();

    GUISLWindow* window = openWindowWith(menu, GetParam().button);

    EXPECT_FALSE(menu->isShown());
    EXPECT_EQ(window->getOpener(), menu);
    EXPECT_EQ(window->isSaveMode(), GetParam().saveMode);
    click(widgetOf(window, "NoButton"));
    EXPECT_FALSE(menu->isShown()) << "the menu waits for the end of the closing fade";
    ASSERT_GE(runUntilIdle(5), 0);
    EXPECT_TRUE(menu->isShown());
    EXPECT_EQ(gui().findScene(GUISLWindow::SceneType), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GUIMenuWindowOpensWindow,
                         ::testing::Values(WindowCase{"MenuSaveButton", true}, WindowCase{"MenuLoadButton", false}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.button);
                         });

TEST_F(GUIMenuWindowTest, aSaveShouldShowTheMenuAgainOnceTheWindowHasClosed)
{
    GUIMenuWindow* menu = openSystemMenu();
    GUISLWindow* window = openWindowWith(menu, "MenuSaveButton");
    click(window->getSlotText(2));

    // Confirming a save into slot 2 closes the window and shows the menu again; the stored file
    // name must read "NoName".
    click(widgetOf(window, "YesButton"));
    ASSERT_GE(runUntilIdle(5), 0);

    EXPECT_TRUE(menu->isShown());
    EXPECT_EQ(stored("GameData/StoryData/FileName"), "NoName");
}

TEST_F(GUIMenuWindowTest, aStoryLoadShouldHandTheWindowToTheNewStageAndLeaveTheMenuHidden)
{
    // The story state with Chapter1.lua is entered first, and events is then cleared, so only the
    // load's own events are compared.
    states->changeState("Chapter1.lua", 2);
    events.clear();
    writeSave(3, "第三章");
    GUIMenuWindow* menu = openSystemMenu();
    GUISLWindow* window = openWindowWith(menu, "MenuLoadButton");
    click(window->getSlotText(3));

    click(widgetOf(window, "YesButton"));
    ASSERT_GE(runUntilIdle(5), 0);

    // The old stage is deleted before the new one is created and shown, and then the new stage is
    // told LoadSelect and LoadComplete, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"stage deleted", "stage created", "stage shown ''",
                                                "stage told LoadSelect", "stage told LoadComplete"}));
    EXPECT_FALSE(menu->isShown());
    EXPECT_EQ(gui().findScene(GUIMenuWindow::SceneType), menu) << "kept until its own Exit";
}

TEST_F(GUIMenuWindowTest, exitShouldLeaveTheGameForTheMainMenuWithoutTheLogo)
{
    states->changeState("Chapter1.lua", 2);
    // Two statements are queued, so the check below shows that Exit drops them.
    script->splitStatements("Text('one');Text('two')");
    GUIMenuWindow* menu = openSystemMenu();
    music->calls.clear();

    click(widgetOf(menu, "MenuExitButton"));

    // Exit destroys the menu and frees it once its click has been handled. The state becomes
    // MenuState, whose title menu starts at MenuFadeIn, skipping the logo, and opens the title
    // music.
    EXPECT_EQ(gui().findScene(GUIMenuWindow::SceneType), nullptr);
    EXPECT_EQ(gui().getDeferredCount(), 0u) << "freed once its click had been handled";
    EXPECT_TRUE(script->getPendingStatements().empty());
    EXPECT_NE(dynamic_cast<MenuState*>(states->currentState()), nullptr);
    auto* mainMenu = dynamic_cast<GUIMenu*>(gui().findScene(GUIMenu::SceneType));
    ASSERT_NE(mainMenu, nullptr);
    EXPECT_EQ(mainMenu->getPhase(), MenuFadeIn);
    EXPECT_THAT(music->calls, Contains("open ../media/bgm/op.mp3"));
}

TEST_F(GUIMenuWindowTest, aSystemMenuOpenedAfterExitShouldBeANewHiddenOne)
{
    states->changeState("Chapter1.lua", 2);
    GUIMenuWindow* menu = openSystemMenu();
    click(widgetOf(menu, "MenuExitButton"));

    // Since Exit destroyed the first menu, creation builds a new one, which starts hidden.
    auto* again = dynamic_cast<GUIMenuWindow*>(gui().createScene(GUIMenuWindow::SceneType));

    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isShown());
}

TEST_F(GUIMenuWindowTest, savingDuringTheStoryShouldRecordTheStageAndTheChapterPositionFirst)
{
    // The real stage, telling its chapter; two statements have run when the player opens the system menu.
    gui().registerFactory(GUIStage::Type, new GUIStageFactory());
    // A chapter of three statements written into the fixture's scratch folder, which is then
    // registered with Ogre so the state can load it.
    const std::string chapter = "ScreensSaveTestChapter.lua";
    std::ofstream(scratch + "/" + chapter) << "first = 1;second = 2;third = 3";
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(scratch, "FileSystem", "General");
    states->changeState(chapter, 2);
    // Two steps run two statements, which is why ScriptLine must read "2".
    script->step();
    script->step();
    ASSERT_NE(dynamic_cast<GUIStage*>(gui().findScene(GUIStage::Type)), nullptr);
    GUIMenuWindow* menu = openSystemMenu();

    // Opening the save window records the chapter, the line, the state name, the background and
    // the music before any slot is chosen.
    GUISLWindow* window = openWindowWith(menu, "MenuSaveButton");

    EXPECT_EQ(stored("GameData/StoryData/ScriptName"), chapter);
    std::string line;
    EXPECT_TRUE(data->getString("GameData/StoryData/ScriptLine", line, true));
    EXPECT_EQ(line, "2");
    EXPECT_EQ(stored("GameData/StoryData/GameState"), "AVG");
    EXPECT_NE(stored("GameData/StoryData/BackGroundName"), "<none>");
    EXPECT_NE(stored("GameData/StoryData/MusicName"), "<none>");

    // And the slot file holds them.
    click(window->getSlotText(1));
    click(widgetOf(window, "YesButton"));
    ASSERT_GE(runUntilIdle(5), 0);
    // The in-memory story data is removed first, so the values checked after the reload can only
    // come from the slot file.
    data->remove("GameData/StoryData");
    ASSERT_TRUE(data->load(DataLib::GameData, slotPath(1), false));
    EXPECT_EQ(stored("GameData/StoryData/ScriptName"), chapter);
    // Unregisters the scratch folder so that later tests do not find the chapter file.
    Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(scratch, "General");
}
