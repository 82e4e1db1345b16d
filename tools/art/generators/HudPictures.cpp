/// Paints the pictures of the battle HUD's command buttons:
///  - command-icons: one 64 x 64 badge per order, in columns (move, formation, no picture, then the skills
///    attack, charge, volley, firebolt, ward, knight's vow, hold the line, rest, defence, war cry, heal,
///    lookout), and one row per
///    button state: normal, highlighted (lit, gold halo), pushed (darker, pressed down a pixel) and disabled
///    (grey and dim). media/gui/Kestrion_CommandIcons.xml cuts it up, in the same order.
///  - info-banner: the band behind the battle's info caption, dark and see-through, fading out towards both
///    ends, between two thin gold rules that fade the same way.
#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/Effects.h"
#include "tools/art/paint/Gradient.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Noise.h"
#include "tools/art/scenery/Emblems.h"
#include "tools/art/scenery/Generator.h"
#include "tools/art/scenery/Ornament.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace paint;

namespace
{
    constexpr float Pi = 3.14159265f;
    constexpr int Icon = 64;
    constexpr int Scale = 4;
    constexpr int Size = Icon * Scale;

    using Motif = std::function<void(Canvas&, float)>;

    scenery::GoldStyle metal(float n) { return scenery::badgeMetal(n); }

    Mask shapeOf(const Path& path)
    {
        Mask m(Size, Size);
        m.fill(path);
        return m;
    }

    /// The badge every order sits on: a rounded square of dark enamel in a gold frame.
    Canvas badge(const Motif& motif, const Rgba& enamelTop, const Rgba& enamelBottom)
    {
        const float n = static_cast<float>(Size);
        const float s = static_cast<float>(Scale);
        Canvas canvas(Size, Size);
        Mask plate = shapeOf(Path::roundRect(2.0f * s, 2.0f * s, n - 4.0f * s, n - 4.0f * s, 9.0f * s));
        castShadow(canvas, plate, 0.0f, 1.0f * s, 1.5f * s, Rgba(0, 0, 0), 0.6f);
        const Noise noise(17);
        canvas.paint(plate, [&](float x, float y) {
            const float grainValue = noise.fbm(x * 0.02f, y * 0.02f, 3) * 0.12f;
            Rgba c = mix(enamelTop, enamelBottom, y / n);
            return Rgba(c.r + grainValue * 0.3f, c.g + grainValue * 0.3f, c.b + grainValue * 0.4f, 1.0f);
        });
        radialLight(canvas, n * 0.5f, n * 0.35f, n * 0.5f, hex(0x8fa6d8), 0.18f);
        scenery::GoldStyle ring;
        ring.top = 0.0f;
        ring.bottom = n;
        ring.bevel = 1.6f * s;
        ring.outline = 0.5f * s;
        ring.shadowOpacity = 0.0f;
        Mask rim = shapeOf(Path::roundRect(2.0f * s, 2.0f * s, n - 4.0f * s, n - 4.0f * s, 9.0f * s));
        rim.combine(shapeOf(Path::roundRect(5.0f * s, 5.0f * s, n - 10.0f * s, n - 10.0f * s, 7.0f * s)),
                    Combine::Subtract);
        scenery::paintGold(canvas, rim, ring);
        motif(canvas, n);
        return canvas;
    }

    void moveMotif(Canvas& c, float n)
    {
        // A marching arrow bending forward, with the footprints it leaves.
        std::vector<Vec2> arc;
        for (int i = 0; i <= 20; ++i)
        {
            const float t = i / 20.0f;
            arc.push_back(Vec2(n * (0.22f + 0.46f * t), n * (0.74f - 0.36f * t - 0.12f * std::sin(t * Pi))));
        }
        Mask body = shapeOf(Path::stroke(arc, n * 0.075f, n * 0.06f, false));
        body.fill(Path::polygon({Vec2(n * 0.58f, n * 0.22f), Vec2(n * 0.82f, n * 0.3f), Vec2(n * 0.64f, n * 0.5f)}));
        scenery::paintGold(c, body, metal(n));
    }

