/*
 * Paints the village-at-dawn story background. paintVillageDawn stacks it back to front: sky, sun
 * and clouds; far and middle ridges with mist; the meadow with ploughed strips and a grove; then
 * the cottages, their smoke, a watchtower, two palisades, a path, a fence and grass, with
 * whole-canvas effects at the end. One Random and one Noise are made in paintVillageDawn and
 * passed to every helper, so each cottage and palisade draws from one shared sequence in call
 * order. paintCottage does not paint smoke itself: it appends Smoke records to a vector that is
 * painted only after every cottage, so smoke lies over all the roofs.
 */
#include "tools/art/generators/StoryScenes.h"

#include "tools/art/paint/Effects.h"
#include "tools/art/scenery/Land.h"
#include "tools/art/scenery/Sky.h"
#include "tools/art/scenery/Structures.h"

#include <cmath>

using namespace paint;
using namespace scenery;

namespace
{
    // Every Mask in this file is W x H. kSun is shared by the sun, the clouds, the land rims and
    // the light shafts, so moving it relights all of them together.
    const int W = 1280;
    const int H = 720;
    const Vec2 kSun(1010.0f, 360.0f);

    /// A timber-framed cottage with a thatched roof, lit by a low sun from the right.
    struct Cottage
    {
        // x is the left edge. ground is the y of the wall's foot. In the table below, ground holds
        // an offset that the loop turns into an absolute y.
        float x, ground, width, wallHeight, roofHeight;
        // If true, the pointed gable end faces the viewer; if false, the long side faces it, under
        // a trapezoid roof.
        bool gableFront;
    };

