/// Draws the pictures of the screens before a game:
///  - main-menu: the main menu's background, a castle on a cliff at dusk (scenery/DuskCastle);
///  - title: the game's title lettering "凯斯特里昂战记" in bevelled gold over "KESTRION", on transparency;
///  - logo: the studio logo on black, a stylised kestrel over "VELKAI STUDIO" and "维尔凯工作室";
///  - loading: the loading screen's background, a fortress above a valley road at the blue hour, with the
///    lower third kept dark and quiet for the progress bar and the map description.
#include "tools/art/paint/Effects.h"
#include "tools/art/paint/Font.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/DuskCastle.h"
#include "tools/art/scenery/Emblems.h"
#include "tools/art/scenery/Generator.h"
#include "tools/art/scenery/Land.h"
#include "tools/art/scenery/Sky.h"
#include "tools/art/scenery/Structures.h"
#include "tools/art/scenery/Ornament.h"

#include <cmath>

using namespace paint;

namespace
{
    // Builds the logo back to front on an opaque black 1280 x 720 canvas: warm light, gold ring, a
    // black halo around the bird, its glow, the silver kestrel, then the Latin name, the CJK name
    // and the fading rule. Later layers overwrite earlier ones, so this order decides what covers
    // what. The result of savePng is returned unchanged.
    bool paintLogo(const std::string& path)
    {
        const int w = 1280;
        const int h = 720;
        Canvas canvas(w, h, hex(0x000000));
        // The ring, its diamonds and the bird are placed relative to c, but the text and the rule
        // use fixed y values (548, 570, 604). Moving c vertically therefore means moving those
        // values too.
        const Vec2 c(640.0f, 282.0f);
        // A faint warm light behind the emblem, so it does not float on flat black.
        radialLight(canvas, c.x, c.y, 420.0f, hex(0x6a4a2a), 0.35f, Blend::Add, 2.2f);

        Mask ring(w, h);
        // A disc of radius 150 minus one of radius 141 leaves a 9-pixel band.
        ring.fill(Path::circle(c, 150.0f));
        ring.fill(Path::circle(c, 141.0f), Combine::Subtract);
        // The step is 6.2832 / 4, about 1.5708, so a takes 0, 1.57, 3.14 and 4.71. The next value,
        // 6.2832, fails the test against 6.28, so exactly four diamonds are cut. Adding 0.785
        // turns each one 45 degrees, onto the diagonals.
        for (float a = 0.0f; a < 6.28f; a += 6.2832f / 4.0f)
        {
            // The radius 145.5 is midway between 141 and 150, so each diamond is centred on the
            // band. At 24 tall and 18 wide, the diamonds stick out past both edges of the band.
            const Vec2 p(c.x + std::cos(a + 0.785f) * 145.5f, c.y + std::sin(a + 0.785f) * 145.5f);
            ring.fill(Path::polygon({Vec2(p.x, p.y - 12.0f), Vec2(p.x + 9.0f, p.y), Vec2(p.x, p.y + 12.0f), Vec2(p.x - 9.0f, p.y)}));
        }
        scenery::GoldStyle gold;
        // The top and bottom values are 10 pixels beyond the ring's radius of 150 on each side.
        gold.top = c.y - 160.0f;
        gold.bottom = c.y + 160.0f;
        gold.bevel = 3.0f;
        gold.outline = 2.0f;
        gold.shadowOpacity = 0.0f;
        gold.glow = 16.0f;
        gold.glowStrength = 0.2f;
        scenery::paintGold(canvas, ring, gold);

        Mask bird(w, h);
        // The centre and size here (c.y + 6, 400) must match the paintKestrel call below. This
        // mask is what the halo and glow are made from, so if the two differ the halo will not
        // line up with the painted bird.
        bird.fill(scenery::kestrel(Vec2(c.x, c.y + 6.0f), 400.0f));
        // Black around the bird cuts it free of the ring where they cross.
        canvas.paint(bird.grown(8.0f), hex(0x000000));
        // The glow is built from the bird mask after the black halo has been painted, so it sits
        // over the cut rather than under it.
        glow(canvas, bird, hex(0xd8c8a8), 24.0f, 0.15f, Blend::Screen);
        // This style is reused for the "VELKAI STUDIO" lettering further down. Fields set only
        // here (outlineColour, shadowOffset, shadowSoftness, streaks) are not reset there, so they
        // carry over to the text.
        scenery::GoldStyle silver;
        silver.top = c.y - 150.0f;
        silver.bottom = c.y + 150.0f;
        silver.bevel = 5.0f;
        silver.outline = 2.5f;
        silver.outlineColour = Rgba(0.02f, 0.02f, 0.03f, 1.0f);
        silver.shadowOffset = 2.0f;
        silver.shadowSoftness = 4.0f;
        silver.shadowOpacity = 0.8f;
        silver.streaks = 0.04f;
        scenery::paintKestrel(canvas, Vec2(c.x, c.y + 6.0f), 400.0f, silver);

        const Font serif(scenery::serifBoldFontPath());
        const Font cjk(scenery::cjkFontPath());
        Mask name(w, h);
        serif.drawCentred(name, "VELKAI STUDIO", c.x, 548.0f, 50.0f, 16.0f);
        // From here silver is changed in place for the lettering. The outline and shadow are
        // switched off, but streaks stays at 0.04. The band from 510 to 550 brackets text drawn at
        // y 548.
        silver.top = 510.0f;
        silver.bottom = 550.0f;
        silver.bevel = 1.5f;
        silver.outline = 0.0f;
        silver.shadowOpacity = 0.0f;
        silver.glow = 10.0f;
        silver.glowStrength = 0.15f;
        scenery::paintSilver(canvas, name, silver);
        Mask local(w, h);
        // The CJK line gets one flat colour with no bevel, so it reads as a quieter subtitle under
        // the silver name.
        cjk.drawCentred(local, "维尔凯工作室", c.x, 604.0f, 30.0f, 14.0f);
        canvas.paint(local, hex(0xc8a468));
        Mask rule(w, h);
        // The rule is 500 wide and 1 tall, spanning c.x ± 250 at y 570, which falls between the
        // two lines of text (548 and 604).
        rule.fill(Path::rect(c.x - 250.0f, 570.0f, 500.0f, 1.0f));
        // Alpha is 1 - |x - c.x| / 250. That gives 1 at the centre, 0.5 at 125 pixels out and 0 at
        // the ends, so the line fades toward both tips.
        canvas.paint(rule, [&](float x, float) { return hex(0xa08050).withAlpha(1.0f - std::fabs(x - c.x) / 250.0f); });
        return savePng(canvas, path);
    }

