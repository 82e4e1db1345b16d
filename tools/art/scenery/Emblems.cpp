/*
 * Builds the emblem's heraldic pieces and the title lettering as vector paths, then paints them in
 * gold or silver. The path builders (blade, kestrelParts, heaterShield, sword, star) return
 * outlines in pixel coordinates. The painters fill each outline into a Mask the size of the canvas
 * and pass it to paintGold, paintSilver or shadeShape. kestrelParts is shared: kestrel merges its
 * parts into one silhouette, while paintKestrel paints them one at a time in list order, so that
 * order is also the stacking order. paintGameEmblem and paintTitle both paint larger than asked
 * and bring the canvas down at the end.
 */
#include "tools/art/scenery/Emblems.h"

#include "tools/art/paint/Effects.h"
#include "tools/art/paint/Font.h"
#include "tools/art/scenery/Generator.h"
#include "tools/art/scenery/Ornament.h"

#include <cmath>
#include <vector>

using namespace paint;

namespace scenery
{
    namespace
    {
        /// A curved feather blade from base to tip, width wide, bowed to its left by bow (in units of width).
        Path blade(Vec2 base, Vec2 tip, float width, float bow)
        {
            // The outline bulges out from both sides of the axis at 45% of the way to the tip. One
            // edge bows out by width*(0.5+bow) and the other by width*(0.5-bow). With bow 0.2 that
            // is 0.7 and 0.3 widths: the blade leans toward one side while its total breadth stays
            // one width. At the base it is 0.4 widths across.
            const Vec2 axis = tip - base;
            const Vec2 side = axis.normalized().perpendicular();
            const Vec2 mid = base + axis * 0.45f;
            Path p;
            p.moveTo(base + side * (width * 0.2f));
            p.quadTo(mid + side * (width * (0.5f + bow)), tip);
            p.quadTo(mid - side * (width * (0.5f - bow)), base - side * (width * 0.2f));
            p.close();
            return p.orientPositive();
        }
    }

    std::vector<Path> kestrelParts(Vec2 o, float s)
    {
        // Maps the listed coordinates, which are in units of half the size, to pixels. With s =
        // 230, x = -1.02 lands 117.3 px left of o, so the wings span about one size.
        auto P = [&](float x, float y) { return Vec2(o.x + x * s * 0.5f, o.y + y * s * 0.5f); };
        std::vector<Path> parts;
        // Raised wings of sweeping feather blades, longest at the top; the lowest are laid first.
        struct Feather
        {
            float bx, by, tx, ty, width, bow;
        };
        // Each row gives a base, a tip, a width in the same half-size units, and a bow. All are on
        // the left wing and are listed from the lowest tip up to the topmost one at y -0.88, so
        // the higher feathers are painted over the lower.
        const Feather feathers[] = {{-0.05f, 0.18f, -0.66f, 0.17f, 0.2f, 0.12f}, {-0.06f, 0.11f, -0.9f, -0.04f, 0.21f, 0.18f},
                                    {-0.06f, 0.04f, -1.02f, -0.32f, 0.22f, 0.22f}, {-0.06f, -0.03f, -0.97f, -0.62f, 0.22f, 0.26f},
                                    {-0.05f, -0.1f, -0.74f, -0.88f, 0.22f, 0.3f}};
        for (const Feather& f : feathers)
        {
            Path pair = blade(P(f.bx, f.by), P(f.tx, f.ty), f.width * s * 0.5f, f.bow);
            // The mirror image about o.x is added into the same path, so each wing pair forms one
            // layer and is bevelled together.
            pair.add(pair.mirroredX(o.x));
            parts.push_back(pair);
        }
        // The tail: three blades pointing down.
        Path tail = blade(P(0.0f, 0.3f), P(0.0f, 0.86f), 0.13f * s * 0.5f, 0.0f);
        // The two side blades bow in opposite directions, so the tail fans out symmetrically about
        // the centre blade.
        tail.add(blade(P(0.02f, 0.3f), P(0.2f, 0.76f), 0.11f * s * 0.5f, 0.05f));
        tail.add(blade(P(-0.02f, 0.3f), P(-0.2f, 0.76f), 0.11f * s * 0.5f, -0.05f));
        parts.push_back(tail);
        // A slim body from the neck to the tail, and the head in profile, turned to its right, hook-beaked.
        Path body = Path::smoothClosed({P(0.0f, -0.3f), P(0.1f, -0.12f), P(0.09f, 0.16f), P(0.0f, 0.42f), P(-0.09f, 0.16f), P(-0.1f, -0.12f)});
        // The head outline reaches to x 0.21 on one side only; that asymmetric point is the hooked
        // beak in profile.
        body.add(Path::smoothClosed({P(-0.09f, -0.36f), P(-0.02f, -0.47f), P(0.08f, -0.46f), P(0.15f, -0.4f), P(0.21f, -0.37f),
                                     P(0.16f, -0.33f), P(0.09f, -0.3f), P(0.07f, -0.22f), P(-0.06f, -0.22f)}));
        // Body and head go last, so they lie on top of every feather. paintKestrel relies on this:
        // it cuts the eye out of the last part only.
        parts.push_back(body.orientPositive());
        return parts;
    }