    // Paints one cottage in this order: plaster wall, timber frame clipped to the wall, door and
    // windows, thatch, ground shadow, eave shadow, and an optional chimney. The number of draws
    // from random varies with the braces, windows and chimney, so each cottage shifts the values
    // seen by every later one.
    void paintCottage(Canvas& canvas, const Cottage& c, Random& random, const Noise& noise, std::vector<Smoke>& smokes)
    {
        const float top = c.ground - c.wallHeight;
        Mask wall(W, H);
        Mask roof(W, H);
        if (c.gableFront)
        {
            // The wall's apex is 0.8 × roofHeight above top. The roof stroke peaks higher, at
            // 0.85, so the thatch covers the apex. With o at 10% of the width, the eaves reach
            // past both sides and drop o × 0.6 below top.
            wall.fill(Path::polygon({Vec2(c.x, c.ground), Vec2(c.x, top), Vec2(c.x + c.width * 0.5f, top - c.roofHeight * 0.8f),
                                     Vec2(c.x + c.width, top), Vec2(c.x + c.width, c.ground)}));
            const float o = c.width * 0.1f;
            roof.fill(Path::stroke({Vec2(c.x - o, top + o * 0.6f), Vec2(c.x + c.width * 0.5f, top - c.roofHeight * 0.85f),
                                    Vec2(c.x + c.width + o, top + o * 0.6f)}, c.width * 0.12f, c.width * 0.12f, false));
        }
        else
        {
            // The roof ridge runs from 18% to 82% of the width. The eaves overhang by 7% on each
            // side and sit 3 pixels below the wall's top, so no gap shows between wall and roof.
            wall.fill(Path::rect(c.x, top, c.width, c.wallHeight));
            const float o = c.width * 0.07f;
            roof.fill(Path::polygon({Vec2(c.x - o, top + 3.0f), Vec2(c.x + c.width * 0.18f, top - c.roofHeight),
                                     Vec2(c.x + c.width * 0.82f, top - c.roofHeight), Vec2(c.x + c.width + o, top + 3.0f)}));
        }
        // Plaster, warmer where the sun reaches it.
        canvas.paint(wall, [&](float x, float y) {
            // t runs from 0 at the left edge to 1 at the right. The colour blends from 35% to 100%
            // toward the warm tone, so the wall warms toward the sun on the right. The noise moves
            // red and green by at most ±0.04 and blue by ±0.03.
            const float t = (x - c.x) / c.width;
            const float n = noise.fbm(x * 0.08f, y * 0.08f, 3) - 0.5f;
            Rgba col = mix(hex(0x9a8c86), hex(0xf2d6b0), 0.35f + 0.65f * t);
            return Rgba(col.r + n * 0.08f, col.g + n * 0.08f, col.b + n * 0.06f);
        });
        // The timber frame.
        Mask beams(W, H);
        // The beam is at least 1.6 thick. A 44-wide cottage gives 1.54, which is raised to 1.6; a
        // 100-wide one gives 3.5.
        const float beam = std::max(1.6f, c.width * 0.035f);
        beams.fill(Path::rect(c.x, top, c.width, beam));
        beams.fill(Path::rect(c.x, top + c.wallHeight * 0.48f, c.width, beam));
        beams.fill(Path::rect(c.x, c.ground - beam, c.width, beam));
        // There are at least two posts, and the loop runs to posts inclusive. A 110-wide cottage
        // gives 4, so 5 uprights. They are spaced over width - beam so the last one sits flush
        // with the right edge.
        const int posts = std::max(2, static_cast<int>(c.width / 26.0f));
        for (int i = 0; i <= posts; ++i)
        {
            const float px = c.x + (c.width - beam) * i / posts;
            beams.fill(Path::rect(px, top, beam, c.wallHeight));
            // A brace, when one is drawn, runs from mid-height on this post to the top of the
            // next. The i < posts test keeps nx on the wall.
            if (i < posts && random.chance(0.5f))
            {
                const float nx = c.x + (c.width - beam) * (i + 1) / posts;
                beams.fill(Path::stroke({Vec2(px, top + c.wallHeight * 0.5f), Vec2(nx, top)}, beam * 0.8f, beam * 0.8f, false));
            }
        }
        // Clipping to the wall keeps braces and posts inside its outline, including under the
        // gable's slope.
        beams.combine(wall, Combine::Intersect);
        canvas.paint(beams, hex(0x3a2618));
        // A door and small windows, one of them already lit.
        Mask openings(W, H);
        Mask lit(W, H);
        const float doorW = std::max(6.0f, c.width * 0.14f);
        const float doorX = c.x + c.width * random.range(0.2f, 0.65f);
        openings.fill(Path::rect(doorX, c.ground - c.wallHeight * 0.62f, doorW, c.wallHeight * 0.62f));
        for (int i = 0; i < 2; ++i)
        {
            const float wx = c.x + c.width * (i == 0 ? 0.12f : 0.78f);
            const float wy = top + c.wallHeight * 0.6f;
            const float ws = std::max(4.0f, c.width * 0.09f);
            // A window that would fall within 1.5 door widths of the door is skipped. For example,
            // with width 100 and the door at 20, window 0 at 12 is 8 away, which is under 21, so
            // it is skipped. The continue also skips that window's chance draw.
            if (std::fabs(wx - doorX) < doorW * 1.5f)
                continue;
            (random.chance(0.35f) ? lit : openings).fill(Path::rect(wx, wy, ws, ws * 1.1f));
        }
        canvas.paint(openings, hex(0x1e1510));
        // The glow goes down before the flat fill, so the bright pane sits on top of its halo.
        glow(canvas, lit, hex(0xffa040), 6.0f, 0.8f);
        canvas.paint(lit, hex(0xffc060));
        // Thatch: straw strokes running down the slope, the sunward edge lit.
        Material straw;
        straw.relief = 4.0f;
        straw.lightTint = Rgba(1.25f, 1.1f, 0.9f);
        straw.shadowTint = Rgba(0.55f, 0.5f, 0.6f);
        Light sun;
        sun.x = 0.85f;
        sun.y = -0.4f;
        sun.z = 0.5f;
        shadeShape(canvas, roof, [&](float x, float y) {
            // Noise scaled 0.5 across and 0.06 down varies quickly in x and slowly in y, which
            // gives vertical straw streaks.
            const float n = noise.fbm(x * 0.5f, y * 0.06f, 3);
            return mix(hex(0x6a4a2a), hex(0xb8904a), n);
        }, straw, sun);
        // The low sun throws the cottage's shadow long to the left across the grass.
        Mask shadow(W, H);
        // The shadow reaches 1.6 wall heights to the left: a 50-tall wall casts it 80 pixels.
        // Subtracting the wall keeps it off the already painted plaster.
        const float reach = c.wallHeight * 1.6f;
        shadow.fill(Path::polygon({Vec2(c.x + c.width, c.ground), Vec2(c.x, c.ground), Vec2(c.x - reach, c.ground + 10.0f),
                                   Vec2(c.x - reach + c.width * 0.9f, c.ground + 12.0f)}));
        shadow.combine(wall, Combine::Subtract);
        canvas.paint(shadow.blurred(3.0f), hex(0x1a2418), 0.45f);
        // The eaves throw a shadow on the wall.
        castShadow(canvas, roof, 0.0f, 4.0f, 3.0f, hex(0x1a1018), 0.0f);
        // The roof is moved 2 pixels left and 5 down, softened, then kept only where it overlaps
        // the wall and not the roof itself. This leaves a band of shade just under the eaves.
        Mask eaves = roof.shifted(-2.0f, 5.0f).blurred(2.0f);
        eaves.combine(wall, Combine::Intersect);
        eaves.combine(roof, Combine::Subtract);
        canvas.paint(eaves, hex(0x2a1a20), 0.55f);
        // A chimney and its smoke.
        if (random.chance(0.7f))
        {
            const float cx = c.x + c.width * random.range(0.25f, 0.7f);
            // A gable-fronted roof is pointed, so its chimney sits lower on it (0.45 of the roof
            // height) than on the ridge of the trapezoid roof (0.85).
            const float cy = top - c.roofHeight * (c.gableFront ? 0.45f : 0.85f);
            Mask chimney(W, H);
            chimney.fill(Path::rect(cx, cy - 10.0f, std::max(5.0f, c.width * 0.07f), 14.0f));
            canvas.paint(chimney, [&](float x, float) { return mix(hex(0x4a3c40), hex(0x9a7a6a), (x - cx) / 8.0f); });
            Smoke smoke;
            smoke.base = Vec2(cx + 3.0f, cy - 10.0f);
            smoke.height = random.range(90.0f, 150.0f);
            smoke.width = 6.0f;
            smoke.drift = -0.5f;
            smoke.dark = hex(0x8a8a9a);
            smoke.lit = hex(0xffe0c0);
            smoke.opacity = 0.6f;
            // Each Smoke gets its own seed from the shared generator, so its look depends on the
            // cottage's position in the call order.
            smoke.seed = random.next();
            smokes.push_back(smoke);
        }
    }

