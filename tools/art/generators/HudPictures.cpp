/// Paints the pictures of the battle HUD's command buttons:
///  - command-icons: one 64 x 64 badge per order, in columns (move, formation, no picture, then the skills
///    attack, charge, volley, firebolt, ward, knight's vow, hold the line, rest, defence), and one row per
///    button state: normal, highlighted (lit, gold halo), pushed (darker, pressed down a pixel) and disabled
///    (grey and dim). media/gui/Kestrion_CommandIcons.xml cuts it up, in the same order.
///  - info-banner: the band behind the battle's info caption, dark and see-through, fading out towards both
///    ends, between two thin gold rules that fade the same way.
///  - faction-kestrion, faction-wald, faction-militia: the sides' small emblems on the squad and target panels,
///    44 x 44, each a gold-rimmed shield: the kingdom's silver kestrel on blue, the Wald empire's silver wolf's
///    head on red, the village militia's gold oak leaf and acorns on green.
#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/Effects.h"
#include "tools/art/paint/Gradient.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Noise.h"
#include "tools/art/scenery/Emblems.h"
#include "tools/art/scenery/Generator.h"
#include "tools/art/scenery/Ornament.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace paint;

namespace
{
    // Badges are drawn at Scale times their final size, Size = 256, and then downsampled to 64.
    constexpr float Pi = 3.14159265f;
    constexpr int Icon = 64;
    constexpr int Scale = 4;
    constexpr int Size = Icon * Scale;

    using Motif = std::function<void(Canvas&, float)>;

    scenery::GoldStyle metal(float n) { return scenery::badgeMetal(n); }

    // Every mask made here is Size x Size, so it fits only the enlarged icon canvas and not the
    // emblem canvases.
    Mask shapeOf(const Path& path)
    {
        Mask m(Size, Size);
        m.fill(path);
        return m;
    }

    /// The badge every order sits on: a rounded square of dark enamel in a gold frame.
    Canvas badge(const Motif& motif, const Rgba& enamelTop, const Rgba& enamelBottom)
    {
        // The layers go down in this order: shadow, enamel plate, soft light, gold frame, and the
        // motif last, so the motif sits on top of the frame.
        const float n = static_cast<float>(Size);
        const float s = static_cast<float>(Scale);
        Canvas canvas(Size, Size);
        Mask plate = shapeOf(Path::roundRect(2.0f * s, 2.0f * s, n - 4.0f * s, n - 4.0f * s, 9.0f * s));
        castShadow(canvas, plate, 0.0f, 1.0f * s, 1.5f * s, Rgba(0, 0, 0), 0.6f);
        const Noise noise(17);
        canvas.paint(plate, [&](float x, float y) {
            // The grain adds up to 0.12 brightness, tinted slightly toward blue.
            const float grainValue = noise.fbm(x * 0.02f, y * 0.02f, 3) * 0.12f;
            Rgba c = mix(enamelTop, enamelBottom, y / n);
            // Alpha is forced to 1, so the plate is fully opaque wherever the mask covers.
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
        // The outer rectangle is inset 8 pixels and the inner one 20 pixels. That leaves a frame
        // 12 pixels wide at 256, or 3 pixels after downsampling.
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
        // This takes 21 samples. The path runs from (0.22n, 0.74n) to (0.68n, 0.38n), and the sine
        // lifts the middle: at t = 0.5, y = 0.44n.
        for (int i = 0; i <= 20; ++i)
        {
            const float t = i / 20.0f;
            arc.push_back(Vec2(n * (0.22f + 0.46f * t), n * (0.74f - 0.36f * t - 0.12f * std::sin(t * Pi))));
        }
        Mask body = shapeOf(Path::stroke(arc, n * 0.075f, n * 0.06f, false));
        // The arrowhead triangle is added into the same mask, so the shaft and the head are gilded
        // as one shape.
        body.fill(Path::polygon({Vec2(n * 0.58f, n * 0.22f), Vec2(n * 0.82f, n * 0.3f), Vec2(n * 0.64f, n * 0.5f)}));
        scenery::paintGold(c, body, metal(n));
    }

    void formationMotif(Canvas& c, float n)
    {
        // Nine shields in ranks.
        Mask ranks(Size, Size);
        // The nine shield centres sit at 0.3n, 0.5n and 0.7n on each axis.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                ranks.fill(scenery::heaterShield(Vec2(n * (0.3f + 0.2f * col), n * (0.3f + 0.2f * row)), n * 0.14f,
                                                 n * 0.16f));
        scenery::paintSilver(c, ranks, metal(n));
    }

