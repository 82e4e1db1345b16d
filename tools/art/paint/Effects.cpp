/*
 * Adds lighting and finishing effects to a Canvas. lightRelief turns a mask into a height field
 * and returns per-pixel diffuse and specular terms, and castShadow and glow paint blurred masks.
 * bloom and lightShafts build light at half resolution and add it onto premultiplied pixels,
 * scaled by their alpha. vignette, grain, grade and brushTexture rewrite straight colour through
 * Canvas::adjust.
 */
#include "tools/art/paint/Effects.h"

#include "tools/art/paint/Noise.h"

#include <algorithm>

namespace paint
{
    Light Light::normalized() const
    {
        const float l = std::sqrt(x * x + y * y + z * z);
        Light out;
        out.x = x / l;
        out.y = y / l;
        out.z = z / l;
        return out;
    }

    LightField lightRelief(const Mask& shape, const Material& material, const Light& light)
    {
        const int w = shape.width();
        const int h = shape.height();
        std::vector<float> height;
        if (material.bevel)
        {
            // With a bevel, height follows the quarter circle up to relief: with relief 4, an
            // inside distance of 2 gives t = 0.5 and a height of sqrt(0.75) x 4 ≈ 3.46, times the
            // coverage.
            height = shape.insideDistance();
            const float width = std::max(1.0f, material.relief);
            for (std::size_t i = 0; i < height.size(); ++i)
            {
                const float t = std::min(height[i] / width, 1.0f);
                // A quarter circle: steep at the edge, flat on top.
                height[i] = std::sqrt(std::max(0.0f, 1.0f - (1.0f - t) * (1.0f - t))) * width * shape.data()[i];
            }
        }
        else
        {
            // Without a bevel, the height is a soft dome: the mask blurred by relief, scaled by
            // relief times 1.6.
            height = shape.blurred(material.relief).data();
            for (float& v : height)
                v *= material.relief * 1.6f;
        }
        const Light L = light.normalized();
        // Blinn half vector toward a viewer straight in front of the picture.
        float hx = L.x, hy = L.y, hz = L.z + 1.0f;
        const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        hx /= hl;
        hy /= hl;
        hz /= hl;

        LightField field;
        field.width = w;
        field.lit.assign(static_cast<std::size_t>(w) * h, 0.0f);
        field.highlight.assign(static_cast<std::size_t>(w) * h, 0.0f);
        // Clamped reads let edge pixels take their gradient from the nearest pixel instead of
        // reading outside the array.
        auto H = [&](int x, int y) {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            return height[static_cast<std::size_t>(y) * w + x];
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (shape.data()[i] <= 0.0f)
                    continue;
                // Central differences scaled by depth give the slope. The normal is (-dx, -dy, 1)
                // normalised, so flat ground gets (0, 0, 1) and lit equals L.z.
                const float dx = (H(x + 1, y) - H(x - 1, y)) * 0.5f * material.depth;
                const float dy = (H(x, y + 1) - H(x, y - 1)) * 0.5f * material.depth;
                const float nl = std::sqrt(dx * dx + dy * dy + 1.0f);
                const float nx = -dx / nl, ny = -dy / nl, nz = 1.0f / nl;
                field.lit[i] = std::max(0.0f, nx * L.x + ny * L.y + nz * L.z);
                const float nh = std::max(0.0f, nx * hx + ny * hy + nz * hz);
                // Raising to shininess narrows the highlight to normals near the half vector.
                field.highlight[i] = std::pow(nh, material.shininess);
            }
        return field;
    }

    void castShadow(Canvas& canvas, const Mask& shape, float dx, float dy, float softness, const Rgba& colour, float opacity)
    {
        Mask shadow = shape.shifted(dx, dy).blurred(softness);
        // Atop keeps the shadow to where the canvas already has paint and leaves that alpha
        // unchanged.
        canvas.paint(shadow, colour, opacity, Blend::Atop);
    }

    void glow(Canvas& canvas, const Mask& shape, const Rgba& colour, float radius, float strength, Blend mode)
    {
        Mask halo = shape.blurred(radius);
        // The blurred mask is the coverage and strength is the opacity; paint caps their product
        // at 1 per pixel.
        canvas.paint(halo, colour, strength, mode);
    }

