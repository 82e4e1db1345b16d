#include "battle/ranges/RangeScene.h"
#include "battle/replay/CutSceneFactory.h"
#include "core/Core.h"
#include "core/DataLib.h"
#include "core/FrameTimer.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"
#include "core/StringTable.h"
#include "gui/GUIMenu.h"
#include "gui/GUIScene.h"
#include "gui/GUIStage.h"
#include "gui/GUISystem.h"
#include "platform/ParticleSystem.h"
#include "platform/ParticleSystemManager.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "support/CoreFrames.h"
#include "support/GameFolderCopy.h"
#include "support/ManualCounter.h"
#include "support/X11TestWindow.h"
#include "support/XDisplayKeeper.h"

#include <Bites/OgreWindowEventUtilities.h>
#include <MyGUI_Gui.h>
#include <MyGUI_InputManager.h>
#include <OISKeyboard.h>
#include <Ogre.h>
#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Last: X11 defines macros (None, Success) that clash with names above.
#include <X11/X.h>
#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace
{
    /// A game state whose life the test writes: each hook runs the test's code at that point.
    class ProbeState : public GameState
    {
    public:
        ~ProbeState() override
        {
            if (onDelete)
                onDelete();
        }
        void enter(const std::string&) override
        {
            if (onEnter)
                onEnter();
        }
        void exit() override { exited = true; }
        void update(unsigned long elapsedMs) override
        {
            if (onUpdate)
                onUpdate(elapsedMs);
        }

        std::function<void()> onEnter;
        std::function<void(unsigned long)> onUpdate;
        std::function<void()> onDelete;
        bool exited = false;
    };

    /// The state machine with probe states in place of the game's; the test fills each new one in.
    class ProbeStateManager : public GameStateManager
    {
    public:
        explicit ProbeStateManager(std::function<void(ProbeState&)> fillState) : fill(std::move(fillState))
        {
            for (const int type : {GameState::Menu, GameState::Story, GameState::Battle})
                registerFactory(type, [this] {
                    auto* state = new ProbeState();
                    fill(*state);
                    return state;
                });
        }

    private:
        std::function<void(ProbeState&)> fill;
    };

    /// The real game, with a way to put the test's state machine in place of the game's.
    class ProbedCore : public Core
    {
    public:
        using Core::Core;

        /// The game's state machine goes (its menu is deleted, not exited) and the test's takes its place.
        void useProbeStates(std::function<void(ProbeState&)> fill)
        {
            gameManagers.release(gameStateManager);
            gameManagers.push(gameStateManager, static_cast<GameStateManager*>(new ProbeStateManager(std::move(fill))));
        }

        unsigned long gameWindow() const
        {
            unsigned long window = 0;
            renderWindow->getCustomAttribute("WINDOW", &window);
            return window;
        }

        /// The game's own connection to the X server, on which its window's events arrive.
        _XDisplay* gameDisplay() const
        {
            _XDisplay* display = nullptr;
            renderWindow->getCustomAttribute("XDISPLAY", &display);
            return display;
        }
    };

    /// Every manager the start-up makes, by whether it exists now.
    std::vector<std::string> livingManagers()
    {
        std::vector<std::string> living;
        const std::pair<const char*, bool> managers[] = {
            {"Core", Core::exists()},
            {"ScriptSystem", ScriptSystem::exists()},
            {"DataLib", DataLib::exists()},
            {"StringTable", StringTable::exists()},
            {"GUISystem", GUISystem::exists()},
            {"SoundSystem", SoundSystem::exists()},
            {"GameStateManager", GameStateManager::exists()},
            {"FrameTimer", FrameTimer::exists()},
            {"ParticleSystemManager", platform::ParticleSystemManager::getSingletonPtr() != nullptr},
            {"Ogre::Root", Ogre::Root::getSingletonPtr() != nullptr},
            {"MyGUI::Gui", MyGUI::Gui::getInstancePtr() != nullptr}};
        for (const auto& manager : managers)
            if (manager.second)
                living.push_back(manager.first);
        return living;
    }

    /// The real start-up in a copy of the game folder (the game runs in its bin/), one per test.
    class CoreLifecycle : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            holdXDisplay();
            previousDir = fs::current_path();
            const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            gameDir = gamefolder::makeCopy("core_lifecycle_" + test);
            fs::current_path(fs::path(gameDir) / "bin");
        }

        void TearDown() override { fs::current_path(previousDir); }

        std::string gameDir;
        fs::path previousDir;
    };

    int luaGlobalInteger(const char* name)
    {
        lua_State* state = ScriptSystem::getSingleton().getLuaState();
        lua_getglobal(state, name);
        const int value = static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 1);
        return value;
    }
}

