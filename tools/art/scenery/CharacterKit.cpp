/*
 * Supplies the shared parts for painted busts on the 420 x 640 canvas. Factories return a
 * PartStyle that pairs a colour function of canvas position with material, rim and occlusion
 * settings. Path builders mirror, curl or roughen outlines. Painters add a face's features or a
 * fist to a Figure through add, detail and detailWithin, placing everything relative to CX and the
 * FaceLook fields. Most shapes are written once in local coordinates and then mirrored, either by
 * both() or by a direction factor.
 */
#include "tools/art/scenery/CharacterKit.h"

#include "tools/art/paint/Noise.h"

#include <cmath>

using namespace paint;

namespace scenery::characters
{
    // The argument is copied first, so the caller's path is unchanged; its reflection across x =
    // CX is appended before orientPositive runs on the whole.
    Path both(const Path& left) { return Path(left).add(left.mirroredX(CX)).orientPositive(); }

    // ---- materials -------------------------------------------------------------------------------------

    PartStyle skin(float y0, float y1)
    {
        PartStyle s;
        // Blends toward the warmer tone as y goes from y0 to y1, clamped outside that band. It
        // then dims toward the right of the centre line: the scale is 1.0 left of CX - 5 and 0.84
        // from CX + 55 on, so x = CX + 25 gets about 0.92.
        s.colour = [y0, y1](float x, float y) {
            // The side away from the key light falls into a warm half-shadow.
            const Rgba c = mix(hex(0xf6dcc6), hex(0xe0b098), clamp01((y - y0) / (y1 - y0)));
            return c.scaled(1.0f - 0.16f * smoothstep(CX - 5.0f, CX + 55.0f, x));
        };
        s.material.relief = 14.0f;
        s.material.depth = 1.1f;
        s.material.lightTint = Rgba(1.05f, 1.0f, 0.97f);
        s.material.shadowTint = Rgba(0.68f, 0.5f, 0.56f);
        s.material.specular = 0.12f;
        s.material.shininess = 18.0f;
        s.rim = 0.25f;
        s.occlusion = 0.35f;
        return s;
    }

    PartStyle steel(float relief, bool bevel)
    {
        PartStyle s;
        s.colour = [](float x, float y) {
            // Bands run along 0.6x + y and are mapped into [0, 1]; one band repeats about every
            // 349 units of 0.6x + y.
            const float sheen = 0.5f + 0.5f * std::sin((x * 0.6f + y) * 0.018f + 1.2f);
            // The pull toward the bright tone halves between y 300 and 800: at y 550 the sheen is
            // multiplied by 0.75.
            return mix(hex(0x3a4252), hex(0x9aa6ba), sheen * (1.0f - clamp01((y - 300.0f) / 500.0f) * 0.5f));
        };
        s.material.relief = relief;
        s.material.bevel = bevel;
        s.material.depth = 1.4f;
        s.material.lightTint = Rgba(1.3f, 1.3f, 1.32f);
        s.material.shadowTint = Rgba(0.25f, 0.27f, 0.38f);
        s.material.specular = 0.8f;
        s.material.shininess = 48.0f;
        s.rim = 0.55f;
        s.occlusion = 0.55f;
        return s;
    }

    PartStyle cloth(const Rgba& top, const Rgba& bottom, float y0, float y1, float folds)
    {
        PartStyle s = vertical(top, bottom, y0, y1);
        s.material.relief = 26.0f;
        s.material.depth = 0.9f;
        s.material.lightTint = Rgba(1.18f, 1.12f, 1.05f);
        s.material.shadowTint = Rgba(0.38f, 0.36f, 0.55f);
        s.folds = folds;
        s.texture = 0.12f;
        s.rim = 0.4f;
        return s;
    }

    PartStyle gold()
    {
        PartStyle s = vertical(hex(0xf4cf70), hex(0xa8721e), 0.0f, 640.0f);
        s.material.relief = 4.0f;
        s.material.bevel = true;
        s.material.depth = 1.5f;
        s.material.lightTint = Rgba(1.2f, 1.12f, 1.0f);
        s.material.shadowTint = Rgba(0.45f, 0.32f, 0.25f);
        s.material.specular = 1.0f;
        s.material.shininess = 24.0f;
        s.rim = 0.2f;
        s.occlusion = 0.4f;
        s.occlusionSoftness = 3.0f;
        return s;
    }