    void radialLight(Canvas& canvas, float cx, float cy, float radius, const Rgba& colour, float strength, Blend mode,
                     float falloff)
    {
        const int x0 = std::max(0, static_cast<int>(cx - radius));
        const int x1 = std::min(canvas.width(), static_cast<int>(cx + radius) + 1);
        const int y0 = std::max(0, static_cast<int>(cy - radius));
        const int y1 = std::min(canvas.height(), static_cast<int>(cy + radius) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / radius;
                if (d >= 1.0f)
                    continue;
                // At half the radius, with falloff 2 and strength 1, k = 0.25.
                const float k = std::pow(1.0f - d, falloff) * strength;
                Rgba c = colour;
                c.a *= std::min(k, 1.0f);
                // Add gets the premultiplied colour times k at zero alpha, so it brightens without
                // changing coverage and k is not capped. Other modes blend with alpha scaled by k,
                // capped at 1.
                if (mode == Blend::Add)
                    blendPixel(canvas.pixel(x, y), Rgba(colour.r * k * colour.a, colour.g * k * colour.a, colour.b * k * colour.a, 0.0f), mode);
                else
                    blendPixel(canvas.pixel(x, y), premultiplied(c), mode);
            }
    }

    void bloom(Canvas& canvas, float threshold, float radius, float strength)
    {
        // Half resolution is plenty for something this soft and four times cheaper.
        Canvas bright = canvas.resized(canvas.width() / 2, canvas.height() / 2);
        for (Rgba& p : bright.data())
        {
            const float l = p.luminance();
            // k = (l - threshold) / l, so l = 0.9 with threshold 0.6 gives k = 1/3 and a luminance
            // of 0.3. Alpha is zeroed because bright holds only light.
            const float k = l > threshold ? (l - threshold) / std::max(l, 1e-4f) : 0.0f;
            p = Rgba(p.r * k, p.g * k, p.b * k, 0.0f);
        }
        bright = bright.blurred(radius * 0.5f, Edge::Clamp);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
            {
                const Rgba b = bright.sample((x + 0.5f) * 0.5f, (y + 0.5f) * 0.5f);
                Rgba& p = canvas.pixel(x, y);
                // Scaling the added light by p.a keeps pixels premultiplied and leaves transparent
                // ones dark.
                p.r += b.r * strength * p.a;
                p.g += b.g * strength * p.a;
                p.b += b.b * strength * p.a;
            }
    }

    void vignette(Canvas& canvas, float strength, float inner, float outer, const Rgba& tint)
    {
        const float cx = canvas.width() * 0.5f;
        const float cy = canvas.height() * 0.5f;
        canvas.adjust([&](Rgba c, float x, float y) {
            // Each axis runs from -1 to 1 across the canvas, so the falloff follows its aspect.
            // Weighting x by 0.8 gives d = 1 at the top centre but about 0.89 at the side centres.
            const float dx = (x - cx) / cx;
            const float dy = (y - cy) / cy;
            const float d = std::sqrt(dx * dx * 0.8f + dy * dy * 1.0f);
            const float k = smoothstep(inner, outer, d) * strength;
            return mixRgb(c, tint, k);
        });
    }

    void grain(Canvas& canvas, float amount, unsigned seed)
    {
        canvas.adjust([&](Rgba c, float x, float y) {
            // The top 24 bits of the hash, scaled to [0, 1) and centred, give one offset in [-0.5,
            // 0.5) per whole pixel, added equally to every channel.
            const float n = (Noise::hash(static_cast<int>(x), static_cast<int>(y), seed) >> 8) * (1.0f / 16777216.0f) - 0.5f;
            // Grain shows most in the mid-tones, as on film.
            const float l = c.luminance();
            // The mid-tone weight is 0.4 at black and white and 1.0 at luminance 0.5.
            const float k = n * amount * (0.4f + 2.4f * l * (1.0f - l));
            return Rgba(c.r + k, c.g + k, c.b + k, c.a);
        });
    }

