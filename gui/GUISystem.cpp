#include "gui/GUISystem.h"

#include "gui/GUIScene.h"
#include "gui/GUISceneFactory.h"
#include "gui/RTTLayer.h"
#include "gui/SceneBusyGuard.h"

#include <MyGUI.h>
#include <MyGUI_OgrePlatform.h>

#include <OgreRenderWindow.h>

#include <algorithm>
#include <deque>

class GUISystem::EntryScope
{
public:
    explicit EntryScope(GUISystem& system) : system(system) { ++system.entryDepth; }
    ~EntryScope()
    {
        if (--system.entryDepth == 0)
            system.flushDeferred();
    }

    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

private:
    GUISystem& system;
};

GUISystem::GUISystem(Ogre::RenderWindow* renderWindow, Ogre::SceneManager* sceneManager)
    : gui(nullptr), platform(nullptr), sceneManager(sceneManager), renderWindow(renderWindow),
      activeScene(nullptr), entryDepth(0)
{
    platform = new MyGUI::OgrePlatform();
    platform->initialise(renderWindow, sceneManager, "General", "MyGUI.log");

    gui = new MyGUI::Gui();
    gui->initialise("MyGUI_Core.xml");

    // The layers file may declare layers of our render-to-texture type, so the type must exist first.
    MyGUI::FactoryManager::getInstance().registerFactory<RTTLayer>("Layer");

    MyGUI::ResourceManager& resources = MyGUI::ResourceManager::getInstance();
    resources.load("MyGUI_Layers.xml");
    resources.load("MyGUI_Pointers.xml");
    resources.load("MyGUI_Settings.xml");
}

GUISystem::~GUISystem()
{
    while (!openScenes.empty())
    {
        GUIScene* scene = openScenes.front();
        openScenes.erase(openScenes.begin());
        if (activeScene == scene)
            activeScene = nullptr;
        scene->onClose();
        delete scene;
    }
    // Nothing of theirs can still be running once the GUI itself goes away.
    for (GUIScene* scene : deferred)
        delete scene;
    deferred.clear();
    activeScene = nullptr;

    for (auto& entry : factories)
        delete entry.second;
    factories.clear();

    MyGUI::FactoryManager::getInstance().unregisterFactory<RTTLayer>("Layer");
    gui->shutdown();
    delete gui;
    gui = nullptr;
    platform->shutdown();
    delete platform;
    platform = nullptr;
}

void GUISystem::registerFactory(int type, GUISceneFactory* factory)
{
    const auto found = factories.find(type);
    if (found != factories.end())
    {
        if (found->second == factory)
            return;
        delete found->second;
        factories.erase(found);
    }
    if (factory != nullptr)
        factories.emplace(type, factory);
}

GUIScene* GUISystem::createScene(int type)
{
    if (GUIScene* open = findScene(type))
        return open;
    const auto factory = factories.find(type);
    if (factory == factories.end())
        return nullptr;
    GUIScene* scene = factory->second->create(static_cast<int>(renderWindow->getWidth()),
                                              static_cast<int>(renderWindow->getHeight()));
    if (scene != nullptr)
        openScenes.push_back(scene);
    return scene;
}

void GUISystem::destroyScene(int type)
{
    const auto found = std::find_if(openScenes.begin(), openScenes.end(),
                                    [type](GUIScene* scene) { return scene->getType() == type; });
    if (found == openScenes.end())
        return;
    GUIScene* scene = *found;
    openScenes.erase(found);
    if (activeScene == scene)
        activeScene = nullptr;
    scene->onClose();

    if (scene->busyDepth > 0)
    {
        // Its own code is on the stack (it closed itself from a click or its update): free it once that
        // code has returned, and keep it out of sight and out of reach of the pointer until then.
        hideWidgetsOf(scene);
        deferred.push_back(scene);
        return;
    }
    delete scene;
}

GUIScene* GUISystem::findScene(int type) const
{
    for (GUIScene* scene : openScenes)
    {
        if (scene->getType() == type)
            return scene;
    }
    return nullptr;
}

void GUISystem::setActiveScene(int type)
{
    if (type == 0)
    {
        activeScene = nullptr;
        return;
    }
    for (auto it = openScenes.rbegin(); it != openScenes.rend(); ++it)
    {
        if ((*it)->getType() == type)
        {
            activeScene = *it;
            return;
        }
    }
}

void GUISystem::updateActiveScene()
{
    EntryScope entry(*this);
    GUIScene* active = activeScene;
    if (active != nullptr)
    {
        SceneBusyGuard busy(active);
        active->update();
    }
    // A screen pushed out of the active slot in the middle of its fade (a save window opening while the
    // story stage starts a wait, a HUD taking its turn) would otherwise stand half faded for good, covering
    // the screen and catching every click. The active one is not freed before the end of this call, so its
    // address cannot come back as another screen meanwhile.
    forEachOpenScene([active](GUIScene* scene) {
        if (scene != active && scene->keepsMoving())
            scene->update();
    });
}

