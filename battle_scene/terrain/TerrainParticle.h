#pragma once

#include <OgrePrerequisites.h>

namespace platform
{
    class ParticleSystem;
}

/// A particle effect the map placed on a cell, under the terrain's node.
struct TerrainParticle
{
    Ogre::SceneNode* node = nullptr;
    platform::ParticleSystem* system = nullptr;
};