TEST_F(CoreLifecycle, realFrameShouldStepChapterBeforeStateAndHandStatePreviousFrameMilliseconds)
{
    ManualCounter counter;
    ProbedCore core(counter);
    ASSERT_TRUE(core.startUp(false)) << "see " << gameDir << "/bin/log.txt";

    // Each frame's state update takes as long as the test says (on the counter the frame clock reads); the
    // third one closes the window.
    const std::vector<std::int64_t> durations = {35, 12, 7};
    std::vector<unsigned long> handed;
    std::vector<int> statementSeen;
    core.useProbeStates([&](ProbeState& state) {
        state.onUpdate = [&](unsigned long elapsedMs) {
            handed.push_back(elapsedMs);
            statementSeen.push_back(luaGlobalInteger("frame"));
            counter.advanceMilliseconds(durations[handed.size() - 1]);
            if (handed.size() == durations.size())
                core.windowClosing();
        };
    });
    GameStateManager::getSingleton().changeState("", GameState::Story);
    ScriptSystem::getSingleton().splitStatements("frame = 1;frame = 2;frame = 3;frame = 4");

    core.run();

    EXPECT_EQ(handed, (std::vector<unsigned long>{0, 35, 12})) << "each update gets the previous frame's time";
    EXPECT_EQ(statementSeen, (std::vector<int>{1, 2, 3})) << "the frame's statement runs before the update";
    EXPECT_EQ(core.root, nullptr) << "the loop ended with the shutdown";
}

TEST_F(CoreLifecycle, stateAliveAtProgramEndShouldBeDeletedUnexitedWhileEveryManagerExists)
{
    ProbedCore core;
    ASSERT_TRUE(core.startUp(false)) << "see " << gameDir << "/bin/log.txt";

    ProbeState* current = nullptr;
    platform::ParticleSystem* sparks = nullptr;
    Ogre::SceneNode* node = nullptr;
    std::vector<std::string> livingAtDelete;
    bool screenClosed = false;
    std::string scriptError = "not run";
    core.useProbeStates([&](ProbeState& state) {
        current = &state;
        // What a battle holds: a screen and scene objects, made on entering.
        state.onEnter = [&] {
            GUISystem::getSingleton().createScene(GUIMenu::SceneType)->show("");
            node = core.sceneManager->getRootSceneNode()->createChildSceneNode();
            sparks = core.createParticleSystem("held_sparks", "Effect/Flare");
            sparks->attachTo(node);
            sparks->start();
        };
        // ...and frees at its end, whenever that comes.
        state.onDelete = [&] {
            EXPECT_FALSE(state.exited) << "the game's end does not exit the state";
            livingAtDelete = livingManagers();
            GUISystem::getSingleton().destroyScene(GUIMenu::SceneType);
            screenClosed = GUISystem::getSingleton().findScene(GUIMenu::SceneType) == nullptr;
            scriptError = ScriptSystem::getSingleton().runStatement("closedBy = 'the state'");
            GameStateManager::getSingleton().changeState("", GameState::Menu); // too late: dropped
            core.destroyParticleSystem(sparks);
            core.sceneManager->destroySceneNode(node);
        };
    });
    GameStateManager::getSingleton().changeState("map01.xml", GameState::Battle);
    for (int frame = 0; frame < 5; ++frame)
        core.updateFrame(16);

    X11TestWindow::sendClientMessage(core.gameWindow(), "WM_PROTOCOLS", "WM_DELETE_WINDOW");
    ASSERT_TRUE(framesUntilStopped(core));
    core.run();

    ASSERT_NE(current, nullptr);
    const std::vector<std::string> everyManager = {"Core",        "ScriptSystem",     "DataLib",
                                                   "StringTable", "GUISystem",        "SoundSystem",
                                                   "GameStateManager", "FrameTimer", "ParticleSystemManager",
                                                   "Ogre::Root",  "MyGUI::Gui"};
    EXPECT_EQ(livingAtDelete, everyManager);
    EXPECT_TRUE(screenClosed);
    EXPECT_EQ(scriptError, "");
    EXPECT_EQ(livingManagers(), std::vector<std::string>({"Core", "DataLib", "StringTable"}))
        << "shutdown leaves only what Core frees when it goes";
    EXPECT_EQ(CutSceneFactory::getCurrent(), nullptr) << "the cut scenes' maker went with the battle managers";
    EXPECT_EQ(RangeScene::getCurrent(), nullptr) << "and so did the scene of the player's ranges";
    EXPECT_TRUE(core.getParticleSystems().empty());
}

