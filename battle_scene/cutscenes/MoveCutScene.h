#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <utility>
#include <vector>

/// A squad walks a path of cells while the camera follows a squad the player can see; a forced end puts it
/// on its last cell facing its last step at once.
class MoveCutScene : public ModelCutScene
{
public:
    /// path: cells (x, y), each one step from the one before, the first one step from the start cell. An
    /// empty path (the first step was blocked) ends where the squad stands, facing as it does.
    MoveCutScene(int modelId, const std::vector<std::pair<float, float>>& path, int startX, int startY);

    void onStart() override;
    bool isDone() override { return leaderStands(); }
    void onEnd() override;
    void update(unsigned int elapsedMs) override;

    const std::map<int, Ogre::Vector3>& getPositions() const { return positions; }
    const std::map<int, Ogre::Quaternion>& getOrientations() const { return orientations; }
    const std::map<int, int>& getDirections() const { return directions; }
    float getFinalX() const { return finalX; }
    float getFinalY() const { return finalY; }
    int getLastDirection() const { return lastDirection; }

private:
    std::map<int, Ogre::Vector3> positions;
    std::map<int, Ogre::Quaternion> orientations;
    std::map<int, int> directions;
    float finalX;
    float finalY;
    int lastDirection;
};
