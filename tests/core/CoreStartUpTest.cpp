/*
 * Starts the real game once for the whole suite in a copied game folder, then checks what the
 * start-up leaves in place: the window and its X properties, the camera, scene and clocks, the
 * battle and squad managers, the Lua libraries, the debug overlay, and the particle systems Core
 * makes and frees. Every test shares the one Core built in SetUpTestSuite. So each test that makes
 * scene nodes, textures or particle systems frees them before it ends, and the empty particle
 * lists later tests expect depend on that. The close-request test stops the loop and tears the
 * shell down; gtest runs a suite's tests in declaration order unless shuffled, and that test is
 * declared last.
 */
#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/cutscenes/SceneCutSceneFactory.h"
#include "battle_scene/figures/GUIBillBoardManager.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/RangeMarkerScene.h"
#include "core/Core.h"
#include "core/DataLib.h"
#include "core/FrameTimer.h"
#include "core/ScriptSystem.h"
#include "platform/ParticleSystem.h"
#include "platform/ParticleSystemManager.h"
#include "support/CoreFrames.h"
#include "support/GameFolderCopy.h"
#include "support/X11TestWindow.h"
#include "support/XDisplayKeeper.h"

#include <Ogre.h>
#include <lua.hpp>
#include <OISKeyboard.h>
#include <OISMouse.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
    /// The real start-up, in a copy of the game folder (the game runs in its bin/), once for the suite.
    class CoreStartUp : public ::testing::Test
    {
    protected:
        // No assertions here: a failure in the suite's set-up would only skip its tests. SetUp reports it.
        static void SetUpTestSuite()
        {
            holdXDisplay();
            // The previous directory is kept so TearDownTestSuite can return to it; the game
            // itself reads its files relative to bin/.
            previousDir = fs::current_path();
            gameDir = gamefolder::makeCopy("core_startup");
            fs::current_path(fs::path(gameDir) / "bin");
            // Made with new and freed in TearDownTestSuite, so one start-up serves every test and
            // the shutdown runs once, after all of them.
            core = new Core();
            // Only recorded here; SetUp turns a false into a failure of each test, with the log's
            // path.
            started = core->startUp(false);
        }

        static void TearDownTestSuite()
        {
            // Deleting Core is what takes the battle managers, so the checks below must come after
            // it.
            delete core;
            core = nullptr;
            // The managers go with Core, so the game can start again in the same process.
            EXPECT_FALSE(BattleMap::exists());
            EXPECT_FALSE(SquadDataManager::exists());
            EXPECT_FALSE(SquadManager::exists());
            EXPECT_FALSE(TriggerManager::exists());
            // Restored only after Core is gone, so Core's own teardown still runs inside the
            // copy's bin/.
            fs::current_path(previousDir);
        }

        // A fatal assertion in SetUp stops the test body, so no test touches a half-started Core.
        void SetUp() override { ASSERT_TRUE(started) << "the start-up failed; see " << gameDir << "/bin/log.txt"; }

        // Asks the render window for its X window id; the value stays 0 if the attribute is not
        // filled in.
        static unsigned long gameWindow()
        {
            unsigned long window = 0;
            core->renderWindow->getCustomAttribute("WINDOW", &window);
            return window;
        }

        // Shared by every test of the suite; static because SetUpTestSuite and TearDownTestSuite
        // are static.
        static Core* core;
        static bool started;
        static std::string gameDir;
        static fs::path previousDir;
    };

    Core* CoreStartUp::core = nullptr;
    bool CoreStartUp::started = false;
    std::string CoreStartUp::gameDir;
    fs::path CoreStartUp::previousDir;

    // rfind starting at position 0 can only match at the very start, so "Average FPS: 59" with the
    // prefix "Average FPS: " gives 0 and true.
    bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

    /// Whether any pixel in the rectangle has at least this much red and green (the overlay's yellow text,
    /// the sparks' warm colours).
    bool hasWarmPixel(const Ogre::Image& image, Ogre::uint32 left, Ogre::uint32 top, Ogre::uint32 right,
                      Ogre::uint32 bottom, float least)
    {
        // Scans the half-open rectangle, with right and bottom excluded, and stops at the first
        // match. With least 0.8 a pixel needs red of at least 0.8 and green of at least 0.4:
        // yellow (1, 1, 0) passes, pure red (1, 0, 0) does not.
        for (Ogre::uint32 y = top; y < bottom; ++y)
            for (Ogre::uint32 x = left; x < right; ++x)
            {
                const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                if (c.r >= least && c.g >= least * 0.5f)
                    return true;
            }
        return false;
    }
}

