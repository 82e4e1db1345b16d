/*
 * Paints polished gold or silver into a masked shape. Both public painters pass their own colour
 * ramp and glow colour to one shared routine. That routine lays down, in order, an optional halo,
 * a drop shadow, a dark outline and then the bevelled, specular body. Each layer is painted over
 * the ones before it, so the body covers the inner part of the outline, shadow and glow.
 */
#include "tools/art/scenery/Ornament.h"

#include "tools/art/paint/Effects.h"
#include "tools/art/paint/Noise.h"

using namespace paint;

namespace scenery
{
    namespace
    {
        void paintMetal(Canvas& canvas, const Mask& shape, const GoldStyle& style, const Gradient& ramp, const Rgba& glowColour)
        {
            if (style.glow > 0.0f)
                glow(canvas, shape.grown(style.outline), glowColour, style.glow, style.glowStrength, Blend::Screen);
            // The shadow is cast from the outlined shape, so it falls from the outer edge of the
            // outline rather than from the bare shape.
            const Mask outlined = style.outline > 0.0f ? shape.grown(style.outline) : shape;
            if (style.shadowOpacity > 0.0f)
            {
                // The shadow drops by shadowOffset and moves right by 0.4 of it: an offset of 3
                // shifts it by (1.2, 3) before blurring.
                Mask shadow = outlined.shifted(style.shadowOffset * 0.4f, style.shadowOffset).blurred(style.shadowSoftness);
                canvas.paint(shadow, Rgba(0.0f, 0.0f, 0.0f), style.shadowOpacity);
            }
            if (style.outline > 0.0f)
                canvas.paint(outlined, style.outlineColour);

            Material metal;
            metal.bevel = true;
            metal.relief = style.bevel;
            metal.depth = 1.6f;
            metal.lightTint = Rgba(1.12f, 1.08f, 1.0f);
            metal.shadowTint = Rgba(0.42f, 0.36f, 0.32f);
            metal.specular = style.shine;
            metal.shininess = 30.0f;
            Light light;
            light.x = -0.35f;
            light.y = -0.8f;
            light.z = 0.5f;
            const Noise streaks(7);
            // Clamped to at least 1 so that equal top and bottom cannot divide by zero below.
            const float span = std::max(1.0f, style.bottom - style.top);
            shadeShape(
                canvas, shape,
                [&](float x, float y) {
                    const float t = (y - style.top) / span;
                    // Faint horizontal streaks, as of polish marks.
                    const float s = (streaks.fbm(x * 0.01f, y * 0.35f, 2) - 0.5f) * style.streaks;
                    return ramp.at(t + s);
                },
                metal, light);
        }
    }

    const Gradient& goldRamp()
    {
        // A function-local static is built once, on the first call, so every caller gets a
        // reference to the same ramp.
        static const Gradient ramp{{0.0f, hex(0xfff3c4)}, {0.28f, hex(0xf2c867)}, {0.52f, hex(0xc98d2c)},
                                   {0.56f, hex(0xe8b14f)}, {0.8f, hex(0xa4661c)}, {1.0f, hex(0x6d3d10)}};
        return ramp;
    }

    void paintGold(Canvas& canvas, const Mask& shape, const GoldStyle& style)
    {
        paintMetal(canvas, shape, style, goldRamp(), hex(0xffb347));
    }

    void paintSilver(Canvas& canvas, const Mask& shape, const GoldStyle& style)
    {
        // Built once, like the gold ramp, and handed to the shared painter.
        static const Gradient ramp{{0.0f, hex(0xffffff)}, {0.3f, hex(0xdfe6ee)}, {0.52f, hex(0x8d98a8)},
                                   {0.56f, hex(0xc4ccd8)}, {0.8f, hex(0x76808e)}, {1.0f, hex(0x444b56)}};
        paintMetal(canvas, shape, style, ramp, hex(0xbcd4ff));
    }
}
