#include "core/Core.h"

#include "battle/BattleState.h"
#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/scripts/AVGScriptLibrary.h"
#include "battle/scripts/CommonScriptLibrary.h"
#include "battle/scripts/SkillScriptLibrary.h"
#include "battle/scripts/TriggerScriptLibrary.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/cutscenes/SceneCutSceneFactory.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/hud/GUIBattleFactory.h"
#include "battle_scene/hud/GUILoadingScreen.h"
#include "battle_scene/hud/GUIQuestionBox.h"
#include "battle_scene/SceneDeploymentFactory.h"
#include "battle_scene/SceneTurnFactory.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/CameraGeometry.h"
#include "battle_scene/terrain/RangeMarkerScene.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/DataLib.h"
#include "core/FramePublisher.h"
#include "core/FrameTimer.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"
#include "core/StringTable.h"
#include "gui/GUIMenuFactory.h"
#include "gui/GUIMenuWindowFactory.h"
#include "gui/GUIMessageBoxFactory.h"
#include "gui/GUISLWindowFactory.h"
#include "gui/GUIStageFactory.h"
#include "gui/GUISystem.h"
#include "gui/InputControl.h"
#include "gui/LoadSceneFactory.h"
#include "gui/StoryScriptLibrary.h"
#include "platform/CrashReporter.h"
#include "platform/GraphicsPlatform.h"
#include "platform/InputDevices.h"
#include "platform/ParticleSystem.h"
#include "platform/ParticleSystemManager.h"
#include "platform/PathResolver.h"
#include "platform/ProcessClock.h"
#include "platform/SoundPlayerFactory.h"
#include "platform/X11ErrorLog.h"
#include "states/AVGState.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "states/MenuState.h"

#include <Ogre.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace
{
    const char* const kLogName = "log.txt";
    const char* const kPluginFile = "Plugins.cfg";
    const char* const kResourceFile = "resources.cfg";
    const char* const kIconFile = "../media/textures/icon.png";
    const char* const kDebugOverlay = "Core/DebugOverlay";

    // Kept out of the terrain's shadow pass, which renders only visibility mask 1.
    const Ogre::uint32 kParticleVisibilityFlags = 2;

    void reportInputError(const std::string& text)
    {
        std::cout << text << std::endl;
        GameLog::critical(text);
    }
}

Core::Core(const platform::PerformanceCounter& counter) : counter(counter) {}

Core::~Core()
{
    // After a failed start-up the engine is still there; a finished run has already shut down.
    if (root != nullptr)
        shutdown();
    // The game itself leaves these to the end of the process; freeing them here lets one process start the
    // game more than once (the tests do) and keeps leak checks about real leaks.
    gameManagers.releaseAll();
    shellManagers.releaseAll();
    delete logManager;
    logManager = nullptr;
}

bool Core::isFullScreenRequest(int argc, const char* const argv[])
{
    return argc == 2 && argv[1] != nullptr && std::string(argv[1]) == "-FullScene";
}

std::string Core::describeException(std::exception_ptr error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const velkai::VxException& e)
    {
        return e.getMessage();
    }
    catch (...)
    {
    }
    return platform::CrashReporter::describe(error);
}

const std::vector<std::string>& Core::debugOverlayElements()
{
    static const std::vector<std::string> names = {"Core/AverageFps", "Core/CurrFps",   "Core/BestFps",
                                                   "Core/WorstFps",   "Core/NumTris",   "Core/NumBatches"};
    return names;
}

void Core::createLog()
{
    // The engine's log is the game's log, made before anything that may write to it. It is not echoed to
    // standard output (the engine's echo includes its whole GL extension list).
    if (Ogre::LogManager::getSingletonPtr() != nullptr)
        return;
    logManager = new Ogre::LogManager();
    logManager->createLog(platform::PathResolver::resolve(kLogName), true, false, false);
}