    void formationMotif(Canvas& c, float n)
    {
        // Nine shields in ranks.
        Mask ranks(Size, Size);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                ranks.fill(scenery::heaterShield(Vec2(n * (0.3f + 0.2f * col), n * (0.3f + 0.2f * row)), n * 0.14f,
                                                 n * 0.16f));
        scenery::paintSilver(c, ranks, metal(n));
    }

    void noneMotif(Canvas& c, float n)
    {
        Mask ring = shapeOf(Path::circle(Vec2(n * 0.5f, n * 0.5f), n * 0.2f));
        ring.combine(shapeOf(Path::circle(Vec2(n * 0.5f, n * 0.5f), n * 0.15f)), Combine::Subtract);
        c.paint(ring, hex(0x6a7488), 0.8f);
    }

    void attackMotif(Canvas& c, float n)
    {
        Mask blades = shapeOf(scenery::sword(Vec2(n * 0.24f, n * 0.78f), Vec2(n * 0.8f, n * 0.2f), n * 0.07f));
        blades.fill(scenery::sword(Vec2(n * 0.76f, n * 0.78f), Vec2(n * 0.2f, n * 0.2f), n * 0.07f));
        scenery::paintSilver(c, blades, metal(n));
    }

    void chargeMotif(Canvas& c, float n)
    {
        // A couched lance and the rush behind it.
        Mask lines(Size, Size);
        for (int i = 0; i < 3; ++i)
        {
            const float y = n * (0.36f + 0.12f * i);
            lines.fill(Path::stroke({Vec2(n * (0.16f + 0.04f * i), y + n * 0.12f), Vec2(n * (0.36f + 0.04f * i), y)},
                                    n * 0.025f, n * 0.01f, false));
        }
        c.paint(lines, hex(0xe8d9a8), 0.8f);
        Mask lance = shapeOf(Path::stroke({Vec2(n * 0.3f, n * 0.74f), Vec2(n * 0.7f, n * 0.34f)}, n * 0.06f, n * 0.04f, false));
        scenery::paintGold(c, lance, metal(n));
        Mask head = shapeOf(Path::polygon({Vec2(n * 0.64f, n * 0.32f), Vec2(n * 0.84f, n * 0.18f), Vec2(n * 0.72f, n * 0.4f)}));
        scenery::paintSilver(c, head, metal(n));
    }

    void volleyMotif(Canvas& c, float n)
    {
        Mask arrows(Size, Size);
        for (int i = 0; i < 3; ++i)
        {
            const float x = n * (0.3f + 0.2f * i);
            const float top = n * (0.2f + 0.05f * (i % 2));
            arrows.fill(Path::stroke({Vec2(x - n * 0.08f, top), Vec2(x + n * 0.04f, top + n * 0.46f)}, n * 0.03f, n * 0.03f, false));
            const Vec2 tip(x + n * 0.06f, top + n * 0.56f);
            arrows.fill(Path::polygon({Vec2(tip.x - n * 0.07f, tip.y - n * 0.12f), tip, Vec2(tip.x + n * 0.04f, tip.y - n * 0.14f)}));
        }
        scenery::paintSilver(c, arrows, metal(n));
    }

    void fireboltMotif(Canvas& c, float n)
    {
        Mask ball = shapeOf(Path::circle(Vec2(n * 0.58f, n * 0.42f), n * 0.16f));
        Mask tail = shapeOf(Path::polygon({Vec2(n * 0.46f, n * 0.32f), Vec2(n * 0.16f, n * 0.84f), Vec2(n * 0.68f, n * 0.52f)}));
        glow(c, tail, hex(0xff6a1a), n * 0.08f, 0.9f);
        c.paint(tail, [&](float x, float y) { return mix(hex(0xffc040), hex(0xd8301a), (x + (n - y)) / (2.0f * n)); }, 0.9f);
        glow(c, ball, hex(0xffb030), n * 0.1f, 1.0f);
        c.paint(ball, [&](float x, float y) {
            const float d = std::hypot(x - n * 0.56f, y - n * 0.4f) / (n * 0.16f);
            return mix(hex(0xfff6c8), hex(0xff7a20), clamp01(d));
        });
    }