TEST_F(CoreStartUp, startUpShouldOpenWindowedGameWindowWithItsTitleAndCloseProtocol)
{
    EXPECT_TRUE(core->running);
    ASSERT_NE(core->renderWindow, nullptr);
    EXPECT_EQ(core->renderWindow->getWidth(), 1280u);
    EXPECT_EQ(core->renderWindow->getHeight(), 720u);
    EXPECT_FALSE(core->renderWindow->isFullScreen());
    EXPECT_EQ(X11TestWindow::utf8Property(gameWindow(), "_NET_WM_NAME"), "凯斯特里昂战记");
    // The game runs inside this test process, so the window's PID property must equal this
    // process's own id.
    EXPECT_EQ(X11TestWindow::cardinalProperty(gameWindow(), "_NET_WM_PID"), static_cast<long>(::getpid()));
    // The icon picture comes from the picture tools; without it the game logs that and goes on.
    const std::string log = gamefolder::readFile(gameDir + "/bin/log.txt");
    // Either outcome passes: with the icon file the property's first value, the icon's width, is
    // positive; without it the log must mention the window icon.
    if (fs::exists(fs::path(gameDir) / "media" / "textures" / "icon.png"))
        EXPECT_GT(X11TestWindow::cardinalProperty(gameWindow(), "_NET_WM_ICON"), 0) << "the icon's width";
    else
        EXPECT_NE(log.find("window icon"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(fs::path(gameDir) / "bin" / "log.txt"));
}

TEST_F(CoreStartUp, startUpShouldMakeCameraSceneAndClocks)
{
    ASSERT_NE(core->camera, nullptr);
    EXPECT_EQ(core->camera->getName(), "PlayerCam");
    // The start position the camera keeps until a battle moves it.
    EXPECT_EQ(core->camera->getRealPosition(), Ogre::Vector3(50, 0, 50));
    EXPECT_FLOAT_EQ(core->camera->getNearClipDistance(), 5.0f);
    EXPECT_FLOAT_EQ(core->camera->getFarClipDistance(), 500.0f);
    EXPECT_NEAR(core->camera->getAspectRatio(), 1280.0f / 720.0f, 1e-4f);
    // The window's first viewport, which holds the game camera, draws with the default material
    // scheme.
    EXPECT_EQ(core->renderWindow->getViewport(0)->getMaterialScheme(), "Default");
    ASSERT_NE(core->sceneManager, nullptr);
    EXPECT_EQ(core->sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
    EXPECT_EQ(Ogre::MovableObject::getDefaultQueryFlags(), 0u);
    EXPECT_TRUE(FrameTimer::exists());
    EXPECT_FLOAT_EQ(FrameTimer::getSingleton().rate, 60.0f);
    EXPECT_NE(core->keyboard, nullptr);
    EXPECT_NE(core->mouse, nullptr);
}

TEST_F(CoreStartUp, startUpShouldMakeTheSquadModelsWithTheirBillboardsOnTheGamesCameraAndWindow)
{
    ASSERT_TRUE(SquadModelManager::exists());
    // No squad figures exist before a battle makes them, yet the billboard manager is already
    // wired to them.
    EXPECT_TRUE(SquadModelManager::getSingleton().models.empty());
    ASSERT_TRUE(GUIBillBoardManager::exists());
    EXPECT_EQ(SquadModelManager::getSingleton().billboardManager, GUIBillBoardManager::getSingletonPtr());
    EXPECT_EQ(GUIBillBoardManager::getSingleton().camera, core->camera);
    EXPECT_EQ(GUIBillBoardManager::getSingleton().windowWidth, 1280);
    EXPECT_EQ(GUIBillBoardManager::getSingleton().windowHeight, 720);
    EXPECT_NE(dynamic_cast<SceneCutSceneFactory*>(CutSceneFactory::getCurrent()), nullptr)
        << "the rules make their cut scenes through the scene";
    EXPECT_NE(dynamic_cast<RangeMarkerScene*>(RangeScene::getCurrent()), nullptr)
        << "the player's ranges are shown through the scene";
}

TEST_F(CoreStartUp, startUpShouldRegisterStoryDataAndStateLibrariesInTheOneLuaState)
{
    ScriptSystem& scripts = ScriptSystem::getSingleton();
    // runStatement gives an empty text when the statement ran, so a failed assert shows up as its
    // error message.
    EXPECT_EQ(scripts.runStatement("assert(type(GUI.ShowText) == 'function' and type(GUI.Wait) == 'function')"), "");
    EXPECT_EQ(scripts.runStatement("assert(type(DataLib.SetData) == 'function')"), "");
    EXPECT_EQ(scripts.runStatement("assert(type(StateLib.AvgState) == 'function')"), "");
}

TEST_F(CoreStartUp, startUpShouldMakeTheBattleManagersAndTheLibrariesAVGLibAndTriggerLib)
{
    EXPECT_TRUE(SquadDataManager::exists());
    ASSERT_TRUE(BattleMap::exists());
    // The map has size 0 until a battle sets it.
    EXPECT_EQ(0, BattleMap::getSingleton().size);
    ScriptSystem& scripts = ScriptSystem::getSingleton();
    EXPECT_EQ("", scripts.runStatement("assert(type(AVGLib.AddSquad) == 'function' and "
                                       "type(AVGLib.SetPlayerFaction) == 'function')"));
    ASSERT_TRUE(SquadManager::exists());
    EXPECT_TRUE(SquadManager::getSingleton().squads.empty());
    EXPECT_EQ(0, SquadManager::getSingleton().nextModelId);
    ASSERT_TRUE(TriggerManager::exists());
    EXPECT_EQ(nullptr, TriggerManager::getSingleton().runningBattle);
    // The second argument of each assert is the function's name, so a failure message names the
    // missing function.
    EXPECT_EQ("", scripts.runStatement("for _, f in ipairs({'AddTrigger', 'RemoveTrigger', 'ActiveTrigger', "
                                       "'DisableTrigger', 'AddSquadTrigger', 'RemoveSquadTrigger', "
                                       "'ActiveSquadTrigger', 'DisableSquadTrigger', 'ChangeState'}) do "
                                       "assert(type(TriggerLib[f]) == 'function', f) end"));
    // The battle's tables came with the data files.
    EXPECT_FALSE(DataLib::getSingleton().childNames("StaticData/SquadData").empty());
    // Non-empty child lists show the static battle tables were loaded from the game's data files
    // during start-up.
    EXPECT_FALSE(DataLib::getSingleton().childNames("StaticData/GroundData").empty());
}

TEST_F(CoreStartUp, startUpShouldRegisterTheBattleLibrariesSkillLibAndScriptCommonLib)
{
    ScriptSystem& scripts = ScriptSystem::getSingleton();
    EXPECT_EQ("", scripts.runStatement(
                      "for _, f in ipairs({'MeleeCombat', 'RangedAttack', 'MagicAttack', 'Missile', 'ApplyEffect', "
                      "'RemoveEffect', 'ApplyParticle', 'RemoveParticle', 'ApplyModifier', 'RemoveModifier', "
                      "'Action', 'GetSquadApLeft', 'SetSquadApLeft', 'GetWoundNum', 'SetWoundNum', 'GetUnitNum', "
                      "'ChangeFormation', 'SquadParticle'}) do assert(type(SkillLib[f]) == 'function', f) end"));
    EXPECT_EQ("", scripts.runStatement(
                      "for _, f in ipairs({'SetInt', 'GetInt', 'GetString', 'SetString', 'GetSquadCoord', "
                      "'GetTeamSquadLeft', 'PlayMusic', 'SetCamera', 'GetSquadIdFromPath', 'GetRand'}) do "
                      "assert(type(ScriptCommonLib[f]) == 'function', f) end"));
    // Outside a battle the camera stays where it is.
    EXPECT_EQ("", scripts.runStatement("ScriptCommonLib.SetCamera(3, 4)"));
    // SetCamera(3, 4) ran without error yet left the look-at point at its zero start, since no
    // battle is open.
    EXPECT_FLOAT_EQ(0.0f, CameraController::getSingleton().lookAtX);
    EXPECT_FLOAT_EQ(0.0f, CameraController::getSingleton().lookAtZ);
}

TEST_F(CoreStartUp, debugOverlayShouldBeHiddenAndUpdateStatsShouldWriteSixCaptions)
{
    ASSERT_NE(core->debugOverlay, nullptr);
    EXPECT_EQ(core->debugOverlay->getName(), "Core/DebugOverlay");
    EXPECT_FALSE(core->debugOverlay->isVisible());

    // Two frames, the first at 0 ms, so the statistics have a timed frame before updateStats
    // writes the captions.
    core->updateFrame(0);
    core->updateFrame(16);
    core->updateStats();
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Core/AverageFps", "Average FPS: "}, {"Core/CurrFps", "Current FPS: "},
        {"Core/BestFps", "Best FPS: "},       {"Core/WorstFps", "Worst FPS: "},
        {"Core/NumTris", "Triangle Count: "}, {"Core/NumBatches", "Batch Count: "}};
    // Guards the loop below: every caption Core writes must appear in the expected list.
    ASSERT_EQ(Core::debugOverlayElements().size(), expected.size());
    for (const auto& element : expected)
    {
        const std::string caption = overlays.getOverlayElement(element.first)->getCaption();
        EXPECT_TRUE(startsWith(caption, element.second)) << element.first << ": " << caption;
    }
    // The best-FPS caption also carries a frame time in milliseconds.
    EXPECT_NE(overlays.getOverlayElement("Core/BestFps")->getCaption().asUTF8().find(" ms"), std::string::npos);
}

TEST_F(CoreStartUp, createParticleSystemShouldFlagAndRememberItAndDestroyOnlyOnce)
{
    platform::ParticleSystem* system = core->createParticleSystem("core_sparks", "Effect/Flare");
    ASSERT_NE(system, nullptr);
    // Core gives each system it makes visibility flag 2.
    EXPECT_EQ(system->getVisibilityFlags(), 2u);
    EXPECT_FALSE(system->isEmpty());
    ASSERT_EQ(core->getParticleSystems().size(), 1u);
    EXPECT_EQ(core->getParticleSystems()[0], system);

    core->destroyParticleSystem(system);
    EXPECT_TRUE(core->getParticleSystems().empty());
    EXPECT_FALSE(core->sceneManager->hasParticleSystem("core_sparks"));
    // The second call on the same pointer must leave the list and the scene manager untouched.
    core->destroyParticleSystem(system); // already destroyed: ignored, not freed twice
    EXPECT_TRUE(core->getParticleSystems().empty());
}

TEST_F(CoreStartUp, destroyParticleSystemShouldStopARunningSystemAndTakeItOffItsNode)
{
    Ogre::SceneNode* node = core->sceneManager->getRootSceneNode()->createChildSceneNode();
    platform::ParticleSystem* system = core->createParticleSystem("core_running", "Effect/Flare");
    system->attachTo(node);
    system->prepare();
    system->start();
    ASSERT_EQ(node->numAttachedObjects(), 1u);

    core->destroyParticleSystem(system);
    EXPECT_EQ(node->numAttachedObjects(), 0u);
    EXPECT_TRUE(system->isStopped());
    EXPECT_FALSE(system->isLive());
    EXPECT_FALSE(core->sceneManager->hasParticleSystem("core_running"));
    core->sceneManager->destroySceneNode(node);
}

TEST_F(CoreStartUp, staleDestroyThroughCoreShouldNeverTakeLaterSystem)
{
    platform::ParticleSystemManager& manager = platform::ParticleSystemManager::getSingleton();
    // Across 200 rounds a freed system's memory may be handed to the next one made. A stale
    // pointer can then equal the live system's address, and its second destroy must still leave
    // that live system alone.
    for (int round = 0; round < 200; ++round)
    {
        const std::string later = "stale_b" + std::to_string(round);
        platform::ParticleSystem* first = core->createParticleSystem("stale_a" + std::to_string(round), "Effect/Flare");
        core->destroyParticleSystem(first);
        platform::ParticleSystem* second = core->createParticleSystem(later, "Effect/Flare");

        core->destroyParticleSystem(first); // its owner's second destroy

        // The list must hold exactly the later system, with the stale pointer not matched against
        // it.
        ASSERT_EQ(core->getParticleSystems(), std::vector<platform::ParticleSystem*>{second}) << "round " << round;
        ASSERT_TRUE(manager.isLive(second)) << "round " << round;
        ASSERT_TRUE(core->sceneManager->hasParticleSystem(later)) << "round " << round;
        core->destroyParticleSystem(second);
    }
    EXPECT_TRUE(core->getParticleSystems().empty());
    // Each round frees its second system, so nothing is left in Core's list or in the manager.
    EXPECT_EQ(manager.getNumParticleSystems(), 0u);
}

TEST_F(CoreStartUp, startUpShouldRegisterEveryGameLibraryWithEachFunctionBehindTheBarrier)
{
    // Every library the game registers, with one function it must have; the battle's join as they come.
    // A start-up that makes a library's owner before the script system exists drops that library silently.
    const std::vector<std::pair<std::string, std::string>> libraries = {
        {"GUI", "ShowText"},     {"DataLib", "GetData"},       {"StateLib", "BattleState"},
        {"AVGLib", "AddSquad"}, {"TriggerLib", "AddTrigger"}};
    // Builds a Lua table literal such as {GUI = 'ShowText', DataLib = 'GetData', }; Lua accepts
    // the trailing comma.
    std::string check = "for library, known in pairs({";
    for (const auto& library : libraries)
        check += library.first + " = '" + library.second + "', ";
    check += "}) do\n"
             "  assert(type(_G[library]) == 'table', 'library ' .. library .. ' is missing')\n"
             "  assert(type(_G[library][known]) == 'function', library .. '.' .. known .. ' is missing')\n"
             "end";
    ScriptSystem& scripts = ScriptSystem::getSingleton();
    ASSERT_EQ(scripts.runStatement(check), "");

    // Each function of them runs behind the barrier, which keeps the function and its qualified name.
    lua_State* state = scripts.getLuaState();
    for (const auto& library : libraries)
    {
        lua_getglobal(state, library.first.c_str());
        // Starting from nil, lua_next pushes each key and value; popping only the value leaves the
        // key at the top for the next step, and the loop ends when no key is left.
        for (lua_pushnil(state); lua_next(state, -2) != 0; lua_pop(state, 1))
        {
            const std::string name = lua_tostring(state, -2);
            ASSERT_TRUE(lua_iscfunction(state, -1)) << library.first << "." << name;
            // Upvalue 2 of each C function must hold its qualified name, such as "GUI.ShowText".
            // lua_getupvalue pushes a value only when it returns a name, hence the pop guarded by
            // that name.
            const char* upvalue = lua_getupvalue(state, -1, 2);
            const std::string qualified = upvalue != nullptr && lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
            if (upvalue != nullptr)
                lua_pop(state, 1);
            EXPECT_EQ(qualified, library.first + "." + name) << "not behind the barrier";
        }
        // Pops the library table itself, which lua_next leaves on the stack when it ends.
        lua_pop(state, 1);
    }
    // Every push above was matched by a pop, so the shared Lua stack is left empty for later
    // tests.
    EXPECT_EQ(lua_gettop(state), 0);
}

TEST_F(CoreStartUp, destroyParticleSystemShouldAlsoDestroySystemsCoreDidNotMake)
{
    // Made through the manager directly, so it never enters Core's list; destroying it through
    // Core must still free it.
    platform::ParticleSystem* foreign = platform::ParticleSystemManager::getSingleton().createParticleSystem(
        "made_elsewhere", "Effect/Flare", core->sceneManager);
    core->destroyParticleSystem(foreign);
    EXPECT_FALSE(core->sceneManager->hasParticleSystem("made_elsewhere"));
    EXPECT_FALSE(platform::ParticleSystemManager::getSingleton().isLive(foreign));
}

TEST_F(CoreStartUp, framesShouldRenderOverlayAndParticles)
{
    platform::ParticleSystem* system = core->createParticleSystem("core_shown", "Effect/Flare");
    Ogre::SceneNode* node = core->sceneManager->getRootSceneNode()->createChildSceneNode();
    system->attachTo(node);
    system->start();
    core->debugOverlay->show();

    // The game camera is also drawn into a texture of the window's size: other test programs' windows on
    // the same virtual screen may cover the game window, and the engine does not draw a covered window.
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "CoreStartUpShot", "General", Ogre::TEX_TYPE_2D, 1280, 720, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    // Overlays are enabled on this viewport so the statistics panel is drawn into the texture too.
    target->addViewport(core->camera)->setOverlaysEnabled(true);
    // 90 frames of 16 ms, about 1.4 seconds, let the sparks rise and the statistics fill before
    // the picture is taken.
    for (int i = 0; i < 90; ++i)
    {
        core->updateFrame(16);
        core->updateStats();
    }
    target->update();
    Ogre::Image image;
    image.create(Ogre::PF_BYTE_RGBA, 1280, 720);
    // Copies the drawn target into the image's memory; the picture is saved so a failure message
    // can point at it.
    target->copyContentsToMemory(image.getPixelBox(), image.getPixelBox());
    const std::string shot = (fs::path(gameDir) / "screen.png").string();
    image.save(shot);
    // The statistics panel sits at the bottom left; the sparks rise from the middle of the view.
    EXPECT_TRUE(hasWarmPixel(image, 8, 720 - 146, 338, 712, 0.8f)) << "no overlay text in " << shot;
    // A 400 x 240 box around the middle of the view; warm colours there are taken to be the
    // sparks.
    EXPECT_TRUE(hasWarmPixel(image, 440, 160, 840, 400, 0.3f)) << "no sparks in " << shot;

    // Removes everything this test added, so the shared Core holds no extra viewport, texture,
    // overlay or particle system.
    target->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(texture);
    core->debugOverlay->hide();
    core->destroyParticleSystem(system);
    core->sceneManager->destroySceneNode(node);
}

TEST_F(CoreStartUp, windowManagersCloseRequestShouldEndRunWithShutdown)
{
    // The request goes to the game window as a window manager would send it; the frames below read
    // it.
    X11TestWindow::sendClientMessage(gameWindow(), "WM_PROTOCOLS", "WM_DELETE_WINDOW");
    ASSERT_TRUE(framesUntilStopped(*core)) << "the close request did not end the loop";
    // With the running flag already cleared, run goes straight to the shutdown instead of looping.
    core->run(); // the loop does not start again; the shell is torn down
    EXPECT_EQ(core->root, nullptr);
    EXPECT_EQ(core->renderWindow, nullptr);
    EXPECT_EQ(core->sceneManager, nullptr);
    // The particle manager goes with the shutdown, while Core itself lives on until
    // TearDownTestSuite.
    EXPECT_EQ(platform::ParticleSystemManager::getSingletonPtr(), nullptr);
}
