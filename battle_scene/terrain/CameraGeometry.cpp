/*
 * Plain vector arithmetic for the battle camera. Local helpers for subtraction, dot, cross and
 * normalising feed toWindow, which rebuilds the camera basis from a Placement and projects a world
 * point to window pixels. The other functions shift, clamp and place the look-at point.
 */
#include "battle_scene/terrain/CameraGeometry.h"

#include "battle_scene/terrain/GridGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Point = CameraGeometry::Point;

    Point minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    float dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    Point cross(const Point& a, const Point& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    Point normalised(const Point& a)
    {
        const float length = std::sqrt(dot(a, a));
        // A zero-length vector is returned unchanged instead of dividing by zero.
        return length > 0.0f ? Point{a.x / length, a.y / length, a.z / length} : a;
    }
}

// The bound is the low edge of column 0: mapSize 20 gives 0 - 20 * 24 * 0.5 = -240.
float CameraGeometry::mapBound(int mapSize) { return GridGeometry::cellLow(0, mapSize); }

void CameraGeometry::clampLookAt(float& x, float& z, float boundX, float boundZ)
{
    // For bound -240, x = 300 becomes min(240, 300) = 240 and x = -500 becomes max(-240, -500) =
    // -240.
    x = std::max(boundX, std::min(-boundX, x));
    z = std::max(boundZ, std::min(-boundZ, z));
}

void CameraGeometry::panLookAt(float& x, float& z, float dx, float dy)
{
    // A step dx = 2, dy = 0 moves x by +1 and z by -1; dx = 0, dy = 2 moves both by +1.
    x += 0.5f * dx + 0.5f * dy;
    z += 0.5f * dy - 0.5f * dx;
}

CameraGeometry::Placement CameraGeometry::place(float x, float z, float ground, float distance)
{
    // Distance 75 puts the eye 45 east, 45 south and 75 above the ground at the point.
    const float offset = SideShare * distance;
    return {{x + offset, ground + distance, z + offset}, {x, ground, z}};
}

bool CameraGeometry::toWindow(const Placement& view, const Point& world, float width, float height, float& windowX,
                              float& windowY)
{
    // The camera's axes as the engine's look-at with a fixed vertical yaw axis makes them.
    const Point forward = normalised(minus(view.target, view.eye));
    // Right comes from forward crossed with world up; up then completes the basis as right crossed
    // with forward.
    const Point right = normalised(cross(forward, Point{0.0f, 1.0f, 0.0f}));
    const Point up = cross(right, forward);
    const Point relative = minus(world, view.eye);
    const float depth = dot(relative, forward);
    if (depth < NearClip)
        return false;
    // Half the vertical view extent at depth 1: 45 degrees gives tan(22.5 degrees), about 0.414.
    const float halfHeight = std::tan(FieldOfViewYDegrees * 0.5f * 3.14159265358979f / 180.0f);
    const float aspect = width / height;
    const float ndcX = dot(relative, right) / (depth * halfHeight * aspect);
    const float ndcY = dot(relative, up) / (depth * halfHeight);
    windowX = (ndcX + 1.0f) * 0.5f * width;
    // Window y grows downward, so normalised y is flipped.
    windowY = (1.0f - ndcY) * 0.5f * height;
    return true;
}