    void wardMotif(Canvas& c, float n)
    {
        Mask shield = shapeOf(scenery::heaterShield(Vec2(n * 0.5f, n * 0.52f), n * 0.42f, n * 0.5f));
        glow(c, shield, hex(0x60b8ff), n * 0.09f, 0.9f);
        c.paint(shield, [&](float, float y) { return mix(hex(0x9ad8ff), hex(0x2a5cc8), y / n).withAlpha(0.85f); });
        Mask rune = shapeOf(scenery::star(Vec2(n * 0.5f, n * 0.5f), n * 0.12f, n * 0.05f, 4));
        c.paint(rune, hex(0xffffff), 0.9f);
    }

    void knightVowMotif(Canvas& c, float n)
    {
        glow(c, shapeOf(Path::circle(Vec2(n * 0.5f, n * 0.26f), n * 0.1f)), hex(0xffe9a0), n * 0.08f, 0.8f);
        Mask starShape = shapeOf(scenery::star(Vec2(n * 0.5f, n * 0.26f), n * 0.13f, n * 0.05f, 5));
        scenery::paintGold(c, starShape, metal(n));
        Mask blade = shapeOf(scenery::sword(Vec2(n * 0.5f, n * 0.44f), Vec2(n * 0.5f, n * 0.86f), n * 0.07f));
        scenery::paintSilver(c, blade, metal(n));
    }

    void holdTheLineMotif(Canvas& c, float n)
    {
        Mask wall(Size, Size);
        for (int i = 0; i < 3; ++i)
            wall.fill(Path::roundRect(n * (0.17f + 0.23f * i), n * 0.26f, n * 0.2f, n * 0.5f, n * 0.03f));
        scenery::paintSilver(c, wall, metal(n));
        Mask bosses(Size, Size);
        for (int i = 0; i < 3; ++i)
            bosses.fill(Path::circle(Vec2(n * (0.27f + 0.23f * i), n * 0.5f), n * 0.045f));
        scenery::paintGold(c, bosses, metal(n));
    }

    void restMotif(Canvas& c, float n)
    {
        // A crescent moon over a camp fire.
        Mask moon = shapeOf(Path::circle(Vec2(n * 0.4f, n * 0.34f), n * 0.16f));
        moon.combine(shapeOf(Path::circle(Vec2(n * 0.48f, n * 0.28f), n * 0.14f)), Combine::Subtract);
        glow(c, moon, hex(0xfff0b0), n * 0.05f, 0.6f);
        scenery::paintGold(c, moon, metal(n));
        Mask logs = shapeOf(Path::stroke({Vec2(n * 0.5f, n * 0.8f), Vec2(n * 0.78f, n * 0.7f)}, n * 0.05f, n * 0.05f, false));
        logs.fill(Path::stroke({Vec2(n * 0.5f, n * 0.7f), Vec2(n * 0.78f, n * 0.8f)}, n * 0.05f, n * 0.05f, false));
        c.paint(logs, hex(0x6a4226));
        Mask flame = shapeOf(Path::polygon({Vec2(n * 0.56f, n * 0.72f), Vec2(n * 0.64f, n * 0.48f), Vec2(n * 0.72f, n * 0.72f)}));
        glow(c, flame, hex(0xff8a20), n * 0.05f, 0.8f);
        c.paint(flame, hex(0xffb840));
    }

    void defenceMotif(Canvas& c, float n)
    {
        Mask shield = shapeOf(scenery::heaterShield(Vec2(n * 0.5f, n * 0.52f), n * 0.44f, n * 0.52f));
        scenery::paintSilver(c, shield, metal(n));
        Mask cross = shapeOf(Path::rect(n * 0.46f, n * 0.32f, n * 0.08f, n * 0.4f));
        cross.fill(Path::rect(n * 0.34f, n * 0.44f, n * 0.32f, n * 0.08f));
        c.paint(cross, hex(0xa8262a));
    }

