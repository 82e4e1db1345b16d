#pragma once

#include <OgreMatrix4.h>
#include <OgreVector.h>

/// Where billboards go on the screen and how they look there, as plain arithmetic the manager and the two
/// billboards share (and tests check without a window).
class BillBoardLayout
{
public:
    /// The followed point lies this far right of and below a billboard's top-left corner.
    static constexpr float PointRight = 70.0f;
    static constexpr float PointBelow = 150.0f;
    /// A rising value climbs this many pixels in all; it stays opaque for the first half.
    static constexpr float RiseHeight = 150.0f;
    static constexpr float RiseOpaque = 75.0f;

    /// Clip space to the unit square with y down, after the camera's projection and view: built once per
    /// frame.
    static Ogre::Matrix4 screenMatrix(const Ogre::Matrix4& projection, const Ogre::Matrix4& view);

    /// The top-left corner, in window pixels, of the billboard that follows `world`.
    static Ogre::Vector2 corner(const Ogre::Matrix4& screen, const Ogre::Vector3& world, int windowWidth,
                                int windowHeight);

    /// Whether a corner is inside the window: strictly, so a corner on an edge is out.
    static bool onScreen(const Ogre::Vector2& corner, int windowWidth, int windowHeight);

    /// The name plate's alpha from its distances to the window's edges: it fades out over the last 50
    /// pixels toward the top or bottom and the last 80 toward the sides, the first rule that applies
    /// deciding.
    static float edgeAlpha(float top, float bottom, float left, float right);

    /// One frame of a rising value: where its text goes for the corner (x, y), how far it has risen after
    /// the frame (`factor` is the frame's length in sixtieths of a second), and its alpha (1 until it has
    /// risen past the opaque part, never below 0).
    struct RiseStep
    {
        Ogre::Vector2 textPosition;
        float rise;
        float alpha;
    };
    static RiseStep riseStep(float x, float y, float rise, float factor);
};