    void paintPalisade(Canvas& canvas, float x0, float x1, const Ridge& ground, float height, Random& random)
    {
        Mask stakes(W, H);
        // The stakes are 5.6 wide but spaced 5.5 to 7 apart. Some overlap, and others leave gaps
        // of up to 1.4 pixels.
        for (float x = x0; x < x1; x += random.range(5.5f, 7.0f))
        {
            // The foot sits 4 pixels below the ground line so no sky shows under the stakes. The
            // rail uses the same +4.
            const float g = ground.at(x) + 4.0f;
            const float h = height * random.range(0.85f, 1.1f);
            stakes.fill(Path::polygon({Vec2(x, g), Vec2(x, g - h), Vec2(x + 2.8f, g - h - 5.0f), Vec2(x + 5.6f, g - h), Vec2(x + 5.6f, g)}));
        }
        canvas.paint(stakes, [&](float x, float) {
            // sin(x × 1.1) alternates light and dark every few pixels, roughly one band per stake.
            const float grain = 0.5f + 0.5f * std::sin(x * 1.1f);
            return mix(hex(0x4a3424), hex(0x8a6442), grain);
        });
        Mask rail(W, H);
        // Rail pieces 4.5 wide placed every 4 pixels overlap into a single band that follows the
        // ground, at 35% of the nominal height above the foot.
        for (float x = x0; x < x1; x += 4.0f)
            rail.fill(Path::rect(x, ground.at(x) + 4.0f - height * 0.35f, 4.5f, 3.0f));
        canvas.paint(rail, hex(0x3a2818));
    }