    void warCryMotif(Canvas& c, float n)
    {
        // A war horn, its call spreading in three arcs.
        std::vector<Vec2> bend;
        for (int i = 0; i <= 16; ++i)
        {
            const float t = i / 16.0f;
            bend.push_back(Vec2(n * (0.2f + 0.42f * t), n * (0.66f - 0.2f * std::sin(t * Pi * 0.9f))));
        }
        Mask horn = shapeOf(Path::stroke(bend, n * 0.04f, n * 0.16f, false));
        scenery::paintGold(c, horn, metal(n));
        Mask calls(Size, Size);
        for (int i = 0; i < 3; ++i)
        {
            std::vector<Vec2> arc;
            const float r = n * (0.1f + 0.08f * i);
            for (int k = 0; k <= 10; ++k)
            {
                const float a = -0.7f + 1.4f * k / 10.0f;
                arc.push_back(Vec2(n * 0.66f + r * std::cos(a), n * 0.5f + r * std::sin(a)));
            }
            calls.fill(Path::stroke(arc, n * 0.025f, n * 0.025f, true));
        }
        glow(c, calls, hex(0xffd27a), n * 0.03f, 0.6f);
        c.paint(calls, hex(0xfff0c8), 0.9f);
    }

    void healMotif(Canvas& c, float n)
    {
        // A cross of light over cupped motes.
        Mask cross = shapeOf(Path::roundRect(n * 0.43f, n * 0.22f, n * 0.14f, n * 0.5f, n * 0.03f));
        cross.fill(Path::roundRect(n * 0.25f, n * 0.4f, n * 0.5f, n * 0.14f, n * 0.03f));
        glow(c, cross, hex(0x8af0b0), n * 0.1f, 0.9f);
        c.paint(cross, [&](float, float y) { return mix(hex(0xffffff), hex(0x9ae8c0), y / n); });
        Mask motes(Size, Size);
        for (int i = 0; i < 5; ++i)
            motes.fill(Path::circle(Vec2(n * (0.26f + 0.12f * i), n * (0.8f - 0.04f * (i % 2))), n * 0.025f));
        c.paint(motes, hex(0xfff3b0), 0.9f);
    }

    void lookoutMotif(Canvas& c, float n)
    {
        // An open eye under the brim of a raised hand.
        Mask eye = shapeOf(Path::smoothClosed({Vec2(n * 0.18f, n * 0.56f), Vec2(n * 0.5f, n * 0.36f),
                                                Vec2(n * 0.82f, n * 0.56f), Vec2(n * 0.5f, n * 0.74f)}));
        scenery::paintSilver(c, eye, metal(n));
        Mask iris = shapeOf(Path::circle(Vec2(n * 0.5f, n * 0.55f), n * 0.12f));
        c.paint(iris, [&](float x, float y) {
            const float d = std::hypot(x - n * 0.5f, y - n * 0.55f) / (n * 0.12f);
            return mix(hex(0x7fd0ff), hex(0x1a4a8a), clamp01(d));
        });
        c.paint(shapeOf(Path::circle(Vec2(n * 0.5f, n * 0.55f), n * 0.05f)), hex(0x0a0f18));
        Mask brim = shapeOf(Path::stroke({Vec2(n * 0.2f, n * 0.3f), Vec2(n * 0.5f, n * 0.2f), Vec2(n * 0.8f, n * 0.3f)},
                                         n * 0.05f, n * 0.05f, true));
        scenery::paintGold(c, brim, metal(n));
    }

