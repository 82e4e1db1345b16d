#pragma once

#include "battle/replay/CutScene.h"

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <string>

namespace platform
{
    class ParticleSystem;
}

/// A particle effect on a spot of the map (an impact, a blast) that burns for a while and fades; done once
/// its last particle has died.
class MapPUCutScene : public CutScene
{
public:
    /// The system is made on a node of its own at the position, prepared but not started. Its node is named
    /// "MapPU" and a count, and the system after its node with "_PU", so a volley's impacts never share a name.
    MapPUCutScene(const Ogre::Vector3& position, float fadeSeconds, const std::string& particleTemplate,
                  const std::string& sound);
    ~MapPUCutScene() override;

    void onStart() override;
    bool isDone() override;
    void onEnd() override;

    platform::ParticleSystem* getParticleSystem() const { return particleSystem; }
    Ogre::SceneNode* getNode() const { return node; }

private:
    std::string sound;
    float fadeTime;
    platform::ParticleSystem* particleSystem = nullptr;
    Ogre::SceneNode* node = nullptr;
};
