#pragma once

#include <string>

namespace Ogre
{
    class Camera;
    class OverlaySystem;
    class RenderWindow;
    class Root;
    class SceneManager;
}

class GUISystem;

/// The engine and GUI of the game, set up once per test program as the game sets them up: OGRE with the
/// game folder's Plugins.cfg on "OpenGL Rendering Subsystem", a 1280 x 720 window, a scene manager with a
/// camera and a viewport, the overlay system, the resource locations of the game folder's resources.cfg, and
/// a GUISystem on all of it. Needs an X display (the tests run under xvfb-run).
///
/// OGRE's root is a process-wide singleton, so the environment is made on first use and lives until the
/// program exits; tests share it and put the GUI back in order between them (GuiTest does this).
class GuiTestEnvironment
{
public:
    /// The environment, made on first call.
    static GuiTestEnvironment& instance();

    /// Closes every screen, frees screens waiting to be freed, removes every factory, clears the active
    /// screen and MyGUI's focus and capture, and shows the pointer at the window's top-left corner.
    void resetGui();

    /// Replaces the GUISystem with a new one (the old one's destructor runs, as at the game's shutdown).
    void recreateGuiSystem();

    /// Renders frames (two by default: render-to-texture layers show what they drew one frame later).
    void renderFrames(int count = 2);
    /// Renders, then writes the window's content to a PNG file.
    void screenshot(const std::string& path);

    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::OverlaySystem* overlaySystem = nullptr;
    GUISystem* guiSystem = nullptr;

private:
    GuiTestEnvironment();
    ~GuiTestEnvironment();
    static void destroyAtExit();
    GUISystem* makeGuiSystem();
};