    Canvas stateOf(const Canvas& icon, int state)
    {
        Canvas out(Icon, Icon);
        if (state == 0)
            return icon;
        if (state == 1)
        {
            out.composite(icon, 0, 0);
            for (Rgba& p : out.data())
                p = Rgba(std::min(p.r * 1.22f + 0.03f * p.a, p.a), std::min(p.g * 1.18f + 0.02f * p.a, p.a),
                         std::min(p.b * 1.08f, p.a), p.a);
            return out;
        }
        if (state == 2)
        {
            out.composite(icon, 0, 1);
            for (Rgba& p : out.data())
                p = Rgba(p.r * 0.72f, p.g * 0.72f, p.b * 0.76f, p.a);
            return out;
        }
        out.composite(icon, 0, 0);
        for (Rgba& p : out.data())
        {
            const float grey = (p.r * 0.3f + p.g * 0.59f + p.b * 0.11f) * 0.6f;
            p = Rgba(grey, grey, grey * 1.05f, p.a * 0.85f);
        }
        return out;
    }

    bool paintCommandIcons(const std::string& path)
    {
        const Rgba blueTop = hex(0x2a3552), blueBottom = hex(0x0d1220);
        const Rgba redTop = hex(0x4a2228), redBottom = hex(0x180a0c);
        const Rgba greenTop = hex(0x24402e), greenBottom = hex(0x0b160e);
        struct Entry
        {
            Motif motif;
            Rgba top, bottom;
        };
        const std::vector<Entry> icons = {
            {moveMotif, blueTop, blueBottom},          {formationMotif, blueTop, blueBottom},
            {noneMotif, blueTop, blueBottom},          {attackMotif, redTop, redBottom},
            {chargeMotif, redTop, redBottom},          {volleyMotif, redTop, redBottom},
            {fireboltMotif, redTop, redBottom},        {wardMotif, greenTop, greenBottom},
            {knightVowMotif, greenTop, greenBottom},   {holdTheLineMotif, greenTop, greenBottom},
            {restMotif, greenTop, greenBottom},        {defenceMotif, greenTop, greenBottom},
            {warCryMotif, redTop, redBottom},          {healMotif, greenTop, greenBottom},
            {lookoutMotif, blueTop, blueBottom}};
        Canvas sheet(Icon * static_cast<int>(icons.size()), Icon * 4);
        for (size_t i = 0; i < icons.size(); ++i)
        {
            const Canvas icon = badge(icons[i].motif, icons[i].top, icons[i].bottom).downsampled(Scale);
            for (int state = 0; state < 4; ++state)
                sheet.composite(stateOf(icon, state), static_cast<int>(i) * Icon, state * Icon);
        }
        return savePng(sheet, path);
    }

    bool paintInfoBanner(const std::string& path)
    {
        const int w = 600 * Scale;
        const int h = 72 * Scale;
        const float s = static_cast<float>(Scale);
        Canvas canvas(w, h);
        // How much of the band shows along it: nothing at the ends, all of it over the middle half.
        auto along = [&](float x) {
            const float t = std::fabs(x / w - 0.5f) * 2.0f;
            return 1.0f - smoothstep(0.45f, 1.0f, t);
        };
        const Noise noise(29);
        canvas.fillWith([&](float x, float y) {
            const float across = 1.0f - 0.35f * std::fabs(y / h - 0.5f) * 2.0f;
            const float cloud = noise.fbm(x * 0.004f, y * 0.01f, 3) * 0.08f;
            return Rgba(0.03f + cloud * 0.4f, 0.04f + cloud * 0.4f, 0.08f + cloud, 0.72f * along(x) * across);
        });
        const Gradient gold = scenery::goldRamp();
        for (const float y : {5.0f * s, h - 7.0f * s})
        {
            Mask rule(w, h);
            rule.fill(Path::rect(0.0f, y, static_cast<float>(w), 1.6f * s));
            canvas.paint(rule, [&](float x, float) { return gold.at(0.35f + 0.4f * along(x)).withAlpha(along(x)); });
        }
        return savePng(canvas.downsampled(Scale), path);
    }
}

int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv, {{"command-icons", paintCommandIcons}, {"info-banner", paintInfoBanner}});
}
