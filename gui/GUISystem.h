#pragma once

#include "core/VxSingleton.h"

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <map>
#include <vector>

namespace MyGUI
{
    class Gui;
    class OgrePlatform;
    class Widget;
}

namespace Ogre
{
    class RenderWindow;
    class SceneManager;
}

class GUIScene;
class GUISceneFactory;

/// Sets MyGUI up on the render window, owns the open screens (at most one per SceneType) and one factory
/// per type, knows the active screen (the one whose update runs each frame) and feeds keyboard and mouse
/// events to the screens and to MyGUI.
///
/// Screens closed while their own code runs are freed later (see GUIScene and SceneBusyGuard); the frame
/// loop calls updateActiveScene once a frame, which is also the fixed point where such screens are freed.
class GUISystem : public velkai::VxSingleton<GUISystem>, public OIS::KeyListener, public OIS::MouseListener
{
public:
    /// MyGUI on renderWindow and sceneManager, resources from the group "General", log "MyGUI.log", core
    /// file "MyGUI_Core.xml"; then the layer type "RTTLayer" and the files "MyGUI_Layers.xml",
    /// "MyGUI_Pointers.xml" and "MyGUI_Settings.xml", in that order.
    GUISystem(Ogre::RenderWindow* renderWindow, Ogre::SceneManager* sceneManager);
    /// Closes every screen (in the order they were opened), deletes the factories, shuts MyGUI down.
    ~GUISystem() override;

    /// Takes ownership; a factory already registered for type is deleted. Null only removes type's factory.
    void registerFactory(int type, GUISceneFactory* factory);
    const std::map<int, GUISceneFactory*>& getFactories() const { return factories; }

    /// The open screen of type, else a new one from type's factory, sized to the render window and added to
    /// the open screens (not made active); null when no factory is registered for type.
    GUIScene* createScene(int type);
    /// Closes the first open screen of type: it leaves the open screens, stops being active, gets onClose()
    /// and is freed (later, if its own code is running). Nothing happens when none is open.
    void destroyScene(int type);
    /// The first open screen of type, or null.
    GUIScene* findScene(int type) const;
    /// 0 clears the active screen; otherwise the last open screen of type becomes active. No change when
    /// no screen of type is open.
    void setActiveScene(int type);
    GUIScene* getActiveScene() const { return activeScene; }
    void clearActiveScene() { activeScene = nullptr; }

    const std::vector<GUIScene*>& getOpenScenes() const { return openScenes; }

    /// One frame of the screens: the active screen's update, then the update of every other open screen
    /// that keepsMoving() (a fade under way), in the order they were opened; then the freeing of screens
    /// closed under their own code. So a screen's fade runs to its end whatever screen takes the active slot.
    void updateActiveScene();
    /// Frees the closed screens whose code has returned. Safe to call at any time; the frame loop need not,
    /// as updateActiveScene does it.
    void flushDeferred();
    /// Closed screens waiting to be freed.
    size_t getDeferredCount() const { return deferred.size(); }

    MyGUI::Gui* getGui() const { return gui; }
    Ogre::RenderWindow* getRenderWindow() const { return renderWindow; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }

    /// Every open screen's keyPressed, in the order they were opened, then MyGUI; true when a MyGUI
    /// widget took the key (one has key focus).
    bool keyPressed(const OIS::KeyEvent& event) override;
    /// As keyPressed, for the release.
    bool keyReleased(const OIS::KeyEvent& event) override;
    /// MyGUI only; true when the pointer is over a MyGUI widget that takes input.
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;

private:
    /// A call into the GUI from outside (input, the frame's update); the outermost one frees closed screens
    /// on the way out.
    class EntryScope;

    /// Calls call on every screen open now, in the order they were opened, each marked busy; screens
    /// closed by an earlier call are skipped.
    template <class Call>
    void forEachOpenScene(Call call);
    /// Runs a MyGUI injection with the screens that own the widgets it may reach marked busy: the widget at
    /// (x, y), the widget with mouse focus and the one with key focus.
    template <class Injection>
    bool injectMarkingOwners(int x, int y, Injection injection);
    void collectOwners(MyGUI::Widget* widget, std::vector<GUIScene*>& owners) const;
    bool isOpen(const GUIScene* scene, unsigned long serial) const;
    void hideWidgetsOf(GUIScene* scene);

    MyGUI::Gui* gui;
    MyGUI::OgrePlatform* platform;
    Ogre::SceneManager* sceneManager;
    Ogre::RenderWindow* renderWindow;
    std::vector<GUIScene*> openScenes;
    std::map<int, GUISceneFactory*> factories;
    GUIScene* activeScene;

    /// Closed screens that were busy when they were closed.
    std::vector<GUIScene*> deferred;
    int entryDepth;
};