    PartStyle leather(const Rgba& colour)
    {
        PartStyle s = solid(colour);
        s.material.relief = 10.0f;
        s.material.lightTint = Rgba(1.2f, 1.1f, 1.0f);
        s.material.shadowTint = Rgba(0.4f, 0.35f, 0.45f);
        s.material.specular = 0.2f;
        s.texture = 0.25f;
        s.textureScale = 0.6f;
        return s;
    }

    PartStyle hair(const Rgba& light, const Rgba& dark)
    {
        PartStyle s;
        s.colour = [=](float x, float y) {
            // Strands: fine streaks running down, light on the crown.
            const float strand = 0.5f + 0.5f * std::sin(x * 0.42f + std::sin(y * 0.04f + x * 0.01f) * 4.0f + std::sin(x * 0.13f) * 2.0f);
            // The weight toward light is strand * 0.3 + (210 - y) / 200, clamped. At y 10 it is at
            // least 1, at y 210 at most 0.3, and from y 270 down it is 0 whatever the strand.
            return mix(dark, light, clamp01(strand * 0.3f + (210.0f - y) / 200.0f));
        };
        s.material.relief = 12.0f;
        s.material.lightTint = Rgba(1.2f, 1.12f, 1.05f);
        s.material.shadowTint = Rgba(0.4f, 0.36f, 0.5f);
        s.material.specular = 0.45f;
        s.material.shininess = 14.0f;
        s.rim = 0.45f;
        return s;
    }

    Path hairCap(const std::vector<Vec2>& dome, const std::vector<Vec2>& locks, float curl)
    {
        Path p;
        const std::vector<Vec2> top = Path::smoothCurve(dome, 10);
        p.moveTo(top.front());
        for (std::size_t i = 1; i < top.size(); ++i)
            p.lineTo(top[i]);
        Vec2 previous = top.back();
        // Each lock is a quadratic whose control point sits curl units off the chord's midpoint
        // along its perpendicular. For previous (0, 0), next (10, 0) and curl 4, the control is
        // (5, 4). A zero-length chord normalizes to (0, 0), so that lock stays straight.
        for (const Vec2& next : locks)
        {
            const Vec2 mid = lerp(previous, next, 0.5f);
            const Vec2 side = (next - previous).perpendicular().normalized();
            p.quadTo(mid + side * curl, next);
            previous = next;
        }
        p.close();
        return p.orientPositive();
    }

    // ---- faces -----------------------------------------------------------------------------------------

    Path faceShape(const FaceLook& f)
    {
        // Seven points run from just above the crown down to the chin, with x as fractions of
        // halfWidth and y as fractions of the face's height; jaw scales only the two lowest. With
        // the defaults, the widest point is (158, 192.6) and the 0.78 point is about (165.3, 223).
        const float w = f.halfWidth;
        const float span = f.chin - f.top;
        return Figure::symmetric({Vec2(CX, f.top - 4.0f), Vec2(CX - w * 0.72f, f.top + span * 0.02f), Vec2(CX - w * 0.98f, f.top + span * 0.25f),
                                  Vec2(CX - w, f.top + span * 0.55f), Vec2(CX - w * 0.86f * f.jaw, f.top + span * 0.78f),
                                  Vec2(CX - w * 0.48f * f.jaw, f.top + span * 0.95f), Vec2(CX, f.chin)},
                                 CX);
    }

    void paintEars(Figure& fig, const FaceLook& f)
    {
        // The ear is centred 8 below the eye line and 3 outside the face's left edge. both() adds
        // the right ear, and it uses skin's default 100 to 260 band.
        const float y = f.eyeY + 8.0f;
        const Path ear = Path::ellipse(Vec2(CX - f.halfWidth - 3.0f, y), 9.0f, 17.0f, 0.15f);
        fig.add(both(ear), skin());
    }

