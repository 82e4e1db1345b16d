/*
 * Tests the menu and story states against the real GUI system, with the scene factories for the
 * main menu, the story stage and the save/load window replaced by recording factories whose scenes
 * write their creation, showing (with the argument) and deletion to one events list. SetUp writes
 * a three-statement chapter into a scratch folder added as a resource location, and seeds battle
 * data with a saved GameState of "Battle", so the tests can see a story state switch the saved
 * state to "AVG" and drop the battle data. The tests check which screens open or close for each
 * argument, what happens to the script's pending statements, how a loaded story receives an open
 * load window, and the order of screens when the manager changes between the two states.
 */
#include "core/DataLibTestLog.h"

#include "states/AVGState.h"
#include "core/DataLib.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "support/ShellStates.h"
#include "states/MenuState.h"
#include "core/ScriptSystem.h"
#include "gui/GUIScene.h"
#include "gui/GUISceneFactory.h"
#include "gui/GUISystem.h"
#include "support/GuiTest.h"
#include "support/TestPaths.h"

#include <OgreResourceGroupManager.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The menu and story states on the real GUI system (a program of their own: the window and engine they need
// live for the whole process, which other test programs set up their own way), with screens that record what is done to them in
// place of the main menu (type 2), the story stage (type 1) and the save/load window (type 6).
namespace
{
    using Events = std::vector<std::string>;

    // The scene types that MenuState and AVGState look up; the tests find their scenes by these
    // numbers.
    constexpr int StageScene = 1;
    constexpr int MenuScene = 2;
    constexpr int LoadWindowScene = 6;

    class RecordingScene : public GUIScene
    {
    public:
        // The base scene is given no widget and a fixed 1280 by 720 size; creation is logged at
        // once, so the order of screens shows up in events.
        RecordingScene(std::string sceneName, int sceneType, Events& sceneEvents)
            : GUIScene(static_cast<MyGUI::Widget*>(nullptr), 1280, 720), name(std::move(sceneName)),
              type(sceneType), events(sceneEvents)
        {
            events.push_back("create " + name);
        }
        ~RecordingScene() override { events.push_back("delete " + name); }

        // The argument is quoted so an empty one shows up as ''.
        void show(const std::string& argument) override { events.push_back("show " + name + " '" + argument + "'"); }
        void hide() override {}
        void update() override {}
        int getType() override { return type; }

        const std::string name;
        const int type;

    private:
        Events& events;
    };

    class RecordingFactory : public GUISceneFactory
    {
    public:
        RecordingFactory(std::string sceneName, int sceneType, Events& sceneEvents)
            : name(std::move(sceneName)), type(sceneType), events(sceneEvents)
        {
        }
        // Ignores both arguments and builds a scene that reports under this factory's name and
        // type.
        GUIScene* create(int, int) override { return new RecordingScene(name, type, events); }

    private:
        std::string name;
        int type;
        Events& events;
    };

    // Written by SetUp with three statements, so loading it gives three pending statements
    // starting with Text('one').
    const char* const TestChapter = "GameStateScreensTestChapter.lua";

    class GameStateScreensTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            // After the environment: it must not adopt a log manager that this test's capture would take away.
            log = std::make_unique<CapturedLog>();
            // Each registration replaces the GUI's real factory for that scene type for the rest
            // of the test.
            gui().registerFactory(StageScene, new RecordingFactory("stage", StageScene, events));
            gui().registerFactory(MenuScene, new RecordingFactory("menu", MenuScene, events));
            gui().registerFactory(LoadWindowScene, new RecordingFactory("loadWindow", LoadWindowScene, events));

            chapterFolder = testpaths::makeScratchDir("GameStateScreensTest");
            std::ofstream(chapterFolder + "/" + TestChapter) << "Text('one');Text('two');Text('three')";
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(chapterFolder, "FileSystem", "General");