    Path kestrel(Vec2 o, float s)
    {
        Path bird;
        // The parts are merged into one path for a single flat silhouette, with no layering
        // between feathers.
        for (const Path& part : kestrelParts(o, s))
            bird.add(part);
        return bird.orientPositive();
    }

    void paintKestrel(Canvas& canvas, Vec2 o, float s, const GoldStyle& style)
    {
        const std::vector<Path> parts = kestrelParts(o, s);
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            // Each part gets a fresh mask, so its bevel and edge are worked out on its own and not
            // merged with the feathers beneath.
            Mask part(canvas.width(), canvas.height());
            part.fill(parts[i]);
            if (i + 1 == parts.size())
                part.fill(kestrelEye(o, s), Combine::Subtract);
            GoldStyle layer = style;
            // Only the whole bird casts a shadow; each feather just gets a dark edge against the one beneath.
            layer.shadowOpacity = i == 0 ? style.shadowOpacity : style.shadowOpacity * 0.5f;
            // Glow is switched off for every layer, whatever the caller's style asks for.
            layer.glow = 0.0f;
            paintSilver(canvas, part, layer);
        }
    }

    Path kestrelEye(Vec2 o, float s)
    {
        // The centre is in the same half-size units as kestrelParts and sits inside the head
        // outline. The radii use the full size, so 0.022 s equals 0.044 in those units.
        return Path::ellipse(Vec2(o.x + 0.07f * s * 0.5f, o.y - 0.39f * s * 0.5f), 0.022f * s, 0.016f * s);
    }

    // The sides run straight down 38% of the height, then two cubics meet at the point (c.x,
    // bottom). For w 300, h 350 and c.y 284, the top is at 109, the straight sides end at 242 and
    // the point is at 459.
    Path heaterShield(Vec2 c, float w, float h)
    {
        const float top = c.y - h * 0.5f;
        const float bottom = c.y + h * 0.5f;
        const float l = c.x - w * 0.5f;
        const float r = c.x + w * 0.5f;
        Path p;
        p.moveTo(Vec2(l, top));
        p.lineTo(Vec2(r, top));
        p.lineTo(Vec2(r, top + h * 0.38f));
        p.cubicTo(Vec2(r, top + h * 0.7f), Vec2(c.x + w * 0.22f, bottom - h * 0.08f), Vec2(c.x, bottom));
        p.cubicTo(Vec2(c.x - w * 0.22f, bottom - h * 0.08f), Vec2(l, top + h * 0.7f), Vec2(l, top + h * 0.38f));
        p.close();
        return p.orientPositive();
    }

    Path sword(Vec2 pommel, Vec2 tip, float bladeWidth)
    {
        // The whole hilt is laid out along this unit axis and its perpendicular. The grip takes
        // 16% of the length, and the guard sits at that point. For the emblem's swords the length
        // is about 608, which puts the guard about 97 px from the pommel.
        const Vec2 axis = (tip - pommel).normalized();
        const Vec2 side = axis.perpendicular();
        const float length = (tip - pommel).length();
        const float grip = length * 0.16f;
        const Vec2 guard = pommel + axis * grip;
        const float hw = bladeWidth * 0.5f;
        Path p;
        // Blade with a point.
        p.add(Path::polygon({guard + side * hw, tip - axis * (bladeWidth * 1.6f) + side * hw, tip,
                             tip - axis * (bladeWidth * 1.6f) - side * hw, guard - side * hw}));
        // Cross-guard, grip and pommel.
        p.add(Path::polygon({guard + side * (bladeWidth * 2.4f) - axis * (bladeWidth * 0.35f), guard + side * (bladeWidth * 2.4f) + axis * (bladeWidth * 0.35f),
                             guard - side * (bladeWidth * 2.4f) + axis * (bladeWidth * 0.35f), guard - side * (bladeWidth * 2.4f) - axis * (bladeWidth * 0.35f)}));
        p.add(Path::polygon({pommel + side * (hw * 0.7f), guard + side * (hw * 0.7f), guard - side * (hw * 0.7f), pommel - side * (hw * 0.7f)}));
        p.add(Path::circle(pommel, bladeWidth * 0.75f));
        return p.orientPositive();
    }

    void paintShield(Canvas& canvas, Vec2 c, float width, float height, const Rgba& fieldLight, const Rgba& fieldDark)
    {
        // Measures of a shield 300 wide, scaled.
        const float u = width / 300.0f;
        Mask shield(canvas.width(), canvas.height());
        shield.fill(heaterShield(c, width, height));
        // The gold is painted over the whole shield and the enamel over this shrunk copy. That
        // leaves a gold band 24u wide, which is 24 px for a 300 px wide shield.
        Mask field = shield.shrunk(24.0f * u);
        GoldStyle gold;
        gold.top = c.y - height * 0.5f;
        gold.bottom = c.y + height * 0.5f;
        gold.bevel = 12.0f * u;
        gold.outline = 7.0f * u;
        gold.shadowOffset = 10.0f * u;
        gold.shadowSoftness = 10.0f * u;
        gold.shadowOpacity = 0.7f;
        paintGold(canvas, shield, gold);

        // The field: enamel, lighter at the top left, sunk a little below the rim.
        Material enamel;
        enamel.relief = 40.0f * u;
        enamel.depth = 0.6f;
        enamel.lightTint = Rgba(1.15f, 1.15f, 1.2f);
        enamel.shadowTint = Rgba(0.55f, 0.55f, 0.7f);
        enamel.specular = 0.25f;
        shadeShape(canvas, field, [&](float x, float y) {
            // A diagonal ramp that weighs x at 0.4 against y. At the top centre t = (15/350)/1.2,
            // about 0.04. At the bottom point it is (365/350)/1.2, about 0.87. Points to the right
            // darken sooner.
            const float t = clamp01(((x - c.x) * 0.4f + (y - c.y + height * (190.0f / 350.0f))) / (height * 1.2f));
            return mix(fieldLight, fieldDark, t);
        }, enamel);
        // An inner shadow under the rim.
        Mask rimShadow = field;
        // Subtracting the field, moved right 4u and down 8u and blurred, leaves only the field's
        // upper-left edge. That edge is then darkened as the shadow cast by the rim.
        rimShadow.combine(field.shifted(4.0f * u, 8.0f * u).blurred(6.0f * u), Combine::Subtract);
        canvas.paint(rimShadow, Rgba(0.0f, 0.02f, 0.08f), 0.55f);
    }

    Canvas paintGameEmblem(int size)
    {
        // Drawn at 512 and brought down: the small icons keep clean, bevelled edges.
        const int big = 512;
        // All emblem coordinates are laid out on a 512 grid. The shield centre sits 28 px below
        // the middle.
        const float k = big / 512.0f;
        Canvas canvas(big, big);
        const Vec2 c(256.0f * k, 284.0f * k);

        Mask swords(big, big);
        // Both swords go into one mask, so they cross diagonally from the top corners and are
        // bevelled and shadowed as one shape.
        swords.fill(sword(Vec2(40.0f, 40.0f), Vec2(470.0f, 470.0f), 30.0f));
        swords.fill(sword(Vec2(472.0f, 40.0f), Vec2(42.0f, 470.0f), 30.0f));
        GoldStyle steel;
        steel.top = 60.0f;
        steel.bottom = 460.0f;
        steel.bevel = 7.0f;
        steel.outline = 6.0f;
        steel.outlineColour = Rgba(0.05f, 0.06f, 0.09f, 1.0f);
        steel.shadowOffset = 8.0f;
        steel.shadowSoftness = 8.0f;
        paintSilver(canvas, swords, steel);

        // The shield is painted after the swords and covers their crossing. The kestrel follows,
        // so it lies on the enamel.
        paintShield(canvas, c, 300.0f, 350.0f, hex(0x3c6fd0), hex(0x0d1f5c));

        GoldStyle silver;
        silver.top = c.y - 110.0f;
        silver.bottom = c.y + 90.0f;
        silver.bevel = 5.0f;
        silver.outline = 4.0f;
        silver.outlineColour = Rgba(0.02f, 0.04f, 0.12f, 0.9f);
        silver.shadowOffset = 6.0f;
        silver.shadowSoftness = 5.0f;
        silver.shadowOpacity = 0.6f;
        paintKestrel(canvas, Vec2(c.x, c.y - 14.0f), 230.0f, silver);

        // The 512 px painting is resized to the requested size, so every icon size is drawn from
        // the same large picture.
        return canvas.resized(size, size);
    }

    Canvas paintTitle(int width, int height)
    {
        // Painted at twice the size for smooth bevels, then brought down.
        const int s = 2;
        const int w = width * s;
        const int h = height * s;
        Canvas canvas(w, h);
        const Font cjk(cjkFontPath());
        const Font serif(serifBoldFontPath());

        const std::string title = "凯斯特里昂战记";
        // The lettering starts at 56% of the height. If it is wider than 90% of the canvas it is
        // scaled to fit. On a 2000 px wide canvas with a measured width of 2400, size becomes 0.75
        // of its start. One tracking step is taken off the measured width.
        float size = h * 0.56f;
        const float maxWidth = w * 0.9f;
        const float tracking = size * 0.04f;
        const float measured = cjk.measure(title, size, tracking) - tracking;
        if (measured > maxWidth)
            size *= maxWidth / measured;
        Mask lettering(w, h);
        const float baseline = h * 0.62f;
        cjk.drawCentred(lettering, title, w * 0.5f, baseline, size, size * 0.04f);
        // The face is light; thickening it gives the carved, heavy look of a title.
        lettering = lettering.grown(size * 0.025f);

        GoldStyle gold;
        // The gold's vertical span runs from 0.85 of the size above the baseline to 0.1 below it.
        gold.top = baseline - size * 0.85f;
        gold.bottom = baseline + size * 0.1f;
        gold.bevel = size * 0.05f;
        gold.outline = size * 0.045f;
        gold.shadowOffset = size * 0.06f;
        gold.shadowSoftness = size * 0.05f;
        gold.shadowOpacity = 0.8f;
        gold.glow = size * 0.12f;
        gold.glowStrength = 0.25f;
        paintGold(canvas, lettering, gold);

        // "KESTRION" between two thin rules ending in diamonds.
        const float subSize = h * 0.15f;
        const float subTracking = subSize * 0.55f;
        const float subBaseline = h * 0.93f;
        Mask sub(w, h);
        serif.drawCentred(sub, "KESTRION", w * 0.5f, subBaseline, subSize, subTracking);
        const float subWidth = serif.measure("KESTRION", subSize, subTracking) - subTracking;
        // The rules are drawn 0.36 of the subtitle size above its baseline, about halfway up the
        // capitals.
        const float ruleY = subBaseline - subSize * 0.36f;
        for (float side : {-1.0f, 1.0f})
        {
            // Each rule starts 0.6 subtitle sizes beyond the word's edge and ends 36% of the width
            // from the centre. It tapers from 4 px thick at the word end to 1.2 px at the far end.
            const float inner = w * 0.5f + side * (subWidth * 0.5f + subSize * 0.6f);
            const float outer = w * 0.5f + side * (w * 0.36f);
            sub.fill(Path::polygon({Vec2(inner, ruleY - 2.0f), Vec2(outer, ruleY - 0.6f), Vec2(outer, ruleY + 0.6f), Vec2(inner, ruleY + 2.0f)}));
            const float d = subSize * 0.16f;
            // A diamond sits at the inner end of each rule. It reaches 1.4 d toward the word and d
            // along the rule.
            sub.fill(Path::polygon({Vec2(inner - side * d * 0.2f, ruleY - d), Vec2(inner + side * d, ruleY), Vec2(inner - side * d * 0.2f, ruleY + d),
                                    Vec2(inner - side * d * 1.4f, ruleY)}));
        }
        // The subtitle style copies the title's gold, including its shadow opacity, then switches
        // off the glow.
        GoldStyle small = gold;
        small.top = subBaseline - subSize;
        small.bottom = subBaseline;
        small.bevel = subSize * 0.06f;
        small.outline = subSize * 0.07f;
        small.shadowOffset = subSize * 0.08f;
        small.shadowSoftness = subSize * 0.08f;
        small.glow = 0.0f;
        paintGold(canvas, sub, small);
        // Everything was painted at twice the size, so halving brings the picture to width x
        // height.
        return canvas.downsampled(s);
    }

    paint::Path star(paint::Vec2 c, float outer, float inner, int points, float turn)
    {
        const float pi = 3.14159265f;
        std::vector<paint::Vec2> pts;
        for (int i = 0; i < points * 2; ++i)
        {
            // The points alternate between outer and inner radii, pi/points apart, starting
            // straight up (negative y). Five points give ten corners 36 degrees apart.
            const float a = turn - pi * 0.5f + pi * i / points;
            const float r = (i % 2 == 0) ? outer : inner;
            pts.push_back(paint::Vec2(c.x + r * std::cos(a), c.y + r * std::sin(a)));
        }
        return paint::Path::polygon(pts).orientPositive();
    }

    GoldStyle badgeMetal(float size)
    {
        GoldStyle style;
        // Every measure is a fixed fraction of the canvas height. The metal's span runs from 20%
        // to 80% of it.
        style.top = size * 0.2f;
        style.bottom = size * 0.8f;
        style.bevel = size * 0.02f;
        style.outline = size * 0.012f;
        style.shadowOffset = size * 0.015f;
        style.shadowSoftness = size * 0.02f;
        return style;
    }
}
