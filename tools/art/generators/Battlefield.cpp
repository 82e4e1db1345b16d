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
    const int W = 1280;
    const int H = 720;
    const float kHorizon = 452.0f;
    const Vec2 kSun(330.0f, 408.0f);

    /// A distant host drawn up on the horizon: blocks of men with a hedge of spears, banners above each block.
    void paintArmy(Canvas& canvas, float x0, float x1, float ground, float scale, const Rgba& colour, const Rgba& bannerColour,
                   unsigned seed)
    {
        Random random(seed);
        Mask men(W, H);
        Mask banners(W, H);
        float x = x0;
        while (x < x1)
        {
            const float block = std::min(x1 - x, random.range(50.0f, 110.0f) * scale);
            // The block: a row of heads and shoulders.
            for (float m = x; m < x + block; m += random.range(1.6f, 2.6f) * scale)
            {
                // Two ranks: the rear one shows over the front.
                const float h = random.range(7.5f, 9.5f) * scale;
                const float back = random.range(1.0f, 2.0f) * scale;
                men.fill(Path::ellipse(Vec2(m, ground - h), 1.4f * scale, 1.6f * scale));
                men.fill(Path::ellipse(Vec2(m + scale, ground - h - back), 1.3f * scale, 1.5f * scale));
                men.fill(Path::rect(m - 1.5f * scale, ground - h - back * 0.5f, 3.2f * scale, h + 1.0f));
            }
            // Spears held upright, a few leaning.
            for (float m = x; m < x + block; m += random.range(2.0f, 3.5f) * scale)
            {
                const float lean = random.chance(0.15f) ? random.range(-2.0f, 2.0f) * scale : random.range(-0.3f, 0.3f) * scale;
                const float h = random.range(17.0f, 19.0f) * scale;
                men.fill(Path::stroke({Vec2(m, ground - 7.0f * scale), Vec2(m + lean, ground - h)}, 0.6f * scale, 0.3f * scale, false));
            }
            // One or two standards above the block.
            for (int b = 0; b < (block > 70.0f * scale ? 2 : 1); ++b)
            {
                const float bx = x + block * (b + 0.5f) / (block > 70.0f * scale ? 2.0f : 1.0f);
                const float h = random.range(26.0f, 32.0f) * scale;
                men.fill(Path::rect(bx, ground - h, 0.9f * scale, h));
                banners.fill(pennant(Vec2(bx + 0.5f * scale, ground - h + 0.5f), random.range(10.0f, 15.0f) * scale, 5.0f * scale,
                                     random.range(0.0f, 6.0f), 1.0f));
            }
            x += block + random.range(12.0f, 30.0f) * scale;
        }
        canvas.paint(men, colour);
        canvas.paint(banners, bannerColour);
    }

    /// Stakes driven into the ground at an angle: the remains of a defended line.
    Path stakes(float x0, float x1, float ground, float size, Random& random)
    {
        Path p;
        for (float x = x0; x < x1; x += random.range(0.5f, 1.0f) * size)
        {
            const float h = size * random.range(1.4f, 2.4f);
            const float lean = random.range(0.35f, 0.8f) * (random.chance(0.5f) ? 1.0f : -1.0f);
            p.add(Path::stroke({Vec2(x, ground + random.range(0.0f, 0.2f) * size), Vec2(x + lean * h, ground - h)}, size * 0.16f, size * 0.05f, false));
        }
        return p;
    }

    /// Spears and broken lances stuck in the ground.
    void paintDebris(Canvas& canvas, Random& random)
    {
        Mask wood(W, H);
        for (int i = 0; i < 5; ++i)
        {
            const float x = random.range(420.0f, 900.0f);
            const float y = random.range(660.0f, 715.0f);
            const float h = random.range(90.0f, 170.0f);
            const float lean = random.range(-0.45f, 0.45f);
            wood.fill(Path::stroke({Vec2(x, y), Vec2(x + lean * h, y - h)}, 6.0f, 3.0f, false));
        }
        canvas.paint(wood, hex(0x1a0e0a));

    }
}