            // Seeded so a test can see a story state remove the battle data and turn the saved
            // GameState from "Battle" into "AVG".
            data.setInt("GameData/BattleData/BattleState/Ture", 3, true);
            data.setString("GameData/StoryData/GameState", std::string("Battle"), true);
        }

        void TearDown() override
        {
            // Cleared because a handover lambda captures the test's locals by reference and must
            // not be called after that test ends.
            AVGState::setLoadWindowHandover(nullptr);
            Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(chapterFolder, "General");
            GuiTest::TearDown();
            // The log is reset last, in the reverse of the order SetUp made it.
            log.reset();
        }

        std::string savedState()
        {
            std::string state;
            data.getString("GameData/StoryData/GameState", state, true);
            return state;
        }

        bool battleDataRemains() { return data.getElement("GameData/BattleData", false) != nullptr; }

        std::unique_ptr<CapturedLog> log;
        ScriptSystem script;
        DataLib data;
        Events events;
        std::string chapterFolder;
    };
}

// ---- MenuState ------------------------------------------------------------------------------------------

struct MenuCase
{
    const char* argument;
    const char* shown;
};

class MenuStateShowTest : public GameStateScreensTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(MenuStateShowTest, enterShouldShowMainMenuWithLogoOnlyForLogo)
{
    MenuState menu;

    menu.enter(GetParam().argument);

    // Only the exact argument "logo" reaches the menu; "Logo" with another case and any other text
    // give an empty argument.
    EXPECT_EQ(events, Events({"create menu", std::string("show menu '") + GetParam().shown + "'"}));
    EXPECT_NE(gui().findScene(MenuScene), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Arguments, MenuStateShowTest,
                         ::testing::Values(MenuCase{"logo", "logo"}, MenuCase{"", ""}, MenuCase{"Logo", ""},
                                           MenuCase{"Chapter1.lua", ""}));

TEST_F(GameStateScreensTest, menuExitShouldCloseMainMenu)
{
    MenuState menu;
    menu.enter("");

    menu.exit();

    // Exiting deletes the main menu scene, so the GUI no longer finds it.
    EXPECT_EQ(gui().findScene(MenuScene), nullptr);
    EXPECT_EQ(events.back(), "delete menu");
}

TEST_F(GameStateScreensTest, menuEnterShouldLogWhenNoMainMenuScreenExists)
{
    // With no main menu factory, entering creates no scene and logs a critical line instead.
    gui().registerFactory(MenuScene, nullptr);
    MenuState menu;

    menu.enter("logo");

    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log->hasCritical("main menu cannot be shown"));
}

// ---- AVGState -----------------------------------------------------------------------------------------

TEST_F(GameStateScreensTest, storyEnterWithChapterShouldOpenStageAndLoadChapterFromItsStart)
{
    script.loadScript(TestChapter, 2);
    // The script starts at another point with one pending statement, so the checks below show that
    // entering restarts the chapter from its start.
    ASSERT_EQ(script.getPendingStatements().size(), 1u);
    AVGState story;

    story.enter(TestChapter);

    EXPECT_EQ(events, Events({"create stage", "show stage ''"}));
    EXPECT_EQ(script.getScriptName(), TestChapter);
    // Entering loads the named chapter with its count reset to 0 and all three statements pending.
    EXPECT_EQ(script.getStatementCount(), 0);
    EXPECT_EQ(script.getPendingStatements().front(), "Text('one')");
    EXPECT_EQ(script.getPendingStatements().size(), 3u);
    EXPECT_EQ(savedState(), "AVG");
    EXPECT_FALSE(battleDataRemains());
}

class AVGStateNoStageTest : public GameStateScreensTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(AVGStateNoStageTest, enterShouldOpenNothingButStillMarkStoryWhenNameHasNotExactlyOneDot)
{
    script.splitStatements("Text('still here');Wait(2)");
    AVGState story;

    // A name without exactly one dot ("", "Chapter1", "Chapter1.part2.lua", "save.xml.bak" or
    // "..lua") opens no stage and leaves the pending statements, yet still marks the story and
    // drops the battle data.
    story.enter(GetParam());

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(script.getPendingStatements().size(), 2u);
    EXPECT_EQ(savedState(), "AVG");
    EXPECT_FALSE(battleDataRemains());
}

INSTANTIATE_TEST_SUITE_P(Names, AVGStateNoStageTest,
                         ::testing::Values("Chapter1", "", "Chapter1.part2.lua", "save.xml.bak", "..lua"));

