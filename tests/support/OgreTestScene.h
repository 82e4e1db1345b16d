#pragma once

#include <OgreLog.h>
#include <OgrePrerequisites.h>

#include <mutex>
#include <string>
#include <vector>

/// A small real engine scene for tests under the virtual display: the log (into a scratch folder, not
/// echoed), the root with the built game folder's plug-ins, the GL render system, a 320 x 240 window, a
/// scene manager, a camera and a viewport, and the given resource folders in group "General". It records
/// every log line so tests can look for them; the engine's worker threads log as well, without a lock of
/// the log's own, so the lines are guarded here.
class OgreTestScene : public Ogre::LogListener
{
public:
    struct Line
    {
        std::string message;
        Ogre::LogMessageLevel level;
    };

    OgreTestScene(const std::string& name, const std::vector<std::string>& resourceFolders);
    ~OgreTestScene() override;

    /// Renders frames with a fixed time step.
    void renderFrames(int count, float seconds = 1.0f / 60.0f);

    /// Whether a line at `level` (or above) contains `text`.
    bool logged(const std::string& text, Ogre::LogMessageLevel level) const;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

    Ogre::LogManager* logManager = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    std::string scratchDir;

private:
    mutable std::mutex linesMutex;
    std::vector<Line> lines;
};
