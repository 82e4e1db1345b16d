/*
 * Paints a 1280 x 720 dusk scene back to front into one Canvas. The order is sky, stars, sun and
 * clouds, then four ridges from far to near with forests and mist, then cliff and castle with
 * windows, banners, pennants and birds, then foreground mist and grass. Whole-image passes run
 * last. One Random seeded 2024 goes in turn to cliffOutline, paintPennants and paintBirds, so the
 * draws each one gets depend on that order. The Noise seeded 77 serves both the cliff and the
 * castle weathering. A mask of open air, built after the far ridge, limits the light shafts at the
 * end.
 */
#include "tools/art/scenery/DuskCastle.h"

#include "tools/art/paint/Effects.h"
#include "tools/art/scenery/Land.h"
#include "tools/art/scenery/Sky.h"
#include "tools/art/scenery/Structures.h"

#include <cmath>

using namespace paint;

namespace scenery
{
    namespace
    {
        const int W = 1280;
        const int H = 720;
        // kSun drives the sun, the cloud lighting, the land rims, the pennants' backlight and the
        // shafts.
        const float kHorizon = 440.0f;
        const Vec2 kSun(790.0f, 392.0f);

        Path cliffOutline(Random& random, const Noise& noise)
        {
            // The plateau is sampled every 10 units from x 0 to 470 at about y 352, with fbm
            // centred on 0.5 and scaled by 8; it slopes 0.01 per unit, ending 4.7 lower.
            std::vector<Vec2> pts;
            // The plateau the castle stands on, a little uneven.
            for (float x = 0.0f; x <= 470.0f; x += 10.0f)
                pts.emplace_back(x, 352.0f + (noise.fbm(x * 0.02f, 2) - 0.5f) * 8.0f + x * 0.01f);
            // The face: steep, broken into ledges, falling away toward the valley.
            float x = 470.0f;
            // The y steps are random, 10 to 22. x drifts from 480 at y 360 to 590 at the bottom,
            // plus centred fbm times 60. Three in ten steps add a ledge point 8 to 22 units left
            // and 2 to 5 lower.
            for (float y = 360.0f; y < H + 10.0f; y += random.range(10.0f, 22.0f))
            {
                const float t = (y - 360.0f) / (H - 360.0f);
                x = 480.0f + t * 110.0f + (noise.fbm(y * 0.03f + 7.0f, 3) - 0.5f) * 60.0f;
                pts.emplace_back(x, y);
                if (random.chance(0.3f))
                    pts.emplace_back(x - random.range(8.0f, 22.0f), y + random.range(2.0f, 5.0f));
            }
            // The outline closes below and left of the canvas, so no edge shows at the bottom or
            // the left.
            pts.emplace_back(x, H + 10.0f);
            pts.emplace_back(-10.0f, H + 10.0f);
            return Path::polygon(pts);
        }