    // Uses no randomness: the legs splay from ±22 at the ground to ±14 near the cabin. Four pairs
    // of crossed braces climb 28 pixels apart, each 2 pixels narrower per level, under a 48-wide
    // cabin with a peaked roof and a pennant.
    void paintWatchtower(Canvas& canvas, float x, float ground)
    {
        Mask frame(W, H);
        const float top = ground - 150.0f;
        for (float side : {-1.0f, 1.0f})
            frame.fill(Path::stroke({Vec2(x + side * 22.0f, ground), Vec2(x + side * 14.0f, top + 30.0f)}, 5.0f, 4.0f, false));
        for (int i = 0; i < 4; ++i)
        {
            const float y0 = ground - 20.0f - i * 28.0f;
            frame.fill(Path::stroke({Vec2(x - 21.0f + i * 2.0f, y0), Vec2(x + 19.0f - i * 2.0f, y0 - 26.0f)}, 2.5f, 2.5f, false));
            frame.fill(Path::stroke({Vec2(x + 21.0f - i * 2.0f, y0), Vec2(x - 19.0f + i * 2.0f, y0 - 26.0f)}, 2.5f, 2.5f, false));
        }
        frame.fill(Path::rect(x - 24.0f, top + 6.0f, 48.0f, 26.0f));
        frame.fill(Path::polygon({Vec2(x - 30.0f, top + 8.0f), Vec2(x, top - 22.0f), Vec2(x + 30.0f, top + 8.0f)}));
        // Shading runs across the cabin's 48-pixel width, from dark on the left to light on the
        // right, matching the sun on the right.
        canvas.paint(frame, [&](float px, float) { return mix(hex(0x3a2a22), hex(0x8a6246), clamp01((px - x + 24.0f) / 48.0f)); });
        Mask flag(W, H);
        flag.fill(Path::rect(x - 0.8f, top - 44.0f, 1.6f, 24.0f));
        flag.fill(pennant(Vec2(x, top - 43.0f), 34.0f, 8.0f, 1.0f, -1.0f));
        canvas.paint(flag, hex(0x2a4a8a));
    }
}

