/*
 * Builds landscape layers for painted scenery. A Ridge is a skyline sampled every step pixels.
 * makeRidge raises it from scattered peaks or from plain noise, and paintLand shades everything
 * below it pixel by pixel. The shading uses smoothed slopes against the light, texture, gullies,
 * rim light, snow near the top and haze toward the foot. The other functions paint mist bands,
 * silhouettes and rock masses, and build tree and grass paths for the caller to fill. Each is
 * driven by its own seed, so the same arguments give the same picture.
 */
#include "tools/art/scenery/Land.h"

#include "tools/art/paint/Effects.h"

#include <algorithm>
#include <cmath>

using namespace paint;

namespace scenery
{
    // An empty ridge is flat at 0.
    float Ridge::at(float x) const
    {
        if (y.empty())
            return 0.0f;
        // x is clamped to the sampled range, so points beyond either end take the end height.
        // Between samples the height is linear: 2.5 steps lies halfway between y[2] and y[3].
        const float f = std::clamp(x / step, 0.0f, static_cast<float>(y.size() - 1));
        const std::size_t i = static_cast<std::size_t>(f);
        const std::size_t j = std::min(i + 1, y.size() - 1);
        return lerp(y[i], y[j], f - i);
    }

    Path Ridge::areaBelow(float bottomY) const
    {
        std::vector<Vec2> points;
        points.reserve(y.size() + 2);
        for (std::size_t i = 0; i < y.size(); ++i)
            points.emplace_back(i * step, y[i]);
        // The polygon follows every sample, drops to bottomY at the last sample's x, and returns
        // to x = 0.
        points.emplace_back((y.size() - 1) * step, bottomY);
        points.emplace_back(0.0f, bottomY);
        return Path::polygon(points);
    }

    Ridge makeRidge(int width, const RidgeShape& shape)
    {
        const Noise noise(shape.seed);
        Ridge r;
        // Two extra samples carry the ridge past the right edge, so at() never clamps inside the
        // width.
        const int n = static_cast<int>(std::ceil(width / r.step)) + 2;
        r.y.resize(n);
        struct Peak
        {
            float x, height, slopeLeft, slopeRight;
        };
        std::vector<Peak> peaks;
        // The peak layout uses a seed derived from the ridge seed, so it does not follow the noise
        // pattern drawn from that seed.
        Random random(shape.seed * 7919u + 1u);
        for (int i = 0; i < shape.peaks; ++i)
        {
            // Peaks spread across the width with some jitter, so they neither clump nor stand in a row.
            const float x = (i + random.range(0.1f, 0.9f)) * width / shape.peaks;
            peaks.push_back({x, shape.amplitude * random.range(0.55f, 1.0f), random.range(0.45f, 0.9f), random.range(0.45f, 0.9f)});
        }
        for (int i = 0; i < n; ++i)
        {
            const float x = i * r.step;
            const float u = x / shape.wavelength;
            if (!peaks.empty())
            {
                float h = 0.0f;
                for (const Peak& p : peaks)
                {
                    const float d = x - p.x;
                    // Each peak is a tent with its own slope on each side. The ridge height is the
                    // highest tent at x, and never below 0.
                    h = std::max(h, p.height - std::fabs(d) * (d < 0.0f ? p.slopeLeft : p.slopeRight));
                }
                // Broken crests: jagged detail, strongest high up.
                const float detail = (noise.ridged(u * 4.0f, shape.octaves) - 0.4f) * shape.amplitude * 0.22f;
                const float roll = (noise.fbm(u, 3) - 0.5f) * shape.amplitude * 0.3f;
                // Screen y grows downward, so heights are subtracted from baseY. The jagged detail
                // is 0.3 of its strength at the foot and full strength at the amplitude.
                r.y[i] = shape.baseY - h - detail * (0.3f + 0.7f * h / shape.amplitude) - roll;
                continue;
            }
            const float v = shape.sharp ? noise.ridged(u, shape.octaves) : noise.fbm(u, shape.octaves);
            // With no peaks the skyline is pure noise. Sharp ridges use ridged noise at 1.6 times
            // the amplitude.
            r.y[i] = shape.baseY - (v - 0.35f) * shape.amplitude * (shape.sharp ? 1.6f : 1.0f);
        }
        return r;
    }

