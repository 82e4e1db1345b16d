#pragma once

#include <OgrePrerequisites.h>

/// One mesh the terrain placed under its node: a cliff, bank or ramp piece, or a map object.
struct TerrainPiece
{
    Ogre::SceneNode* node = nullptr;
    Ogre::Entity* entity = nullptr;
};
