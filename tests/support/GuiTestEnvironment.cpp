#include "support/GuiTestEnvironment.h"

#include "gui/GUIScene.h"
#include "gui/GUISystem.h"
#include "support/MyGuiLogCapture.h"
#include "support/TestPaths.h"
#include "support/XDisplayKeeper.h"

#include <MyGUI_InputManager.h>
#include <MyGUI_LogManager.h>

#include <Ogre.h>
#include <OgreOverlaySystem.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

// Defaults of the address sanitizer for programs with a window (ASAN_OPTIONS still has the last word):
// OGRE's PNG codec frees with delete[] what it allocated with malloc, which is not ours; leak checking is
// left to the ASAN_OPTIONS of the test registration (tests/CMakeLists.txt). Only read by sanitizer builds.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0:detect_leaks=0";
}

namespace
{
    GuiTestEnvironment* environment = nullptr;
    Ogre::LogManager* ownLogManager = nullptr;

    void addGameResourceLocations()
    {
        // The game reads resources.cfg from bin/, where it runs; its paths are relative to that folder.
        const std::string bin = testpaths::binDir();
        Ogre::ConfigFile config;
        config.load(bin + "/resources.cfg", "\t:=", true);
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        for (const auto& section : config.getSettingsBySection())
        {
            for (const auto& entry : section.second)
                groups.addResourceLocation(bin + "/" + entry.second, entry.first, section.first);
        }
    }
}

GuiTestEnvironment& GuiTestEnvironment::instance()
{
    if (environment == nullptr)
    {
        if (std::getenv("DISPLAY") == nullptr)
            throw std::runtime_error("the GUI tests need an X display: run them under xvfb-run");
        environment = new GuiTestEnvironment();
        std::atexit(&GuiTestEnvironment::destroyAtExit);
    }
    return *environment;
}

void GuiTestEnvironment::destroyAtExit()
{
    delete environment;
    environment = nullptr;
}

GuiTestEnvironment::GuiTestEnvironment()
{
    holdXDisplay();
    // A log of its own that stays off standard output, made before the root so the root uses it.
    if (Ogre::LogManager::getSingletonPtr() == nullptr)
    {
        ownLogManager = new Ogre::LogManager();
        ownLogManager->createLog("gui_test_engine.log", true, false, false);
    }
    root = new Ogre::Root(testpaths::binDir() + "/Plugins.cfg", "", "");
    Ogre::RenderSystem* renderSystem = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    if (renderSystem == nullptr)
        throw std::runtime_error("no \"OpenGL Rendering Subsystem\" among the engine's plug-ins");
    renderSystem->setConfigOption("VSync", "No");
    root->setRenderSystem(renderSystem);
    root->initialise(false);

    Ogre::NameValuePairList options;
    options["vsync"] = "false";
    window = root->createRenderWindow("Kestrion GUI tests", 1280, 720, false, &options);

    sceneManager = root->createSceneManager();
    overlaySystem = new Ogre::OverlaySystem();
    sceneManager->addRenderQueueListener(overlaySystem);
    camera = sceneManager->createCamera("PlayerCam");
    Ogre::Viewport* viewport = window->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue(0.16f, 0.19f, 0.25f));
    camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));

    addGameResourceLocations();
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    guiSystem = makeGuiSystem();
}

GuiTestEnvironment::~GuiTestEnvironment()
{
    delete guiSystem;
    guiSystem = nullptr;
    if (sceneManager != nullptr)
        sceneManager->removeRenderQueueListener(overlaySystem);
    delete overlaySystem;
    delete root;
    delete ownLogManager;
    ownLogManager = nullptr;
}

void GuiTestEnvironment::resetGui()
{
    while (!guiSystem->getOpenScenes().empty())
        guiSystem->destroyScene(guiSystem->getOpenScenes().front()->getType());
    guiSystem->flushDeferred();
    std::vector<int> types;
    for (const auto& entry : guiSystem->getFactories())
        types.push_back(entry.first);
    for (int type : types)
        guiSystem->registerFactory(type, nullptr);
    guiSystem->clearActiveScene();

    MyGUI::InputManager& input = MyGUI::InputManager::getInstance();
    input.resetKeyFocusWidget();
    input.resetMouseCaptureWidget();
    input.injectMouseMove(0, 0, 0);
}

void GuiTestEnvironment::recreateGuiSystem()
{
    delete guiSystem;
    guiSystem = nullptr;
    // MyGUI's OGRE platform leaves its material behind when it shuts down and refuses to start again while
    // it exists (the game starts the GUI once per run, so only tests meet this).
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr leftOver =
        materials.getByName("MyGUI/Default", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (leftOver)
        materials.remove(leftOver);
    guiSystem = makeGuiSystem();
    MyGuiLogCapture::logReplaced();
}

GUISystem* GuiTestEnvironment::makeGuiSystem()
{
    GUISystem* system = new GUISystem(window, sceneManager);
    // MyGUI.log keeps everything; the test output stays readable.
    MyGUI::LogManager::getInstance().setSTDOutputEnabled(false);
    return system;
}

void GuiTestEnvironment::renderFrames(int count)
{
    for (int i = 0; i < count; ++i)
        root->renderOneFrame();
}

void GuiTestEnvironment::screenshot(const std::string& path)
{
    renderFrames();
    window->writeContentsToFile(path);
}