// Builds the finished 1280 x 720 canvas. Sky and distant land come first, then nearer layers, and
// whole-canvas effects last.
Canvas paintVillageDawn()
{
    Canvas canvas(W, H);
    Random random(3301);
    const Noise noise(3302);
    // Matches farShape.baseY, so the sky gradient meets the far ridge.
    const float horizon = 430.0f;

    paintSky(canvas, Gradient{{0.0f, hex(0x4a6aa4)}, {0.35f, hex(0x8aa2cc)}, {0.62f, hex(0xd8c0c4)}, {0.84f, hex(0xf6c8a0)}, {1.0f, hex(0xffe4a8)}},
             horizon);
    paintSun(canvas, kSun.x, kSun.y, 0.0f, Rgba(), hex(0xffb070), 700.0f, 0.5f);
    CloudLayer clouds;
    clouds.top = 30.0f;
    clouds.bottom = 330.0f;
    clouds.coverage = 0.5f;
    clouds.scaleX = 0.0035f;
    clouds.scaleY = 0.009f;
    clouds.lit = hex(0xfff0e0);
    clouds.shade = hex(0x8a86a8);
    clouds.sunX = kSun.x;
    clouds.sunY = kSun.y;
    clouds.opacity = 0.85f;
    clouds.rim = 0.7f;
    clouds.seed = 3320;
    paintClouds(canvas, clouds);
    // The second sun call comes after the clouds, so nothing the clouds paint lies over the disc.
    paintSun(canvas, kSun.x, kSun.y, 26.0f, hex(0xfffbef), hex(0xffc070), 200.0f, 0.45f);

    RidgeShape farShape;
    farShape.baseY = 430.0f;
    farShape.amplitude = 60.0f;
    farShape.wavelength = 360.0f;
    farShape.seed = 3304;
    LandStyle farStyle;
    farStyle.top = hex(0x8a98b4);
    farStyle.bottom = hex(0x8a9ab0);
    farStyle.haze = hex(0xf0d0b8);
    farStyle.hazeAmount = 0.45f;
    farStyle.hazeAtFoot = 0.3f;
    farStyle.rim = hex(0xffd8a8);
    farStyle.rimAmount = 0.3f;
    farStyle.sunX = kSun.x;
    farStyle.seed = 3305;
    paintLand(canvas, makeRidge(W, farShape), 500.0f, farStyle);
    paintMist(canvas, 410.0f, 480.0f, hex(0xfff0e0, 0.8f), 0.8f, 3306, 0.6f);

    RidgeShape midShape;
    midShape.baseY = 462.0f;
    midShape.amplitude = 50.0f;
    midShape.wavelength = 420.0f;
    midShape.seed = 3307;
    const Ridge mid = makeRidge(W, midShape);
    LandStyle midStyle;
    midStyle.top = hex(0x5a7a62);
    midStyle.bottom = hex(0x4a6a4e);
    midStyle.haze = hex(0xe8d0b8);
    midStyle.hazeAmount = 0.3f;
    midStyle.rim = hex(0xffd090);
    midStyle.rimAmount = 0.35f;
    midStyle.sunX = kSun.x;
    midStyle.texture = 0.1f;
    midStyle.seed = 3308;
    paintLand(canvas, mid, 560.0f, midStyle);
    Mask midTrees(W, H);
    midTrees.fill(forest(mid, 0.0f, W, 16.0f, 16.0f, 34.0f, TreeKind::Mixed, 3309, 4.0f));
    paintSilhouette(canvas, midTrees, hex(0x4a6450), hex(0x3a5442), 400.0f, 480.0f, hex(0xffd8a0), 0.45f, 1.0f);
    // A 25% wash of the haze colour over the middle trees pushes them back into the dawn air.
    canvas.paint(midTrees, hex(0xe8d0b8), 0.25f);
    paintMist(canvas, 440.0f, 520.0f, hex(0xfff0e0, 0.7f), 0.7f, 3310, 0.5f, 1.2f);

    // The village's ground: a gentle meadow that the cottages stand on.
    RidgeShape groundShape;
    groundShape.baseY = 520.0f;
    groundShape.amplitude = 22.0f;
    groundShape.wavelength = 500.0f;
    groundShape.seed = 3311;
    const Ridge ground = makeRidge(W, groundShape);
    LandStyle groundStyle;
    groundStyle.top = hex(0x7a9458);
    groundStyle.bottom = hex(0x3a5230);
    groundStyle.haze = hex(0xf0d8b0);
    groundStyle.hazeAmount = 0.12f;
    groundStyle.rim = hex(0xffc880);
    groundStyle.rimAmount = 0.25f;
    groundStyle.sunX = kSun.x;
    groundStyle.texture = 0.14f;
    groundStyle.textureScale = 0.7f;
    groundStyle.seed = 3312;
    paintLand(canvas, ground, H + 5.0f, groundStyle);
    Mask meadow(W, H);
    meadow.fill(ground.areaBelow(H + 5.0f));
    // Patches of early sun and the shadows of clouds drifting over the meadow.
    canvas.paint(meadow, [&](float x, float y) {
        const float n = noise.fbm(x * 0.004f, y * 0.012f, 4);
        const float lit = smoothstep(0.4f, 0.65f, n);
        // Where lit is over 0.5, warm light is added with alpha up to 0.175; elsewhere a dark tint
        // is added with alpha up to 0.225. For example, n = 0.65 gives lit = 1 and alpha 0.175. At
        // exactly 0.5 the dark branch applies with zero alpha.
        return lit > 0.5f ? hex(0xffe0a0).withAlpha((lit - 0.5f) * 0.35f) : hex(0x1a2a30).withAlpha((0.5f - lit) * 0.45f);
    });
    // Ploughed strips on the left, their furrows running toward the village.
    Mask strips(W, H);
    for (int i = 0; i < 9; ++i)
    {
        // The nine wedge bases start at -40 and step 62 pixels, each 34 wide at the bottom edge.
        // They narrow to 4 wide at (330 + 7i, 560), so the furrows converge toward the village.
        const float a = -40.0f + i * 62.0f;
        strips.fill(Path::polygon({Vec2(a, H + 5.0f), Vec2(a + 34.0f, H + 5.0f), Vec2(330.0f + i * 7.0f, 560.0f), Vec2(326.0f + i * 7.0f, 560.0f)}));
    }
    Mask field(W, H);
    field.fill(Path::polygon({Vec2(-10.0f, 570.0f), Vec2(420.0f, 556.0f), Vec2(520.0f, 730.0f), Vec2(-10.0f, 730.0f)}));
    // Clipping the strips to the field polygon trims the wedges to the field's outline before both
    // are painted.
    strips.combine(field, Combine::Intersect);
    canvas.paint(field, hex(0x6a5a34), 0.35f);
    canvas.paint(strips, [&](float x, float y) { return mix(hex(0x4a3a24), hex(0x7a6a40), noise.value(x * 0.2f, y * 0.02f)).withAlpha(0.55f); });

    // Trees behind the cottages.
    Mask grove(W, H);
    // The two groves, 60–320 and 880–1240, sit behind the outer cottages. They are painted before
    // the cottages so the houses stand in front.
    grove.fill(forest(ground, 60.0f, 320.0f, 30.0f, 60.0f, 95.0f, TreeKind::Broadleaf, 3313, 12.0f));
    grove.fill(forest(ground, 880.0f, 1240.0f, 34.0f, 55.0f, 90.0f, TreeKind::Mixed, 3314, 12.0f));
    Material leaves;
    leaves.relief = 10.0f;
    leaves.lightTint = Rgba(1.3f, 1.15f, 0.85f);
    leaves.shadowTint = Rgba(0.45f, 0.5f, 0.62f);
    Light sun;
    sun.x = 0.8f;
    sun.y = -0.45f;
    // This light is used again for the fence, so the grove and the fence share one sun direction.
    sun.z = 0.45f;
    shadeShape(canvas, grove, [&](float x, float y) { return mix(hex(0x4a6a3a), hex(0x2e4a2a), noise.fbm(x * 0.05f, y * 0.05f, 3)); }, leaves, sun);

    // The cottages, back row first.
    std::vector<Smoke> smokes;
    // Here the ground field is an offset from the meadow. Negative values lift a cottage toward
    // the back and positive values bring it forward. The rows go back to front, so nearer cottages
    // overlap farther ones.
    const Cottage cottages[] = {{450.0f, -16.0f, 44.0f, 22.0f, 24.0f, true}, {800.0f, -18.0f, 54.0f, 22.0f, 22.0f, false},
                                {1110.0f, -14.0f, 40.0f, 20.0f, 24.0f, true}, {330.0f, -12.0f, 50.0f, 24.0f, 24.0f, false},
                                {380.0f, 0.0f, 90.0f, 42.0f, 40.0f, false}, {520.0f, 0.0f, 70.0f, 40.0f, 46.0f, true},
                                {700.0f, 0.0f, 100.0f, 44.0f, 42.0f, false}, {860.0f, 0.0f, 64.0f, 38.0f, 44.0f, true},
                                {260.0f, 14.0f, 110.0f, 52.0f, 50.0f, false}, {600.0f, 18.0f, 80.0f, 50.0f, 56.0f, true},
                                {960.0f, 16.0f, 120.0f, 54.0f, 50.0f, false}};
    // c is copied so the table can stay const while ground is overwritten. For example, the
    // cottage at 260 with width 110 samples the meadow at 315, then adds 8 and 14.
    for (Cottage c : cottages)
    {
        c.ground = ground.at(c.x + c.width * 0.5f) + 8.0f + c.ground;
        paintCottage(canvas, c, random, noise, smokes);
    }
    // All smoke is painted after every cottage, so no later roof can cover a plume.
    for (const Smoke& smoke : smokes)
        paintSmoke(canvas, smoke);
    paintWatchtower(canvas, 180.0f, ground.at(180.0f) + 10.0f);
    paintPalisade(canvas, 0.0f, 150.0f, ground, 38.0f, random);
    // Ending at W + 10 lets the last stakes run past the right edge. Both palisades draw from
    // random after the cottages, so they change whenever the cottages do.
    paintPalisade(canvas, 1180.0f, W + 10.0f, ground, 40.0f, random);

    // A dirt path from the front into the village.
    const std::vector<Vec2> path = Path::smoothCurve({Vec2(560.0f, 730.0f), Vec2(610.0f, 640.0f), Vec2(660.0f, 580.0f), Vec2(650.0f, 548.0f)}, 12);
    Mask track(W, H);
    track.fill(Path::stroke(path, 170.0f, 18.0f, false));
    canvas.paint(track.blurred(2.0f), [&](float x, float y) {
        const float n = noise.fbm(x * 0.04f, y * 0.1f, 3);
        return mix(hex(0x8a6a4a), hex(0xd8b088), n).withAlpha(0.85f);
    });
    // Foreground: a meadow edge with tall grass and a split-rail fence.
    Mask fence(W, H);
    // Posts fall at 20, 130, 240, 350 and 460 on the left and 760 through 1200 on the right. The
    // rails stop at 478 and resume at 768, leaving a gap for the path.
    for (float x = 20.0f; x < 470.0f; x += 110.0f)
        fence.fill(Path::rect(x, 600.0f, 8.0f, 70.0f));
    for (float x = 760.0f; x < 1280.0f; x += 110.0f)
        fence.fill(Path::rect(x, 606.0f, 8.0f, 70.0f));
    fence.fill(Path::stroke({Vec2(0.0f, 618.0f), Vec2(478.0f, 612.0f)}, 6.0f, 6.0f, false));
    fence.fill(Path::stroke({Vec2(0.0f, 642.0f), Vec2(478.0f, 638.0f)}, 6.0f, 6.0f, false));
    fence.fill(Path::stroke({Vec2(768.0f, 622.0f), Vec2(1290.0f, 628.0f)}, 6.0f, 6.0f, false));
    fence.fill(Path::stroke({Vec2(768.0f, 648.0f), Vec2(1290.0f, 652.0f)}, 6.0f, 6.0f, false));
    Material wood;
    wood.relief = 2.5f;
    wood.lightTint = Rgba(1.2f, 1.05f, 0.9f);
    wood.shadowTint = Rgba(0.5f, 0.45f, 0.55f);
    shadeShape(canvas, fence, [&](float x, float y) { return mix(hex(0x5a4030), hex(0x8a6848), noise.value(x * 0.3f, y * 0.05f)); }, wood, sun);
    Mask grass(W, H);
    grass.fill(grassTufts(H + 4.0f, W, 160, 20.0f, 60.0f, 3315));
    // The green mix is 0 at the bottom edge and reaches full weight 60 pixels up, scaled by noise,
    // so tufts darken toward their roots.
    canvas.paint(grass, [&](float x, float y) { return mix(hex(0x2a3a1e), hex(0x6a8a40), clamp01((720.0f - y) / 60.0f) * noise.value(x * 0.1f, 0.5f)); });

    // Light shafts, bloom, grade, vignette, brush texture and grain run last, in this order, over
    // the finished picture.
    lightShafts(canvas, kSun.x, kSun.y, 0.75f, 0.5f, hex(0xffd8a0));
    bloom(canvas, 0.8f, 24.0f, 0.35f);
    grade(canvas, 1.05f, 1.05f, hex(0x402a40), 0.04f);
    vignette(canvas, 0.4f, 0.55f, 1.3f, hex(0x201418));
    brushTexture(canvas, 0.05f, 0.1f, 3316);
    grain(canvas, 0.025f, 3317);
    return canvas;
}