Canvas paintBattlefield()
{
    Canvas canvas(W, H);
    const Noise noise(6601);
    Random random(6602);

    paintSky(canvas, Gradient{{0.0f, hex(0x1c1224)}, {0.3f, hex(0x4a1e2c)}, {0.6f, hex(0x9a3a2a)}, {0.85f, hex(0xe07a36)}, {1.0f, hex(0xf8b860)}},
             kHorizon);
    paintSun(canvas, kSun.x, kSun.y, 0.0f, Rgba(), hex(0xff7a30), 760.0f, 0.8f);
    CloudLayer clouds;
    clouds.top = 20.0f;
    clouds.bottom = 360.0f;
    clouds.coverage = 0.55f;
    clouds.scaleX = 0.0028f;
    clouds.scaleY = 0.011f;
    clouds.lit = hex(0xffa060);
    clouds.shade = hex(0x3a1a26);
    clouds.sunX = kSun.x;
    clouds.sunY = kSun.y;
    clouds.opacity = 0.9f;
    clouds.rim = 0.8f;
    clouds.seed = 6603;
    paintClouds(canvas, clouds);
    paintSun(canvas, kSun.x, kSun.y, 34.0f, hex(0xffe0a0), hex(0xff9040), 260.0f, 0.6f);

    // Low hills far off, then the open plain.
    RidgeShape farShape;
    farShape.baseY = kHorizon - 4.0f;
    farShape.amplitude = 26.0f;
    farShape.wavelength = 380.0f;
    farShape.seed = 6604;
    LandStyle farStyle;
    farStyle.top = hex(0x6a3040);
    farStyle.bottom = hex(0x5a2a38);
    farStyle.haze = hex(0xe08a5a);
    farStyle.hazeAmount = 0.45f;
    farStyle.rim = hex(0xffb070);
    farStyle.rimAmount = 0.2f;
    farStyle.sunX = kSun.x;
    farStyle.seed = 6605;
    paintLand(canvas, makeRidge(W, farShape), 500.0f, farStyle);

    RidgeShape plainShape;
    plainShape.baseY = kHorizon + 10.0f;
    plainShape.amplitude = 8.0f;
    plainShape.wavelength = 500.0f;
    plainShape.seed = 6606;
    const Ridge plain = makeRidge(W, plainShape);
    LandStyle plainStyle;
    plainStyle.top = hex(0x5a3028);
    plainStyle.bottom = hex(0x24140e);
    plainStyle.haze = hex(0xd07a4a);
    plainStyle.hazeAmount = 0.05f;
    plainStyle.hazeAtFoot = -0.0f;
    plainStyle.rim = hex(0xffa060);
    plainStyle.rimAmount = 0.1f;
    plainStyle.texture = 0.18f;
    plainStyle.textureScale = 0.8f;
    plainStyle.seed = 6607;
    paintLand(canvas, plain, H + 5.0f, plainStyle);
    Mask ground(W, H);
    ground.fill(plain.areaBelow(H + 5.0f));
    // The plain in perspective: patches of grass and churned earth, larger the nearer they lie, with haze and
    // the sun's glare only toward the horizon.
    canvas.paint(ground, [&](float x, float y) {
        const float depth = std::max(1.0f, y - kHorizon);
        // Ground coordinates for a viewer a little above the plain (height : focal length = 1 : 600).
        const float worldX = (x - 640.0f) / depth;
        const float worldZ = 600.0f / depth;
        const float patches = noise.fbm(worldX * 0.8f, worldZ * 0.8f, 5);
        const float streak = noise.fbm(worldX * 4.0f, worldZ * 4.0f + 30.0f, 3);
        Rgba c = mix(hex(0x2e170e), hex(0x6a4428), smoothstep(0.35f, 0.65f, patches));
        c = c.scaled(0.85f + 0.3f * streak);
        const float near = clamp01(depth / 270.0f);
        c = c.scaled(1.0f - 0.45f * near);
        const float far = 1.0f - smoothstep(0.0f, 60.0f, depth);
        const float glare = std::exp(-std::fabs(x - kSun.x) / 300.0f);
        c = mixRgb(c, mix(hex(0xa84e34), hex(0xf09a50), glare), far * 0.85f);
        return c;
    });
    // Two hosts face each other across the plain, their banners against the glow.
    paintArmy(canvas, 30.0f, 540.0f, plain.at(300.0f) + 3.0f, 0.9f, hex(0x2a1618), hex(0x7a1a1a), 6608);
    paintArmy(canvas, 740.0f, 1260.0f, plain.at(1000.0f) + 8.0f, 1.2f, hex(0x1e1418), hex(0x223a7a), 6609);
    // Dust and haze soften the feet of the ranks.
    paintMist(canvas, kHorizon - 14.0f, kHorizon + 26.0f, hex(0xd07a4a, 0.8f), 0.9f, 6618, 0.55f, 0.7f);

    // Smoke from burning ground drifting right on the wind.
    const Vec2 fires[] = {Vec2(600.0f, 472.0f), Vec2(905.0f, 470.0f), Vec2(1150.0f, 484.0f), Vec2(180.0f, 476.0f)};
    for (int i = 0; i < 4; ++i)
    {
        Smoke smoke;
        smoke.base = fires[i];
        smoke.height = random.range(260.0f, 420.0f);
        smoke.width = random.range(24.0f, 34.0f);
        smoke.drift = random.range(0.25f, 0.55f);
        smoke.dark = hex(0x2a2024);
        smoke.lit = hex(0xd07a4a);
        smoke.lightX = -1.0f;
        smoke.opacity = 0.85f;
        smoke.seed = 6610u + i;
        paintSmoke(canvas, smoke);
        radialLight(canvas, fires[i].x, fires[i].y, 40.0f, hex(0xff6a20), 0.5f, Blend::Add, 2.0f);
        radialLight(canvas, fires[i].x, fires[i].y, 8.0f, hex(0xffd080), 0.9f, Blend::Add, 1.5f);
    }

    // The near ground: rougher, with a broken line of stakes and the wreckage of the fight.
    Mask line(W, H);
    line.fill(stakes(-20.0f, 380.0f, 640.0f, 40.0f, random));
    line.fill(stakes(930.0f, 1300.0f, 660.0f, 44.0f, random));
    paintSilhouette(canvas, line, hex(0x24140c), hex(0x0e0806), 540.0f, 680.0f, hex(0xff9a50), 0.25f, -1.0f, -0.3f);
    paintDebris(canvas, random);
    Mask grass(W, H);
    grass.fill(grassTufts(H + 6.0f, W, 150, 16.0f, 46.0f, 6615));
    canvas.paint(grass, [&](float x, float) { return mix(hex(0x120806), hex(0x3a2014), noise.value(x * 0.05f, 2.0f)); });
    // Embers drifting up from the fires.
    for (int i = 0; i < 90; ++i)
    {
        const float x = random.range(100.0f, 1240.0f);
        const float y = random.range(200.0f, 600.0f);
        radialLight(canvas, x, y, random.range(2.0f, 5.0f), hex(0xffa040), random.range(0.3f, 0.9f), Blend::Add, 1.5f);
    }

    lightShafts(canvas, kSun.x, kSun.y, 0.6f, 0.7f, hex(0xff9a50));
    bloom(canvas, 0.6f, 26.0f, 0.5f);
    grade(canvas, 1.08f, 1.05f, hex(0x301018), 0.05f);
    vignette(canvas, 0.6f, 0.45f, 1.25f, hex(0x0a0404));
    brushTexture(canvas, 0.06f, 0.1f, 6616);
    grain(canvas, 0.035f, 6617);
    return canvas;
}
