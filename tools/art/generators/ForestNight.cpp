/*
 * Paints a 1280 x 720 moonlit forest into a new Canvas and returns it. The far layers go down
 * first: sky, stars, clouds and moon. Then come four ranks of conifers, from far to near, and each
 * rank gets its floor, its trees and a band of fog. After those come the path, the framing trunks,
 * the undergrowth, the fireflies and the whole-picture effects. Each paint covers what is already
 * there, so anything nearer must be painted later. pathX is shared by tree placement and the path
 * stroke, which keeps every rank's gap over the painted path.
 */
#include "tools/art/generators/StoryScenes.h"

#include "tools/art/paint/Effects.h"
#include "tools/art/scenery/Land.h"
#include "tools/art/scenery/Sky.h"

#include <cmath>

using namespace paint;
using namespace scenery;

namespace
{
    const int W = 1280;
    const int H = 720;
    const Vec2 kMoon(360.0f, 130.0f);

    /// One rank of the forest: hazier and paler the further it stands, with a gap where the path runs.
    struct Rank
    {
        float baseY, amplitude, minHeight, maxHeight, spacing, gap;
        Rgba top, bottom;
        float rim;
        unsigned seed;
    };

    // At y = 720 this gives 640. Going up, the sine sways by up to 60 and the linear term drifts
    // left. For example, at y = 520 it gives 640 + sin(2.4)*60 - 16, about 664.
    float pathX(float y)
    {
        // The path winds from the bottom centre into the trees.
        return 640.0f + std::sin((720.0f - y) * 0.012f) * 60.0f - (720.0f - y) * 0.08f;
    }

    void paintTrunk(Canvas& canvas, float x, float width, const Noise& noise)
    {
        Mask trunk(W, H);
        trunk.fill(Path::polygon({Vec2(x - width * 0.5f, -10.0f), Vec2(x + width * 0.5f, -10.0f), Vec2(x + width * 0.62f, H + 10.0f),
                                  Vec2(x - width * 0.62f, H + 10.0f)}));
        canvas.paint(trunk, [&](float px, float py) {
            // Bark: deep vertical furrows over a rounded trunk, catching a little moonlight from the left.
            const float u = (px - x) / width;
            const float furrow = noise.ridged(px * 0.06f, py * 0.008f, 4);
            // Positive on the left side and fading to the right. At u = -0.5 it gives 1 * 0.6 =
            // 0.6, and at u = 0.5 it gives 0.15 * 0.6 = 0.09, so the left side reads as lit.
            const float round = clamp01(0.75f - u * 1.2f) * (1.0f - u * u * 1.6f);
            const float k = (0.35f + 0.65f * furrow) * (0.25f + 0.75f * round);
            return Rgba(0.02f + 0.1f * k, 0.025f + 0.12f * k, 0.04f + 0.2f * k);
        });
        // Moonlight on the edge facing the moon.
        Mask edge = trunk;
        // Subtracting a copy of the trunk offset 6 pixels along x leaves a strip about 6 pixels
        // wide down one side.
        edge.combine(trunk.shifted(6.0f, 0.0f), Combine::Subtract);
        canvas.paint(edge.blurred(2.0f), [&](float px, float py) {
            return hex(0x8aa8e8).withAlpha(0.5f * (0.5f + 0.5f * noise.ridged(px * 0.06f, py * 0.008f, 3)));
        }, 1.0f, Blend::Screen);
    }
}

