/*
 * Builds a small real engine scene step by step and tears it down root first and log manager last,
 * while recording every engine log line into a mutex-guarded list that logged() searches. The
 * scratch folder and the held X display come before any engine object, and the log manager
 * outlives the root so that messages logged during shutdown are still captured.
 */
#include "support/OgreTestScene.h"

#include "platform/GraphicsPlatform.h"
#include "support/TestPaths.h"
#include "support/XDisplayKeeper.h"

#include <Ogre.h>

#include <stdexcept>

OgreTestScene::OgreTestScene(const std::string& name, const std::vector<std::string>& resourceFolders)
    : scratchDir(testpaths::makeScratchDir(name))
{
    holdXDisplay();
    // Made before the root so that the root writes to this log instead of making its own; the file
    // goes to the scratch folder, with no debugger output.
    logManager = new Ogre::LogManager();
    logManager->createLog(scratchDir + "/log.txt", true, false, false)->addListener(this);
    root = new Ogre::Root(testpaths::binDir() + "/Plugins.cfg", "", "");
    Ogre::RenderSystem* renderSystem = root->getRenderSystemByName(platform::GraphicsPlatform::renderSystemName);
    if (renderSystem == nullptr)
        throw std::runtime_error("the render system is missing from the game folder's Plugins.cfg");
    root->setRenderSystem(renderSystem);
    // false: no window is made automatically, so the 320 x 240 window below is the only one.
    root->initialise(false);
    window = root->createRenderWindow(name, 320, 240, false);
    sceneManager = root->createSceneManager();
    camera = sceneManager->createCamera("TestCamera");
    camera->setNearClipDistance(1);
    Ogre::SceneNode* cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject(camera);
    cameraNode->setPosition(0, 20, 120);
    cameraNode->lookAt(Ogre::Vector3(0, 10, 0), Ogre::Node::TS_WORLD);
    window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.1f, 0.1f, 0.2f));
    camera->setAspectRatio(320.0f / 240.0f);
    for (const std::string& folder : resourceFolders)
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

OgreTestScene::~OgreTestScene()
{
    sceneManager->clearScene();
    delete root;
    // The listener stays attached until the root is gone, so messages logged during its shutdown
    // are recorded; it is removed before the log manager is freed.
    logManager->getDefaultLog()->removeListener(this);
    delete logManager;
}

void OgreTestScene::renderFrames(int count, float seconds)
{
    for (int i = 0; i < count; ++i)
        root->renderOneFrame(seconds);
}

bool OgreTestScene::logged(const std::string& text, Ogre::LogMessageLevel level) const
{
    const std::lock_guard<std::mutex> lock(linesMutex);
    // Levels compare by severity, so asking for a warning also matches critical lines; the first
    // match ends the search.
    for (const Line& line : lines)
        if (line.level >= level && line.message.find(text) != std::string::npos)
            return true;
    return false;
}

void OgreTestScene::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool,
                                  const Ogre::String&, bool&)
{
    // Engine worker threads call this too, hence the lock shared with logged().
    const std::lock_guard<std::mutex> lock(linesMutex);
    lines.push_back(Line{message, level});
}
