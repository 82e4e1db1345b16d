/*
 * Sky painters, each drawing straight onto the canvas over what is already there, so the order of
 * calls sets the layering. Clouds and smoke use the same lighting: density is sampled at the pixel
 * and again a short step toward the light. Where density falls off in that direction, the pixel
 * faces the light and takes the lit colour. Clouds and the moon use fixed-seed or seeded noise, so
 * the same inputs always give the same picture.
 */
#include "tools/art/scenery/Sky.h"

#include "tools/art/paint/Effects.h"
#include "tools/art/paint/Noise.h"

#include <cmath>

using namespace paint;

namespace scenery
{
    void paintSky(Canvas& canvas, const Gradient& ramp, float horizonY)
    {
        // Rows map to y / horizonY, so with the horizon at 400 the row at 200 reads the ramp at
        // 0.5; horizonY must not be zero.
        canvas.fillWith([&](float, float y) { return ramp.at(y / horizonY); });
    }

    void paintSun(Canvas& canvas, float x, float y, float discRadius, const Rgba& disc, const Rgba& halo, float glowRadius,
                  float glowStrength)
    {
        // A wide glow is screen-blended first, then a tighter core at 35% of the radius is added
        // on top.
        radialLight(canvas, x, y, glowRadius, halo, glowStrength * 0.55f, Blend::Screen, 1.6f);
        radialLight(canvas, x, y, glowRadius * 0.35f, halo, glowStrength * 0.6f, Blend::Add, 2.2f);
        if (discRadius > 0.0f)
        {
            Mask sun(canvas.width(), canvas.height());
            sun.fill(Path::circle(Vec2(x, y), discRadius));
            // Blurring by 1.5 pixels softens the disc's hard edge.
            canvas.paint(sun.blurred(1.5f), disc);
            radialLight(canvas, x, y, discRadius * 3.0f, disc, 0.8f, Blend::Add, 2.5f);
        }
    }

    void paintClouds(Canvas& canvas, const CloudLayer& layer)
    {
        const Noise noise(layer.seed);
        // With coverage 0.45 the threshold is 0.55, and with softness 0.18 density ramps from 0.46
        // to 0.73; higher coverage lowers both ends, so more noise counts as cloud.
        const float threshold = 1.0f - layer.coverage;
        auto density = [&](float x, float y) {
            const float d = noise.warped(x * layer.scaleX, y * layer.scaleY, 5, 1.3f);
            return smoothstep(threshold - layer.softness * 0.5f, threshold + layer.softness, d);
        };
        const float band = layer.bottom - layer.top;
        canvas.paintAll([&](float x, float y) {
            if (y < layer.top || y > layer.bottom)
                return Rgba();
            const float v = (y - layer.top) / band;
            // Clouds fade in and out at the top and bottom of their band.
            const float fade = smoothstep(0.0f, 0.25f, v) * (1.0f - smoothstep(0.7f, 1.0f, v));
            const float d = density(x, y) * fade;
            // Pixels with almost no cloud are left out before the second density sample is taken.
            if (d <= 0.002f)
                return Rgba();
            // Sample a step toward the sun: where the cloud thins that way, its edge faces the light.
            float dx = layer.sunX - x;
            float dy = layer.sunY - y;
            // Adding 1e-3 keeps the division finite for a pixel that lies exactly on the sun.
            const float dist = std::sqrt(dx * dx + dy * dy) + 1e-3f;
            dx /= dist;
            dy /= dist;
            // The step toward the sun is 14 pixels across but only 8 down, matching clouds
            // stretched sideways.
            const float ahead = density(x + dx * 14.0f, y + dy * 8.0f) * fade;
            // Equal density ahead gives 0.5; if the cloud is 0.2 thinner toward the sun, lit is
            // 0.5 + 0.36 = 0.86.
            const float lit = clamp01(0.5f + (d - ahead) * 1.8f);
            // Closeness to the sun falls to about 0.37 at 420 pixels away.
            const float nearSun = std::exp(-dist / 420.0f);
            Rgba c = mix(layer.shade, layer.lit, clamp01(lit * 0.8f + nearSun * 0.4f));
            // Thin cloud near the sun glows through.
            const float thin = (1.0f - d) * nearSun * layer.rim;
            c = Rgba(c.r + thin * layer.lit.r, c.g + thin * layer.lit.g, c.b + thin * layer.lit.b);
            return c.withAlpha(clamp01(d * layer.opacity));
        });
    }

