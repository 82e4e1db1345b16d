#pragma once

#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/Gradient.h"

namespace scenery
{
    /// Polished gold for lettering, frames and emblems: a dark outline, a drop shadow, a bevel that catches the
    /// light and a warm ramp from pale top to deep bottom.
    struct GoldStyle
    {
        float top = 0.0f;      ///< where the colour ramp starts (picture y)
        float bottom = 100.0f; ///< and where it ends
        float bevel = 3.0f;
        float outline = 2.0f;
        paint::Rgba outlineColour = paint::Rgba(0.16f, 0.09f, 0.03f, 0.95f);
        float shadowOffset = 3.0f;
        float shadowSoftness = 4.0f;
        float shadowOpacity = 0.65f;
        float glow = 0.0f;     ///< radius of a warm halo; 0 for none
        float glowStrength = 0.35f;
        float shine = 0.9f;    ///< strength of the highlight
        float streaks = 0.12f; ///< polish marks across the metal
    };

    /// The ramp shared by every gold surface.
    const paint::Gradient& goldRamp();

    void paintGold(paint::Canvas& canvas, const paint::Mask& shape, const GoldStyle& style);

    /// Steel and silver: the same treatment in cool greys.
    void paintSilver(paint::Canvas& canvas, const paint::Mask& shape, const GoldStyle& style);
}