    void paintLand(Canvas& canvas, const Ridge& ridge, float bottomY, const LandStyle& style)
    {
        Mask shape(canvas.width(), canvas.height());
        shape.fill(ridge.areaBelow(bottomY));
        // The smallest y is the highest point; the snow line is measured from it.
        float peak = bottomY;
        for (float v : ridge.y)
            peak = std::min(peak, v);
        const Noise noise(style.seed);

        // Slopes of the ridge smoothed over growing widths: the further below the crest, the broader the face a
        // pixel belongs to, as on a cone, so light and shadow spread downward from each peak.
        const float widths[] = {0.0f, 8.0f, 20.0f, 48.0f, 110.0f, 240.0f};
        const int scaleCount = 6;
        std::vector<std::vector<float>> slopes(scaleCount);
        const int n = static_cast<int>(ridge.y.size());
        for (int s = 0; s < scaleCount; ++s)
        {
            // A width of 0 gives radius 0, the raw slope of the samples.
            const int radius = static_cast<int>(widths[s] / ridge.step);
            std::vector<float> smooth(n);
            for (int i = 0; i < n; ++i)
            {
                float sum = 0.0f;
                int count = 0;
                for (int k = std::max(0, i - radius); k <= std::min(n - 1, i + radius); ++k, ++count)
                    sum += ridge.y[k];
                // Near the ends the window is cut short, and count holds only the samples actually
                // summed.
                smooth[i] = sum / count;
            }
            slopes[s].resize(n);
            for (int i = 0; i < n; ++i)
                slopes[s][i] = (smooth[std::min(n - 1, i + 1)] - smooth[std::max(0, i - 1)]) / (2.0f * ridge.step);
        }
        auto slopeAt = [&](float x, float below) {
            const int i = std::clamp(static_cast<int>(x / ridge.step), 0, n - 1);
            // The pixel's depth below the crest, times 0.7, picks the two scales that bracket it
            // and blends them. At 40 px below, depth is 28, between 20 and 48, with t = 8/28,
            // about 0.29. Deeper than 240 uses the broadest scale.
            const float depth = below * 0.7f;
            for (int s = 1; s < scaleCount; ++s)
                if (depth <= widths[s])
                {
                    const float t = (depth - widths[s - 1]) / (widths[s] - widths[s - 1]);
                    return lerp(slopes[s - 1][i], slopes[s][i], t);
                }
            return slopes[scaleCount - 1][i];
        };

        canvas.paint(shape, [&](float x, float y) {
            const float crest = ridge.at(x);
            const float below = std::max(0.0f, y - crest);
            // t runs from 0 at the crest to 1 at bottomY. The floor of 1 prevents a division by
            // zero where the crest is at or below bottomY.
            const float t = clamp01(below / std::max(1.0f, bottomY - crest));
            // The power 0.6 moves the colour toward the bottom tone quickly just below the crest.
            Rgba c = mix(style.top, style.bottom, std::pow(t, 0.6f));
            // Rock strata and grass: noise stretched along the slope.
            const float s = style.textureScale;
            const float n1 = noise.fbm(x * 0.02f / s, y * 0.06f / s, 4) - 0.5f;
            const float fine = noise.value(x * 0.15f / s, y * 0.3f / s) - 0.5f;
            const float k = 1.0f + (n1 * 1.6f + fine * 0.5f) * style.texture;
            c = Rgba(c.r * k, c.g * k, c.b * k);

            // Under the sun itself the light comes from straight ahead: no side is lit more than the other.
            const float lightX = style.sunX >= 0.0f ? std::clamp((style.sunX - x) / 160.0f, -1.0f, 1.0f) : style.lightX;
            // Spurs and gullies do not fall plumb: the line between light and shadow wanders as it descends.
            const float wander = (noise.fbm(y * 0.015f + 40.0f, x * 0.004f, 3) - 0.5f) * below * 0.9f;
            // A flat stretch gives 0.5. A slope facing the light raises the value and one facing
            // away lowers it.
            float face = clamp01(0.5f + slopeAt(x + wander, below) * lightX * 1.6f);
            if (style.relief > 0.0f)
            {
                // Gullies running down the faces, lit on one side.
                const float gx = 0.045f / s;
                const float gy = 0.02f / s;
                const float bend = (noise.fbm(x * 0.01f, y * 0.01f, 2) - 0.5f) * 40.0f;
                // Two samples 2 px apart approximate the sideways gradient of the gully noise, so
                // one wall of each gully takes the light.
                const float g = noise.ridged((x + bend) * gx + 1.7f, y * gy, 4);
                const float gr = noise.ridged((x + bend + 2.0f) * gx + 1.7f, y * gy, 4);
                face = clamp01(face + (gr - g) * lightX * 4.0f * style.relief);
                // relief scales the brightness between 1 - 0.45 relief on faces turned away and 1
                // + 0.35 relief on lit ones.
                const float shade = lerp(1.0f - 0.45f * style.relief, 1.0f + 0.35f * style.relief, face);
                c = Rgba(c.r * shade, c.g * shade, c.b * shade);
            }
            const float crestSlope = slopeAt(x, 0.0f);
            const float facingCrest = clamp01(crestSlope * lightX * 1.5f + 0.2f);
            // The rim light fades within about 10 px of the crest on sides facing the light, with
            // a weaker glow over lit faces down to about 60 px.
            const float rim = style.rimAmount * (facingCrest * std::exp(-below / 10.0f) + face * 0.25f * std::exp(-below / 60.0f));
            c = Rgba(c.r + style.rim.r * rim, c.g + style.rim.g * rim, c.b + style.rim.b * rim);
            if (style.snow > 0.0f)
            {
                // height is 1 at the highest point and 0 at bottomY. With snow 0.3, snow fades in
                // between heights 0.7 and 0.82, moved by the strata noise, and is heavier on lit
                // faces.
                const float height = (bottomY - y) / std::max(1.0f, bottomY - peak);
                const float snow = smoothstep(1.0f - style.snow, 1.0f - style.snow * 0.6f, height + n1 * 0.3f) * (0.35f + 0.65f * face);
                c = mixRgb(c, mix(hex(0x9a9ac8), hex(0xfff0e0), face), snow * 0.85f);
            }
            // The base haze applies everywhere, and hazeAtFoot adds more toward bottomY.
            const float haze = clamp01(style.hazeAmount + style.hazeAtFoot * smoothstep(0.0f, 1.0f, t));
            c = mixRgb(c, style.haze, haze);
            // The land is opaque wherever the mask covers it.
            return c.withAlpha(1.0f);
        });
    }

