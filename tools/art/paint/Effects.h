#pragma once

#include "tools/art/paint/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint
{
    /// Direction toward the light in picture space (x right, y down, z out of the picture).
    struct Light
    {
        float x = -0.45f;
        float y = -0.65f;
        float z = 0.62f;

        Light normalized() const;
    };

    /// How a painted volume answers light: colours in light and in shadow, a highlight, and the shape of
    /// its relief (a soft pillow that rounds the whole shape, or a bevel that only rounds its edges).
    struct Material
    {
        Rgba lightTint = Rgba(1.0f, 0.98f, 0.92f);
        Rgba shadowTint = Rgba(0.34f, 0.33f, 0.46f);
        float specular = 0.0f;
        float shininess = 24.0f;
        Rgba specularColour = Rgba(1.0f, 0.97f, 0.9f);
        float relief = 14.0f;  ///< pixels over which the surface curves
        float depth = 1.0f;    ///< how steep the relief is
        bool bevel = false;
    };

    /// Per-pixel light of a relief: lit (0..1, Lambert) and highlight (Blinn).
    struct LightField
    {
        int width = 0;
        std::vector<float> lit;
        std::vector<float> highlight;
    };

    LightField lightRelief(const Mask& shape, const Material& material, const Light& light);

    /// Paints a shape as a lit volume: base(x, y) gives the surface colour, the material turns it toward its
    /// light or shadow tint by the relief.
    template <class F>
    void shadeShape(Canvas& canvas, const Mask& shape, F base, const Material& material, const Light& light = Light(),
                    float opacity = 1.0f, Blend mode = Blend::Normal)
    {
        int x0, y0, x1, y1;
        if (!shape.bounds(x0, y0, x1, y1))
            return;
        // The relief only needs the shape's surroundings: working on that patch keeps small shapes cheap.
        const int pad = static_cast<int>(material.relief * 3.0f) + 2;
        x0 = std::max(0, x0 - pad);
        y0 = std::max(0, y0 - pad);
        x1 = std::min(shape.width(), x1 + pad);
        y1 = std::min(shape.height(), y1 + pad);
        const LightField field = lightRelief(shape.cropped(x0, y0, x1 - x0, y1 - y0), material, light);
        x1 = std::min(x1, canvas.width());
        y1 = std::min(y1, canvas.height());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const float m = shape.at(x, y) * opacity;
                if (m <= 0.0f)
                    continue;
                const std::size_t i = static_cast<std::size_t>(y - y0) * field.width + static_cast<std::size_t>(x - x0);
                const float l = field.lit[i];
                const Rgba b = base(x + 0.5f, y + 0.5f);
                const Rgba tint = mix(material.shadowTint, material.lightTint, l);
                const float s = field.highlight[i] * material.specular;
                Rgba c(b.r * tint.r + s * material.specularColour.r, b.g * tint.g + s * material.specularColour.g,
                       b.b * tint.b + s * material.specularColour.b, b.a * std::min(m, 1.0f));
                blendPixel(canvas.pixel(x, y), premultiplied(c), mode);
            }
    }

    inline void shadeShape(Canvas& canvas, const Mask& shape, const Rgba& colour, const Material& material,
                           const Light& light = Light(), float opacity = 1.0f)
    {
        shadeShape(canvas, shape, [&colour](float, float) { return colour; }, material, light, opacity);
    }

    /// A soft shadow of shape, moved by (dx, dy), laid only onto what the canvas already holds.
    void castShadow(Canvas& canvas, const Mask& shape, float dx, float dy, float softness, const Rgba& colour, float opacity);
    /// Light spilling around a shape.
    void glow(Canvas& canvas, const Mask& shape, const Rgba& colour, float radius, float strength, Blend mode = Blend::Add);
    /// A soft round light: colour fading from the centre to nothing at radius.
    void radialLight(Canvas& canvas, float cx, float cy, float radius, const Rgba& colour, float strength,
                     Blend mode = Blend::Add, float falloff = 2.0f);
    /// Bright parts bleed light around them, as in a camera.
    void bloom(Canvas& canvas, float threshold, float radius, float strength);
    /// Darkens toward the corners.
    void vignette(Canvas& canvas, float strength, float inner = 0.45f, float outer = 1.15f, const Rgba& tint = Rgba(0, 0, 0));
    /// Fine monochrome noise, as of film or canvas.
    void grain(Canvas& canvas, float amount, unsigned seed);
    /// Contrast about mid grey, saturation, and a lift of the shadows toward a colour.
    void grade(Canvas& canvas, float contrast, float saturation, const Rgba& shadowLift = Rgba(0, 0, 0), float lift = 0.0f);
    /// Shafts of light from a point: every pixel gathers the brightness of the pixels between it and the source.
    /// Shafts only show in the air, so `air` (when given) says how much of them each pixel receives; solid
    /// things in front of the light should not glow with it.
    void lightShafts(Canvas& canvas, float sourceX, float sourceY, float threshold, float strength, const Rgba& tint,
                     float reach = 0.85f, const Mask* air = nullptr);
    /// A whole-picture brush texture: colour wanders slightly along long, angled strokes.
    void brushTexture(Canvas& canvas, float amount, float angle, unsigned seed, float scale = 1.0f);
}
