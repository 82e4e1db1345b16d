// Where billboards go and how they look, as plain arithmetic: the corner of a followed point, the strict
// on-screen test, the name plate's fade toward the window's edges and the rising value's climb and fade.
#include "battle_scene/figures/BillBoardLayout.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int Width = 1280;
    constexpr int Height = 720;

    /// With an identity projection and view, the world point whose followed position lands on window pixel
    /// (px, py).
    Ogre::Vector3 pointAtPixel(float px, float py)
    {
        return Ogre::Vector3(2.0f * px / Width - 1.0f, 1.0f - 2.0f * py / Height, 0.0f);
    }

    Ogre::Vector2 cornerOfPixel(float px, float py)
    {
        const Ogre::Matrix4 screen = BillBoardLayout::screenMatrix(Ogre::Matrix4::IDENTITY, Ogre::Matrix4::IDENTITY);
        return BillBoardLayout::corner(screen, pointAtPixel(px, py), Width, Height);
    }

    TEST(BillBoardLayoutTest, cornerShouldLie70PixelsLeftOfAnd150AboveTheFollowedPointWhenProjected)
    {
        const Ogre::Vector2 corner = cornerOfPixel(640.0f, 360.0f);
        EXPECT_NEAR(corner.x, 570.0f, 1e-3f);
        EXPECT_NEAR(corner.y, 210.0f, 1e-3f);
    }

    TEST(BillBoardLayoutTest, cornerShouldDivideByTheDepthWhenThePerspectiveScalesThePoint)
    {
        // w = 2: the clip point (1, -1) is the window point (0.5, -0.5), three quarters across and down.
        Ogre::Matrix4 projection = Ogre::Matrix4::IDENTITY;
        projection[3][3] = 2.0f;
        const Ogre::Matrix4 screen = BillBoardLayout::screenMatrix(projection, Ogre::Matrix4::IDENTITY);
        const Ogre::Vector2 corner = BillBoardLayout::corner(screen, Ogre::Vector3(1.0f, -1.0f, 0.0f), Width, Height);
        EXPECT_NEAR(corner.x, Width * 0.75f - 70.0f, 1e-3f);
        EXPECT_NEAR(corner.y, Height * 0.75f - 150.0f, 1e-3f);
    }

    struct EdgeCase
    {
        float px;
        float py;
        bool shown;
    };

    class OnScreen : public ::testing::TestWithParam<EdgeCase>
    {
    };

    TEST_P(OnScreen, billboardShouldShowOnlyWhenItsCornerIsStrictlyInsideTheWindow)
    {
        const EdgeCase c = GetParam();
        // The corner of a followed point at (px, py), as corner() gives it.
        const Ogre::Vector2 corner(c.px - BillBoardLayout::PointRight, c.py - BillBoardLayout::PointBelow);
        EXPECT_EQ(BillBoardLayout::onScreen(corner, Width, Height), c.shown)
            << "followed point at (" << c.px << ", " << c.py << ")";
    }

    INSTANTIATE_TEST_SUITE_P(
        FollowedPoints, OnScreen,
        ::testing::Values(EdgeCase{640.0f, 360.0f, true},
                          // The corner exactly on the left or top edge is out; a pixel further in is in.
                          EdgeCase{70.0f, 360.0f, false}, EdgeCase{71.0f, 360.0f, true},
                          EdgeCase{640.0f, 150.0f, false}, EdgeCase{640.0f, 151.0f, true},
                          // Less than 70 from the left or 150 from the top: hidden.
                          EdgeCase{40.0f, 360.0f, false}, EdgeCase{640.0f, 100.0f, false},
                          // Up to 70 beyond the right and 150 beyond the bottom: still shown.
                          EdgeCase{1349.0f, 360.0f, true}, EdgeCase{1350.0f, 360.0f, false},
                          EdgeCase{640.0f, 869.0f, true}, EdgeCase{640.0f, 870.0f, false}));

    struct FadeCase
    {
        float top;
        float bottom;
        float left;
        float right;
        float alpha;
    };

    class EdgeFade : public ::testing::TestWithParam<FadeCase>
    {
    };

    TEST_P(EdgeFade, namePlateShouldFadeByTheFirstEdgeRuleThatAppliesWhenNearTheBorder)
    {
        const FadeCase c = GetParam();
        EXPECT_FLOAT_EQ(BillBoardLayout::edgeAlpha(c.top, c.bottom, c.left, c.right), c.alpha);
    }

    INSTANTIATE_TEST_SUITE_P(Distances, EdgeFade,
                             ::testing::Values(FadeCase{300.0f, 420.0f, 500.0f, 780.0f, 1.0f},
                                               // 30 from the top and 10 from the left: the top rule wins.
                                               FadeCase{30.0f, 690.0f, 10.0f, 1270.0f, 0.6f},
                                               FadeCase{50.0f, 670.0f, 500.0f, 780.0f, 1.0f},
                                               FadeCase{400.0f, 20.0f, 5.0f, 1275.0f, 0.4f},
                                               FadeCase{300.0f, 420.0f, 40.0f, 1240.0f, 0.5f},
                                               FadeCase{300.0f, 420.0f, 1220.0f, 60.0f, 0.75f},
                                               FadeCase{300.0f, 420.0f, 80.0f, 1200.0f, 1.0f}));

    TEST(BillBoardLayoutTest, riseShouldClimbByTheFrameFactorAndPlaceTheTextInWholePixelsWhenAValueShows)
    {
        const BillBoardLayout::RiseStep step = BillBoardLayout::riseStep(100.7f, 200.9f, 10.0f, 1.5f);
        EXPECT_FLOAT_EQ(step.textPosition.x, 135.0f);
        EXPECT_FLOAT_EQ(step.textPosition.y, 340.0f);
        EXPECT_FLOAT_EQ(step.rise, 11.5f);
        EXPECT_FLOAT_EQ(step.alpha, 1.0f);
    }

    TEST(BillBoardLayoutTest, riseShouldFadeOverItsSecondHalfAndNeverGoBelowZeroWhenItPassesTheTop)
    {
        EXPECT_FLOAT_EQ(BillBoardLayout::riseStep(0.0f, 0.0f, 74.0f, 1.0f).alpha, 1.0f);
        EXPECT_FLOAT_EQ(BillBoardLayout::riseStep(0.0f, 0.0f, 111.5f, 1.0f).alpha, 0.5f);
        EXPECT_FLOAT_EQ(BillBoardLayout::riseStep(0.0f, 0.0f, 149.5f, 3.0f).alpha, 0.0f);
    }

    TEST(BillBoardLayoutTest, riseShouldTakeAboutTwoAndAHalfSecondsAtAnyFrameRateWhenDrivenByTheFactor)
    {
        for (float fps : {30.0f, 60.0f, 144.0f})
        {
            float rise = 0.0f;
            int frames = 0;
            while (rise < BillBoardLayout::RiseHeight)
            {
                rise = BillBoardLayout::riseStep(0.0f, 0.0f, rise, 60.0f / fps).rise;
                ++frames;
            }
            EXPECT_NEAR(frames / fps, 2.5f, 0.05f) << fps << " frames a second";
        }
    }
}