    void paintMist(Canvas& canvas, float y0, float y1, const Rgba& colour, float density, unsigned seed, float peak, float scale)
    {
        const Noise noise(seed);
        const float band = y1 - y0;
        canvas.paintAll([&](float x, float y) {
            // Outside the band the mist is fully transparent.
            if (y < y0 || y > y1)
                return Rgba();
            const float v = (y - y0) / band;
            // The density rises to its full value at the fraction peak of the band and falls back
            // to zero at both edges. With peak 0.3 it is full 30% of the way down.
            const float profile = v < peak ? smoothstep(0.0f, peak, v) : 1.0f - smoothstep(peak, 1.0f, v);
            const float n = noise.warped(x * 0.0025f / scale, y * 0.02f / scale, 4, 1.5f);
            // Only warped noise above 0.25 shows, and it is full from 0.8. This breaks the band
            // into drifts.
            const float a = profile * smoothstep(0.25f, 0.8f, n) * density;
            return colour.withAlpha(clamp01(a * colour.a));
        });
    }

    Path conifer(Vec2 foot, float height, float width, Random& random)
    {
        // Tiers of drooping branches, narrowing to the tip; big trees get more, ragged tiers.
        std::vector<Vec2> left;
        std::vector<Vec2> right;
        // There is about one tier per 14 px of height, held between 3 and 22. A tree 100 px tall
        // gets 7 tiers.
        const int tiers = std::clamp(static_cast<int>(height / 14.0f), 3, 22);
        const float trunk = height * 0.04f;
        const float top = foot.y - height;
        const float lean = random.range(-0.03f, 0.03f) * height;
        left.emplace_back(foot.x + lean, top);
        for (int i = 1; i <= tiers; ++i)
        {
            const float t = static_cast<float>(i) / tiers;
            // The tiers run from the top (t near 0) to the bottom (t = 1). Each is jittered by up
            // to 0.3 of a tier's height.
            const float y = foot.y - trunk - (height - trunk) * (1.0f - t) + random.range(-0.3f, 0.3f) * height / tiers;
            const float cx = foot.x + lean * (1.0f - t);
            const float droop = height / tiers * random.range(0.35f, 0.75f);
            for (int side = 0; side < 2; ++side)
            {
                std::vector<Vec2>& edge = side == 0 ? left : right;
                const float dir = side == 0 ? -1.0f : 1.0f;
                // The reach grows with t^0.85, so the lower tiers spread widest.
                const float reach = width * 0.5f * std::pow(t, 0.85f) * random.range(0.7f, 1.15f);
                // The notch where one tier meets the next, then a ragged branch tip.
                edge.emplace_back(cx + dir * reach * random.range(0.35f, 0.6f), y - droop * 0.9f);
                // The extra ragged tip is added only to branches wider than 10 px.
                if (reach > 10.0f)
                    edge.emplace_back(cx + dir * reach * random.range(0.75f, 0.9f), y - droop * random.range(0.0f, 0.3f));
                edge.emplace_back(cx + dir * reach, y + droop * 0.2f);
            }
        }
        // The ring runs down the left edge, across the trunk, and back up the right edge in
        // reverse, so it closes into one polygon.
        std::vector<Vec2> outline(left);
        outline.emplace_back(foot.x - width * 0.035f, foot.y - trunk);
        // The trunk extends 2 px below the foot so that it overlaps the ground.
        outline.emplace_back(foot.x - width * 0.035f, foot.y + 2.0f);
        outline.emplace_back(foot.x + width * 0.035f, foot.y + 2.0f);
        outline.emplace_back(foot.x + width * 0.035f, foot.y - trunk);
        outline.insert(outline.end(), right.rbegin(), right.rend());
        return Path::polygon(outline);
    }

