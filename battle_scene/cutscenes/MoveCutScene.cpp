/*
 * Turns a path of map cells into per-step world positions, yaws and facing codes at construction,
 * then hands all three to the squad model to walk on start. During the walk, each update points
 * the camera at the leader. The link is done once the leader stops, and its end snaps the squad to
 * the last cell and facing.
 */
#include "battle_scene/cutscenes/MoveCutScene.h"

#include "battle/map/BattleMap.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/UnitModel.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/GridGeometry.h"

#include <OgreSceneNode.h>

MoveCutScene::MoveCutScene(int modelId, const std::vector<std::pair<float, float>>& path, int startX, int startY)
    : ModelCutScene(modelId), finalX(static_cast<float>(startX)), finalY(static_cast<float>(startY)),
      lastDirection(model->direction)
{
    // model->direction is always 0 .. 3: the model keeps any other value as South.
    const int mapSize = BattleMap::getSingleton().size;
    // Each step's direction is measured from the cell before it, so the first step is measured
    // from the start cell.
    float previousX = static_cast<float>(startX);
    float previousY = static_cast<float>(startY);
    for (std::size_t k = 0; k < path.size(); ++k)
    {
        const float x = path[k].first;
        const float y = path[k].second;
        const int step = static_cast<int>(k);
        // The maps are keyed by step index; the cell's x and y, cut to whole cells, become the
        // centre's x and z at height 0.
        positions[step] = Ogre::Vector3(GridGeometry::cellCentre(static_cast<int>(x), mapSize), 0.0f,
                                        GridGeometry::cellCentre(static_cast<int>(y), mapSize));
        finalX = x;
        finalY = y;
        const float dx = x - previousX;
        const float dy = y - previousY;
        // Yaws: North 180, South 0, West 270, East 90 degrees. A step that is not one of the four keeps the
        // facing of the one before.
        if (dx == 0.0f && dy == -1.0f)
            lastDirection = 0;
        else if (dx == 0.0f && dy == 1.0f)
            lastDirection = 1;
        else if (dx == -1.0f && dy == 0.0f)
            lastDirection = 2;
        else if (dx == 1.0f && dy == 0.0f)
            lastDirection = 3;
        // Indexed by direction code: a step from (3,4) to (3,3) gives dx 0 and dy -1, so code 0
        // and yaw 180.
        static const float yaws[4] = {180.0f, 0.0f, 270.0f, 90.0f};
        orientations[step] = Ogre::Quaternion(Ogre::Degree(yaws[lastDirection]), Ogre::Vector3::UNIT_Y);
        directions[step] = lastDirection;
        previousX = x;
        previousY = y;
    }
}

void MoveCutScene::onStart() { model->walkPath(positions, orientations, directions); }

void MoveCutScene::onEnd()
{
    model->endSquadAnimation();
    // With an empty path, finalX and finalY still hold the start cell, so the squad is put back
    // where it stood.
    model->placeAtCell(static_cast<int>(finalX), static_cast<int>(finalY));
    model->setDirection(lastDirection);
}

void MoveCutScene::update(unsigned int elapsedMs)
{
    (void)elapsedMs;
    // A squad whose last figure fell has no leader left to follow.
    if (!model->visible || model->leader == nullptr)
        return;
    const Ogre::Vector3& at = model->leader->node->getPosition();
    CameraController::getSingleton().setLookAt(at.x, at.z);
}
