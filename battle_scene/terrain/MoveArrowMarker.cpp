#include "battle_scene/terrain/MoveArrowMarker.h"

#include "battle/map/BattleMap.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/Core.h"

#include <Ogre.h>

namespace
{
    /// Arrows float this far over the ground, above the range's quads.
    const float kLift = 4.0f;

    /// The way of travel into a cell whose parent lies in backDirection. The small sideways part keeps the
    /// turn away from the exact reversal of the arrow's own forward axis, which has no unique rotation.
    Ogre::Vector3 travelDirection(int backDirection)
    {
        switch (backDirection)
        {
        case 0: return Ogre::Vector3(0.01f, 0.0f, 1.0f);
        case 1: return Ogre::Vector3(0.01f, 0.0f, -1.0f);
        case 2: return Ogre::Vector3(1.0f, 0.0f, 0.01f);
        default: return Ogre::Vector3(-1.0f, 0.0f, 0.01f);
        }
    }
}

MoveArrowMarker::MoveArrowMarker()
{
    Ogre::SceneManager* manager = Core::getSingleton().sceneManager;
    entity = manager->createEntity("MoveArrow.mesh");
    entity->setMaterialName("MoveArrow", Ogre::RGN_AUTODETECT);
    node = manager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    node->setVisible(false);
}

MoveArrowMarker::~MoveArrowMarker()
{
    // After the engine has shut down its scene, entity and node went with it.
    Ogre::SceneManager* manager = Core::getSingleton().sceneManager;
    if (manager == nullptr)
        return;
    node->detachObject(entity);
    manager->destroyEntity(entity);
    manager->destroySceneNode(node);
}

void MoveArrowMarker::place(int x, int y, int backDirection)
{
    const int size = BattleMap::getSingleton().size;
    const float worldX = GridGeometry::cellCentre(x, size);
    const float worldZ = GridGeometry::cellCentre(y, size);
    node->setPosition(worldX, Terrain::getSingleton().getHeight(worldX, worldZ) + kLift, worldZ);
    node->setDirection(travelDirection(backDirection), Ogre::Node::TS_PARENT, Ogre::Vector3::NEGATIVE_UNIT_Z);
    node->setVisible(true);
}

void MoveArrowMarker::hide() { node->setVisible(false); }

bool MoveArrowMarker::isVisible() const { return entity->isVisible(); }
