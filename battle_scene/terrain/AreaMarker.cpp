/*
 * Builds a ground overlay for a list of grid cells. The cells come either from a data-store list
 * or from a flat pair vector, and build lays each cell's two triangles into one manual object
 * under a new child of the scene root, lifted over the terrain's corner heights. The destructor
 * detaches and destroys the object and node through the scene manager. contains scans the stored
 * pairs.
 */
#include "battle_scene/terrain/AreaMarker.h"

#include "battle/map/BattleMap.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/Core.h"
#include "core/DataLib.h"

#include <Ogre.h>

namespace
{
    /// Markers lie this far above the ground at every corner.
    const float kLift = 0.5f;
}

AreaMarker::AreaMarker(const std::string& listPath, const std::string& material)
{
    DataLib& data = DataLib::getSingleton();
    for (const std::string& child : data.childNames(listPath))
    {
        int x = 0;
        int y = 0;
        data.getInt(listPath + "/" + child + "/X", x);
        data.getInt(listPath + "/" + child + "/Y", y);
        cells.push_back(x);
        cells.push_back(y);
    }
    build(material);
}

AreaMarker::AreaMarker(const std::string& material, const std::vector<int>& cellPairs) : cells(cellPairs)
{
    build(material);
}

AreaMarker::~AreaMarker()
{
    // After the engine has shut down its scene, node and object went with it.
    Ogre::SceneManager* manager = Core::getSingleton().sceneManager;
    if (manager == nullptr)
        return;
    if (object != nullptr)
    {
        object->detachFromParent();
        manager->destroyManualObject(object);
    }
    if (node != nullptr)
        manager->destroySceneNode(node);
}

void AreaMarker::build(const std::string& material)
{
    Ogre::SceneManager* manager = Core::getSingleton().sceneManager;
    Terrain& terrain = Terrain::getSingleton();
    const int size = BattleMap::getSingleton().size;

    node = manager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    object = manager->createManualObject();
    // Every cell adds six unindexed vertices to a single triangle list, so n full pairs give 6n
    // vertices.
    object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, Ogre::RGN_DEFAULT);
    // A trailing value without its partner is no cell. Neighbouring cells share their corners' heights.
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
        for (const GridGeometry::QuadCorner& c : GridGeometry::cellQuad(cells[i], cells[i + 1], size))
        {
            // Heights come from grid corners rather than the cell centre, so the quad tilts with
            // the ground; cell (2, 3) uses corners (2, 3), (3, 4), (3, 3) and (2, 4).
            object->position(c.x, terrain.getCornerHeight(c.cornerX, c.cornerY) + kLift, c.z);
            // Every vertex gets opaque white and an upward normal, leaving the look to the
            // material.
            object->colour(Ogre::ColourValue(1, 1, 1, 1));
            object->normal(0, 1, 0);
        }
    object->end();
    node->attachObject(object);
}

bool AreaMarker::contains(int x, int y) const
{
    // Linear scan over the pairs; a trailing unpaired value is skipped, the same way build skips
    // it.
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
        if (cells[i] == x && cells[i + 1] == y)
            return true;
    return false;
}
