#pragma once

/// Where the battle's main camera stands and what it shows, as plain arithmetic: the look-at point kept on the
/// map and moved by screen steps, the camera's place over it, its lens, and where a world point lands in the
/// window. `CameraController` places "PlayerCam" with it and `Core` gives the camera its lens, so anything
/// else that must know where a cell shows on the screen (the whole-program walks, which click cells) asks
/// the same code instead of a copy that could drift.
class CameraGeometry
{
public:
    /// The lens of "PlayerCam": the engine's usual 45 degrees vertically, near enough to stand over a high
    /// ground cell, far enough to see past the map.
    static constexpr float FieldOfViewYDegrees = 45.0f;
    static constexpr float NearClip = 5.0f;
    static constexpr float FarClip = 500.0f;
    /// The camera's height over the look-at point when a battle's terrain is built; it stands 0.6 times as
    /// far east and south of the point.
    static constexpr float StartDistance = 75.0f;
    static constexpr float SideShare = 0.6f;

    struct Point
    {
        float x, y, z;
    };

    /// The main camera: where it stands and the point it looks at.
    struct Placement
    {
        Point eye;
        Point target;
    };

    /// The low bound of the look-at point on both axes over a map of mapSize x mapSize cells (the high bound
    /// is its negative): the map's low edge, so the point may go anywhere on the map, edges included.
    static float mapBound(int mapSize);

    /// Keeps each axis of the look-at point between its low bound and the bound's negative, x first.
    static void clampLookAt(float& x, float& z, float boundX, float boundZ);

    /// Moves the look-at point by a screen step (dx to the right, dy down the screen, in world units): the view
    /// looks north-west, so the step is turned 45 degrees and halved on each axis. Not clamped.
    static void panLookAt(float& x, float& z, float dx, float dy);

    /// The camera over the look-at point (x, z) whose ground lies at `ground`: `distance` above it and 0.6 x
    /// distance east and south, looking at the point on the ground.
    static Placement place(float x, float z, float ground, float distance);

    /// Where the world point lands in a window of width x height pixels (x to the right, y down), seen
    /// through the camera's lens from `view`: the window position whose picking ray (`Terrain::pickCell`)
    /// passes through the point. False for a point not in front of the near plane. The camera keeps its up
    /// axis in the vertical plane, as the engine's look-at does.
    static bool toWindow(const Placement& view, const Point& world, float width, float height, float& windowX,
                         float& windowY);
};