bool Core::startUp(bool fullScreen)
{
    createLog();

    // The engine's GL render system crashes without an X display, so the game asks first.
    std::string reason;
    if (!platform::GraphicsPlatform::displayAvailable(reason))
    {
        GameLog::critical("The game cannot open its window: " + reason + ".");
        return false;
    }

    // Step 1: the script system, the game's one Lua state, and in it the story stage's library "GUI".
    shellManagers.push(scriptSystem, new ScriptSystem());
    StoryScriptLibrary::registerLibrary(scriptSystem->getLuaState());

    // Step 2: the data store (library "DataLib"); the general data file first, so its elements win over
    // the language files, which only add what is still missing.
    shellManagers.push(dataLib, new DataLib());
    dataLib->load(DataLib::StaticData, "../media/data/datafile.xml", true);
    dataLib->load(DataLib::StaticData, "../media/lang/chinese/datafile.xml", true);
    dataLib->load(DataLib::StaticData, "../media/lang/chinese/stringtable.xml", true);

    // Step 3: the string table.
    shellManagers.push(new StringTable());

    // Step 4: the engine root with its plug-ins; its log is the one made above.
    root = new Ogre::Root(platform::PathResolver::resolve(kPluginFile), "", "");

    // Step 5: the render system; without it the game cannot run.
    Ogre::RenderSystem* renderSystem = root->getRenderSystemByName(platform::GraphicsPlatform::renderSystemName);
    if (renderSystem == nullptr)
    {
        GameLog::critical(std::string("The render system \"") + platform::GraphicsPlatform::renderSystemName +
                          "\" is not available (see \"" + kPluginFile + "\").");
        return false;
    }
    root->setRenderSystem(renderSystem);
    root->initialise(false, "OGRE Render Window");
    // The overlay system must exist before the resources are initialised, so overlay scripts are parsed.
    overlaySystem = new Ogre::OverlaySystem();
    particleManager = new platform::ParticleSystemManager(*root);

    // Step 6: the window title from the string table.
    const std::string title = StringTable::getSingleton().getAnsiString("gamename");

    // Steps 7 and 8: the window, its title, icon and close protocol.
    if (!createWindow(fullScreen, title))
        return false;
    logStartUpMoment("the window is open");

    // Step 9: window events reach Core through pumpWindowEvents; the window is not handed to the engine's
    // pump, which would take them first.

    // Step 10: the one generic scene manager; new scene objects are not hit by scene queries unless they
    // set flags of their own.
    sceneManager = root->createSceneManager();
    sceneManager->addRenderQueueListener(overlaySystem);
    Ogre::MovableObject::setDefaultQueryFlags(0);

    // Step 11: the camera. It is not attached to a node, so its own position is its place in the world.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    camera = sceneManager->createCamera("PlayerCam");
    camera->setPosition(Ogre::Vector3(50, 0, 50));
    camera->lookAt(Ogre::Vector3(0, 0, 0));
#pragma GCC diagnostic pop
    camera->setFOVy(Ogre::Degree(CameraGeometry::FieldOfViewYDegrees));
    camera->setNearClipDistance(CameraGeometry::NearClip);
    camera->setFarClipDistance(CameraGeometry::FarClip);

    // Step 12: one viewport over the whole window; the aspect ratio is set by hand because the automatic
    // one would only apply after a resize.
    Ogre::Viewport* viewport = renderWindow->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    viewport->setMaterialScheme("Default");
    camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));

    // Step 13: resource locations, then every group initialised.
    setUpResources();

    // Step 14: the statistics overlay, hidden until F12.
    debugOverlay = Ogre::OverlayManager::getSingleton().getByName(kDebugOverlay);
    if (debugOverlay == nullptr)
        GameLog::critical(std::string("The overlay \"") + kDebugOverlay + "\" is missing.");

    // Step 15: the GUI system.
    shellManagers.push(guiSystem, new GUISystem(renderWindow, sceneManager));

    // Step 16: the scene factories, key -> factory, in this order: 1 GUIStageFactory, 2 GUIMenuFactory,
    //     5 GUIBattleFactory, 4 LoadSceneFactory, 6 GUISLWindowFactory, 7 GUIMenuWindowFactory,
    //     8 GUIMessageBoxFactory.
    guiSystem->registerFactory(GUIStage::Type, new GUIStageFactory());
    guiSystem->registerFactory(GUIMenu::SceneType, new GUIMenuFactory());
    guiSystem->registerFactory(GUIBattle::SceneType, new GUIBattleFactory());
    guiSystem->registerFactory(LoadScene::SceneType, new LoadSceneFactory());
    guiSystem->registerFactory(GUISLWindow::SceneType, new GUISLWindowFactory());
    guiSystem->registerFactory(GUIMenuWindow::SceneType, new GUIMenuWindowFactory());
    guiSystem->registerFactory(GUIMessageBox::SceneType, new GUIMessageBoxFactory());
    // A story save loaded through the save/load window hands the window to the new story stage.
    AVGState::setLoadWindowHandover(&GUISLWindow::handOver);

    // Step 17: the sound system, then its music player and its sound-effect player.
    shellManagers.push(soundSystem, new SoundSystem());
    soundSystem->setMusicPlayer(platform::SoundPlayerFactory::create());
    soundSystem->setEffectPlayer(platform::SoundPlayerFactory::create());

    // Step 18: input routing, given the GUI system; F12 toggles the statistics overlay.
    shellManagers.push(inputControl, new InputControl());
    inputControl->setGUISystem(guiSystem);
    inputControl->setDebugOverlay(debugOverlay);

    // Step 19: the cursor, the input system, the keyboard and the mouse.
    setUpInput();

    // Step 20: no shadows from the scene manager (the terrain does its own).
    sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);

    // Step 21: the Lua library "AVGLib".
    AVGScriptLibrary::registerLibrary(scriptSystem->getLuaState());

    // Step 22, in this order: SquadDataManager, SquadManager, BattleMap, SquadModelManager (which makes
    //     GUIBillBoardManager) and beside it the cut scenes' maker, the question box, the loading screen, the
    //     deployment's and the turns' makers for the rules, Terrain and beside it the scene of the player's
    //     ranges, TriggerManager, CameraController; each on `gameManagers`, so they go after the game states
    //     that use them, newest first.
    gameManagers.push(squadDataManager, new SquadDataManager());
    gameManagers.push(squadManager, new SquadManager());
    gameManagers.push(battleMap, new BattleMap());
    gameManagers.push(squadModelManager, new SquadModelManager());
    gameManagers.push(new SceneCutSceneFactory());
    gameManagers.push(new GUIQuestionBox());
    gameManagers.push(new GUILoadingScreen());
    gameManagers.push(new SceneDeploymentFactory());
    gameManagers.push(new SceneTurnFactory());
    gameManagers.push(terrain, new Terrain(*battleMap));
    gameManagers.push(new RangeMarkerScene());
    gameManagers.push(triggerManager, new TriggerManager());
    gameManagers.push(cameraController, new CameraController());

    // Step 23, in this order: the Lua libraries "TriggerLib", "ScriptCommonLib", "SkillLib".
    TriggerScriptLibrary::registerLibrary(scriptSystem->getLuaState());
    CommonScriptLibrary::registerLibrary(scriptSystem->getLuaState());
    CommonScriptLibrary::setCameraMover([](float x, float z) {
        if (CameraController::exists())
            CameraController::getSingleton().setLookAt(x, z);
    });
    SkillScriptLibrary::registerLibrary(scriptSystem->getLuaState());

    // Step 24: the game-state machine (library "StateLib") with the factories of its three states, then the
    // menu with the logo.
    gameManagers.push(gameStateManager, new GameStateManager());
    gameStateManager->registerFactory(GameState::Menu, [] { return new MenuState(); });
    gameStateManager->registerFactory(GameState::Story, [] { return new AVGState(); });
    gameStateManager->registerFactory(GameState::Battle, [] { return new BattleState(); });
    gameStateManager->changeState("logo", GameState::Menu);

    // Step 25: the frame timer.
    gameManagers.push(frameTimer, new FrameTimer(counter));

    running = true;
    return true;
}