    void grade(Canvas& canvas, float contrast, float saturation, const Rgba& shadowLift, float lift)
    {
        canvas.adjust([&](Rgba c, float, float) {
            c = saturated(c, saturation);
            auto curve = [contrast](float v) {
                // Channels are clamped first. In the curve, contrast 2 turns 0.25 into 0.125 and
                // 0.75 into 0.875 while 0.5 stays; contrast 1 changes nothing.
                v = clamp01(v);
                // An S-curve about 0.5 that keeps black black and white white.
                const float s = v < 0.5f ? 0.5f * std::pow(2.0f * v, contrast) : 1.0f - 0.5f * std::pow(2.0f * (1.0f - v), contrast);
                return s;
            };
            c = Rgba(curve(c.r), curve(c.g), curve(c.b), c.a);
            // The lift grows as luminance falls, so dark pixels take most of the shadowLift tint.
            const float shadow = (1.0f - c.luminance()) * lift;
            return Rgba(c.r + shadowLift.r * shadow, c.g + shadowLift.g * shadow, c.b + shadowLift.b * shadow, c.a);
        });
    }

    void lightShafts(Canvas& canvas, float sourceX, float sourceY, float threshold, float strength, const Rgba& tint, float reach,
                     const Mask* air)
    {
        const int scale = 2;
        const int w = canvas.width() / scale;
        const int h = canvas.height() / scale;
        Canvas small = canvas.resized(w, h);
        std::vector<float> bright(static_cast<std::size_t>(w) * h);
        for (std::size_t i = 0; i < bright.size(); ++i)
            bright[i] = std::max(0.0f, small.data()[i].luminance() - threshold);
        std::vector<float> shafts(bright.size(), 0.0f);
        const int samples = 56;
        const float sx = sourceX / scale;
        const float sy = sourceY / scale;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // A per-pixel offset along the ray turns the banding of few samples into fine noise.
                const float jitter = (Noise::hash(x, y, 404u) >> 8) * (1.0f / 16777216.0f);
                float sum = 0.0f;
                float weight = 1.0f;
                for (int i = 0; i < samples; ++i)
                {
                    // Samples march toward the source: t = 1 reaches it, and a reach above 1
                    // carries past it. Weights fall by 0.97 per step, to about 0.19 by the 56th
                    // sample.
                    const float t = reach * (i + jitter) / samples;
                    const int px = static_cast<int>(x + (sx - x) * t);
                    const int py = static_cast<int>(y + (sy - y) * t);
                    if (px >= 0 && py >= 0 && px < w && py < h)
                        sum += bright[static_cast<std::size_t>(py) * w + px] * weight;
                    weight *= 0.97f;
                }
                shafts[static_cast<std::size_t>(y) * w + x] = sum / samples;
            }
        boxBlur(shafts, w, h, 1, 3.0f, Edge::Clamp);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
            {
                // Upsamples by hand with bilinear reads at half-pixel centres; at() also clamps
                // the right and bottom neighbours.
                const float fx = std::clamp((x + 0.5f) / scale - 0.5f, 0.0f, w - 1.001f);
                const float fy = std::clamp((y + 0.5f) / scale - 0.5f, 0.0f, h - 1.001f);
                const int px = static_cast<int>(fx);
                const int py = static_cast<int>(fy);
                auto at = [&](int i, int j) { return shafts[static_cast<std::size_t>(std::min(j, h - 1)) * w + std::min(i, w - 1)]; };
                const float ax = fx - px;
                const float ay = fy - py;
                float k = lerp(lerp(at(px, py), at(px + 1, py), ax), lerp(at(px, py + 1), at(px + 1, py + 1), ax), ay) * strength;
                // The optional air mask scales the shafts per pixel; pixels beyond its size stay
                // unscaled.
                if (air && x < air->width() && y < air->height())
                    k *= air->at(x, y);
                Rgba& p = canvas.pixel(x, y);
                p.r += tint.r * k * p.a;
                p.g += tint.g * k * p.a;
                p.b += tint.b * k * p.a;
            }
    }

    void brushTexture(Canvas& canvas, float amount, float angle, unsigned seed, float scale)
    {
        const Noise noise(seed);
        const float cs = std::cos(angle);
        const float sn = std::sin(angle);
        canvas.adjust([&](Rgba c, float x, float y) {
            // Stretched noise: long along the stroke, narrow across it.
            const float u = (x * cs + y * sn) * 0.012f / scale;
            // The axis scales of 0.012 and 0.16 stretch the noise about 13 times longer along the
            // stroke than across it.
            const float v = (-x * sn + y * cs) * 0.16f / scale;
            const float n = noise.fbm(u, v, 3) - 0.5f;
            // Red and green scale by k, while blue gets only 0.8 of the same swing.
            const float k = 1.0f + n * amount;
            return Rgba(c.r * k, c.g * k, c.b * (1.0f + n * amount * 0.8f), c.a);
        });
    }
}