    // Paints the loading background back to front: sky, stars, moon and clouds; the far ridge and
    // mist; the hill with its trees, fortress and flags; the camp, its fires, the road and the
    // lights beside it; the near ground with trees and mist; then an even darkening of the lower
    // part and whole-canvas effects. The result is saved as a JPEG.
    bool paintLoading(const std::string& path)
    {
        using namespace scenery;
        const int w = 1280;
        const int h = 720;
        Canvas canvas(w, h);
        // One generator serves both the pennants and the camp, in that order. Changing the number
        // of spires therefore changes where every tent and fire lands.
        Random random(808);
        // Matches farShape.baseY below, so the sky gradient ends where the far ridge begins.
        const float horizon = 420.0f;

        paintSky(canvas, Gradient{{0.0f, hex(0x070d22)}, {0.35f, hex(0x14285a)}, {0.7f, hex(0x3d5d92)}, {0.9f, hex(0x7f8fb4)}, {1.0f, hex(0xc89c88)}},
                 horizon);
        paintStars(canvas, 220, 300.0f, 31);
        // The moon's position is repeated as clouds.sunX and sunY, so the clouds are lit from the
        // moon. Move both together.
        paintMoon(canvas, 1010.0f, 120.0f, 30.0f);
        CloudLayer clouds;
        clouds.top = 60.0f;
        clouds.bottom = 330.0f;
        clouds.coverage = 0.38f;
        clouds.scaleX = 0.0025f;
        clouds.scaleY = 0.014f;
        clouds.lit = hex(0x9fb4dc);
        clouds.shade = hex(0x1e2a4e);
        clouds.sunX = 1010.0f;
        clouds.sunY = 120.0f;
        clouds.opacity = 0.75f;
        clouds.rim = 0.5f;
        clouds.seed = 71;
        paintClouds(canvas, clouds);

        RidgeShape farShape;
        farShape.baseY = 420.0f;
        farShape.amplitude = 110.0f;
        farShape.peaks = 6;
        farShape.seed = 72;
        LandStyle farStyle;
        farStyle.top = hex(0x34446e);
        farStyle.bottom = hex(0x24325a);
        farStyle.haze = hex(0x7a8cb4);
        farStyle.hazeAmount = 0.35f;
        farStyle.hazeAtFoot = 0.45f;
        farStyle.rim = hex(0xb8c8ff);
        farStyle.rimAmount = 0.2f;
        farStyle.lightX = -1.0f;
        farStyle.snow = 0.2f;
        farStyle.relief = 0.8f;
        farStyle.texture = 0.1f;
        farStyle.seed = 73;
        paintLand(canvas, makeRidge(w, farShape), 520.0f, farStyle);
        paintMist(canvas, 400.0f, 500.0f, hex(0x8a9cc4, 0.7f), 0.7f, 74, 0.6f);

        // The fortress on its hill, right of centre.
        RidgeShape hillShape;
        hillShape.baseY = 500.0f;
        hillShape.amplitude = 24.0f;
        hillShape.wavelength = 300.0f;
        hillShape.seed = 75;
        // A flat-topped hill: the fortress fills its crown.
        const Ridge hill = makeRidge(w, hillShape, [](float x) {
            const float crown = smoothstep(600.0f, 770.0f, x) * (1.0f - smoothstep(950.0f, 1150.0f, x));
            return -95.0f * crown;
        });
        LandStyle hillStyle;
        hillStyle.top = hex(0x1c2644);
        hillStyle.bottom = hex(0x121a30);
        hillStyle.haze = hex(0x5a6c98);
        hillStyle.hazeAmount = 0.15f;
        hillStyle.hazeAtFoot = 0.3f;
        hillStyle.rim = hex(0x9fb4ff);
        hillStyle.rimAmount = 0.25f;
        hillStyle.lightX = 1.0f;
        hillStyle.seed = 76;
        paintLand(canvas, hill, h + 5.0f, hillStyle);
        Mask hillTrees(w, h);
        // The two tree strips, 560–740 and 985–1120, flank the fortress and leave the crown clear.
        hillTrees.fill(forest(hill, 560.0f, 740.0f, 12.0f, 14.0f, 26.0f, TreeKind::Conifer, 86, 6.0f));
        hillTrees.fill(forest(hill, 985.0f, 1120.0f, 12.0f, 14.0f, 26.0f, TreeKind::Conifer, 87, 6.0f));
        paintSilhouette(canvas, hillTrees, hex(0x18223c), hex(0x0e1426), 380.0f, 520.0f, hex(0x9fb4ff), 0.3f, 1.0f);

        CastlePlan plan;
        // The ridge is sampled at the fortress's centre x. Every height in the plan is top minus
        // an offset, so the castle follows the hill if the hill's shape changes.
        const float top = hill.at(860.0f) + 4.0f;
        plan.ground = top + 16.0f;
        plan.walls = {{760.0f, 960.0f, top - 38.0f}, {820.0f, 900.0f, top - 62.0f}};
        plan.towers = {{860.0f, 40.0f, top - 128.0f, 52.0f}, {770.0f, 28.0f, top - 70.0f, 34.0f}, {950.0f, 30.0f, top - 74.0f, 0.0f},
                       {820.0f, 22.0f, top - 92.0f, 30.0f}, {902.0f, 24.0f, top - 96.0f, 32.0f}};
        plan.seed = 77;
        const Castle fortress = buildCastle(plan);
        Mask masonry(w, h);
        masonry.fill(fortress.masonry);
        masonry.fill(fortress.roofs);
        paintSilhouette(canvas, masonry, hex(0x222c4a), hex(0x141b30), top - 200.0f, top, hex(0xa8bcff), 0.45f, 1.0f, -0.6f);
        paintWindows(canvas, fortress.windows, hex(0xffc070), 0.5f);
        Mask flags(w, h);
        for (const Vec2& tip : fortress.spires)
        {
            // The pole is 1.2 wide and runs from tip.y - 14 to tip.y + 1. The pennant hangs from
            // its top, at tip.y - 13. Each spire makes two draws from random.
            flags.fill(Path::rect(tip.x - 0.6f, tip.y - 14.0f, 1.2f, 15.0f));
            flags.fill(pennant(Vec2(tip.x, tip.y - 13.0f), random.range(24.0f, 36.0f), 6.0f, random.range(0.0f, 6.0f), -1.0f));
        }
        canvas.paint(flags, hex(0x2a3c7a));

        // The camp in the valley: tents and their fires.
        Mask tents(w, h);
        std::vector<Vec2> fires;
        for (int i = 0; i < 22; ++i)
        {
            const float x = random.range(160.0f, 640.0f);
            const float y = random.range(470.0f, 530.0f);
            // Tents lower on the canvas are treated as nearer and made larger: y 470 gives s =
            // 14.5 and y 530 gives s = 29.5.
            const float s = 12.0f + (y - 460.0f) * 0.25f;
            tents.fill(tent(Vec2(x, y), s * 1.6f, s * 1.3f));
            // Each tent with a fire makes two more draws. The total number of draws is therefore
            // not fixed, and every later tent depends on the earlier outcomes.
            if (random.chance(0.6f))
                fires.emplace_back(x + random.range(-20.0f, 20.0f), y + random.range(2.0f, 8.0f));
        }
        // Tents are painted before the fires, so the fire light added below sits on top of them.
        paintSilhouette(canvas, tents, hex(0x3a4462), hex(0x1e2438), 450.0f, 520.0f, hex(0xffb060), 0.35f, 0.0f, 1.0f);
        for (const Vec2& f : fires)
        {
            // Each fire gets a wide, dim orange halo of radius 46 and a small bright core of
            // radius 6, both added to the canvas.
            radialLight(canvas, f.x, f.y, 46.0f, hex(0xff7a2a), 0.35f, Blend::Add, 2.0f);
            radialLight(canvas, f.x, f.y, 6.0f, hex(0xffd890), 0.9f, Blend::Add, 1.5f);
        }

        // The road from the camp up to the gate.
        const std::vector<Vec2> road = Path::smoothCurve({Vec2(300.0f, 760.0f), Vec2(380.0f, 640.0f), Vec2(520.0f, 560.0f), Vec2(680.0f, 520.0f),
                                                          Vec2(790.0f, 490.0f), Vec2(850.0f, top + 2.0f)}, 14);
        Mask roadMask(w, h);
        roadMask.fill(Path::stroke(road, 120.0f, 5.0f, false));
        const Noise dirt(84);
        canvas.paint(roadMask.blurred(1.0f), [&](float x, float y) {
            // Wheel ruts and puddles of moonlight.
            const float n = dirt.fbm(x * 0.03f, y * 0.08f, 3) - 0.5f;
            // Brightness is (720 - y) / 300 plus noise: 0 (dark) at the bottom edge, 1 at y 420.
            // The noise term moves it by at most ±0.2.
            return mix(hex(0x2e3852), hex(0x5e6e90), clamp01((720.0f - y) / 300.0f + n * 0.4f)).withAlpha(0.75f);
        });
        // Starting at 2 and stopping before size - 2 keeps road[i - 1] and road[i + 1] in range
        // for the tangent. A light is placed every seventh point.
        for (int i = 2; i < static_cast<int>(road.size()) - 2; i += 7)
        {
            const Vec2 p = road[i];
            // s is 0 at y 480 and 1 at y 740. At y 480 a light sits 6 pixels off the road with
            // radius 10; at y 740 it sits 76 off with radius 50, so near lights are wider and
            // farther apart.
            const float s = clamp01((p.y - 480.0f) / 260.0f);
            const Vec2 side = (road[i + 1] - road[i - 1]).normalized().perpendicular() * (6.0f + 70.0f * s);
            radialLight(canvas, p.x + side.x, p.y + side.y, 10.0f + 40.0f * s, hex(0xff9a40), 0.4f, Blend::Add, 2.0f);
        }

        // The near ground: dark, quiet, and misty, for the progress bar and the map description over it.
        RidgeShape nearShape;
        nearShape.baseY = 560.0f;
        nearShape.amplitude = 30.0f;
        nearShape.wavelength = 250.0f;
        nearShape.seed = 78;
        // The lift is (260 - x) * 0.5 up to x 260. At x 0 the ground rises 130 pixels, forming the
        // bank that the left-hand trees (-20 to 300) stand on.
        const Ridge nearGround = makeRidge(w, nearShape, [](float x) { return -std::max(0.0f, 260.0f - x) * 0.5f; });
        LandStyle nearStyle;
        nearStyle.top = hex(0x101628);
        nearStyle.bottom = hex(0x05070e);
        nearStyle.haze = hex(0x2a3456);
        nearStyle.hazeAmount = 0.05f;
        nearStyle.rim = hex(0x8aa0e0);
        nearStyle.rimAmount = 0.2f;
        nearStyle.seed = 79;
        paintLand(canvas, nearGround, h + 5.0f, nearStyle);
        Mask trees(w, h);
        trees.fill(forest(nearGround, -20.0f, 300.0f, 18.0f, 70.0f, 150.0f, TreeKind::Conifer, 80, 8.0f));
        trees.fill(forest(nearGround, 1100.0f, 1300.0f, 20.0f, 60.0f, 130.0f, TreeKind::Conifer, 81, 8.0f));
        paintSilhouette(canvas, trees, hex(0x0e1322), hex(0x06080e), 380.0f, 620.0f, hex(0x8aa0e0), 0.3f, 1.0f);
        paintMist(canvas, 520.0f, 700.0f, hex(0x5a6c98, 0.5f), 0.55f, 82, 0.4f, 1.5f);
        // The lower third darkens evenly so text reads anywhere on it.
        canvas.paintAll([&](float, float y) { return hex(0x03040a).withAlpha(0.75f * smoothstep(470.0f, 700.0f, y)); });

        // The whole-canvas effects come last so they act on the finished picture, including the
        // darkened lower part.
        bloom(canvas, 0.6f, 20.0f, 0.45f);
        grade(canvas, 1.06f, 1.0f, hex(0x102040), 0.05f);
        vignette(canvas, 0.5f, 0.5f, 1.25f, hex(0x020308));
        brushTexture(canvas, 0.05f, 0.15f, 7);
        grain(canvas, 0.03f, 83);
        return saveJpeg(canvas, path, 92);
    }

    // Delegates the whole picture to paintDuskCastle and saves it as a JPEG with the same 92 used
    // by the loading screen.
    bool paintMainMenu(const std::string& path)
    {
        return saveJpeg(scenery::paintDuskCastle(), path, 92);
    }
}

int main(int argc, char** argv)
{
    // Each entry pairs a name with a function that takes the output path and returns whether
    // saving succeeded. The title and the logo are written as PNG and the other two as JPEG.
    return scenery::runGenerator(argc, argv,
                                 {{"main-menu", paintMainMenu},
                                  {"title", [](const std::string& p) { return savePng(scenery::paintTitle(800, 200), p); }},
                                  {"logo", paintLogo},
                                  {"loading", paintLoading}});
}