bool Core::createWindow(bool fullScreen, const std::string& title)
{
    Ogre::NameValuePairList options;
    options["outerDimensions"] = "true";
    options["border"] = "fixed";
    renderWindow = root->createRenderWindow(title, WindowWidth, WindowHeight, fullScreen, &options);
    // From here to the end of the shutdown an X error is logged rather than ending the program: another
    // client may destroy the window, and what is still under way for it then fails.
    platform::X11ErrorLog::install();

    nativeWindow = platform::X11Window::fromRenderWindow(renderWindow);
    nativeWindow.setTitle(title);
    nativeWindow.setProcessId(::getpid());
    // The engine asks the window manager for close requests with the close atom it looked up as it started,
    // which is none when the atom did not exist yet (a bare X server); without this a desktop's close button
    // could kill the connection instead of ending the game normally.
    nativeWindow.installCloseProtocol();
    setWindowIcon();
    // A test that drives the game through its window judges what the game did from pictures of frames it
    // knows to be drawn after its input; the count costs two round trips to the X server a frame, so only then.
    const char* publish = std::getenv("KESTRION_PUBLISH_FRAMES");
    if (publish != nullptr && std::string(publish) == "1")
    {
        framePublisher = std::make_unique<FramePublisher>(nativeWindow);
        root->addFrameListener(framePublisher.get());
    }
    return true;
}

