#pragma once

#include "battle_scene/terrain/CameraGeometry.h"
#include "core/VxSingleton.h"

#include <OgreGpuProgramParams.h>
#include <OgrePrerequisites.h>

class Terrain;

/// The battle view: a look-at point on the ground that the main camera "PlayerCam" watches from a fixed
/// offset (distance above it, 0.6 x distance east and south of it), kept inside the map; panned by screen
/// steps (edge scrolling, cut scenes) and moved to points (scripts, cut scenes). It also owns the
/// orthographic camera "ShadowMapCamera" that draws the terrain's shadow map, which follows the point.
///
/// Made once at start-up; it does not move "PlayerCam" until asked. Until the first battle's terrain sets
/// them, the look-at point is (0, 0), the bounds 0 and the distance 75, so a camera call from a chapter
/// before any battle is harmless.
class CameraController : public velkai::VxSingleton<CameraController>
{
public:
    static const char* const ShadowCameraName;
    static const char* const ShadowParametersName;

    CameraController();

    /// Moves the point by a screen step (dx to the right, dy down the screen, in world units): the step is
    /// turned 45 degrees and halved on each axis; then clamps and places the cameras.
    void pan(float dx, float dy);

    /// Moves the point to world (x, z), clamps each axis into the map and places the cameras.
    void setLookAt(float x, float z);

    /// A new battlefield of mapSize x mapSize cells: the point may go anywhere on the map, edges included,
    /// and starts at its middle with the camera at its starting distance.
    void centreOnMap(int mapSize);

    /// Places both cameras for the current point: the main camera over the ground height there, the shadow
    /// camera along the terrain light's direction, aimed 18 units west and north of the point at height 0.
    void update();

    /// The shared shader parameters of the shadow map ("texProj", "texView"), or null (logged once) when
    /// the game's programs do not define them.
    static Ogre::GpuSharedParametersPtr shadowParameters();

    Ogre::Camera* camera = nullptr;
    Ogre::Camera* shadowCamera = nullptr;
    Terrain* terrain = nullptr;
    float distance = CameraGeometry::StartDistance;
    float lookAtX = 0.0f;
    float lookAtZ = 0.0f;
    /// The low bounds of the look-at point; the high bounds are their negatives.
    float boundX = 0.0f;
    float boundZ = 0.0f;

private:
    void clamp();
};
