/*
 * Paints a character from shaded parts laid back to front on an enlarged canvas. add maps each
 * design-unit path through the placement transform and then the scale. It crops a patch around the
 * part, casts an occlusion shadow onto what is already there, shades the part with fold and
 * texture noise, adds a contour and a rim light, and pastes the patch back. Call order is
 * therefore stacking order. detail, detailWithin and light put flat marks or glows over the whole
 * picture. finish outlines, textures and scales the result down.
 */
#include "tools/art/scenery/Figure.h"

#include "tools/art/paint/Noise.h"

#include <algorithm>
#include <cmath>

using namespace paint;

namespace scenery
{
    PartStyle solid(const Rgba& colour)
    {
        PartStyle style;
        // The colour ignores position.
        style.colour = [colour](float, float) { return colour; };
        return style;
    }

    PartStyle vertical(const Rgba& top, const Rgba& bottom, float y0, float y1)
    {
        PartStyle style;
        // The ramp runs from y0 to y1 and is clamped beyond them. With y0 100 and y1 300, y 150
        // gives a quarter of the way to the bottom colour.
        style.colour = [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
        return style;
    }

    // w and h keep the design size, while the picture is scale times larger on each side.
    Figure::Figure(int width, int height, int scale) : w(width), h(height), s(scale), picture(width * scale, height * scale)
    {
        // The key light from the upper left, a little in front.
        key.x = -0.55f;
        key.y = -0.6f;
        key.z = 0.58f;
    }

    Path Figure::scaled(const Path& p) const
    {
        // The placement applies first in design units, then the result is multiplied by the scale.
        return p.transformed(placement.then(Affine::scaling(static_cast<float>(s), static_cast<float>(s))));
    }

    void Figure::add(const Path& shape, const PartStyle& style)
    {
        const float k = static_cast<float>(s);
        const Path big = scaled(shape);
        float bx0, by0, bx1, by1;
        big.bounds(bx0, by0, bx1, by1);
        // Work on the patch the part and its shadow can reach: small parts stay cheap on a large picture.
        const int pad = static_cast<int>((style.occlusionSoftness * 3.0f + style.material.relief * 3.0f + 12.0f) * k);
        const int x0 = std::max(0, static_cast<int>(bx0) - pad);
        const int y0 = std::max(0, static_cast<int>(by0) - pad);
        const int x1 = std::min(picture.width(), static_cast<int>(bx1) + pad + 1);
        const int y1 = std::min(picture.height(), static_cast<int>(by1) + pad + 1);
        if (x1 <= x0 || y1 <= y0)
            return;
        Canvas patch = picture.cropped(x0, y0, x1 - x0, y1 - y0);
        Mask mask(patch.width(), patch.height());
        mask.fill(big.transformed(Affine::translation(static_cast<float>(-x0), static_cast<float>(-y0))));
        int mx0, my0, mx1, my1;
        if (!mask.bounds(mx0, my0, mx1, my1))
            return;
        if (style.occlusion > 0.0f)
            castShadow(patch, mask, 3.0f * k, 5.0f * k, style.occlusionSoftness * k, Rgba(0.05f, 0.03f, 0.08f), style.occlusion);

        Material material = style.material;
        // Relief is a distance in design units, so it is scaled like the shape.
        material.relief *= k;
        // A fixed seed makes folds and texture line up across parts and repeat from run to run.
        const Noise noise(97);
        const float cs = std::cos(style.foldAngle);
        const float sn = std::sin(style.foldAngle);
        shadeShape(
            patch, mask,
            [&](float x, float y) {
                // Colour and noise are sampled in design units, so neither the crop origin nor the
                // scale changes the pattern.
                const float dx = (x + x0) / k;
                const float dy = (y + y0) / k;
                Rgba c = style.colour(dx, dy);
                float shade = 1.0f;
                if (style.folds > 0.0f)
                {
                    // Folds: ridges running along the fold direction, close together across it.
                    const float along = (dx * cs + dy * sn) * 0.012f / style.foldScale;
                    const float across = (-dx * sn + dy * cs) * 0.09f / style.foldScale;
                    const float f = noise.ridged(across + noise.fbm(along, across * 0.2f, 2) * 1.5f, along, 3);
                    // A ridge crest (f = 1) leaves the shade at 1. A trough darkens it by up to
                    // folds * 0.8.
                    shade *= 1.0f - style.folds * (1.0f - f) * 0.8f;
                }
                if (style.texture > 0.0f)
                    shade *= 1.0f + (noise.fbm(dx * 0.35f / style.textureScale, dy * 0.35f / style.textureScale, 3) - 0.5f) * style.texture;
                return Rgba(c.r * shade, c.g * shade, c.b * shade, c.a);
            },
            material, key);

        if (style.line > 0.0f)
        {
            // A painted contour: the inner edge of the part, darkened.
            Mask contour = mask;
            contour.combine(mask.shrunk(1.1f * k), Combine::Subtract);
            patch.paint(contour, Rgba(0.08f, 0.05f, 0.08f), style.line);
        }
        if (style.rim > 0.0f)
        {
            // The back light catches the edge turned away from the key light.
            Mask rim = mask;
            // Removing a copy moved left and down keeps the part's upper-right edge. That is the
            // side away from the key light at the upper left. The blurred band is then clipped
            // back inside the part.
            rim.combine(mask.shifted(-4.0f * k, 2.0f * k), Combine::Subtract);
            rim = rim.blurred(1.5f * k);
            rim.combine(mask, Combine::Intersect);
            patch.paint(rim, hex(0xa8c4ff), style.rim, Blend::Screen);
        }
        // The patch, now holding the shadow, the part and its edges, replaces its region of the
        // picture.
        picture.paste(patch, x0, y0);
    }

    void Figure::detail(const Path& shape, const Rgba& colour, float opacity, float blur, Blend mode, bool clip)
    {
        Mask mask(picture.width(), picture.height());
        mask.fill(scaled(shape));
        if (blur > 0.0f)
            mask = mask.blurred(blur * s);
        if (clip)
            mask.combine(picture.alpha(), Combine::Intersect);
        picture.paint(mask, colour, opacity, mode);
    }

    void Figure::detailWithin(const Path& shape, const Path& within, const Rgba& colour, float opacity)
    {
        Mask mask(picture.width(), picture.height());
        mask.fill(scaled(shape));
        mask.fill(scaled(within), Combine::Intersect);
        picture.paint(mask, colour, opacity);
    }

    void Figure::light(Vec2 centre, float radius, const Rgba& colour, float strength)
    {
        radialLight(picture, centre.x * s, centre.y * s, radius * s, colour, strength, Blend::Screen, 1.8f);
    }

    Canvas Figure::finish() const
    {
        // A dark outline round the whole figure keeps it readable over any background, then a faint brush
        // texture gives the flat fills a painted surface.
        Canvas out(picture.width(), picture.height());
        const Mask body = picture.alpha();
        // The outline is the figure's coverage grown by 1.6 design units, painted underneath so
        // that it shows only around the edge.
        out.paint(body.grown(1.6f * s).blurred(0.6f * s), Rgba(0.06f, 0.04f, 0.07f), 0.9f);
        out.composite(picture, 0, 0);
        brushTexture(out, 0.02f, 1.2f, 313, 0.5f);
        // Scaling down by the same factor returns the design-sized picture.
        return out.downsampled(s);
    }

    Path Figure::symmetric(const std::vector<Vec2>& leftHalf, float centreX)
    {
        std::vector<Vec2> ring(leftHalf);
        // The left half is walked backwards and a mirror image of each point is appended. Points
        // within 1e-3 of the centre line are skipped so they are not doubled. For centre 50,
        // [(50,0), (30,20), (50,40)] becomes (50,0), (30,20), (50,40), (70,20).
        for (std::size_t i = leftHalf.size(); i-- > 0;)
        {
            const Vec2& p = leftHalf[i];
            if (std::fabs(p.x - centreX) < 1e-3f)
                continue;
            ring.emplace_back(2.0f * centreX - p.x, p.y);
        }
        return Path::smoothClosed(ring);
    }
}