void GUISystem::flushDeferred()
{
    if (entryDepth > 0)
        return;
    // Freeing one screen may close or free others (their destructors run game code), so take the ready
    // ones out before deleting any of them.
    for (;;)
    {
        const auto ready = std::find_if(deferred.begin(), deferred.end(),
                                        [](GUIScene* scene) { return scene->busyDepth == 0; });
        if (ready == deferred.end())
            return;
        GUIScene* scene = *ready;
        deferred.erase(ready);
        delete scene;
    }
}

bool GUISystem::keyPressed(const OIS::KeyEvent& event)
{
    EntryScope entry(*this);
    forEachOpenScene([&event](GUIScene* scene) { scene->keyPressed(event); });
    return injectMarkingOwners(-1, -1, [&event] {
        return MyGUI::InputManager::getInstance().injectKeyPress(MyGUI::KeyCode::Enum(event.key),
                                                                 static_cast<MyGUI::Char>(event.text));
    });
}

bool GUISystem::keyReleased(const OIS::KeyEvent& event)
{
    EntryScope entry(*this);
    forEachOpenScene([&event](GUIScene* scene) { scene->keyReleased(event); });
    return injectMarkingOwners(-1, -1, [&event] {
        return MyGUI::InputManager::getInstance().injectKeyRelease(MyGUI::KeyCode::Enum(event.key));
    });
}

bool GUISystem::mouseMoved(const OIS::MouseEvent& event)
{
    EntryScope entry(*this);
    const OIS::MouseState& state = event.state;
    return injectMarkingOwners(state.X.abs, state.Y.abs, [&state] {
        return MyGUI::InputManager::getInstance().injectMouseMove(state.X.abs, state.Y.abs, state.Z.abs);
    });
}

bool GUISystem::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    EntryScope entry(*this);
    const OIS::MouseState& state = event.state;
    return injectMarkingOwners(state.X.abs, state.Y.abs, [&state, id] {
        return MyGUI::InputManager::getInstance().injectMousePress(state.X.abs, state.Y.abs,
                                                                   MyGUI::MouseButton::Enum(id));
    });
}

bool GUISystem::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    EntryScope entry(*this);
    const OIS::MouseState& state = event.state;
    return injectMarkingOwners(state.X.abs, state.Y.abs, [&state, id] {
        return MyGUI::InputManager::getInstance().injectMouseRelease(state.X.abs, state.Y.abs,
                                                                     MyGUI::MouseButton::Enum(id));
    });
}

template <class Call>
void GUISystem::forEachOpenScene(Call call)
{
    // A handler may open or close screens: walk the screens open now and skip those closed meanwhile.
    std::vector<std::pair<GUIScene*, unsigned long>> snapshot;
    snapshot.reserve(openScenes.size());
    for (GUIScene* scene : openScenes)
        snapshot.emplace_back(scene, scene->serial);
    for (const auto& [scene, serial] : snapshot)
    {
        if (!isOpen(scene, serial))
            continue;
        SceneBusyGuard busy(scene);
        call(scene);
    }
}

template <class Injection>
bool GUISystem::injectMarkingOwners(int x, int y, Injection injection)
{
    // MyGUI delivers the event to the widget under the pointer, the one holding the mouse (a drag) or the
    // one with key focus; their screens' delegates may run and close those screens.
    MyGUI::InputManager& input = MyGUI::InputManager::getInstance();
    std::vector<GUIScene*> owners;
    if (x >= 0 && y >= 0)
        collectOwners(MyGUI::LayerManager::getInstance().getWidgetFromPoint(x, y), owners);
    collectOwners(input.getMouseFocusWidget(), owners);
    collectOwners(input.getKeyFocusWidget(), owners);

    std::deque<SceneBusyGuard> busy;
    for (GUIScene* scene : owners)
        busy.emplace_back(scene);
    return injection();
}

void GUISystem::collectOwners(MyGUI::Widget* widget, std::vector<GUIScene*>& owners) const
{
    if (widget == nullptr)
        return;
    std::vector<MyGUI::Widget*> chain;
    for (MyGUI::Widget* current = widget; current != nullptr; current = current->getParent())
        chain.push_back(current);
    const auto inChain = [&chain](MyGUI::Widget* candidate) {
        return std::find(chain.begin(), chain.end(), candidate) != chain.end();
    };
    const auto consider = [&](GUIScene* scene) {
        if (std::find(owners.begin(), owners.end(), scene) != owners.end())
            return;
        const bool owns = scene->mainWidget != nullptr
                              ? inChain(scene->mainWidget)
                              : std::any_of(scene->rootWidgets.begin(), scene->rootWidgets.end(), inChain);
        if (owns)
            owners.push_back(scene);
    };
    for (GUIScene* scene : openScenes)
        consider(scene);
    for (GUIScene* scene : deferred)
        consider(scene);
}

bool GUISystem::isOpen(const GUIScene* scene, unsigned long serial) const
{
    return std::any_of(openScenes.begin(), openScenes.end(),
                       [scene, serial](const GUIScene* open) { return open == scene && open->serial == serial; });
}

void GUISystem::hideWidgetsOf(GUIScene* scene)
{
    if (scene->mainWidget != nullptr)
    {
        scene->mainWidget->setVisible(false);
        return;
    }
    for (MyGUI::Widget* root : scene->rootWidgets)
        root->setVisible(false);
}