TEST_F(CoreLifecycle, gameShouldStartAndShutDownTwiceInOneProcess)
{
    for (int run = 1; run <= 2; ++run)
    {
        {
            ProbedCore core;
            ASSERT_TRUE(core.startUp(false)) << "run " << run << ": see " << gameDir << "/bin/log.txt";
            // Into the story, and the window closed in the middle of the chapter.
            GameStateManager::getSingleton().changeState("Chapter1.lua", GameState::Story);
            for (int frame = 0; frame < 30; ++frame)
                core.updateFrame(16);
            EXPECT_EQ(ScriptSystem::getSingleton().getScriptName(), "Chapter1.lua");
            X11TestWindow::sendClientMessage(core.gameWindow(), "WM_PROTOCOLS", "WM_DELETE_WINDOW");
            ASSERT_TRUE(framesUntilStopped(core)) << "run " << run;
            core.run();
        }
        EXPECT_EQ(livingManagers(), std::vector<std::string>()) << "after run " << run;
    }
}

// The engine's own message pump reads the window's connection too. Given the window, it takes a close request
// off it and either drops it (when the close atom did not exist as the engine started, as on a bare X server)
// or destroys the window under the game (when it did, as by the time this test runs in the suite). So the
// window is not handed to it: whatever drives that pump, the request stays for the game's own reading, which
// ends the loop with the window left to the shutdown.
TEST_F(CoreLifecycle, closeRequestShouldEndRunWhateverReadsWindowEventsFirst)
{
    ProbedCore core;
    ASSERT_TRUE(core.startUp(false)) << "see " << gameDir << "/bin/log.txt";
    core.updateFrame(0);

    X11TestWindow::sendClientMessage(core.gameWindow(), "WM_PROTOCOLS", "WM_DELETE_WINDOW");
    ASSERT_TRUE(X11TestWindow::clientMessageQueued(core.gameDisplay(), core.gameWindow(), "WM_PROTOCOLS",
                                                   "WM_DELETE_WINDOW", 30))
        << "the request never reached the game's connection";
    OgreBites::WindowEventUtilities::messagePump();

    EXPECT_TRUE(X11TestWindow::clientMessageQueued(core.gameDisplay(), core.gameWindow(), "WM_PROTOCOLS",
                                                   "WM_DELETE_WINDOW"))
        << "the engine's pump took the close request from the game";
    ASSERT_TRUE(framesUntilStopped(core)) << "the close request was lost";
    EXPECT_FALSE(core.renderWindow->isClosed()) << "the window went before the shutdown";
    core.run();
    EXPECT_EQ(core.renderWindow, nullptr);
}

