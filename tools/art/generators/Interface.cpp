/// Draws the story stage's interface pictures and the particle texture:
///  - textbox: the dialog box, a dark translucent panel with a soft inner gradient, a thin double gold
///    border and small gold corner diamonds;
///  - cursor-page / cursor-line: the two "click to go on" marks, a gold down-pointing triangle (end of page)
///    and a gold chevron (end of line);
///  - flare: a soft round white spot with premultiplied colour, for additive particles.
#include "tools/art/paint/Effects.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Noise.h"
#include "tools/art/scenery/Generator.h"
#include "tools/art/scenery/Ornament.h"

#include <cmath>

using namespace paint;

namespace
{
    Path diamond(Vec2 c, float rx, float ry)
    {
        return Path::polygon({Vec2(c.x, c.y - ry), Vec2(c.x + rx, c.y), Vec2(c.x, c.y + ry), Vec2(c.x - rx, c.y)});
    }

    Mask ring(int w, int h, float inset, float radius, float thickness)
    {
        Mask outer(w, h);
        outer.fill(Path::roundRect(inset, inset, w - 2 * inset, h - 2 * inset, radius));
        Mask inner(w, h);
        inner.fill(Path::roundRect(inset + thickness, inset + thickness, w - 2 * (inset + thickness),
                                   h - 2 * (inset + thickness), std::max(0.0f, radius - thickness)));
        return outer.combine(inner, Combine::Subtract);
    }

    bool paintTextBox(const std::string& path)
    {
        const int w = 1200;
        const int h = 200;
        Canvas canvas(w, h);
        const float radius = 14.0f;

        // The panel: deep blue-black, a little lighter toward the top, with a faint cloth-like texture.
        Mask panel(w, h);
        panel.fill(Path::roundRect(3, 3, w - 6, h - 6, radius));
        const Noise noise(41);
        canvas.paint(panel, [&](float x, float y) {
            const float t = y / h;
            Rgba c = mix(hex(0x1d2538), hex(0x080b14), std::pow(t, 0.7f));
            const float n = (noise.fbm(x * 0.004f, y * 0.03f, 3) - 0.5f) * 0.07f;
            c = Rgba(c.r + n, c.g + n, c.b + n * 1.2f);
            return c.withAlpha(0.80f + 0.08f * t);
        });
        // A soft inner glow along the edges so the panel reads as a pane rather than a hole.
        Mask edge = panel.shrunk(2.0f);
        Mask innerGlow = panel;
        innerGlow.combine(edge.blurred(10.0f), Combine::Subtract);
        canvas.paint(innerGlow, hex(0x6f86b8), 0.22f, Blend::Screen);
        // A sheen across the upper part.
        canvas.paint(panel, [&](float, float y) { return hex(0x9fb4e0).withAlpha(0.10f * (1.0f - smoothstep(0.0f, 0.45f, y / h))); }, 1.0f, Blend::Screen);

        scenery::GoldStyle gold;
        gold.top = 0.0f;
        gold.bottom = static_cast<float>(h);
        gold.bevel = 1.0f;
        gold.outline = 0.8f;
        gold.outlineColour = Rgba(0.05f, 0.03f, 0.01f, 0.7f);
        gold.shadowOpacity = 0.0f;
        gold.shine = 0.5f;
        scenery::paintGold(canvas, ring(w, h, 7.0f, radius - 3.0f, 2.2f), gold);
        Mask fine = ring(w, h, 12.0f, radius - 7.0f, 1.0f);
        canvas.paint(fine, hex(0xd9b25f), 0.55f);

        Mask ornaments(w, h);
        const float m = 9.0f;
        for (Vec2 c : {Vec2(m, m), Vec2(w - m, m), Vec2(m, h - m), Vec2(w - m, h - m)})
            ornaments.fill(diamond(c, 7.0f, 7.0f));
        ornaments.fill(diamond(Vec2(w * 0.5f, 8.0f), 14.0f, 5.5f));
        ornaments.fill(diamond(Vec2(w * 0.5f, h - 8.0f), 14.0f, 5.5f));
        for (float side : {-1.0f, 1.0f})
        {
            ornaments.fill(diamond(Vec2(w * 0.5f + side * 22.0f, 8.0f), 4.0f, 3.0f));
            ornaments.fill(diamond(Vec2(w * 0.5f + side * 22.0f, h - 8.0f), 4.0f, 3.0f));
        }
        gold.bevel = 2.0f;
        gold.outline = 1.2f;
        gold.shadowOpacity = 0.5f;
        gold.shadowOffset = 1.5f;
        gold.shadowSoftness = 2.0f;
        scenery::paintGold(canvas, ornaments, gold);
        return savePng(canvas, path);
    }

    /// Cursors are drawn eight times larger and brought down, which gives clean edges at 24 pixels.
    bool paintCursor(const std::string& path, bool pageBreak)
    {
        const int scale = 8;
        const int size = 24 * scale;
        Canvas canvas(size, size);
        Mask shape(size, size);
        const float c = size * 0.5f;
        if (pageBreak)
        {
            shape.fill(Path::polygon({Vec2(c - 62, c - 40), Vec2(c + 62, c - 40), Vec2(c, c + 52)}));
        }
        else
        {
            // A chevron pointing down: two strokes meeting at the bottom.
            const std::vector<Vec2> line{Vec2(c - 58, c - 34), Vec2(c, c + 30), Vec2(c + 58, c - 34)};
            shape.fill(Path::stroke(line, 30.0f, 30.0f, true));
        }
        scenery::GoldStyle gold;
        gold.top = c - 45;
        gold.bottom = c + 50;
        gold.bevel = 9.0f;
        gold.outline = 9.0f;
        gold.shadowOffset = 6.0f;
        gold.shadowSoftness = 6.0f;
        gold.glow = 14.0f;
        gold.glowStrength = 0.45f;
        scenery::paintGold(canvas, shape, gold);
        return savePng(canvas.downsampled(scale), path);
    }

    bool paintFlare(const std::string& path)
    {
        const int size = 64;
        Canvas canvas(size, size);
        const float c = size * 0.5f;
        canvas.fillWith([&](float x, float y) {
            const float r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
            if (r >= 1.0f)
                return Rgba(1.0f, 1.0f, 1.0f, 0.0f);
            // A bright core in a wide soft halo that reaches zero exactly at the rim.
            const float core = std::exp(-r * r * 14.0f);
            const float halo = (1.0f - r) * (1.0f - r);
            return Rgba(1.0f, 1.0f, 1.0f, clamp01(0.65f * core + 0.45f * halo));
        });
        // Additive blending ignores alpha, so the colour itself must fade out.
        return savePng(canvas, path, AlphaOutput::Premultiplied);
    }
}

int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv,
                                 {{"textbox", paintTextBox},
                                  {"cursor-page", [](const std::string& p) { return paintCursor(p, true); }},
                                  {"cursor-line", [](const std::string& p) { return paintCursor(p, false); }},
                                  {"flare", paintFlare}});
}