    void paintSmoke(Canvas& canvas, const Smoke& smoke)
    {
        const Noise noise(smoke.seed);
        // This bounds the columns scanned. With height 200, drift 0.6 and width 20, the reach is
        // 200 × 1.6 + 80 = 400 pixels either side of the base.
        const float reach = smoke.height * (1.0f + std::fabs(smoke.drift)) + smoke.width * 4.0f;
        const int x0 = std::max(0, static_cast<int>(smoke.base.x - reach));
        const int x1 = std::min(canvas.width(), static_cast<int>(smoke.base.x + reach));
        const int y0 = std::max(0, static_cast<int>(smoke.base.y - smoke.height * 1.1f));
        const int y1 = std::min(canvas.height(), static_cast<int>(smoke.base.y + smoke.width));
        auto density = [&](float x, float y) {
            // Screen y grows downward, so t is 0 at the base and 1 at the top of the column.
            const float t = (smoke.base.y - y) / smoke.height;
            if (t < -0.05f || t > 1.0f)
                return 0.0f;
            const float tt = std::max(t, 0.0f);
            // The lean grows with t to the power 1.6, so the column bends more the higher it
            // rises, while noise makes it wander by up to about the width.
            const float centre = smoke.base.x + smoke.drift * smoke.height * std::pow(tt, 1.6f)
                                 + (noise.fbm(tt * 3.0f, 0.5f, 3) - 0.5f) * smoke.width * 2.0f;
            // With width 20 the half-width grows from 14 at the base to 134 at the top.
            const float half = smoke.width * (0.7f + 6.0f * tt);
            // Billows: the column's edge is pushed in and out by noise that grows with the column.
            const float u = (x - centre) / (smoke.width * 2.5f);
            const float v = (y - smoke.base.y) / (smoke.width * 3.0f);
            const float n = noise.warped(u, v, 4, 1.5f);
            // Across is 0 on the centre line and 1 at the half-width; noise pushes this edge in
            // and out.
            const float across = std::fabs((x - centre) / half) + (0.5f - n) * 1.1f;
            const float body = 1.0f - smoothstep(0.15f, 0.95f, across);
            const float inner = 0.65f + 0.5f * noise.fbm(u * 2.0f + 9.0f, v * 2.0f, 3);
            const float fade = smoothstep(-0.05f, 0.08f, t) * (1.0f - smoothstep(0.55f, 1.0f, t));
            return clamp01(body * inner * fade);
        };
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const float px = x + 0.5f;
                const float py = y + 0.5f;
                const float d = density(px, py);
                if (d <= 0.003f)
                    continue;
                // The light sample is 6 pixels toward lightX and 3 pixels up.
                const float toward = density(px + smoke.lightX * 6.0f, py - 3.0f);
                const float lit = clamp01(0.5f + (d - toward) * 2.5f);
                const Rgba c = mix(smoke.dark, smoke.lit, lit);
                blendPixel(canvas.pixel(x, y), premultiplied(c.withAlpha(d * smoke.opacity)), Blend::Normal);
            }
    }

    void paintStars(Canvas& canvas, int count, float horizonY, unsigned seed)
    {
        Random random(seed);
        for (int i = 0; i < count; ++i)
        {
            const float x = random.range(0.0f, static_cast<float>(canvas.width()));
            // More stars high up, where the sky is darkest.
            const float y = horizonY * std::pow(random.unit(), 1.6f);
            const float fade = 1.0f - smoothstep(0.45f, 1.0f, y / horizonY);
            // Cubing keeps most stars dim. Only draws above about 0.82, before fading, can pass
            // the 0.55 needed for the extra glow.
            const float bright = std::pow(random.unit(), 3.0f) * fade;
            const Rgba tint = mix(hex(0xc8d8ff), hex(0xfff2d8), random.unit());
            if (bright > 0.55f)
                radialLight(canvas, x, y, 5.0f + bright * 5.0f, tint, bright * 0.5f, Blend::Add, 3.0f);
            radialLight(canvas, x, y, 1.6f, tint, 0.25f + bright * 0.9f, Blend::Add, 1.0f);
        }
    }

    void paintMoon(Canvas& canvas, float x, float y, float radius)
    {
        radialLight(canvas, x, y, radius * 9.0f, hex(0x6d86c0), 0.35f, Blend::Screen, 1.8f);
        radialLight(canvas, x, y, radius * 2.6f, hex(0xbcd0ff), 0.35f, Blend::Add, 2.0f);
        Mask disc(canvas.width(), canvas.height());
        disc.fill(Path::circle(Vec2(x, y), radius));
        const Noise maria(91);
        canvas.paint(disc, [&](float px, float py) {
            const float m = maria.fbm((px - x) / radius * 1.6f + 3.0f, (py - y) / radius * 1.6f, 4);
            const float dark = smoothstep(0.5f, 0.7f, m) * 0.22f;
            // Slightly darker toward the limb, as a sphere is.
            const float r = std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) / radius;
            // At the rim (r = 1) the brightness falls to 0.82.
            const float limb = 1.0f - 0.18f * r * r;
            return Rgba((0.97f - dark) * limb, (0.96f - dark) * limb, (0.9f - dark * 0.8f) * limb);
        });
    }
}