void Core::setWindowIcon()
{
    const std::string path = platform::PathResolver::resolve(kIconFile);
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        GameLog::normal("The window icon \"" + path + "\" is missing; the window has none.");
        return;
    }
    try
    {
        Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
        Ogre::Image image;
        image.load(stream, "png");
        const unsigned width = image.getWidth();
        const unsigned height = image.getHeight();
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(width) * height);
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                pixels.push_back(image.getColourAt(x, y, 0).getAsARGB());
        nativeWindow.setIcon(width, height, pixels);
    }
    catch (const Ogre::Exception& e)
    {
        GameLog::normal("The window icon \"" + path + "\" cannot be read: " + e.getDescription());
    }
}

void Core::setUpResources()
{
    Ogre::ConfigFile config;
    config.load(platform::PathResolver::resolve(kResourceFile), "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : config.getSettingsBySection())
    {
        for (const auto& entry : section.second)
        {
            const std::string archive = platform::PathResolver::resolve(entry.second);
            groups.addResourceLocation(archive, entry.first, section.first, false);
        }
    }
    groups.initialiseAllResourceGroups();
}

void Core::setUpInput()
{
    // The game draws its own pointer.
    nativeWindow.hideCursor();

    std::size_t handle = 0;
    renderWindow->getCustomAttribute("WINDOW", &handle);
    std::string error;
    inputManager = platform::InputDevices::createInputSystem(handle, error);
    if (inputManager == nullptr)
        reportInputError(error);

    // A keyboard or mouse that cannot be made is skipped: the game goes on without it.
    platform::InputDevices::Devices devices = platform::InputDevices::createDevices(inputManager);
    keyboard = devices.keyboard;
    mouse = devices.mouse;
    for (const std::string& line : devices.errors)
        reportInputError(line);

    // Every buffered event goes to InputControl.
    if (keyboard != nullptr)
        keyboard->setEventCallback(inputControl);
    if (mouse != nullptr)
        mouse->setEventCallback(inputControl);

    if (mouse != nullptr)
    {
        const OIS::MouseState& state = mouse->getMouseState();
        state.width = static_cast<int>(renderWindow->getWidth());
        state.height = static_cast<int>(renderWindow->getHeight());
    }
}

void Core::run()
{
    // The previous frame's duration is how long the last updateFrame took (input, screens, scripts, state
    // update and rendering); the statistics and the timer arithmetic are not counted.
    unsigned long previousFrameMs = 0;
    bool firstFrame = true;
    while (running)
    {
        frameTimer->advance();
        const std::int64_t frameStart = frameTimer->read();
        updateFrame(previousFrameMs);
        if (firstFrame)
            logStartUpMoment("the first frame is drawn");
        firstFrame = false;
        previousFrameMs = frameTimer->millisecondsSince(frameStart);
        updateStats();
    }
    shutdown();
}

void Core::updateFrame(unsigned long previousFrameMs)
{
    // Step 1: window messages, read by our own X11 layer alone. The engine's pump reads the same connection
    // and takes every close request off it, and it drops the request when the close atom (WM_DELETE_WINDOW)
    // did not exist as the engine started: its render system looks the atom up as the root loads it, without
    // making it, and on a bare X server no client has named it by then. Beside ours, that pump lost a close
    // click whenever the request came in between the two readings.
    pumpWindowEvents();

    // Step 2: input; the capture hands every buffered event to InputControl at once.
    if (keyboard != nullptr)
        keyboard->capture();
    if (mouse != nullptr)
        mouse->capture();

    // Step 3: the active screen, if any. This is also where screens that closed themselves during the
    // frame are freed.
    if (guiSystem != nullptr)
        guiSystem->updateActiveScene();

    // Step 4: music keep-alive (a player with loop cycles left that is not playing starts again).
    if (soundSystem != nullptr)
        soundSystem->keepMusicAlive();

    // Step 5: one chapter statement, or the wait callback.
    if (scriptSystem != nullptr)
        scriptSystem->step();

    // Step 6: the current game state, with the change guard held so that a change asked for from inside
    // it is carried out once its code has returned.
    if (gameStateManager != nullptr)
        gameStateManager->updateCurrentState(previousFrameMs);

    // Step 7: render one frame.
    renderFrame();
}

void Core::pumpWindowEvents()
{
    const platform::X11Window::Events events = nativeWindow.takeEvents();
    if (renderWindow == nullptr)
        return;
    if (events.closeRequested)
        windowClosing();
    // A key let go while another window had the focus was reported to that window, so a focus loss lets go
    // of every key the input library holds down: the window sends itself their releases, which the library
    // takes like any other (forgetting the key) and InputControl hands on to the screens and MyGUI (the
    // story's skip stops). A key still held as the focus comes back is not pressed again; it counts from its
    // next press, which is the simplest and asks no more than pressing it anew.
    if (events.focusLost && !events.destroyed)
        nativeWindow.releaseKeys(platform::InputDevices::heldKeyNames(keyboard));
    if (events.destroyed && !renderWindow->isClosed())
        renderWindow->destroy();
    else if (events.reconfigured)
        renderWindow->windowMovedOrResized();
    // A hidden window is not drawn, as the engine's own pump would have it.
    if (events.shown && !renderWindow->isClosed())
    {
        renderWindow->setActive(*events.shown);
        renderWindow->setVisible(*events.shown);
    }
    // A window destroyed from outside (not a close request) cannot be drawn into any more.
    if (renderWindow->isClosed())
        running = false;
}

void Core::renderFrame() { root->renderOneFrame(); }

void Core::updateStats()
{
    const Ogre::RenderTarget::FrameStats& stats = renderWindow->getStatistics();
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    using Ogre::StringConverter;
    overlays.getOverlayElement("Core/AverageFps")->setCaption("Average FPS: " + StringConverter::toString(stats.avgFPS));
    overlays.getOverlayElement("Core/CurrFps")->setCaption("Current FPS: " + StringConverter::toString(stats.lastFPS));
    overlays.getOverlayElement("Core/BestFps")
        ->setCaption("Best FPS: " + StringConverter::toString(stats.bestFPS) + " " +
                     StringConverter::toString(stats.bestFrameTime) + " ms");
    overlays.getOverlayElement("Core/WorstFps")
        ->setCaption("Worst FPS: " + StringConverter::toString(stats.worstFPS) + " " +
                     StringConverter::toString(stats.worstFrameTime) + " ms");
    overlays.getOverlayElement("Core/NumTris")
        ->setCaption("Triangle Count: " + StringConverter::toString(stats.triangleCount));
    overlays.getOverlayElement("Core/NumBatches")
        ->setCaption("Batch Count: " + StringConverter::toString(stats.batchCount));
}

void Core::logStartUpMoment(const std::string& moment)
{
    GameLog::normal("Start-up: " + moment + " " + std::to_string(platform::ProcessClock::millisecondsSinceStart()) +
                    " ms after the program started");
}

void Core::windowClosing() { running = false; }

void Core::shutdown()
{
    // The current state goes first, while every manager still exists: its destructor may close its screens,
    // free its scene objects and call the scripts. It is not exited. Then the managers that joined from the
    // input set-up on (the battle's, the state machine, the frame timer), newest first.
    if (gameStateManager != nullptr)
        gameStateManager->shutDown();
    gameManagers.releaseAll();

    // Steps 1 to 3: the GUI system (closes every screen), the script system (closes the Lua state), the
    // sound system.
    shellManagers.release(guiSystem);
    shellManagers.release(scriptSystem);
    shellManagers.release(soundSystem);

    // The input devices listen to the window, so they go before it.
    platform::InputDevices::destroy(inputManager, keyboard, mouse);
    inputManager = nullptr;
    keyboard = nullptr;
    mouse = nullptr;

    // The particle layer's systems go through their manager before the scene is cleared under them.
    particleSystems.clear();
    delete particleManager;
    particleManager = nullptr;

    // Step 4: the scene content and the cameras.
    if (sceneManager != nullptr)
    {
        if (overlaySystem != nullptr)
            sceneManager->removeRenderQueueListener(overlaySystem);
        sceneManager->clearScene();
        sceneManager->destroyAllCameras();
        sceneManager = nullptr;
        camera = nullptr;
    }

    // Step 5: the window.
    if (framePublisher != nullptr)
    {
        root->removeFrameListener(framePublisher.get());
        framePublisher.reset();
    }
    if (renderWindow != nullptr)
    {
        root->destroyRenderTarget(renderWindow);
        renderWindow = nullptr;
        nativeWindow = platform::X11Window();
    }
    debugOverlay = nullptr;

    // The overlay system unregisters its resource managers from the engine, so it goes before the root.
    delete overlaySystem;
    overlaySystem = nullptr;

    // Step 6: the engine.
    delete root;
    root = nullptr;

    platform::X11ErrorLog::uninstall();
}

platform::ParticleSystem* Core::createParticleSystem(const std::string& name, const std::string& templateName)
{
    platform::ParticleSystem* system =
        platform::ParticleSystemManager::getSingleton().createParticleSystem(name, templateName, sceneManager);
    system->setVisibilityFlags(kParticleVisibilityFlags);
    particleSystems.push_back(system);
    return system;
}

void Core::destroyParticleSystem(platform::ParticleSystem* system)
{
    auto it = std::find(particleSystems.begin(), particleSystems.end(), system);
    if (it != particleSystems.end())
        particleSystems.erase(it);
    platform::ParticleSystemManager* manager = platform::ParticleSystemManager::getSingletonPtr();
    if (manager == nullptr)
        return;
    if (manager->isLive(system))
    {
        system->stop();
        system->detach();
    }
    manager->destroyParticleSystem(system, sceneManager);
}