        void paintRock(Canvas& canvas, const Mask& rock)
        {
            RockStyle style;
            style.light = hex(0x3c3048);
            style.dark = hex(0x0e0a14);
            style.top = 340.0f;
            style.bottom = 760.0f;
            style.chunk = 54.0f;
            style.elongation = 1.5f;
            style.bevel = 0.14f;
            style.warm = Rgba(1.2f, 1.0f, 0.92f);
            style.cool = Rgba(0.7f, 0.66f, 0.8f);
            style.lightX = 0.8f;
            style.lightY = -0.5f;
            style.seed = 14;
            paintRockMass(canvas, rock, style);
            // The body of the cliff sinks into shadow away from its sunward edge and toward its foot.
            std::vector<float> edgeX(H, 0.0f);
            // Each row is scanned from the right for the first pixel more than half covered, which
            // gives the sunward edge; rows with no rock keep 0.
            for (int y = 0; y < H; ++y)
                for (int x = W - 1; x >= 0; --x)
                    if (rock.at(x, y) > 0.5f)
                    {
                        edgeX[y] = static_cast<float>(x);
                        break;
                    }
            canvas.paint(rock, [&](float x, float y) {
                // 200 units left of the edge at y 420 gives smoothstep 0.59 × 0.7, an alpha of
                // about 0.42. The y term adds up to 0.3 more between y 420 and 720.
                const float depth = edgeX[static_cast<int>(y)] - x;
                const float shade = smoothstep(20.0f, 340.0f, depth) * 0.7f + smoothstep(420.0f, 720.0f, y) * 0.3f;
                return hex(0x0a0710).withAlpha(clamp01(shade));
            });
            // Warm light on the face turned toward the sun.
            Mask face = rock;
            // Subtracting the rock shifted 10 left leaves a band along its right-hand, sunward
            // edges. The blur softens it, and the intersection keeps the glow off the sky.
            face.combine(rock.shifted(-10.0f, 2.0f), Combine::Subtract);
            face = face.blurred(3.0f);
            face.combine(rock, Combine::Intersect);
            canvas.paint(face, [&](float, float y) { return hex(0xff9a5c).withAlpha(0.65f * (1.0f - clamp01((y - 350.0f) / 300.0f))); }, 1.0f,
                         Blend::Screen);
            // The plateau's lip catches the last light too.
            Mask lip = rock;
            // Rock minus itself moved 4 down leaves a strip along its upper edges, mostly the
            // plateau top.
            lip.combine(rock.shifted(0.0f, 4.0f), Combine::Subtract);
            canvas.paint(lip.blurred(1.2f), hex(0xffb27a), 0.55f, Blend::Screen);
        }

        void paintPennants(Canvas& canvas, const Castle& castle, Random& random)
        {
            Mask poles(W, H);
            Mask cloth(W, H);
            for (std::size_t i = 0; i < castle.spires.size(); ++i)
            {
                const Vec2 tip = castle.spires[i];
                // Spire 0 gets a fixed pole and a 120 x 15 pennant. The other spires draw pole,
                // length and width from random; every spire also draws one value for pennant's
                // fourth argument.
                const float poleH = i == 0 ? 26.0f : random.range(12.0f, 20.0f);
                poles.fill(Path::rect(tip.x - 0.8f, tip.y - poleH, 1.6f, poleH + 2.0f));
                const float length = i == 0 ? 120.0f : random.range(50.0f, 85.0f);
                const float width = i == 0 ? 15.0f : random.range(8.0f, 11.0f);
                cloth.fill(pennant(Vec2(tip.x + 0.5f, tip.y - poleH + 1.0f), length, width, random.range(0.0f, 6.0f), 1.0f));
            }
            canvas.paint(poles, hex(0x1a1422));
            // Crimson cloth, folds darkened where the wave turns, lit from behind by the sun.
            canvas.paint(cloth, [&](float x, float y) {
                const float fold = 0.5f + 0.5f * std::sin(x * 0.11f + y * 0.05f);
                Rgba c = mix(hex(0x5a0e16), hex(0xc0302a), fold);
                // The backlight is 1 at the sun's x and about 0.55 at x 250. It is scaled by fold,
                // so raised folds glow most.
                const float toSun = std::exp(-std::fabs(x - kSun.x) / 900.0f);
                return Rgba(c.r + 0.25f * toSun * fold, c.g + 0.06f * toSun * fold, c.b, 1.0f);
            });
        }

        void paintWallBanners(Canvas& canvas)
        {
            Mask banners(W, H);
            Mask emblems(W, H);
            const float xs[] = {196.0f, 232.0f, 296.0f};
            for (float x : xs)
            {
                banners.fill(hangingBanner(x, 248.0f, 13.0f, 46.0f, 1.5f));
                emblems.fill(Path::polygon({Vec2(x + 6.5f, 262.0f), Vec2(x + 10.5f, 268.0f), Vec2(x + 6.5f, 274.0f), Vec2(x + 2.5f, 268.0f)}));
            }
            canvas.paint(banners, [&](float x, float y) {
                // sin(0.9x) gives folds about 7 units apart, and their brightness falls to half by
                // 70 below the top.
                const float fold = 0.5f + 0.5f * std::sin(x * 0.9f);
                return mix(hex(0x4a0c14), hex(0x9a2426), fold * (1.0f - clamp01((y - 248.0f) / 70.0f) * 0.5f));
            });
            canvas.paint(emblems, hex(0xd8a848), 0.9f);
        }