TEST_F(GameStateScreensTest, storyEnterWithOtherExtensionShouldOpenStageOnly)
{
    script.splitStatements("Text('still here')");
    AVGState story;

    // One dot but neither a chapter nor a save: the stage opens and the script is left alone.
    story.enter("notes.txt");

    EXPECT_EQ(events, Events({"create stage", "show stage ''"}));
    EXPECT_EQ(script.getPendingStatements().size(), 1u);
    EXPECT_EQ(savedState(), "AVG");
}

TEST_F(GameStateScreensTest, storyEnterWithSaveShouldGiveOpenLoadWindowToNewStage)
{
    // A load window is already open when the saved story is entered.
    GUIScene* loadWindow = gui().createScene(LoadWindowScene);
    std::vector<std::pair<GUIScene*, GUIScene*>> handovers;
    AVGState::setLoadWindowHandover(
        [&](GUIScene* window, GUIScene* stage) { handovers.emplace_back(window, stage); });
    script.splitStatements("Text('before the load')");
    AVGState story;

    // An .xml name opens the stage and hands the open load window to it, once, through the static
    // handover.
    story.enter("save.xml");

    GUIScene* stage = gui().findScene(StageScene);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(handovers.size(), 1u);
    EXPECT_EQ(handovers[0].first, loadWindow);
    EXPECT_EQ(handovers[0].second, stage);
    // The pending statements stay as they were, since the story resumes only when the window says
    // so.
    EXPECT_EQ(script.getPendingStatements().size(), 1u) << "a loaded story resumes on the window's word";
    EXPECT_EQ(savedState(), "AVG");
    EXPECT_FALSE(battleDataRemains());
}

TEST_F(GameStateScreensTest, storyEnterWithSaveShouldHandNothingOverWhenNoLoadWindowIsOpen)
{
    int handovers = 0;
    AVGState::setLoadWindowHandover([&](GUIScene*, GUIScene*) { ++handovers; });
    AVGState story;

    story.enter("save.xml");

    // With no load window open, the handover is never called and only the stage opens.
    EXPECT_EQ(handovers, 0);
    EXPECT_EQ(events, Events({"create stage", "show stage ''"}));
}

TEST_F(GameStateScreensTest, storyExitShouldCloseStage)
{
    AVGState story;
    story.enter(TestChapter);

    story.exit();

    EXPECT_EQ(gui().findScene(StageScene), nullptr);
    EXPECT_EQ(events.back(), "delete stage");
}

// ---- Changes between them -----------------------------------------------------------------------------

TEST_F(GameStateScreensTest, changeFromMenuToStoryShouldCloseMenuBeforeStageOpens)
{
    GameStateManager states;
    // registerShellStates gives the manager its factories for the shell's states, which use the
    // recording screens registered in SetUp.
    registerShellStates(states);
    states.changeState("logo", GameState::Menu);

    states.changeState(TestChapter, GameState::Story);

    // The menu is deleted before the stage is created, so the two screens are never open at the
    // same time.
    EXPECT_EQ(events, Events({"create menu", "show menu 'logo'", "delete menu", "create stage", "show stage ''"}));
    EXPECT_NE(dynamic_cast<AVGState*>(states.currentState()), nullptr);
}

TEST_F(GameStateScreensTest, chapterStatementShouldReplaceRemainingStatementsWithNewChapter)
{
    GameStateManager states;
    registerShellStates(states);
    states.changeState("Opening.lua", GameState::Story);
    script.splitStatements(std::string("StateLib.AvgState('") + TestChapter + "');Text('never')");

    // The step runs StateLib.AvgState from within the chapter: the story state is left and entered
    // again with the new chapter.
    script.step();

    EXPECT_EQ(script.getScriptName(), TestChapter);
    EXPECT_EQ(script.getStatementCount(), 0);
    EXPECT_EQ(script.getPendingStatements().front(), "Text('one')");
    EXPECT_EQ(script.getPendingStatements().size(), 3u);
    // The first stage is deleted and a new one opened, and Text('never') is replaced by the new
    // chapter's three statements.
    EXPECT_EQ(events, Events({"create stage", "show stage ''", "delete stage", "create stage", "show stage ''"}));
}
