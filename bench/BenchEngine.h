#pragma once

// The game's engine opened on the built game folder, as the game opens it, for the benchmarks that draw, pick
// or measure the ground: its plug-ins, resources and media, a 1280 x 720 window and the camera "PlayerCam",
// handed to a Core that is never started. Needs an X display (run the benchmark under xvfb-run).
#include "core/Core.h"
#include "platform/GraphicsPlatform.h"

#include <Ogre.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class BenchEngine
{
public:
    explicit BenchEngine(const std::string& name)
    {
        std::string reason;
        if (!platform::GraphicsPlatform::displayAvailable(reason))
            throw std::runtime_error(name + " needs an X display (run it under xvfb-run): " + reason);
        const std::string bin = std::string(KESTRION_GAME_DIR) + "/bin";
        logManager = std::make_unique<Ogre::LogManager>();
        logManager->createLog(name + ".log", true, false, true);
        core = std::make_unique<Core>();
        root = new Ogre::Root(bin + "/Plugins.cfg", "", "");
        Ogre::RenderSystem* renderSystem = root->getRenderSystemByName(platform::GraphicsPlatform::renderSystemName);
        if (renderSystem == nullptr)
            throw std::runtime_error("the render system is missing from the game folder's Plugins.cfg");
        renderSystem->setConfigOption("VSync", "No");
        root->setRenderSystem(renderSystem);
        root->initialise(false);
        Ogre::NameValuePairList options;
        options["vsync"] = "false";
        window = root->createRenderWindow(name, 1280, 720, false, &options);
        scene = root->createSceneManager();
        Ogre::MovableObject::setDefaultQueryFlags(0);
        camera = scene->createCamera("PlayerCam");
        camera->setNearClipDistance(5);
        camera->setFarClipDistance(500);
        Ogre::Viewport* viewport = window->addViewport(camera);
        camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));

        Ogre::ConfigFile config;
        config.load(bin + "/resources.cfg", "\t:=", true);
        for (const auto& section : config.getSettingsBySection())
            for (const auto& entry : section.second)
                Ogre::ResourceGroupManager::getSingleton().addResourceLocation(bin + "/" + entry.second, entry.first,
                                                                               section.first);
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

        core->root = root;
        core->sceneManager = scene;
        core->camera = camera;
        core->renderWindow = window;
    }

    /// Whatever was made on the engine must be gone by now.
    ~BenchEngine()
    {
        core->root = nullptr;
        core->sceneManager = nullptr;
        core->camera = nullptr;
        core->renderWindow = nullptr;
        core.reset();
        delete root;
        logManager.reset();
    }

    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<Core> core;
    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
};

/// The main of a benchmark that opens the engine: runs the benchmarks asked for, then `release` frees what they
/// opened, while the engine's own statics are still there (they are gone by the time statics of ours would go).
inline int runEngineBenchmarks(int argc, char** argv, const std::function<void()>& release)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    release();
    benchmark::Shutdown();
    return 0;
}