        void paintBirds(Canvas& canvas, Random& random)
        {
            Mask birds(W, H);
            for (int i = 0; i < 7; ++i)
            {
                const Vec2 c(random.range(860.0f, 1080.0f), random.range(250.0f, 340.0f));
                const float s = random.range(4.0f, 8.0f);
                // Tip y is c.y - s * flap, so a positive flap lifts the wingtips. The right wing
                // lists body first, so its widths are swapped to match.
                const float flap = random.range(-0.4f, 0.5f);
                birds.fill(Path::stroke(Path::smoothCurve({Vec2(c.x - s, c.y - s * flap), Vec2(c.x - s * 0.45f, c.y - s * 0.35f), Vec2(c.x, c.y)}, 4), 1.4f, 0.8f));
                birds.fill(Path::stroke(Path::smoothCurve({Vec2(c.x, c.y), Vec2(c.x + s * 0.45f, c.y - s * 0.35f), Vec2(c.x + s, c.y - s * flap)}, 4), 0.8f, 1.4f));
            }
            canvas.paint(birds, hex(0x2a1a2a), 0.85f);
        }
    }

    Canvas paintDuskCastle()
    {
        Canvas canvas(W, H);
        Random random(2024);
        const Noise noise(77);

        paintSky(canvas, Gradient{{0.0f, hex(0x121735)}, {0.3f, hex(0x2a2b5a)}, {0.55f, hex(0x673d6c)},
                                  {0.76f, hex(0xbd5e68)}, {0.9f, hex(0xef9560)}, {1.0f, hex(0xffcf8a)}},
                 kHorizon);
        paintStars(canvas, 60, 160.0f, 5);
        // The sun is painted again after the clouds, so the clouds lie between the two passes.
        paintSun(canvas, kSun.x, kSun.y, 0.0f, Rgba(), hex(0xff9a50), 640.0f, 0.9f);

        CloudLayer high;
        high.top = 20.0f;
        high.bottom = 270.0f;
        high.coverage = 0.44f;
        high.scaleX = 0.0022f;
        high.scaleY = 0.010f;
        high.lit = hex(0xffb07e);
        high.shade = hex(0x3e3560);
        high.sunX = kSun.x;
        high.sunY = kSun.y;
        high.opacity = 0.85f;
        high.seed = 11;
        paintClouds(canvas, high);
        // low copies high, inheriting sunX, sunY and every field not reset; only low sets rim.
        CloudLayer low = high;
        low.top = 250.0f;
        low.bottom = 425.0f;
        low.coverage = 0.36f;
        low.scaleX = 0.0035f;
        low.scaleY = 0.03f;
        low.lit = hex(0xffd49c);
        low.shade = hex(0x7a4868);
        low.opacity = 0.7f;
        low.rim = 0.9f;
        low.seed = 12;
        paintClouds(canvas, low);
        paintSun(canvas, kSun.x, kSun.y, 22.0f, hex(0xfff4d0), hex(0xffb060), 220.0f, 0.7f);

        // Distant ranges, paler the further they are.
        RidgeShape farShape;
        farShape.baseY = 425.0f;
        farShape.amplitude = 120.0f;
        farShape.wavelength = 280.0f;
        farShape.peaks = 7;
        farShape.seed = 21;
        LandStyle farStyle;
        farStyle.top = hex(0x6a5688);
        farStyle.bottom = hex(0x4c3c6a);
        farStyle.haze = hex(0xe0907a);
        farStyle.hazeAmount = 0.3f;
        farStyle.hazeAtFoot = 0.5f;
        farStyle.rim = hex(0xffc890);
        farStyle.rimAmount = 0.35f;
        farStyle.sunX = kSun.x;
        farStyle.snow = 0.3f;
        farStyle.texture = 0.05f;
        farStyle.relief = 0.35f;
        // The sun sets into a saddle between two peaks.
        const Ridge far = makeRidge(W, farShape, [](float x) { return 70.0f * std::exp(-(x - kSun.x) * (x - kSun.x) / (2.0f * 90.0f * 90.0f)); });
        paintLand(canvas, far, 520.0f, farStyle);
        // Sun shafts belong to the sky above the far range, and only faintly to the haze below it.
        Mask air(W, H, 1.0f);
        air.fill(far.areaBelow(H + 10.0f), Combine::Subtract, 0.8f);
        air = air.blurred(6.0f, Edge::Clamp);

        RidgeShape midShape;
        midShape.baseY = 482.0f;
        midShape.amplitude = 70.0f;
        midShape.wavelength = 260.0f;
        midShape.seed = 33;
        LandStyle midStyle;
        midStyle.top = hex(0x3e3560);
        midStyle.bottom = hex(0x2a2444);
        midStyle.haze = hex(0xc47c7e);
        midStyle.hazeAmount = 0.22f;
        midStyle.hazeAtFoot = 0.55f;
        midStyle.rim = hex(0xffa070);
        midStyle.rimAmount = 0.3f;
        midStyle.sunX = kSun.x;
        midStyle.texture = 0.08f;
        midStyle.relief = 0.7f;
        midStyle.seed = 4;
        // Nonzero only left of x 420, reaching -50.4 at x 0.
        const Ridge mid = makeRidge(W, midShape, [](float x) { return -std::max(0.0f, 420.0f - x) * 0.12f; });
        paintLand(canvas, mid, 560.0f, midStyle);
        paintMist(canvas, 430.0f, 540.0f, hex(0xf0a890, 0.75f), 0.85f, 9, 0.55f);

        // Forested hills rising to the right.
        RidgeShape hillShape;
        hillShape.baseY = 560.0f;
        hillShape.amplitude = 60.0f;
        hillShape.wavelength = 380.0f;
        hillShape.seed = 44;
        // Zero up to x 640, then -0.16 per unit, -102.4 at the right edge.
        const Ridge hills = makeRidge(W, hillShape, [](float x) { return -std::max(0.0f, x - 640.0f) * 0.16f; });
        LandStyle hillStyle;
        hillStyle.top = hex(0x262038);
        hillStyle.bottom = hex(0x15111f);
        hillStyle.haze = hex(0x8a5a72);
        hillStyle.hazeAmount = 0.18f;
        hillStyle.rim = hex(0xff9a60);
        hillStyle.rimAmount = 0.18f;
        hillStyle.sunX = kSun.x;
        hillStyle.seed = 6;
        paintLand(canvas, hills, H + 5.0f, hillStyle);
        Mask trees(W, H);
        trees.fill(forest(hills, 560.0f, W + 20.0f, 9.0f, 22.0f, 46.0f, TreeKind::Conifer, 17));
        paintSilhouette(canvas, trees, hex(0x2c2440), hex(0x1a1526), 420.0f, 600.0f, hex(0xff9a60), 0.35f, -1.0f);
        paintMist(canvas, 520.0f, 640.0f, hex(0xc88aa0, 0.5f), 0.6f, 19, 0.5f, 1.4f);

        RidgeShape nearShape;
        nearShape.baseY = 660.0f;
        nearShape.amplitude = 50.0f;
        nearShape.wavelength = 300.0f;
        nearShape.seed = 52;
        // Zero up to x 820, then -0.3 per unit, -138 at x 1280.
        const Ridge nearHills = makeRidge(W, nearShape, [](float x) { return -std::max(0.0f, x - 820.0f) * 0.3f; });
        LandStyle nearStyle;
        nearStyle.top = hex(0x17121f);
        nearStyle.bottom = hex(0x0b0910);
        nearStyle.haze = hex(0x5a3a52);
        nearStyle.hazeAmount = 0.08f;
        nearStyle.rim = hex(0xff9060);
        nearStyle.rimAmount = 0.15f;
        nearStyle.sunX = kSun.x;
        nearStyle.seed = 8;
        paintLand(canvas, nearHills, H + 5.0f, nearStyle);
        Mask nearTrees(W, H);
        nearTrees.fill(forest(nearHills, 820.0f, W + 40.0f, 22.0f, 60.0f, 120.0f, TreeKind::Conifer, 23, 10.0f));
        paintSilhouette(canvas, nearTrees, hex(0x1a1424), hex(0x0c0a12), 480.0f, 700.0f, hex(0xff9a68), 0.4f, -1.0f);

        // The cliff and its castle.
        Mask rock(W, H);
        // The cliff is painted after all the land so it covers it; the castle comes after the
        // cliff.
        rock.fill(cliffOutline(random, noise));
        paintRock(canvas, rock);

        CastlePlan plan;
        plan.ground = 356.0f;
        plan.walls = {{40.0f, 470.0f, 290.0f}, {165.0f, 335.0f, 244.0f}};
        plan.towers = {{250.0f, 70.0f, 148.0f, 88.0f}, {140.0f, 44.0f, 212.0f, 60.0f}, {362.0f, 48.0f, 198.0f, 64.0f},
                       {58.0f, 36.0f, 262.0f, 46.0f},  {452.0f, 34.0f, 262.0f, 0.0f},  {306.0f, 24.0f, 176.0f, 40.0f}};
        plan.seed = 31;
        const Castle castle = buildCastle(plan);
        Mask masonry(W, H);
        masonry.fill(castle.masonry);
        paintSilhouette(canvas, masonry, hex(0x3a3050), hex(0x231c33), 60.0f, 360.0f, hex(0xffa068), 0.75f, 1.0f, -0.2f);
        canvas.paint(masonry, [&](float x, float y) {
            // Weathering, so the walls are not flat cut-outs.
            const float n = noise.fbm(x * 0.05f, y * 0.02f, 3);
            // Only noise above 0.45 darkens, at half the excess: n = 0.85 gives alpha 0.2.
            return Rgba(0.0f, 0.0f, 0.0f, clamp01((n - 0.45f) * 0.5f));
        });
        Mask roofs(W, H);
        roofs.fill(castle.roofs);
        paintSilhouette(canvas, roofs, hex(0x3a2c4a), hex(0x1e1828), 60.0f, 260.0f, hex(0xffb080), 0.9f, 1.0f, -0.3f);
        paintWindows(canvas, castle.windows, hex(0xffc46a), 0.45f);
        paintWallBanners(canvas);
        // Pennants and birds draw from random after cliffOutline, so their layout depends on its
        // draws.
        paintPennants(canvas, castle, random);
        paintBirds(canvas, random);

        // Mist curling round the foot of the cliff.
        paintMist(canvas, 470.0f, 720.0f, hex(0xb07890, 0.55f), 0.7f, 29, 0.35f, 1.2f);
        Mask tufts(W, H);
        tufts.fill(grassTufts(H, W, 70, 10.0f, 26.0f, 61));
        canvas.paint(tufts, hex(0x07060a));

        lightShafts(canvas, kSun.x, kSun.y, 0.55f, 0.9f, hex(0xffb070), 0.85f, &air);
        // The finishing passes act on the whole painted canvas, with grain last.
        bloom(canvas, 0.62f, 24.0f, 0.5f);
        grade(canvas, 1.08f, 1.06f, hex(0x301850), 0.06f);
        vignette(canvas, 0.55f, 0.5f, 1.25f, hex(0x08040c));
        brushTexture(canvas, 0.05f, 0.2f, 3);
        grain(canvas, 0.035f, 99);
        return canvas;
    }
}
