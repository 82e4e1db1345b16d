#pragma once

#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/Noise.h"

#include <vector>

namespace scenery
{
    struct Tower
    {
        float x = 0.0f;           ///< centre
        float width = 40.0f;
        float top = 100.0f;       ///< y where the roof (or battlements) begins
        float roofHeight = 60.0f; ///< 0: battlements instead of a roof
    };

    struct CastlePlan
    {
        float ground = 400.0f;
        std::vector<Tower> towers;
        /// Curtain walls between x0 and x1 with their top at y.
        struct Wall
        {
            float x0, x1, top;
        };
        std::vector<Wall> walls;
        unsigned seed = 5;
    };

    struct Window
    {
        float x, y, w, h;
        bool lit;
    };

    struct Castle
    {
        paint::Path masonry;
        paint::Path roofs;
        std::vector<Window> windows;
        std::vector<paint::Vec2> spires;  ///< roof tips and tower tops, where flags fly
    };

    Castle buildCastle(const CastlePlan& plan);

    /// Battlements along a top edge from x0 to x1.
    paint::Path battlements(float x0, float x1, float top, float merlonWidth, float merlonHeight);

    /// A long swallow-tailed pennant flying from `attach`, waving in the wind toward `direction` (+1 right).
    paint::Path pennant(paint::Vec2 attach, float length, float width, float phase, float direction = 1.0f);
    /// A rectangular war banner on a cross-bar, hanging or slightly blown, ending in a point.
    paint::Path hangingBanner(float x, float top, float width, float length, float sway);

    /// A round pavilion tent with a peaked roof and a pennon on its pole.
    paint::Path tent(paint::Vec2 foot, float width, float height);

    /// Lit windows: warm panes with a glow around them.
    void paintWindows(paint::Canvas& canvas, const std::vector<Window>& windows, const paint::Rgba& light, float glowStrength);
}