    Path broadleaf(Vec2 foot, float height, float width, Random& random)
    {
        Path p;
        // The trunk is 35% of the height and slightly tapered. The crown is centred at 60% of the
        // height.
        const float trunkH = height * 0.35f;
        p.add(Path::polygon({Vec2(foot.x - width * 0.05f, foot.y + 2.0f), Vec2(foot.x - width * 0.03f, foot.y - trunkH),
                             Vec2(foot.x + width * 0.03f, foot.y - trunkH), Vec2(foot.x + width * 0.05f, foot.y + 2.0f)}));
        // A crown of overlapping puffs, larger toward its middle.
        const Vec2 centre(foot.x, foot.y - height * 0.6f);
        const int puffs = 9;
        for (int i = 0; i < puffs; ++i)
        {
            const float a = random.range(0.0f, 6.2832f);
            const float d = random.range(0.0f, 0.32f);
            const float r = width * random.range(0.2f, 0.32f);
            // Each puff is placed within 0.32 of the width from the crown's centre, and squashed
            // vertically by 0.8 of the height.
            p.add(Path::ellipse(Vec2(centre.x + std::cos(a) * d * width, centre.y + std::sin(a) * d * height * 0.8f), r, r * 0.9f));
        }
        return p;
    }

    Path forest(const Ridge& ridge, float x0, float x1, float spacing, float minHeight, float maxHeight, TreeKind kind,
                unsigned seed, float sink)
    {
        Random random(seed);
        Path all;
        // Tree spacing varies between 0.5 and 1.3 times spacing. The trees draw from the same
        // random stream as the spacing, so the seed fixes the whole forest.
        for (float x = x0; x < x1; x += spacing * random.range(0.5f, 1.3f))
        {
            const float h = random.range(minHeight, maxHeight);
            // sink pushes each foot below the ridge line.
            const Vec2 foot(x, ridge.at(x) + sink);
            // A mixed forest makes about 60% of its trees conifers.
            const bool pine = kind == TreeKind::Conifer || (kind == TreeKind::Mixed && random.chance(0.6f));
            all.add(pine ? conifer(foot, h, h * random.range(0.35f, 0.5f), random) : broadleaf(foot, h, h * random.range(0.7f, 1.0f), random));
        }
        return all;
    }

    void paintSilhouette(Canvas& canvas, const Mask& shape, const Rgba& top, const Rgba& bottom, float y0, float y1,
                         const Rgba& rim, float rimAmount, float lightX, float lightY)
    {
        // The rim: where the shape, moved away from the light, no longer covers, the edge faces the light.
        Mask away = rimAmount > 0.0f ? shape.shifted(-lightX * 2.5f, -lightY * 2.5f).blurred(1.5f) : Mask();
        const float span = std::max(1.0f, y1 - y0);
        canvas.paint(shape, [&](float x, float y) {
            Rgba c = mix(top, bottom, clamp01((y - y0) / span));
            if (rimAmount > 0.0f)
            {
                const int ix = static_cast<int>(x);
                const int iy = static_cast<int>(y);
                const float edge = clamp01(1.0f - away.at(ix, iy)) * rimAmount;
                c = Rgba(c.r + rim.r * edge, c.g + rim.g * edge, c.b + rim.b * edge, c.a);
            }
            return c;
        });
    }

