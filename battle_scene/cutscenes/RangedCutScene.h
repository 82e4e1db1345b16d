#pragma once

#include "battle/replay/CutScene.h"

#include <OgrePrerequisites.h>
#include <OgreSimpleSpline.h>
#include <OgreVector.h>

#include <string>

namespace platform
{
    class ParticleSystem;
}

/// A projectile flying in an arc from one point to another: a mesh with a light trail behind it (mode 0;
/// "NoMesh" flies the trail alone) or a particle system (mode 1); "none" flies nothing to see. It takes
/// 30 ms a world unit and rises a quarter of the distance above the midpoint. Its nose (the mesh's -z) points
/// along the flight: up the arc's first stretch before it leaves, then along each frame's move.
class RangedCutScene : public CutScene
{
public:
    static constexpr unsigned int MsPerUnit = 30;
    static constexpr const char* TrailMaterial = "Examples/LightRibbonTrail";
    /// The share of the arc whose direction the nose takes before the flight begins.
    static constexpr float StartStretch = 0.01f;

    RangedCutScene(const Ogre::Vector3& from, const Ogre::Vector3& to, const std::string& name, int mode);
    ~RangedCutScene() override;

    void onStart() override;
    bool isDone() override;
    void onEnd() override { cleanUp(); }
    void update(unsigned int elapsedMs) override;

    Ogre::SceneNode* getNode() const { return node; }
    const Ogre::SimpleSpline& getSpline() const { return spline; }
    const std::string& getParticleName() const { return particleName; }
    Ogre::Entity* getMeshEntity() const { return meshEntity; }
    Ogre::RibbonTrail* getTrail() const { return trail; }

private:
    /// Takes everything off the scene; once.
    void cleanUp();
    /// Turns the nose along a direction in the world; no turn for none.
    void pointNose(const Ogre::Vector3& along);

    Ogre::Vector3 from;
    Ogre::Vector3 to;
    Ogre::SimpleSpline spline;
    Ogre::Vector3 lastPosition;
    Ogre::SceneNode* node = nullptr;
    platform::ParticleSystem* particleSystem = nullptr;
    std::string particleName;
    Ogre::Entity* meshEntity = nullptr;
    Ogre::RibbonTrail* trail = nullptr;
    Ogre::SceneNode* trailNode = nullptr;
    Ogre::SceneManager* sceneManager;
};