    void paintFeatures(Figure& fig, const FaceLook& f)
    {
        const float ey = f.eyeY;
        // Side 0 is the viewer's left eye. P flips local x by dir, so each shape mirrors about its
        // own eye centre, and local -x always points toward the nose: with eyeSpacing 24 the eyes
        // sit at x 186 and 234.
        for (int side = 0; side < 2; ++side)
        {
            const float dir = side == 0 ? -1.0f : 1.0f;
            const float ex = CX + dir * f.eyeSpacing;
            const float ew = f.feminine ? 15.5f : 14.5f;
            const float eh = f.feminine ? 8.6f : 7.4f;
            auto P = [&](float x, float y) { return Vec2(ex + dir * x, ey + y); };
            // Socket shadow, the white of the eye, the iris, and the upper lid's line.
            fig.detail(Path::ellipse(Vec2(ex, ey - 2.0f), ew * 1.5f, eh * 2.2f), hex(0x8a4a50), 0.18f, 4.0f, Blend::Multiply);
            // The opening is two quadratics meeting at ±ew, bulging toward -eh * 1.35 above and eh
            // * 1.05 below, with the inner corner 0.5 lower than the outer.
            Path eye;
            eye.moveTo(P(-ew, 0.5f));
            eye.quadTo(P(-ew * 0.2f, -eh * 1.35f), P(ew, -0.5f));
            eye.quadTo(P(ew * 0.1f, eh * 1.05f), P(-ew, 0.5f));
            eye.close();
            fig.detail(eye, hex(0xf2ebe6), 0.95f);
            // The iris and pupil show only within the eye's opening.
            const Vec2 iris(ex + dir * 1.0f, ey - 0.6f);
            // The radii step from 1.2 eh (iris at 45%) through 1.05 eh (iris) to 0.55 eh (pupil).
            // A brighter circle 0.5 eh lower is added at 40%, and a lid shadow crosses the top.
            fig.detailWithin(Path::circle(iris, eh * 1.2f), eye, f.iris.scaled(0.45f), 1.0f);
            fig.detailWithin(Path::circle(iris, eh * 1.05f), eye, f.iris, 1.0f);
            fig.detailWithin(Path::circle(Vec2(iris.x, iris.y + eh * 0.5f), eh * 0.8f), eye, f.iris.scaled(1.5f), 0.4f);
            fig.detailWithin(Path::circle(iris, eh * 0.55f), eye, hex(0x10080a), 0.9f);
            fig.detailWithin(Path::ellipse(Vec2(ex, ey - eh * 0.9f), ew, eh * 0.5f), eye, hex(0x5a3a38), 0.35f);
            // The catch-lights are not clipped to the eye and ignore dir, so both eyes catch light
            // on the same side.
            fig.detail(Path::circle(Vec2(iris.x - 2.2f, iris.y - 2.4f), 1.8f), hex(0xffffff), 0.95f);
            fig.detail(Path::circle(Vec2(iris.x + 2.4f, iris.y + 2.2f), 0.9f), hex(0xffffff), 0.6f);
            Path lidLine = Path::stroke(Path::smoothCurve({P(-ew - 1.5f, 0.8f), P(-ew * 0.2f, -eh * 0.72f), P(ew + 1.0f, 0.0f)}, 8),
                                        f.feminine ? 2.6f : 2.0f, f.feminine ? 2.0f : 1.2f, true);
            fig.detail(lidLine, hex(0x2a1410), 0.9f);
            if (f.feminine)
                fig.detail(Path::stroke({P(-ew - 1.0f, 0.5f), P(-ew - 5.0f, -2.5f)}, 1.8f, 0.6f), hex(0x2a1410), 0.8f);
            // Lower lid, faint.
            fig.detail(Path::stroke(Path::smoothCurve({P(-ew * 0.7f, eh * 0.6f), P(0.0f, eh * 0.95f), P(ew * 0.8f, eh * 0.4f)}, 6), 1.0f, 0.6f),
                       hex(0x8a5048), 0.45f);
            // The brow, heavier at its inner end.
            const float by = -14.0f;
            // browTilt moves only the inner end, whose y is by + 2 - browTilt * 3; a tilt of 1
            // lifts it 3 units.
            fig.detail(Path::stroke(Path::smoothCurve({P(-ew - 2.0f, by + 2.0f - f.browTilt * 3.0f), P(-ew * 0.1f, by - 2.0f), P(ew + 3.0f, by + 1.5f)}, 8),
                                    f.browWeight, f.browWeight * 0.45f, true),
                       f.brow, 0.95f);
            // Age only scales opacity, up to 0.4 at age 1, and the block is skipped at 0. The
            // first stroke sits below the eye, and the loop fans three short lines beyond the
            // local -ew corner.
            if (f.age > 0.0f)
            {
                // Crow's feet and the bags beneath the eyes.
                fig.detail(Path::stroke(Path::smoothCurve({P(-ew * 0.6f, eh * 2.0f), P(0.0f, eh * 2.6f), P(ew * 0.7f, eh * 2.0f)}, 6), 1.4f, 0.8f),
                           hex(0x8a5048), 0.4f * f.age);
                for (int k = 0; k < 3; ++k)
                    fig.detail(Path::stroke({P(-ew - 3.0f, -2.0f + k * 3.5f), P(-ew - 10.0f, -4.0f + k * 5.0f)}, 1.0f, 0.4f), hex(0x8a5048), 0.4f * f.age);
            }
        }
        // The nose: a shadow down one side, the tip and the nostrils.
        const float ny = ey + 30.0f;
        fig.detail(Path::stroke(Path::smoothCurve({Vec2(CX + 4.0f, ey + 4.0f), Vec2(CX + 6.0f, ny - 8.0f), Vec2(CX + 8.0f, ny)}, 8), 4.0f, 3.0f),
                   hex(0xa0645a), 0.35f, 2.0f, Blend::Multiply);
        fig.detail(Path::ellipse(Vec2(CX + 1.0f, ny), 7.0f, 4.5f), hex(0xfff0e0), 0.18f, 2.0f, Blend::Screen);
        fig.detail(Path::stroke(Path::smoothCurve({Vec2(CX - 8.0f, ny + 2.0f), Vec2(CX, ny + 5.0f), Vec2(CX + 8.0f, ny + 2.0f)}, 6), 2.2f, 2.2f),
                   hex(0x7a4038), 0.5f, 0.8f);
        // The mouth: a soft line with a fuller lower lip catching light.
        const float my = ey + 48.0f;
        const float mw = f.feminine ? 12.0f : 13.0f;
        if (f.feminine)
            fig.detail(Path::ellipse(Vec2(CX, my + 3.0f), mw * 0.8f, 4.2f), f.lips, 0.75f, 1.0f);
        fig.detail(Path::stroke(Path::smoothCurve({Vec2(CX - mw, my), Vec2(CX, my + 1.5f), Vec2(CX + mw, my - 0.5f)}, 8), 2.4f, 2.0f),
                   f.lips.scaled(0.55f), 0.85f, 0.5f);
        fig.detail(Path::ellipse(Vec2(CX, my + 6.0f), mw * 0.6f, 2.5f), hex(0xfff0e0), 0.15f, 1.5f, Blend::Screen);
        // Warmth in the cheeks.
        for (float dir : {-1.0f, 1.0f})
            fig.detail(Path::ellipse(Vec2(CX + dir * (f.eyeSpacing + 4.0f), ey + 26.0f), 14.0f, 9.0f), hex(0xe8806a),
                       f.feminine ? 0.25f : 0.12f, 6.0f);
        // The cheek-to-mouth curves lie 10 to 19 units off centre. The three forehead lines are 6
        // apart from 30 above the eyes, each 3 higher in the middle than at its ends.
        if (f.age > 0.0f)
        {
            // Lines from nose to mouth, and across the brow.
            for (float dir : {-1.0f, 1.0f})
                fig.detail(Path::stroke(Path::smoothCurve({Vec2(CX + dir * 10.0f, ny + 2.0f), Vec2(CX + dir * 17.0f, my - 4.0f), Vec2(CX + dir * 19.0f, my + 8.0f)}, 8),
                                        2.0f, 1.0f),
                           hex(0x8a4a40), 0.45f * f.age);
            for (int k = 0; k < 3; ++k)
                fig.detail(Path::stroke(Path::smoothCurve({Vec2(CX - 22.0f, ey - 30.0f - k * 6.0f), Vec2(CX, ey - 33.0f - k * 6.0f), Vec2(CX + 22.0f, ey - 30.0f - k * 6.0f)}, 8),
                                        1.4f, 1.4f),
                           hex(0x8a4a40), 0.3f * f.age);
        }
    }

