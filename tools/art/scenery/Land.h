#pragma once

#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/Noise.h"

#include <vector>

namespace scenery
{
    /// The top edge of a range of land across the picture, one height every `step` pixels.
    struct Ridge
    {
        float step = 4.0f;
        std::vector<float> y;

        float at(float x) const;
        /// The land below the ridge down to bottomY, as one polygon.
        paint::Path areaBelow(float bottomY) const;
    };

    struct RidgeShape
    {
        float baseY = 400.0f;     ///< mean height of the ridge
        float amplitude = 80.0f;  ///< how far peaks rise above it
        float wavelength = 400.0f;
        int octaves = 6;
        bool sharp = false;       ///< ridged noise: mountains; otherwise rolling hills
        int peaks = 0;            ///< when > 0, that many mountain cones carry the ridge instead of plain noise
        unsigned seed = 1;
    };

    Ridge makeRidge(int width, const RidgeShape& shape);
    /// A ridge with a bump (or dip) added by f(x).
    template <class F>
    Ridge makeRidge(int width, const RidgeShape& shape, F extra)
    {
        Ridge r = makeRidge(width, shape);
        for (std::size_t i = 0; i < r.y.size(); ++i)
            r.y[i] += extra(i * r.step);
        return r;
    }

    /// How a land layer is painted: its colour from ridge to foot, how much distance haze covers it, and a
    /// rim of light on the slopes that face the light.
    struct LandStyle
    {
        paint::Rgba top = paint::hex(0x3a3a5a);
        paint::Rgba bottom = paint::hex(0x1a1a2a);
        paint::Rgba haze = paint::hex(0x9a8aa0);
        float hazeAmount = 0.3f;   ///< haze over the whole layer
        float hazeAtFoot = 0.0f;   ///< extra haze toward the bottom (mist lying in valleys)
        float texture = 0.08f;     ///< strength of rock and grass texture
        float textureScale = 1.0f;
        paint::Rgba rim = paint::hex(0xffb070);
        float rimAmount = 0.0f;
        float lightX = 1.0f;       ///< -1 light from the left, 1 from the right
        float sunX = -1.0f;        ///< when set (>= 0), each slope is lit from the side where this x lies
        float snow = 0.0f;         ///< snow on the peaks above this depth below the highest point (0 none)
        float relief = 0.0f;       ///< how strongly faces and gullies are lit and shaded (mountains)
        unsigned seed = 3;
    };

    void paintLand(paint::Canvas& canvas, const Ridge& ridge, float bottomY, const LandStyle& style);

    /// A band of drifting mist between y0 and y1, densest at `peak` (0..1 through the band).
    void paintMist(paint::Canvas& canvas, float y0, float y1, const paint::Rgba& colour, float density, unsigned seed,
                   float peak = 0.5f, float scale = 1.0f);

    /// One tree's silhouette.
    paint::Path conifer(paint::Vec2 foot, float height, float width, paint::Random& random);
    paint::Path broadleaf(paint::Vec2 foot, float height, float width, paint::Random& random);

    enum class TreeKind
    {
        Conifer,
        Broadleaf,
        Mixed
    };

    /// Trees standing along a ridge line from x0 to x1, spaced about `spacing` apart; the returned path is
    /// their united silhouette.
    paint::Path forest(const Ridge& ridge, float x0, float x1, float spacing, float minHeight, float maxHeight,
                       TreeKind kind, unsigned seed, float sink = 4.0f);

    /// Paints a silhouette (trees, buildings) with a colour from top to bottom and a soft rim of light on the
    /// side facing the light.
    void paintSilhouette(paint::Canvas& canvas, const paint::Mask& shape, const paint::Rgba& top, const paint::Rgba& bottom,
                         float y0, float y1, const paint::Rgba& rim, float rimAmount, float lightX, float lightY = -0.4f);

    struct RockStyle
    {
        paint::Rgba light = paint::hex(0x5a4a66);
        paint::Rgba dark = paint::hex(0x1c1626);
        float top = 0.0f;        ///< the colour darkens from top to bottom over this span
        float bottom = 720.0f;
        float chunk = 40.0f;     ///< typical width of a slab
        float elongation = 0.7f; ///< height of a slab over its width (above 1: tall columns, as on cliff faces)
        float bevel = 0.18f;     ///< bevel width relative to the slab
        float lightX = 0.7f;     ///< direction toward the light
        float lightY = -0.6f;
        paint::Rgba warm = paint::Rgba(1.25f, 1.0f, 0.85f);  ///< tint of lit faces
        paint::Rgba cool = paint::Rgba(0.45f, 0.42f, 0.6f);  ///< tint of faces in shadow
        unsigned seed = 13;
    };

    /// Fills a region with chunky bevelled slabs of rock, lit from one side.
    void paintRockMass(paint::Canvas& canvas, const paint::Mask& region, const RockStyle& style);

    /// Tufts of grass along the bottom of the picture, as dark foreground framing.
    paint::Path grassTufts(float y, float width, int count, float minHeight, float maxHeight, unsigned seed);
}