    void noneMotif(Canvas& c, float n)
    {
        Mask ring = shapeOf(Path::circle(Vec2(n * 0.5f, n * 0.5f), n * 0.2f));
        // The two circles subtract to a band 0.05n wide: 12.8 pixels at 256, or 3.2 after
        // downsampling.
        ring.combine(shapeOf(Path::circle(Vec2(n * 0.5f, n * 0.5f), n * 0.15f)), Combine::Subtract);
        c.paint(ring, hex(0x6a7488), 0.8f);
    }

    void attackMotif(Canvas& c, float n)
    {
        Mask blades = shapeOf(scenery::sword(Vec2(n * 0.24f, n * 0.78f), Vec2(n * 0.8f, n * 0.2f), n * 0.07f));
        // The second sword mirrors the first, so the blades cross in an X.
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
            // Each speed streak is shifted 0.04n further right and 0.12n further down than the
            // last, trailing behind the lance.
            lines.fill(Path::stroke({Vec2(n * (0.16f + 0.04f * i), y + n * 0.12f), Vec2(n * (0.36f + 0.04f * i), y)},
                                    n * 0.025f, n * 0.01f, false));
        }
        c.paint(lines, hex(0xe8d9a8), 0.8f);
        Mask lance = shapeOf(Path::stroke({Vec2(n * 0.3f, n * 0.74f), Vec2(n * 0.7f, n * 0.34f)}, n * 0.06f, n * 0.04f, false));
        scenery::paintGold(c, lance, metal(n));
        // The head is painted after the lance in a different metal, so it covers the shaft's tip.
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
            // Odd-numbered arrows start 0.05n lower, which staggers the volley.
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
        // The blend runs from 0 at the bottom-left corner to 1 at the top-right. The tail's tip at
        // (0.16n, 0.84n) gives 0.16, mostly yellow; the tail's upper corners near the ball are
        // redder.
        c.paint(tail, [&](float x, float y) { return mix(hex(0xffc040), hex(0xd8301a), (x + (n - y)) / (2.0f * n)); }, 0.9f);
        glow(c, ball, hex(0xffb030), n * 0.1f, 1.0f);
        c.paint(ball, [&](float x, float y) {
            // The distance is measured from (0.56n, 0.4n), slightly up-left of the ball's centre,
            // and scaled by the radius. The hot white spot therefore sits off-centre, and the
            // colour is clamped to orange at the rim.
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
        // The glow is laid under the star before the star is gilded.
        glow(c, shapeOf(Path::circle(Vec2(n * 0.5f, n * 0.26f), n * 0.1f)), hex(0xffe9a0), n * 0.08f, 0.8f);
        Mask starShape = shapeOf(scenery::star(Vec2(n * 0.5f, n * 0.26f), n * 0.13f, n * 0.05f, 5));
        scenery::paintGold(c, starShape, metal(n));
        Mask blade = shapeOf(scenery::sword(Vec2(n * 0.5f, n * 0.44f), Vec2(n * 0.5f, n * 0.86f), n * 0.07f));
        scenery::paintSilver(c, blade, metal(n));
    }

    void holdTheLineMotif(Canvas& c, float n)
    {
        Mask wall(Size, Size);
        // The three plates start at 0.17n, 0.40n and 0.63n and are each 0.2n wide. The bosses
        // below are centred on the plates at 0.27n + 0.23n*i.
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
        // A smaller circle offset up and to the right cuts the disc, leaving a crescent that opens
        // toward the upper right.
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

    Canvas stateOf(const Canvas& icon, int state)
    {
        Canvas out(Icon, Icon);
        // State 0 returns the icon itself, and the empty out canvas goes unused.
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
            // Compositing at y = 1 shows the pushed icon one pixel lower than the other states.
            out.composite(icon, 0, 1);
            for (Rgba& p : out.data())
                p = Rgba(p.r * 0.72f, p.g * 0.72f, p.b * 0.76f, p.a);
            return out;
        }
        // Any state other than 0, 1 or 2 takes the disabled look.
        out.composite(icon, 0, 0);
        for (Rgba& p : out.data())
        {
            // This is a weighted luminance with weights 0.3, 0.59 and 0.11, dimmed to 60 percent,
            // with blue 5 percent higher and alpha cut to 85 percent.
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
        // The vector's order is the sheet's column order. Move and formation share blue enamel,
        // the four offensive skills red, and the last five green.
        const std::vector<Entry> icons = {
            {moveMotif, blueTop, blueBottom},          {formationMotif, blueTop, blueBottom},
            {noneMotif, blueTop, blueBottom},          {attackMotif, redTop, redBottom},
            {chargeMotif, redTop, redBottom},          {volleyMotif, redTop, redBottom},
            {fireboltMotif, redTop, redBottom},        {wardMotif, greenTop, greenBottom},
            {knightVowMotif, greenTop, greenBottom},   {holdTheLineMotif, greenTop, greenBottom},
            {restMotif, greenTop, greenBottom},        {defenceMotif, greenTop, greenBottom}};
        // Twelve columns by four state rows gives 768 x 256.
        Canvas sheet(Icon * static_cast<int>(icons.size()), Icon * 4);
        for (size_t i = 0; i < icons.size(); ++i)
        {
            // Each badge is painted and downsampled once, then reused for all four states.
            const Canvas icon = badge(icons[i].motif, icons[i].top, icons[i].bottom).downsampled(Scale);
            for (int state = 0; state < 4; ++state)
                sheet.composite(stateOf(icon, state), static_cast<int>(i) * Icon, state * Icon);
        }
        return savePng(sheet, path);
    }

    bool paintInfoBanner(const std::string& path)
    {
        // The banner is painted at 2400 x 288 and downsampled to 600 x 72.
        const int w = 600 * Scale;
        const int h = 72 * Scale;
        const float s = static_cast<float>(Scale);
        Canvas canvas(w, h);
        // How much of the band shows along it: nothing at the ends, all of it over the middle half.
        auto along = [&](float x) {
            // t is 0 at the centre and 1 at either end. For x = 0.8w, t = 0.6, the smoothstep
            // gives about 0.18, and along is about 0.82.
            const float t = std::fabs(x / w - 0.5f) * 2.0f;
            return 1.0f - smoothstep(0.45f, 1.0f, t);
        };
        const Noise noise(29);
        canvas.fillWith([&](float x, float y) {
            // The across factor is 1 on the middle line and 0.65 at the top and bottom edges.
            const float across = 1.0f - 0.35f * std::fabs(y / h - 0.5f) * 2.0f;
            const float cloud = noise.fbm(x * 0.004f, y * 0.01f, 3) * 0.08f;
            return Rgba(0.03f + cloud * 0.4f, 0.04f + cloud * 0.4f, 0.08f + cloud, 0.72f * along(x) * across);
        });
        const Gradient gold = scenery::goldRamp();
        // The rules sit at y = 20 and y = 260 on the large canvas. Each is 6.4 pixels tall, which
        // becomes 1.6 after downsampling.
        for (const float y : {5.0f * s, h - 7.0f * s})
        {
            Mask rule(w, h);
            rule.fill(Path::rect(0.0f, y, static_cast<float>(w), 1.6f * s));
            // Toward the middle the rule moves up the gold ramp from 0.35 to 0.75 and becomes
            // opaque. At the ends it reaches alpha 0.
            canvas.paint(rule, [&](float x, float) { return gold.at(0.35f + 0.4f * along(x)).withAlpha(along(x)); });
        }
        return savePng(canvas.downsampled(Scale), path);
    }

    // ---- the sides' emblems --------------------------------------------------------------------------------

    constexpr int EmblemSize = 44;
    // Emblems are painted at 512 and resized straight to 44.
    constexpr int EmblemCanvas = 512;

    /// A charge of the shield, painted on the 512 canvas around the shield's centre.
    using Charge = std::function<void(Canvas&, Vec2)>;

    bool paintFactionEmblem(const std::string& path, const Rgba& fieldLight, const Rgba& fieldDark, const Charge& charge)
    {
        Canvas canvas(EmblemCanvas, EmblemCanvas);
        // The centre sits slightly below the canvas middle. The same point is handed to the
        // charge, so each charge is placed relative to the shield.
        const Vec2 c(256.0f, 262.0f);
        scenery::paintShield(canvas, c, 400.0f, 470.0f, fieldLight, fieldDark);
        charge(canvas, c);
        return savePng(canvas.resized(EmblemSize, EmblemSize), path);
    }

    scenery::GoldStyle chargeMetal(float top, float bottom)
    {
        scenery::GoldStyle style;
        style.top = top;
        style.bottom = bottom;
        style.bevel = 7.0f;
        style.outline = 6.0f;
        style.outlineColour = Rgba(0.04f, 0.03f, 0.05f, 0.9f);
        style.shadowOffset = 8.0f;
        style.shadowSoftness = 6.0f;
        style.shadowOpacity = 0.6f;
        return style;
    }

    void kestrelCharge(Canvas& canvas, Vec2 c)
    {
        // The span runs from 150 above to 120 below the centre. The bevel and outline are thinned
        // to 5 for the bird's finer detail.
        scenery::GoldStyle silver = chargeMetal(c.y - 150.0f, c.y + 120.0f);
        silver.bevel = 5.0f;
        silver.outline = 5.0f;
        scenery::paintKestrel(canvas, Vec2(c.x, c.y - 10.0f), 340.0f, silver);
    }

    /// A wolf's head seen from the front, ears up and the ruff of its cheeks spread, centred on c, s wide.
    Path wolfHead(Vec2 c, float s)
    {
        // The right half is given in units of s around c. The first point, (0, -0.30), and the
        // last, (0, 0.62), lie on the centre line.
        const std::vector<Vec2> right = {{0.0f, -0.30f}, {0.17f, -0.27f}, {0.40f, -0.56f}, {0.40f, -0.12f}, {0.52f, 0.08f},
                                         {0.32f, 0.13f}, {0.38f, 0.30f}, {0.15f, 0.34f}, {0.09f, 0.56f}, {0.0f, 0.62f}};
        std::vector<Vec2> outline;
        for (const Vec2& p : right)
            outline.emplace_back(c.x + p.x * s, c.y + p.y * s);
        // The reverse walk skips the last point and stops before the first. Both lie on the axis,
        // so neither is emitted twice, and the mirrored left half adds 8 vertices to the 10.
        for (auto p = right.rbegin() + 1; p + 1 != right.rend(); ++p)
            outline.emplace_back(c.x - p->x * s, c.y + p->y * s);
        return Path::polygon(outline).orientPositive();
    }

    void wolfCharge(Canvas& canvas, Vec2 c)
    {
        // With s = 270 the head spans about 151 pixels above and 167 below its centre, and 140 to
        // each side.
        const float s = 270.0f;
        const Vec2 head(c.x, c.y - 6.0f);
        Mask shape(EmblemCanvas, EmblemCanvas);
        shape.fill(wolfHead(head, s));
        // The eyes and the inside of the ears cut away: the red field looks through them.
        Mask cut(EmblemCanvas, EmblemCanvas);
        for (float side : {-1.0f, 1.0f})
        {
            // The tilt flips sign with side, so the two eye slits mirror each other.
            cut.fill(Path::ellipse(Vec2(head.x + side * 0.16f * s, head.y + 0.02f * s), 0.075f * s, 0.03f * s, side * 0.45f));
            cut.fill(Path::polygon({Vec2(head.x + side * 0.21f * s, head.y - 0.26f * s), Vec2(head.x + side * 0.35f * s, head.y - 0.44f * s),
                                    Vec2(head.x + side * 0.34f * s, head.y - 0.17f * s)}));
        }
        shape.combine(cut, Combine::Subtract);
        // The metal gradient spans 0.6s above and below the head's centre, covering the ears and
        // the chin.
        scenery::paintSilver(canvas, shape, chargeMetal(head.y - 0.6f * s, head.y + 0.6f * s));
        Mask nose(EmblemCanvas, EmblemCanvas);
        // The nose sits at 0.55s, just above the chin point at 0.62s, and is painted flat over the
        // silver.
        nose.fill(Path::ellipse(Vec2(head.x, head.y + 0.55f * s), 0.07f * s, 0.045f * s));
        canvas.paint(nose, hex(0x141016));
    }

    /// An oak leaf pointing up from its stalk at base, length long: lobes wave along both sides.
    Path oakLeaf(Vec2 base, float length, float turn)
    {
        std::vector<Vec2> left;
        std::vector<Vec2> right;
        const int steps = 60;
        for (int i = 0; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / steps;
            // The phase starts at 0.08 so that the base has some width. At t = 0, sin gives about
            // 0.25, and the power 0.7 brings it to about 0.38. At t = 1 the sine is 0, giving a
            // pointed tip.
            const float body = std::pow(std::max(0.0f, std::sin(Pi * (0.08f + 0.92f * t))), 0.7f);
            // This makes 3.5 waves along the leaf, scaling the half-width between 0.4 and 1.0.
            const float lobes = 0.7f + 0.3f * std::cos(t * Pi * 2.0f * 3.5f);
            const float half = length * 0.26f * body * lobes;
            const float y = -t * length;
            left.emplace_back(-half, y);
            right.emplace_back(half, y);
        }
        std::vector<Vec2> outline(left.begin(), left.end());
        // The left side runs base to tip and the right side tip to base, so the points trace one
        // closed outline.
        outline.insert(outline.end(), right.rbegin(), right.rend());
        // The leaf is rotated about its stalk and then moved to base.
        const Affine place = Affine::rotation(turn).then(Affine::translation(base.x, base.y));
        std::vector<Vec2> placed;
        for (const Vec2& p : outline)
            placed.push_back(place.apply(p));
        Path leaf = Path::smoothClosed(placed);
        // The stalk reaches 0.12 * length below the base and 0.1 * length into the blade.
        leaf.add(Path::stroke({place.apply(Vec2(0.0f, length * 0.12f)), place.apply(Vec2(0.0f, -length * 0.1f))}, length * 0.05f, length * 0.04f));
        return leaf.orientPositive();
    }

    void oakCharge(Canvas& canvas, Vec2 c)
    {
        const float length = 300.0f;
        // With length 300, the leaf runs from 130 below the centre to 170 above it.
        const Vec2 base(c.x, c.y + 130.0f);
        Mask leaf(EmblemCanvas, EmblemCanvas);
        leaf.fill(oakLeaf(base, length, 0.0f));
        scenery::paintGold(canvas, leaf, chargeMetal(base.y - length, base.y));
        // The midrib and the veins.
        Mask veins(EmblemCanvas, EmblemCanvas);
        veins.fill(Path::stroke({Vec2(base.x, base.y - 10.0f), Vec2(base.x, base.y - length * 0.9f)}, 7.0f, 3.0f));
        for (int i = 1; i <= 3; ++i)
            for (float side : {-1.0f, 1.0f})
            {
                // The vein pairs leave the midrib at 120, 180 and 240 above the base. Each vein
                // rises 26 pixels over 48 pixels outward.
                const float y = base.y - length * (0.2f + 0.2f * i);
                veins.fill(Path::stroke({Vec2(base.x, y + 16.0f), Vec2(base.x + side * length * 0.16f, y - 10.0f)}, 4.0f, 2.0f));
            }
        canvas.paint(veins, hex(0x5a3a10), 0.8f);
        // Two acorns at the stalk.
        for (float side : {-1.0f, 1.0f})
        {
            // The acorns sit 64 pixels either side of the stalk.
            const Vec2 at(base.x + side * 64.0f, base.y - 12.0f);
            Mask nut(EmblemCanvas, EmblemCanvas);
            nut.fill(Path::ellipse(Vec2(at.x, at.y + 18.0f), 24.0f, 30.0f));
            scenery::paintGold(canvas, nut, chargeMetal(at.y - 10.0f, at.y + 50.0f));
            Mask cup(EmblemCanvas, EmblemCanvas);
            cup.fill(Path::ellipse(Vec2(at.x, at.y), 30.0f, 17.0f));
            // The cup is painted after the nut, so it covers the nut's top.
            scenery::paintSilver(canvas, cup, chargeMetal(at.y - 20.0f, at.y + 20.0f));
        }
    }
}

int main(int argc, char** argv)
{
    // Each output name is paired with the function that writes that picture to the given path and
    // reports success.
    return scenery::runGenerator(
        argc, argv,
        {{"command-icons", paintCommandIcons},
         {"info-banner", paintInfoBanner},
         {"faction-kestrion",
          [](const std::string& path) { return paintFactionEmblem(path, hex(0x3c6fd0), hex(0x0d1f5c), kestrelCharge); }},
         {"faction-wald",
          [](const std::string& path) { return paintFactionEmblem(path, hex(0xc8302a), hex(0x3a0808), wolfCharge); }},
         {"faction-militia",
          [](const std::string& path) { return paintFactionEmblem(path, hex(0x4e8a3a), hex(0x0f2a0c), oakCharge); }}});
}