Canvas paintForestNight()
{
    Canvas canvas(W, H);
    const Noise noise(5501);
    Random random(5502);

    paintSky(canvas, Gradient{{0.0f, hex(0x03060f)}, {0.45f, hex(0x0a1532)}, {0.8f, hex(0x17285a)}, {1.0f, hex(0x2a4072)}}, 470.0f);
    paintStars(canvas, 260, 420.0f, 5503);
    CloudLayer clouds;
    clouds.top = 40.0f;
    clouds.bottom = 300.0f;
    clouds.coverage = 0.3f;
    clouds.scaleX = 0.003f;
    clouds.scaleY = 0.015f;
    clouds.lit = hex(0xa8bce8);
    clouds.shade = hex(0x101c3c);
    clouds.sunX = kMoon.x;
    clouds.sunY = kMoon.y;
    clouds.opacity = 0.6f;
    clouds.rim = 0.8f;
    clouds.seed = 5504;
    paintClouds(canvas, clouds);
    paintMoon(canvas, kMoon.x, kMoon.y, 34.0f);

    const Rank ranks[] = {
        {430.0f, 20.0f, 40.0f, 80.0f, 9.0f, 30.0f, hex(0x253a6a), hex(0x1e3260), 0.25f, 5510},
        {470.0f, 30.0f, 80.0f, 150.0f, 13.0f, 60.0f, hex(0x172a52), hex(0x132446), 0.3f, 5511},
        {520.0f, 30.0f, 150.0f, 260.0f, 20.0f, 110.0f, hex(0x0e1a38), hex(0x0a142c), 0.35f, 5512},
        {590.0f, 30.0f, 260.0f, 440.0f, 34.0f, 190.0f, hex(0x081022), hex(0x050a16), 0.4f, 5513},
    };
    const Rgba fog = hex(0x5a7ab8);
    for (const Rank& r : ranks)
    {
        RidgeShape shape;
        shape.baseY = r.baseY;
        shape.amplitude = r.amplitude;
        shape.wavelength = 300.0f;
        shape.seed = r.seed;
        // Each rank draws its ridge and its tree placement from the same seed r.seed.
        const Ridge ground = makeRidge(W, shape);
        // The forest floor of this rank, then its trees, leaving the path clear.
        Mask floorMask(W, H);
        floorMask.fill(ground.areaBelow(H + 5.0f));
        canvas.paint(floorMask, r.bottom);
        Path trees;
        Random place(r.seed);
        // The step is 0.6 to 1.3 times the spacing, so trees never line up evenly. Starting at -30
        // and running to W + 30 lets the edge trees spill off the canvas.
        for (float x = -30.0f; x < W + 30.0f; x += r.spacing * place.range(0.6f, 1.3f))
        {
            // The foot sits 12 pixels below the ridge line, so the trunks root into the floor
            // painted above.
            const float foot = ground.at(x) + 12.0f;
            // The gap is measured against the path's x at this tree's own depth. Its width varies
            // by 0.8 to 1.2, which makes the clearing ragged.
            if (std::fabs(x - pathX(foot)) < r.gap * place.range(0.8f, 1.2f))
                continue;
            const float h = place.range(r.minHeight, r.maxHeight);
            trees.add(conifer(Vec2(x, foot), h, h * place.range(0.3f, 0.42f), place));
        }
        Mask treeMask(W, H);
        treeMask.fill(trees);
        // The silhouette's colour ramp runs from the tallest possible tree top down to the rank's
        // base line.
        paintSilhouette(canvas, treeMask, r.top, r.bottom, r.baseY - r.maxHeight, r.baseY, hex(0x9ab8ff), r.rim, -1.0f, -0.6f);
        // Fog settles between the ranks, lit by the moon.
        paintMist(canvas, r.baseY - 50.0f, r.baseY + 40.0f, fog.withAlpha(0.55f), 0.55f, r.seed + 100u, 0.6f, 1.3f);
    }

    // The path: pale, moonlit earth fading into the trees.
    std::vector<Vec2> route;
    // This yields 21 points, from y = 730 up to y = 530. The stroke narrows from 300 to 40 along
    // them, so the path shrinks into the distance.
    for (float y = H + 10.0f; y > 520.0f; y -= 10.0f)
        route.emplace_back(pathX(y), y);
    Mask path(W, H);
    path.fill(Path::stroke(route, 300.0f, 40.0f, false));
    canvas.paint(path.blurred(10.0f), [&](float x, float y) {
        const float n = noise.fbm(x * 0.02f, y * 0.05f, 4);
        // At y = 720 the factor is 1.3, clamped to 1, so the noise reaches the pale colour. At y =
        // 540 the factor is 0.4, so the path darkens as it recedes.
        return mix(hex(0x18243e), hex(0x4a5e8a), n * clamp01((y - 520.0f) / 200.0f + 0.3f)).withAlpha(0.9f);
    });

    // Great trunks framing the view.
    paintTrunk(canvas, 60.0f, 110.0f, noise);
    // These are painted after the path and the ranks so that they overlap both.
    paintTrunk(canvas, 190.0f, 54.0f, noise);
    paintTrunk(canvas, 1210.0f, 130.0f, noise);
    paintTrunk(canvas, 1080.0f, 46.0f, noise);

    // Ferns and grass in the foreground.
    Mask undergrowth(W, H);
    undergrowth.fill(grassTufts(H + 4.0f, W, 120, 24.0f, 70.0f, 5520));
    canvas.paint(undergrowth, [&](float, float y) { return mix(hex(0x03060c), hex(0x162a44), clamp01((H - y) / 80.0f) * 0.6f); });

    // Fireflies drifting in the clearing.
    for (int i = 0; i < 46; ++i)
    {
        // Fireflies fall only within this box, clear of the canvas edges and the sky.
        const float x = random.range(120.0f, 1160.0f);
        const float y = random.range(380.0f, 680.0f);
        const float s = random.range(0.6f, 1.4f);
        radialLight(canvas, x, y, 16.0f * s, hex(0xb8ff6a), 0.22f, Blend::Add, 2.0f);
        radialLight(canvas, x, y, 2.5f * s, hex(0xf4ffc0), 1.0f, Blend::Add, 1.2f);
    }

    // The effects run in order: shafts from the moon, bloom, grade, vignette, brush texture and
    // grain last.
    lightShafts(canvas, kMoon.x, kMoon.y, 0.45f, 0.8f, hex(0x9ab8ff), 0.9f);
    bloom(canvas, 0.55f, 20.0f, 0.5f);
    grade(canvas, 1.05f, 1.0f, hex(0x0a1430), 0.05f);
    vignette(canvas, 0.65f, 0.4f, 1.2f, hex(0x010204));
    brushTexture(canvas, 0.06f, 1.45f, 5521, 1.5f);
    grain(canvas, 0.035f, 5522);
    return canvas;
}