    void paintRockMass(Canvas& canvas, const Mask& region, const RockStyle& style)
    {
        int x0, y0, x1, y1;
        // An empty region paints nothing.
        if (!region.bounds(x0, y0, x1, y1))
            return;
        const Noise noise(style.seed);
        auto colourAt = [&](float x, float y) {
            const float t = clamp01((y - style.top) / std::max(1.0f, style.bottom - style.top));
            const float n = noise.fbm(x * 0.012f, y * 0.03f, 4);
            Rgba c = mix(style.light, style.dark, clamp01(t * 0.8f + (0.5f - n) * 0.5f));
            const float grit = 1.0f + (noise.value(x * 0.4f, y * 0.4f) - 0.5f) * 0.12f;
            return Rgba(c.r * grit, c.g * grit, c.b * grit);
        };
        // The whole region is filled at 0.7 brightness first. This dark base shows in the gaps
        // between slabs.
        canvas.paint(region, [&](float x, float y) { return colourAt(x, y).scaled(0.7f); });

        // Slabs on a jittered grid, spread over three masks so neighbours do not melt into one bevel.
        Random random(style.seed);
        Mask layers[3] = {Mask(region.width(), region.height()), Mask(region.width(), region.height()),
                          Mask(region.width(), region.height())};
        int row = 0;
        const float tall = style.chunk * style.elongation;
        for (float y = static_cast<float>(y0); y < y1 + tall; y += tall * 0.8f, ++row)
        {
            int column = 0;
            // Rows are 0.8 of a slab's height apart and columns 0.9 of its width. Odd rows start
            // half a chunk further left, like brickwork.
            for (float x = static_cast<float>(x0) - (row % 2) * style.chunk * 0.5f; x < x1 + style.chunk; x += style.chunk * 0.9f, ++column)
            {
                const Vec2 c(x + random.range(-0.3f, 0.3f) * style.chunk, y + random.range(-0.25f, 0.25f) * tall);
                const int cx = std::clamp(static_cast<int>(c.x), 0, region.width() - 1);
                const int cy = std::clamp(static_cast<int>(c.y), 0, region.height() - 1);
                // A slab whose jittered centre falls outside the region is skipped.
                if (region.at(cx, cy) < 0.5f)
                    continue;
                std::vector<Vec2> pts;
                const int corners = random.range(5, 7);
                const float rx = style.chunk * random.range(0.45f, 0.7f);
                const float ry = rx * style.elongation * random.range(0.8f, 1.2f);
                const float turn = random.range(0.0f, 6.2832f);
                for (int k = 0; k < corners; ++k)
                {
                    const float a = turn + 6.2832f * (k + random.range(-0.2f, 0.2f)) / corners;
                    const float r = random.range(0.75f, 1.0f);
                    pts.emplace_back(c.x + std::cos(a) * rx * r, c.y + std::sin(a) * ry * r);
                }
                // The layer index (column + 2*row) % 3 differs between neighbours in a row. Row 0
                // gives 0, 1, 2 and row 1 starts at 2, so touching slabs rarely share a mask.
                layers[(column + row * 2) % 3].fill(Path::polygon(pts));
            }
        }
        Material rock;
        rock.bevel = true;
        rock.relief = style.chunk * style.bevel;
        rock.depth = 1.2f;
        rock.lightTint = style.warm;
        rock.shadowTint = style.cool;
        Light light;
        light.x = style.lightX;
        light.y = style.lightY;
        light.z = 0.45f;
        for (Mask& layer : layers)
        {
            // The slabs are clipped to the region before each layer is bevelled and lit.
            layer.combine(region, Combine::Intersect);
            shadeShape(canvas, layer, colourAt, rock, light);
        }
    }

    Path grassTufts(float y, float width, int count, float minHeight, float maxHeight, unsigned seed)
    {
        Random random(seed);
        Path p;
        for (int i = 0; i < count; ++i)
        {
            const float x = random.range(0.0f, width);
            const float h = random.range(minHeight, maxHeight);
            const int blades = random.range(3, 7);
            for (int b = 0; b < blades; ++b)
            {
                const float bend = random.range(-0.5f, 0.5f) * h;
                const float bx = x + random.range(-6.0f, 6.0f);
                const std::vector<Vec2> blade = Path::smoothCurve(
                    {Vec2(bx, y + 4.0f), Vec2(bx + bend * 0.3f, y - h * 0.5f), Vec2(bx + bend, y - h * random.range(0.7f, 1.0f))}, 6);
                p.add(Path::stroke(blade, random.range(2.5f, 4.5f), 0.3f, false));
            }
        }
        return p;
    }
}
