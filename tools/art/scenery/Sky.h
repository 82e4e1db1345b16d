#pragma once

#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/Gradient.h"

namespace scenery
{
    /// A vertical sky ramp from the top of the picture (0) down to the horizon (1); below it the last colour.
    void paintSky(paint::Canvas& canvas, const paint::Gradient& ramp, float horizonY);

    /// A sun or any bright source: a wide soft glow, a tighter halo and, when discRadius > 0, a disc.
    void paintSun(paint::Canvas& canvas, float x, float y, float discRadius, const paint::Rgba& disc,
                  const paint::Rgba& halo, float glowRadius, float glowStrength);

    struct CloudLayer
    {
        float top = 0.0f;          ///< band of the sky the clouds live in
        float bottom = 300.0f;
        float coverage = 0.45f;    ///< 0 clear, 1 overcast
        float softness = 0.18f;
        float scaleX = 0.004f;     ///< noise frequency; a smaller x than y stretches clouds sideways
        float scaleY = 0.012f;
        float opacity = 0.9f;
        paint::Rgba lit = paint::hex(0xffd3a0);
        paint::Rgba shade = paint::hex(0x5a4a6e);
        float sunX = 640.0f;       ///< where the light comes from: edges toward it are lit
        float sunY = 400.0f;
        float rim = 0.6f;          ///< bright thin edges near the sun
        unsigned seed = 1;
    };

    void paintClouds(paint::Canvas& canvas, const CloudLayer& layer);

    struct Smoke
    {
        paint::Vec2 base;          ///< where the column rises from
        float height = 200.0f;
        float width = 20.0f;       ///< at the base; the column widens as it rises
        float drift = 0.6f;        ///< sideways lean per unit of height (wind)
        paint::Rgba dark = paint::hex(0x3a3436);
        paint::Rgba lit = paint::hex(0xc89a7a);
        float lightX = 1.0f;       ///< side the light comes from
        float opacity = 0.8f;
        unsigned seed = 1;
    };

    /// A rising column of smoke, billowing, leaning with the wind, lit on one side.
    void paintSmoke(paint::Canvas& canvas, const Smoke& smoke);

    /// Stars thinning toward the horizon, a few brighter ones with a glow.
    void paintStars(paint::Canvas& canvas, int count, float horizonY, unsigned seed);

    /// A full moon with faint maria and a wide cold halo.
    void paintMoon(paint::Canvas& canvas, float x, float y, float radius);
}
