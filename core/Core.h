#pragma once

#include "core/ManagerStack.h"
#include "core/VxSingleton.h"
#include "platform/MonotonicCounter.h"
#include "platform/X11Window.h"

#include <OgrePrerequisites.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
    class Overlay;
    class OverlaySystem;
}

namespace OIS
{
    class InputManager;
    class Keyboard;
    class Mouse;
}

namespace platform
{
    class ParticleSystem;
    class ParticleSystemManager;
}

class BattleMap;
class CameraController;
class DataLib;
class FramePublisher;
class FrameTimer;
class GameStateManager;
class GUISystem;
class InputControl;
class ScriptSystem;
class SoundSystem;
class SquadDataManager;
class SquadManager;
class TriggerManager;
class Terrain;
class SquadModelManager;

/// The game program's application object: builds every manager in a fixed order, runs the frame loop,
/// tears the shell down, and makes and destroys the particle systems for the rest of the game.
///
/// Every manager startUp makes joins one of two stacks, which free them newest first:
/// - `shellManagers`, made before the input set-up: the script system, the data store, the string table, the
///   GUI system, the sound system and input routing. shutdown frees the GUI, script and sound systems, in
///   that order, before the engine; the rest go when Core goes.
/// - `gameManagers`, made from the input set-up on: the battle's managers, the game-state machine and the
///   frame timer. shutdown frees them right after the current state, before anything of the shell, since they
///   may hold screens, scene objects and Lua references. A new manager joins here, at its step of startUp:
///   `gameManagers.push(new SomeManager())`, or with the Core member that reaches it.
/// So a finished Core leaves no singleton behind, and the game can start again in the same process.
class Core : public velkai::VxSingleton<Core>
{
public:
    /// The game's window, in pixels; full screen asks the display for the same mode.
    static constexpr unsigned WindowWidth = 1280;
    static constexpr unsigned WindowHeight = 720;

    /// The counter drives both frame clocks (the frame-rate factor and the previous frame's milliseconds).
    explicit Core(const platform::PerformanceCounter& counter = platform::MonotonicCounter::instance());
    virtual ~Core();

    /// The command-line rule: full screen only for exactly one argument, "-FullScene".
    static bool isFullScreenRequest(int argc, const char* const argv[]);

    /// The text of an escaped exception for the crash report: the framework's message, the engine's full
    /// description, or what().
    static std::string describeException(std::exception_ptr error);

    /// A moment of the start-up in the log with the time since the program started ("Start-up: the window is
    /// open 812 ms after the program started"): the window, the first frame drawn, the main menu taking input.
    static void logStartUpMoment(const std::string& moment);

    /// Builds everything; false when the game cannot run here (no display, or no render system), in which
    /// case the program ends with -1.
    bool startUp(bool fullScreen);

    /// The frame loop while `running`, then the shutdown.
    void run();

    /// One frame; `previousFrameMs` is how long the previous call took (0 the first time).
    virtual void updateFrame(unsigned long previousFrameMs);

    /// The render statistics into the debug overlay's texts; runs every frame, shown or not.
    virtual void updateStats();

    /// Tears the shell down: the current game state (deleted, not exited) while everything still exists, the
    /// game's managers, then the GUI, script and sound systems, the scene, the window, the engine.
    void shutdown();

    /// The window manager asked to close the window: the loop ends after this frame, and the window goes with
    /// the shutdown. pumpWindowEvents calls it for the request.
    void windowClosing();

    /// A particle system from a template, visibility flags 2 (kept out of the shadow pass), remembered in
    /// `particleSystems`. The caller attaches it to a node and drives it.
    platform::ParticleSystem* createParticleSystem(const std::string& name, const std::string& templateName);

    /// The one way a system ends, running or not: stopped, taken off its node and destroyed. Forgets it if
    /// `particleSystems` has it, then always asks the particle layer to destroy it (which ignores a system it
    /// does not know, or no longer).
    void destroyParticleSystem(platform::ParticleSystem* system);

    /// The texts the overlay must have, by element name.
    static const std::vector<std::string>& debugOverlayElements();

    Ogre::Root* root = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::RenderWindow* renderWindow = nullptr;
    Ogre::Overlay* debugOverlay = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    InputControl* inputControl = nullptr;
    bool running = false;

    /// The systems made by createParticleSystem and not destroyed yet.
    const std::vector<platform::ParticleSystem*>& getParticleSystems() const { return particleSystems; }

protected:
    /// Step 1 of a frame: the window's messages from the window manager and the X server. A close request
    /// ends the loop after this frame, as does a window destroyed from outside; a moved or resized window
    /// has its views fitted; a hidden one is not drawn; one that lost the keyboard focus lets go of every
    /// key held.
    void pumpWindowEvents();

    /// Step 7 of a frame: the engine draws the scene and the screens. The game always draws; a program that
    /// drives the game without looking at it (a benchmark of the frame's own work, a long test run) may draw
    /// less often by overriding it.
    virtual void renderFrame();

    ManagerStack shellManagers;
    ManagerStack gameManagers;
    std::vector<platform::ParticleSystem*> particleSystems;
    OIS::InputManager* inputManager = nullptr;
    GUISystem* guiSystem = nullptr;
    ScriptSystem* scriptSystem = nullptr;
    SoundSystem* soundSystem = nullptr;
    GameStateManager* gameStateManager = nullptr;
    SquadModelManager* squadModelManager = nullptr;
    DataLib* dataLib = nullptr;
    FrameTimer* frameTimer = nullptr;
    SquadDataManager* squadDataManager = nullptr;
    SquadManager* squadManager = nullptr;
    BattleMap* battleMap = nullptr;
    TriggerManager* triggerManager = nullptr;
    Terrain* terrain = nullptr;
    CameraController* cameraController = nullptr;

    const platform::PerformanceCounter& counter;
    Ogre::LogManager* logManager = nullptr;
    Ogre::OverlaySystem* overlaySystem = nullptr;
    platform::ParticleSystemManager* particleManager = nullptr;
    platform::X11Window nativeWindow;
    /// Only while whole-program tests ask for the count of frames drawn (see createWindow).
    std::unique_ptr<FramePublisher> framePublisher;

private:
    void createLog();
    bool createWindow(bool fullScreen, const std::string& title);
    void setWindowIcon();
    void setUpResources();
    void setUpInput();
};