// Left Ctrl held on the story stage, the focus moved to another window, Ctrl let go there: the game never
// hears that release. Once its window has lost the focus nothing may hold the key down any more: not the
// stage's skip, not the input library, not MyGUI; the focus coming back presses nothing again, and a new press
// skips as before.
TEST_F(CoreLifecycle, keyLetGoWhileWindowHasNoFocusShouldNoLongerCountAsHeld)
{
    ProbedCore core;
    ASSERT_TRUE(core.startUp(false)) << "see " << gameDir << "/bin/log.txt";
    ASSERT_NE(core.keyboard, nullptr);
    // A stage with no chapter behind it, so that skipping moves nothing on.
    core.useProbeStates([](ProbeState&) {});
    GameStateManager::getSingleton().changeState("", GameState::Story);
    auto* stage = dynamic_cast<GUIStage*>(GUISystem::getSingleton().createScene(GUIStage::Type));
    ASSERT_NE(stage, nullptr);
    stage->show("");
    core.updateFrame(16);
    const unsigned long window = core.gameWindow();
    const MyGUI::InputManager& gui = MyGUI::InputManager::getInstance();

    X11TestWindow::sendKeyEvent(window, true, XK_Control_L);
    ASSERT_TRUE(framesUntil(core, [&] { return stage->isSkipHeld(); })) << "Ctrl never reached the stage";
    ASSERT_TRUE(core.keyboard->isKeyDown(OIS::KC_LCONTROL));
    ASSERT_TRUE(gui.isControlPressed());

    X11TestWindow::sendFocusEvent(window, false, NotifyNonlinear, NotifyNormal);
    EXPECT_TRUE(framesUntil(core, [&] { return !stage->isSkipHeld(); })) << "the story goes on skipping";
    EXPECT_FALSE(core.keyboard->isKeyDown(OIS::KC_LCONTROL));
    EXPECT_FALSE(core.keyboard->isModifierDown(OIS::Keyboard::Ctrl));
    EXPECT_FALSE(gui.isControlPressed());

    X11TestWindow::sendFocusEvent(window, true, NotifyNonlinear, NotifyNormal);
    for (int frame = 0; frame < 10; ++frame)
        core.updateFrame(16);
    EXPECT_FALSE(stage->isSkipHeld()) << "the focus coming back pressed Ctrl again";
    EXPECT_FALSE(core.keyboard->isKeyDown(OIS::KC_LCONTROL));

    X11TestWindow::sendKeyEvent(window, true, XK_Control_L);
    EXPECT_TRUE(framesUntil(core, [&] { return stage->isSkipHeld(); })) << "a new press of Ctrl did not skip";
}

// A whole-program test reads on the game's window how many frames the game has drawn, the loading screen's own
// frames included, so that it judges the game from pictures of frames drawn after its input. Only a game started
// for such a test publishes the count.
TEST_F(CoreLifecycle, framesDrawnShouldBePublishedOnTheWindowOnlyWhenAsked)
{
    struct Case
    {
        const char* publish;
        bool published;
    };
    for (const Case& run : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}})
    {
        SCOPED_TRACE(run.publish == nullptr ? "KESTRION_PUBLISH_FRAMES unset" : run.publish);
        if (run.publish == nullptr)
            ::unsetenv("KESTRION_PUBLISH_FRAMES");
        else
            ::setenv("KESTRION_PUBLISH_FRAMES", run.publish, 1);
        {
            ProbedCore core;
            ASSERT_TRUE(core.startUp(false)) << "see " << gameDir << "/bin/log.txt";
            const unsigned long window = core.gameWindow();
            const long before = X11TestWindow::cardinalProperty(window, "_KESTRION_FRAME");
            for (int frame = 0; frame < 3; ++frame)
                core.updateFrame(16);
            const long afterFrames = X11TestWindow::cardinalProperty(window, "_KESTRION_FRAME");
            // The loading screen draws by itself, through the engine's root.
            Ogre::Root::getSingleton().renderOneFrame(0.0f);
            const long afterLoadingFrame = X11TestWindow::cardinalProperty(window, "_KESTRION_FRAME");
            if (run.published)
            {
                EXPECT_EQ(afterFrames, std::max(before, 0L) + 3) << "one more with each frame";
                EXPECT_EQ(afterLoadingFrame, afterFrames + 1) << "the loading screen's frame counts too";
            }
            else
            {
                EXPECT_EQ(before, -1);
                EXPECT_EQ(afterLoadingFrame, -1) << "a player's game publishes nothing";
            }
            core.windowClosing();
            core.run();
        }
        ::unsetenv("KESTRION_PUBLISH_FRAMES");
    }
}

TEST_F(CoreLifecycle, windowDestroyedFromOutsideShouldEndLoopAndShutDownCleanly)
{
    ProbedCore core;
    ASSERT_TRUE(core.startUp(false)) << "see " << gameDir << "/bin/log.txt";
    core.updateFrame(0);

    X11TestWindow::destroyWindow(core.gameWindow());

    EXPECT_TRUE(framesUntilStopped(core)) << "the loop must end when its window is gone";
    core.run();
    EXPECT_EQ(core.root, nullptr);
    EXPECT_EQ(core.renderWindow, nullptr);
}