    void paintFist(Figure& fig, Vec2 c, float size, float tilt)
    {
        // The block is size wide and 0.84 size tall, centred on c, turned by tilt about c; the
        // skin band c.y ± size covers it.
        const Path hand = Path::roundRect(c.x - size * 0.5f, c.y - size * 0.42f, size, size * 0.84f, size * 0.3f)
                              .transformed(Affine::rotation(tilt, c));
        fig.add(hand, skin(c.y - size, c.y + size));
        // The creases split the width into four fingers, at c.x - 10, c.x and c.x + 10 for size
        // 40. Creases and knuckle arc are built upright and get the hand's rotation.
        for (int k = 1; k < 4; ++k)
        {
            const float x = c.x - size * 0.5f + size * k / 4.0f;
            fig.detail(Path::stroke({Vec2(x, c.y - size * 0.05f), Vec2(x, c.y + size * 0.4f)}, 1.2f, 0.8f).transformed(Affine::rotation(tilt, c)),
                       hex(0x8a4a40), 0.5f);
        }
        fig.detail(Path::stroke(Path::smoothCurve({Vec2(c.x - size * 0.45f, c.y - size * 0.1f), Vec2(c.x, c.y - size * 0.2f), Vec2(c.x + size * 0.45f, c.y - size * 0.1f)}, 6),
                                1.2f, 1.2f)
                       .transformed(Affine::rotation(tilt, c)),
                   hex(0x8a4a40), 0.4f);
    }

