/*
 * Stateless screen-space arithmetic for billboards: projecting points, testing the window, edge
 * fading and rising values.
 */
#include "battle_scene/figures/BillBoardLayout.h"

#include <algorithm>

Ogre::Matrix4 BillBoardLayout::screenMatrix(const Ogre::Matrix4& projection, const Ogre::Matrix4& view)
{
    // Maps clip x from -1..1 to 0..1 and y from -1..1 to 1..0, leaving z alone.
    const Ogre::Matrix4 toUnitSquare(0.5f, 0.0f, 0.0f, 0.5f,
                                     0.0f, -0.5f, 0.0f, 0.5f,
                                     0.0f, 0.0f, 1.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, 1.0f);
    return toUnitSquare * projection * view;
}

Ogre::Vector2 BillBoardLayout::corner(const Ogre::Matrix4& screen, const Ogre::Vector3& world, int windowWidth,
                                      int windowHeight)
{
    const Ogre::Vector4 p = screen * Ogre::Vector4(world.x, world.y, world.z, 1.0f);
    // Dividing by w finishes the perspective; for example, p.x/p.w of 0.5 in an 800-pixel window
    // gives 400 - 70 = 330.
    return Ogre::Vector2(windowWidth * p.x / p.w - PointRight, windowHeight * p.y / p.w - PointBelow);
}

bool BillBoardLayout::onScreen(const Ogre::Vector2& corner, int windowWidth, int windowHeight)
{
    return corner.x > 0.0f && corner.x < windowWidth && corner.y > 0.0f && corner.y < windowHeight;
}

float BillBoardLayout::edgeAlpha(float top, float bottom, float left, float right)
{
    // Top is tested first: top 20 and left 10 give 0.4, not 0.125.
    if (top <= 50.0f)
        return top / 50.0f;
    if (bottom <= 50.0f)
        return bottom / 50.0f;
    if (left <= 80.0f)
        return left / 80.0f;
    if (right <= 80.0f)
        return right / 80.0f;
    return 1.0f;
}

BillBoardLayout::RiseStep BillBoardLayout::riseStep(float x, float y, float rise, float factor)
{
    RiseStep step;
    // Whole pixels, cut toward zero as the widget positions are.
    step.textPosition = Ogre::Vector2(static_cast<float>(static_cast<int>(x + 35.0f)),
                                      static_cast<float>(static_cast<int>(y + PointBelow - rise)));
    step.rise = rise + factor;
    step.alpha = 1.0f;
    if (step.rise > RiseOpaque)
        step.alpha = std::max(0.0f, 1.0f - (step.rise - RiseOpaque) / RiseOpaque);
    return step;
}
