/*
 * Drives both battle cameras from one look-at point. The constructor fetches the main camera and
 * terrain, finds or creates the shadow camera, and writes its texture projection into the shared
 * shader parameters once. pan, setLookAt and centreOnMap change the point or its bounds and then
 * call update, which places the main camera through CameraGeometry and the shadow camera at fixed
 * offsets from the point. pan and setLookAt clamp before updating; centreOnMap sets the bounds
 * from the map size and resets the distance.
 */
#include "battle_scene/terrain/CameraController.h"

#include "battle_scene/terrain/CameraGeometry.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/Core.h"
#include "core/GameLog.h"

#include <Ogre.h>

const char* const CameraController::ShadowCameraName = "ShadowMapCamera";
const char* const CameraController::ShadowParametersName = "ShadowSharedParamsName";

CameraController::CameraController()
{
    Core& core = Core::getSingleton();
    camera = core.camera;
    terrain = &Terrain::getSingleton();

    // The shadow camera lives as long as the scene manager; a controller made again on the same scene (a
    // restart in one process) takes it over.
    Ogre::SceneManager* manager = core.sceneManager;
    shadowCamera = manager->hasCamera(ShadowCameraName) ? manager->getCamera(ShadowCameraName)
                                                        : manager->createCamera(ShadowCameraName);
    shadowCamera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    // The 136 x 136 orthographic window with near 10 and far 300 is the area and depth range the
    // shadow map covers.
    shadowCamera->setOrthoWindow(136, 136);
    shadowCamera->setFarClipDistance(300);
    shadowCamera->setNearClipDistance(10);

    // From clip space to the shadow map's texture space: x and y into 0 .. 1 (v downward); depth stays in
    // the render system's range (-1 .. 1 with GL), which the shaders map themselves.
    const Ogre::Matrix4 clipToTexture(0.5f, 0.0f, 0.0f, 0.5f,  //
                                      0.0f, -0.5f, 0.0f, 0.5f, //
                                      0.0f, 0.0f, 1.0f, 0.0f,  //
                                      0.0f, 0.0f, 0.0f, 1.0f);
    // With no shared parameters the write is skipped; shadowParameters has already logged why.
    if (Ogre::GpuSharedParametersPtr shared = shadowParameters())
        shared->setNamedConstant("texProj", clipToTexture * shadowCamera->getProjectionMatrixWithRSDepth());
}

Ogre::GpuSharedParametersPtr CameraController::shadowParameters()
{
    // Static, so the missing-parameters message is logged at most once per process, whichever
    // caller asks.
    static bool reported = false;
    try
    {
        // A lookup of an undefined name throws; the catch turns that into a null pointer.
        return Ogre::GpuProgramManager::getSingleton().getSharedParameters(ShadowParametersName);
    }
    catch (const Ogre::Exception&)
    {
        if (!reported)
            GameLog::critical(std::string("The shader parameters \"") + ShadowParametersName +
                              "\" are missing: the battlefield draws without shadows.");
        reported = true;
    }
    return Ogre::GpuSharedParametersPtr();
}

// With bounds still 0, clamping pins the point at (0, 0).
void CameraController::clamp() { CameraGeometry::clampLookAt(lookAtX, lookAtZ, boundX, boundZ); }

void CameraController::pan(float dx, float dy)
{
    CameraGeometry::panLookAt(lookAtX, lookAtZ, dx, dy);
    clamp();
    update();
}

void CameraController::centreOnMap(int mapSize)
{
    // For a 10-cell map the bound is -120, so the point ranges over -120 .. 120 on both axes.
    boundX = CameraGeometry::mapBound(mapSize);
    boundZ = boundX;
    lookAtX = 0.0f;
    lookAtZ = 0.0f;
    distance = CameraGeometry::StartDistance;
    update();
}

void CameraController::setLookAt(float x, float z)
{
    lookAtX = x;
    lookAtZ = z;
    clamp();
    update();
}

void CameraController::update()
{
    // The ground height is sampled under the point, so the camera rises over hills while keeping
    // its offset.
    const CameraGeometry::Placement view =
        CameraGeometry::place(lookAtX, lookAtZ, terrain->getHeight(lookAtX, lookAtZ), distance);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    camera->setPosition(view.eye.x, view.eye.y, view.eye.z);
    camera->lookAt(Ogre::Vector3(view.target.x, view.target.y, view.target.z));
    // The shadow camera's offsets are fixed world units, independent of distance, so zooming
    // leaves the shadow map's coverage where it is.
    shadowCamera->setPosition(lookAtX - 98.0f, 80.0f, lookAtZ + 62.0f);
    shadowCamera->lookAt(Ogre::Vector3(lookAtX - 18.0f, 0.0f, lookAtZ - 18.0f));
#pragma GCC diagnostic pop
}