    PartStyle mail()
    {
        PartStyle s;
        s.colour = [](float x, float y) {
            // The rings sit on a 5-unit grid, with odd rows shifted half a cell. A negative odd
            // row gives a -0.5 shift, which is the same phase as +0.5 once the whole part is
            // dropped.
            const float row = std::floor(y / 5.0f);
            const float u = x / 5.0f + (static_cast<int>(row) % 2) * 0.5f;
            const float fx = u - std::floor(u) - 0.5f;
            const float fy = y / 5.0f - row - 0.5f;
            // The colour is light on a circle of radius 0.32 cell (1.6 units) and dark from 0.2
            // cell off it, so cell centres are dark.
            const float ring = std::fabs(std::sqrt(fx * fx + fy * fy) - 0.32f);
            return mix(hex(0x9aa2ae), hex(0x1e2228), smoothstep(0.05f, 0.2f, ring));
        };
        s.material.relief = 18.0f;
        s.material.lightTint = Rgba(1.3f, 1.3f, 1.3f);
        s.material.shadowTint = Rgba(0.25f, 0.26f, 0.34f);
        s.material.specular = 0.4f;
        s.rim = 0.3f;
        return s;
    }

    PartStyle fur(const Rgba& light, const Rgba& dark)
    {
        PartStyle s;
        s.colour = [=](float x, float y) {
            // Tufts: short streaks of light and dark, combed downward and outward.
            static const Noise noise(404);
            const float tuft = noise.fbm(x * 0.25f + std::sin(y * 0.05f) * 2.0f, y * 0.06f, 4);
            // Sampling eight times finer in x than in y makes thin vertical streaks.
            const float hairs = noise.value(x * 1.2f, y * 0.15f);
            return mix(dark, light, clamp01(tuft * 1.3f - 0.2f + (hairs - 0.5f) * 0.35f));
        };
        s.material.relief = 14.0f;
        s.material.lightTint = Rgba(1.25f, 1.15f, 1.05f);
        s.material.shadowTint = Rgba(0.35f, 0.32f, 0.42f);
        s.texture = 0.3f;
        s.textureScale = 0.3f;
        s.rim = 0.5f;
        return s;
    }

    std::vector<Vec2> ragged(const std::vector<Vec2>& curve, float depth, unsigned seed)
    {
        Random random(seed);
        std::vector<Vec2> out;
        const std::vector<Vec2> smooth = Path::smoothCurve(curve, 8);
        for (std::size_t i = 0; i < smooth.size(); ++i)
        {
            const Vec2 before = smooth[i > 0 ? i - 1 : i];
            const Vec2 after = smooth[i + 1 < smooth.size() ? i + 1 : i];
            const Vec2 normal = (after - before).normalized().perpendicular();
            // Even points move out by 0.5 to 1 depth and odd ones back by up to 0.3 depth; with
            // depth 10 that is 5 to 10 units against 0 to 3. End points take themselves as a
            // neighbour, and a lone point has a zero normal and stays put.
            out.push_back(smooth[i] + normal * (i % 2 == 0 ? depth * random.range(0.5f, 1.0f) : -depth * random.range(0.0f, 0.3f)));
        }
        return out;
    }
}
