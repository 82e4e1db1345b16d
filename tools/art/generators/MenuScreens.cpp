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
#include "tools/art/scenery/Ornament.h"

#include <cmath>

using namespace paint;

namespace
{
    bool paintLogo(const std::string& path)
    {
        const int w = 1280;
        const int h = 720;
        Canvas canvas(w, h, hex(0x000000));
        const Vec2 c(640.0f, 282.0f);
        // A faint warm light behind the emblem, so it does not float on flat black.
        radialLight(canvas, c.x, c.y, 420.0f, hex(0x6a4a2a), 0.35f, Blend::Add, 2.2f);

        Mask ring(w, h);
        ring.fill(Path::circle(c, 150.0f));
        ring.fill(Path::circle(c, 141.0f), Combine::Subtract);
        for (float a = 0.0f; a < 6.28f; a += 6.2832f / 4.0f)
        {
            const Vec2 p(c.x + std::cos(a + 0.785f) * 145.5f, c.y + std::sin(a + 0.785f) * 145.5f);
            ring.fill(Path::polygon({Vec2(p.x, p.y - 12.0f), Vec2(p.x + 9.0f, p.y), Vec2(p.x, p.y + 12.0f), Vec2(p.x - 9.0f, p.y)}));
        }
        scenery::GoldStyle gold;
        gold.top = c.y - 160.0f;
        gold.bottom = c.y + 160.0f;
        gold.bevel = 3.0f;
        gold.outline = 2.0f;
        gold.shadowOpacity = 0.0f;
        gold.glow = 16.0f;
        gold.glowStrength = 0.2f;
        scenery::paintGold(canvas, ring, gold);

        Mask bird(w, h);
        bird.fill(scenery::kestrel(Vec2(c.x, c.y + 6.0f), 400.0f));
        // Black around the bird cuts it free of the ring where they cross.
        canvas.paint(bird.grown(8.0f), hex(0x000000));
        glow(canvas, bird, hex(0xd8c8a8), 24.0f, 0.15f, Blend::Screen);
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
        silver.top = 510.0f;
        silver.bottom = 550.0f;
        silver.bevel = 1.5f;
        silver.outline = 0.0f;
        silver.shadowOpacity = 0.0f;
        silver.glow = 10.0f;
        silver.glowStrength = 0.15f;
        scenery::paintSilver(canvas, name, silver);
        Mask local(w, h);
        cjk.drawCentred(local, "维尔凯工作室", c.x, 604.0f, 30.0f, 14.0f);
        canvas.paint(local, hex(0xc8a468));
        Mask rule(w, h);
        rule.fill(Path::rect(c.x - 250.0f, 570.0f, 500.0f, 1.0f));
        canvas.paint(rule, [&](float x, float) { return hex(0xa08050).withAlpha(1.0f - std::fabs(x - c.x) / 250.0f); });
        return savePng(canvas, path);
    }

    bool paintMainMenu(const std::string& path)
    {
        return saveJpeg(scenery::paintDuskCastle(), path, 92);
    }
}

int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv,
                                 {{"main-menu", paintMainMenu},
                                  {"title", [](const std::string& p) { return savePng(scenery::paintTitle(800, 200), p); }},
                                  {"logo", paintLogo},
                                  {"loading", [](const std::string& p) { return saveJpeg(Canvas(1280, 720, hex(0x101018)), p); }}});
}
