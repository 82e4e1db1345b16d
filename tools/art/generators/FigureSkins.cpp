/// Paints the textures of the battle figures and the troop icons of the name plates:
///  - figure-blue, figure-red, figure-green: the body atlas of one side (faces, cloth in the side's colours
///    with its emblem, mail, plate, leather, robes, the horse), laid out as tools/figures/FigureAtlas.h says;
///  - arms: the atlas of the weapons and shields (steel, wood, grips, the gem, and the sides' shield faces);
///  - name-plate: the plate of a squad's name over the battlefield, light parchment in a dark gold-edged
///    frame with a round dark seat for the troop icon at its left;
///  - troop-icons: the four troop kinds side by side, 64 x 64 each: light infantry (sword and round shield),
///    heavy infantry (a closed helm), bowmen (bow and arrow), saints (a radiant staff).
#include "tools/art/paint/Effects.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Noise.h"
#include "tools/art/scenery/Emblems.h"
#include "tools/art/scenery/Generator.h"
#include "tools/art/scenery/Ornament.h"
#include "tools/figures/FigureAtlas.h"

#include <cmath>
#include <functional>

using namespace paint;
using figures::ArmsPatch;
using figures::BodyPatch;
using figures::PatchRect;

namespace
{
    // Used only by plate, where the cosine of s * 2π * 3 makes three bright bands across the patch
    // width.
    constexpr float Pi = 3.14159265358979f;

    // Chooses both the colours from paletteOf and the emblem shape drawn by emblem.
    enum class Side
    {
        Blue,
        Red,
        Green
    };

    // Each side's colours. cloth is the base of tabards, caparisons, capes and shield fields. dark
    // is used for hems, the hood and the shield bands. light is used for the plume. emblem fills
    // the side's emblem shape.
    struct Palette
    {
        Rgba cloth;
        Rgba dark;
        Rgba light;
        Rgba emblem;
    };

    // Each of the three enumerators returns its own palette. The trailing return gives a
    // value-initialised Palette and is reached only for a value outside those three.
    Palette paletteOf(Side side)
    {
        switch (side)
        {
        case Side::Blue: return {hex(0x2c4fa8), hex(0x172a66), hex(0x6d93e6), hex(0xe8ecf4)};
        case Side::Red: return {hex(0xa8262a), hex(0x5e1216), hex(0xe36050), hex(0x161012)};
        case Side::Green: return {hex(0x2e7d3a), hex(0x17451e), hex(0x6cc276), hex(0xe8c75a)};
        }
        return {};
    }

    // Multiplies r, g and b by k and keeps alpha. For example, r = 0.4 with k = 1.5 gives 0.6.
    // Nothing here limits the product to 1, so callers keep k near 1.
    Rgba shade(const Rgba& c, float k) { return Rgba(c.r * k, c.g * k, c.b * k, c.a); }

    /// A patch's own picture, painted at its size and pasted into the atlas.
    struct Patch
    {
        // Sized to the rect's w and h, so painters draw in patch-local pixels with the origin at
        // the patch's top-left.
        Canvas canvas;
        PatchRect rect;
        // The rect is kept alongside the canvas so that place knows where in the atlas the picture
        // belongs.
        explicit Patch(const PatchRect& r) : canvas(r.w, r.h), rect(r) {}
        float w() const { return static_cast<float>(rect.w); }
        float h() const { return static_cast<float>(rect.h); }
    };

    // Pastes the finished patch picture with its top-left at the rect's x and y in the atlas.
    void place(Canvas& atlas, const Patch& patch) { atlas.paste(patch.canvas, patch.rect.x, patch.rect.y); }

    /// Woven cloth: the colour with fine weave noise and soft vertical folds.
    void cloth(Patch& p, const Rgba& base, unsigned seed, float folds = 0.18f)
    {
        // A fixed seed per call makes every run produce the same texture. Two calls with the same
        // seed give matching noise.
        const Noise noise(seed);
        p.canvas.fillWith([&](float x, float y) {
            // A per-pixel checkerboard that darkens every pixel whose x + y is odd by 0.03. For
            // example, (3, 4) sums to 7 and is darkened, while (3, 5) is not.
            const float weave = ((static_cast<int>(x) + static_cast<int>(y)) % 2) * 0.03f;
            // x is scaled by 0.07 but y only by 0.004, so the noise changes across the cloth far
            // faster than down it, which reads as vertical folds. The "- 0.5, × 2" step recentres
            // the value around zero before it is scaled by folds.
            const float fold = (noise.fbm(x * 0.07f, y * 0.004f, 3) - 0.5f) * 2.0f * folds;
            const float grain = (noise.value(x * 0.8f, y * 0.8f) - 0.5f) * 0.08f;
            // The terms add into one brightness factor. For example, fold 0.1, grain 0.02 and
            // weave 0.03 give shade × 1.09.
            return shade(base, 1.0f + fold + grain - weave);
        });
    }

    // Paints a full-width band from y0 down to y1 in patch pixels. y1 must exceed y0, or the
    // rectangle has no height.
    void hem(Patch& p, float y0, float y1, const Rgba& colour)
    {
        Mask band(p.rect.w, p.rect.h);
        band.fill(Path::rect(0.0f, y0, p.w(), y1 - y0));
        p.canvas.paint(band, colour);
    }

    using scenery::star;

    /// The side's emblem, about `size` across, centred on c.
    void emblem(Canvas& canvas, Side side, Vec2 c, float size)
    {
        // The palette supplies only the fill colour here; the side picks the shape below.
        const Palette pal = paletteOf(side);
        // The mask covers the whole target canvas, so c and size are in that canvas's pixels.
        Mask shape(canvas.width(), canvas.height());
        switch (side)
        {
        case Side::Blue:
            shape.fill(scenery::kestrel(c, size));
            break;
        case Side::Red:
        {
            // A black sun: a jagged ring of rays around a round heart with a hole.
            shape.fill(star(c, size * 0.5f, size * 0.3f, 8));
            Mask hole(canvas.width(), canvas.height());
            hole.fill(Path::circle(c, size * 0.14f));
            shape.combine(hole, Combine::Subtract);
            break;
        }
        case Side::Green:
        {
            // A tree: a round crown on a trunk.
            shape.fill(Path::circle(Vec2(c.x, c.y - size * 0.12f), size * 0.3f));
            shape.fill(Path::circle(Vec2(c.x - size * 0.2f, c.y + size * 0.02f), size * 0.2f));
            shape.fill(Path::circle(Vec2(c.x + size * 0.2f, c.y + size * 0.02f), size * 0.2f));
            // The trunk is 0.12 × size wide, centred on c.x, running from the centre down 0.45 ×
            // size.
            shape.fill(Path::rect(c.x - size * 0.06f, c.y, size * 0.12f, size * 0.45f));
            break;
        }
        }
        // The shadow is cast before the fill, so the emblem colour lands on top of its own shadow.
        castShadow(canvas, shape, 0.6f, 0.8f, 1.0f, Rgba(0, 0, 0), 0.5f);
        canvas.paint(shape, pal.emblem);
    }

    // --- Heads: a wrap around the head, the face in the middle ---

    struct HeadLook
    {
        // The defaults describe the young head. The other three looks in paintFigureAtlas override
        // only some fields.
        Rgba skin = hex(0xd9a27e);
        Rgba hair = hex(0x5a3a22);
        float hairline = 0.3f;  ///< fraction of the height where the hair ends over the forehead
        // beard, longBeard and stubble each enable the beard mask in paintHead. longBeard extends
        // it to the bottom edge, and stubble paints it at 0.45 opacity.
        bool beard = false;
        bool longBeard = false;
        bool stubble = false;
    };

    // The patch wraps around the head. s = x / W runs around it with the face centred at s = 0.5,
    // and the ears at 0.25 and 0.75. The back of the head is at both side edges.
    void paintHead(Patch& p, const HeadLook& look, unsigned seed)
    {
        const Noise noise(seed);
        const float W = p.w();
        const float H = p.h();
        p.canvas.fillWith([&](float x, float y) {
            // Skin varies by at most ±3 % around look.skin.
            const float n = (noise.value(x * 0.3f, y * 0.3f) - 0.5f) * 0.06f;
            return shade(look.skin, 1.0f + n);
        });
        // Hair: the crown and the back of the head.
        Mask hair(p.rect.w, p.rect.h);
        // Coverage is 1 above the hairline across the whole wrap. It is also 1 on the back half
        // (more than 0.3 from the face centre) down to a line that drops the further back it goes.
        hair.applyAt([&](float, float x, float y) {
            const float s = x / W;
            const float t = y / H;
            const float fromFront = std::fabs(s - 0.5f);
            // The hairline wavers by ±0.02. For example, with hairline 0.3 at s = 0.5, sin(20) ≈
            // 0.913 puts the line at about 0.318 of the height.
            const float line = look.hairline + 0.02f * std::sin(s * 40.0f);
            if (t < line)
                return 1.0f;
            // At s = 0.9, fromFront is 0.4, so hair reaches down to 0.62 + 0.1 × 0.6 = 0.68 of the
            // height.
            if (fromFront > 0.3f && t < 0.62f + (fromFront - 0.3f) * 0.6f)
                return 1.0f;
            return 0.0f;
        });
        // The blur softens the hairline. The noise is stretched down the patch (x × 0.6 against y
        // × 0.08) to form vertical strands, and the hair colour is scaled between 0.75 and 1.25.
        p.canvas.paint(hair.blurred(0.8f), [&](float x, float y) {
            const float strand = noise.fbm(x * 0.6f, y * 0.08f, 2);
            return shade(look.hair, 0.75f + 0.5f * strand);
        });
        // Ears at a quarter and three quarters.
        Mask ears(p.rect.w, p.rect.h);
        // At s = 0.25 and 0.75 the ears lie inside the 0.3 band around the face, so the side-hair
        // rule leaves them bare. They are painted after the hair in any case.
        ears.fill(Path::ellipse(Vec2(W * 0.25f, H * 0.5f), W * 0.035f, H * 0.07f));
        ears.fill(Path::ellipse(Vec2(W * 0.75f, H * 0.5f), W * 0.035f, H * 0.07f));
        p.canvas.paint(ears, shade(look.skin, 0.85f));
        // Eyes, brows, nose shade and mouth.
        const float eyeY = H * 0.47f;
        // The two eyes sit 0.055 W either side of the face centre. Each gets a white, a pupil and
        // a brow on its own mask.
        for (float dx : {-0.055f, 0.055f})
        {
            Mask white(p.rect.w, p.rect.h);
            white.fill(Path::ellipse(Vec2(W * (0.5f + dx), eyeY), W * 0.022f, H * 0.018f));
            p.canvas.paint(white, hex(0xf1ece4));
            Mask pupil(p.rect.w, p.rect.h);
            pupil.fill(Path::circle(Vec2(W * (0.5f + dx), eyeY), H * 0.014f));
            p.canvas.paint(pupil, hex(0x2a1d14));
            Mask brow(p.rect.w, p.rect.h);
            brow.fill(Path::rect(W * (0.5f + dx - 0.028f), eyeY - H * 0.045f, W * 0.056f, H * 0.014f));
            // Brows use the full hair colour for long-bearded looks and a darker shade (× 0.8)
            // otherwise.
            p.canvas.paint(brow, shade(look.hair, look.longBeard ? 1.0f : 0.8f));
        }
        Mask nose(p.rect.w, p.rect.h);
        // The triangle runs from eye level down to 0.57 H. After blurring it is painted at 0.7
        // opacity as a soft shade rather than an outline.
        nose.fill(Path::polygon({Vec2(W * 0.5f, eyeY), Vec2(W * 0.515f, H * 0.57f), Vec2(W * 0.485f, H * 0.57f)}));
        p.canvas.paint(nose.blurred(0.8f), shade(look.skin, 0.78f), 0.7f);
        Mask mouth(p.rect.w, p.rect.h);
        mouth.fill(Path::rect(W * 0.475f, H * 0.625f, W * 0.05f, H * 0.012f));
        p.canvas.paint(mouth, hex(0x7a3b30));
        // Cheeks.
        for (float dx : {-0.08f, 0.08f})
        {
            Mask cheek(p.rect.w, p.rect.h);
            cheek.fill(Path::circle(Vec2(W * (0.5f + dx), H * 0.57f), H * 0.03f));
            // A heavily blurred blush at a quarter opacity, so the cheeks only tint the skin.
            p.canvas.paint(cheek.blurred(2.0f), hex(0xd0705a), 0.25f);
        }
        if (look.beard || look.longBeard || look.stubble)
        {
            Mask beard(p.rect.w, p.rect.h);
            // A short beard ends at 0.82 of the height. A long beard runs to the patch bottom.
            const float bottom = look.longBeard ? 1.0f : 0.82f;
            beard.applyAt([&](float, float x, float y) {
                const float s = x / W;
                const float t = y / H;
                const float fromFront = std::fabs(s - 0.5f);
                // Beard coverage is limited to within 0.2 of the face centre and from 0.56 H down
                // to bottom.
                if (fromFront > 0.2f || t < 0.56f || t > bottom)
                    return 0.0f;
                // Keep the lips clear.
                if (t > 0.6f && t < 0.65f && fromFront < 0.03f)
                    return 0.0f;
                // The beard fades out between 0.16 and 0.2 from the centre instead of ending in a
                // hard edge.
                return 1.0f - smoothstep(0.16f, 0.2f, fromFront);
            });
            p.canvas.paint(beard.blurred(0.8f), [&](float x, float y) {
                const float strand = noise.fbm(x * 0.5f, y * 0.1f, 2);
                return shade(look.hair, 0.8f + 0.4f * strand);
            }, look.stubble ? 0.45f : 1.0f);
        }
    }

    // --- Materials ---

    void mail(Patch& p)
    {
        // Rings on a 3-pixel grid, with every other row shifted by half a cell so the rings
        // interlock.
        p.canvas.fillWith([&](float x, float y) {
            const float row = std::floor(y / 3.0f);
            // Odd rows shift by 1.5 px. For example, y = 4 gives row 1 and an offset of 1.5, while
            // y = 2 gives row 0 and no offset.
            const float off = std::fmod(row, 2.0f) * 1.5f;
            const float fx = std::fmod(x + off, 3.0f) / 3.0f;
            const float fy = std::fmod(y, 3.0f) / 3.0f;
            // The distance of the pixel from a circle of radius 0.35 of the cell, measured around
            // the cell centre.
            const float ring = std::fabs(std::sqrt((fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f)) - 0.35f);
            // lit is 1 within 0.05 of that circle and falls to 0 at 0.2, leaving the dark base
            // between rings.
            const float lit = 1.0f - smoothstep(0.05f, 0.2f, ring);
            // The upper part of each cell is brighter: the factor is 1.0 at fy = 0 and 0.75 at fy
            // near 1.
            return mix(hex(0x2b2e33), hex(0x9da4ad), lit * (0.75f + 0.25f * (1.0f - fy)));
        });
    }

    void plate(Patch& p, bool gilded)
    {
        // A fixed seed, so every plate patch (and the helm face, which starts from plate) has the
        // same streaks.
        const Noise noise(7);
        p.canvas.fillWith([&](float x, float y) {
            const float s = x / p.w();
            // Three bright bands across the width. band is 1 at s = 0, 1/3 and 2/3, and 0 at s =
            // 1/6.
            const float band = 0.5f + 0.5f * std::cos(s * 2.0f * Pi * 3.0f);
            const float streak = (noise.fbm(x * 0.02f, y * 0.3f, 2) - 0.5f) * 0.1f;
            // The mix factor runs from 0.35 to 0.85 with the bands, plus at most ±0.05 of streak.
            Rgba c = mix(hex(0x626a75), hex(0xd9dee4), 0.35f + 0.5f * band + streak);
            return c;
        });
        if (gilded)
        {
            // Gilded plate gets gold bands over the top and bottom 12 % and a mid band from 0.45
            // to 0.53 of the height.
            hem(p, 0.0f, p.h() * 0.12f, hex(0xd6a947));
            hem(p, p.h() * 0.88f, p.h(), hex(0xd6a947));
            hem(p, p.h() * 0.45f, p.h() * 0.53f, hex(0xb8862d));
        }
    }

    void leather(Patch& p, const Rgba& base, unsigned seed)
    {
        const Noise noise(seed);
        p.canvas.fillWith([&](float x, float y) {
            const float n = noise.fbm(x * 0.12f, y * 0.12f, 3);
            return shade(base, 0.8f + 0.4f * n);
        });
        // Stitching along the edges.
        Mask stitches(p.rect.w, p.rect.h);
        // Stitches every 5 px starting at x = 2, each 2.5 px long. One row is near the top (y = 3)
        // and one near the bottom (h − 4).
        for (float x = 2.0f; x < p.w(); x += 5.0f)
        {
            stitches.fill(Path::rect(x, 3.0f, 2.5f, 1.0f));
            stitches.fill(Path::rect(x, p.h() - 4.0f, 2.5f, 1.0f));
        }
        // Stitches are a lighter shade of the leather (× 1.5) at 0.6 opacity.
        p.canvas.paint(stitches, shade(base, 1.5f), 0.6f);
    }

    void gold(Patch& p)
    {
        p.canvas.fillWith([&](float x, float y) {
            // The sine of a slanted coordinate gives diagonal light and dark stripes, blended
            // between the two golds.
            const float s = 0.5f + 0.5f * std::sin(x * 0.35f + y * 0.15f);
            return mix(hex(0x8a5a17), hex(0xf4d77a), s);
        });
    }

    void feathers(Patch& p, const Rgba& base)
    {
        // A fixed seed, so plume, fur and mane share one streak pattern and differ only in base
        // colour.
        const Noise noise(23);
        p.canvas.fillWith([&](float x, float y) {
            const float streak = noise.fbm(x * 0.5f, y * 0.03f, 3);
            return shade(base, 0.7f + 0.6f * streak);
        });
    }

    // Robe is cloth with seed 31 and stronger folds. stole starts from the same robe.
    void robe(Patch& p, const Rgba& base) { cloth(p, base, 31, 0.22f); }

    /// A white robe with a broad panel of the side's colour down the front and a narrower one down the
    /// back, so a saint shows its side from any angle; gold crosses on the front panel.
    void stole(Patch& p, const Palette& pal)
    {
        // The white robe is painted first. The panels, trims, crosses and hem all go on top of it.
        robe(p, hex(0xe9e2d2));
        Mask panels(p.rect.w, p.rect.h);
        // The front panel spans 0.33–0.67 of the width. The two strips at 0–0.1 and 0.9–1.0 meet
        // where the patch wraps, forming the narrower back panel.
        panels.fill(Path::rect(p.w() * 0.33f, 0.0f, p.w() * 0.34f, p.h()));
        panels.fill(Path::rect(0.0f, 0.0f, p.w() * 0.1f, p.h()));
        panels.fill(Path::rect(p.w() * 0.9f, 0.0f, p.w() * 0.1f, p.h()));
        p.canvas.paint(panels, pal.cloth);
        // 2-px gold trims mark both edges of the front panel.
        for (float edge : {0.33f, 0.67f})
        {
            Mask trim(p.rect.w, p.rect.h);
            trim.fill(Path::rect(p.w() * edge - 1.0f, 0.0f, 2.0f, p.h()));
            p.canvas.paint(trim, hex(0xd6a947));
        }
        // Crosses at 0.14, 0.44 and 0.74 of the height. The next step, 1.04, ends the loop.
        for (float y = p.h() * 0.14f; y < p.h(); y += p.h() * 0.3f)
        {
            Mask cross(p.rect.w, p.rect.h);
            const float cx = p.w() * 0.5f;
            // The upright is 12 px tall and 2.4 px wide. The arm is 9 px wide, placed above the
            // upright's middle.
            cross.fill(Path::rect(cx - 1.2f, y - 6.0f, 2.4f, 12.0f));
            cross.fill(Path::rect(cx - 4.5f, y - 2.5f, 9.0f, 2.4f));
            p.canvas.paint(cross, hex(0xe8c35a));
        }
        hem(p, p.h() - 4.0f, p.h(), hex(0xd6a947));
    }

    // Starts from ungilded plate, so the helm front matches the plate patches.
    void helmFace(Patch& p)
    {
        plate(p, false);
        // The eye slit and breathing holes on the front, a strip down the middle.
        Mask slit(p.rect.w, p.rect.h);
        // The eye slit spans 0.37–0.63 of the width at 0.43–0.50 of the height.
        slit.fill(Path::rect(p.w() * 0.37f, p.h() * 0.43f, p.w() * 0.26f, p.h() * 0.07f));
        p.canvas.paint(slit, hex(0x0c0d10));
        Mask holes(p.rect.w, p.rect.h);
        // Six holes in three columns (0.44, 0.50, 0.56 W) and two rows (0.62, 0.69 H), each 0.9 px
        // in radius.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                holes.fill(Path::circle(Vec2(p.w() * (0.44f + 0.06f * i), p.h() * (0.62f + 0.07f * j)), 0.9f));
        p.canvas.paint(holes, hex(0x15171b));
        Mask strip(p.rect.w, p.rect.h);
        // The strip runs from the slit's lower edge to the bottom at 0.7 opacity.
        strip.fill(Path::rect(p.w() * 0.485f, p.h() * 0.5f, p.w() * 0.03f, p.h() * 0.5f));
        p.canvas.paint(strip, hex(0xe4e8ec), 0.7f);
    }

    // Shared by the horse coat, the horse face, the wolf coat and the wolf face. With seed 51
    // fixed, the faces carry the same coat noise as the bodies.
    void horseCoat(Patch& p, const Rgba& base)
    {
        const Noise noise(51);
        p.canvas.fillWith([&](float x, float y) {
            const float t = y / p.h();
            const float n = noise.fbm(x * 0.05f, y * 0.05f, 3);
            // Darker along the back, lighter toward the belly.
            return shade(base, 0.72f + 0.35f * t + 0.2f * (n - 0.5f));
        });
    }

    void horseFace(Patch& p)
    {
        // The same base as the HorseCoat patch, so face and body match in colour.
        horseCoat(p, hex(0x7a4a2a));
        Mask blaze(p.rect.w, p.rect.h);
        // A trapezoid from near the bottom edge up to 0.1 H, where the nostrils sit. It is 0.06 W
        // wide at the bottom and 0.09 W wide at the top.
        blaze.fill(Path::polygon({Vec2(p.w() * 0.47f, p.h() * 0.95f), Vec2(p.w() * 0.53f, p.h() * 0.95f),
                                  Vec2(p.w() * 0.545f, p.h() * 0.1f), Vec2(p.w() * 0.455f, p.h() * 0.1f)}));
        p.canvas.paint(blaze.blurred(1.0f), hex(0xefe8dc));
        Mask eyes(p.rect.w, p.rect.h);
        // Eyes and nostrils use fixed pixel radii, so they do not scale with the patch size.
        eyes.fill(Path::ellipse(Vec2(p.w() * 0.3f, p.h() * 0.74f), 3.5f, 2.5f));
        eyes.fill(Path::ellipse(Vec2(p.w() * 0.7f, p.h() * 0.74f), 3.5f, 2.5f));
        p.canvas.paint(eyes, hex(0x120b08));
        Mask nostrils(p.rect.w, p.rect.h);
        nostrils.fill(Path::ellipse(Vec2(p.w() * 0.4f, p.h() * 0.1f), 2.5f, 2.0f));
        nostrils.fill(Path::ellipse(Vec2(p.w() * 0.6f, p.h() * 0.1f), 2.5f, 2.0f));
        p.canvas.paint(nostrils, hex(0x24160e));
    }

    // Follows the horse-face layout: the nose is near y = 0 and the eyes near 0.72 of the height.
    void wolfFace(Patch& p)
    {
        horseCoat(p, hex(0x6d6a66));
        // A pale muzzle and throat down the middle, dark nose at the tip, amber eyes near the brow.
        Mask muzzle(p.rect.w, p.rect.h);
        muzzle.fill(Path::ellipse(Vec2(p.w() * 0.5f, p.h() * 0.3f), p.w() * 0.16f, p.h() * 0.35f));
        // Blurred and painted at 0.8 opacity so the muzzle blends into the coat.
        p.canvas.paint(muzzle.blurred(2.0f), hex(0xcfc8bc), 0.8f);
        Mask nose(p.rect.w, p.rect.h);
        nose.fill(Path::ellipse(Vec2(p.w() * 0.5f, p.h() * 0.06f), p.w() * 0.07f, p.h() * 0.07f));
        p.canvas.paint(nose, hex(0x141010));
        for (float s : {0.3f, 0.7f})
        {
            Mask eye(p.rect.w, p.rect.h);
            eye.fill(Path::ellipse(Vec2(p.w() * s, p.h() * 0.72f), 3.5f, 2.2f));
            p.canvas.paint(eye, hex(0xe0a020));
            Mask pupil(p.rect.w, p.rect.h);
            pupil.fill(Path::circle(Vec2(p.w() * s, p.h() * 0.72f), 1.1f));
            p.canvas.paint(pupil, hex(0x100a05));
        }
    }

    void caparison(Patch& p, Side side)
    {
        const Palette pal = paletteOf(side);
        // Weaker folds (0.12) than a tabard, with its own seed.
        cloth(p, pal.cloth, 61, 0.12f);
        // A 6-px gold hem along the bottom and a 3-px dark hem along the top.
        hem(p, p.h() - 6.0f, p.h(), hex(0xd6a947));
        hem(p, 0.0f, 3.0f, pal.dark);
        // Two 22-px emblems at a quarter and three quarters of the width, both at mid-height.
        for (float s : {0.25f, 0.75f})
            emblem(p.canvas, side, Vec2(p.w() * s, p.h() * 0.5f), 22.0f);
    }

    void quiver(Patch& p)
    {
        leather(p, hex(0x6b4226), 71);
        // Two 4-px dark bands centred at 15 % and 85 % of the height.
        for (float t : {0.15f, 0.85f})
            hem(p, p.h() * t - 2.0f, p.h() * t + 2.0f, hex(0x3a2414));
    }

    void fletching(Patch& p)
    {
        // 8-px vertical stripes alternating between two colours. For example, x = 5 takes the
        // first colour and x = 10 the second.
        p.canvas.fillWith([&](float x, float) {
            return std::fmod(x, 16.0f) < 8.0f ? hex(0xf0ede6) : hex(0xb3322b);
        });
    }

    void tabard(Patch& p, const Palette& pal, bool leader, bool withEmblem, Side side, unsigned seed)
    {
        // A leader's cloth is 8 % brighter. The plain and Front patches of one rank are called
        // with the same seed, so their weave and folds match.
        cloth(p, leader ? shade(pal.cloth, 1.08f) : pal.cloth, seed);
        // The side seams at the back edges and a hem at the bottom.
        hem(p, p.h() - 8.0f, p.h(), pal.dark);
        if (leader)
        {
            hem(p, p.h() - 7.0f, p.h() - 3.0f, hex(0xd6a947));
            hem(p, 0.0f, 4.0f, hex(0xd6a947));
            // Two 3-px gold trims at 0.36 and 0.64 of the width, at 0.9 opacity.
            for (float s : {0.36f, 0.64f})
            {
                Mask trim(p.rect.w, p.rect.h);
                trim.fill(Path::rect(p.w() * s - 1.5f, 0.0f, 3.0f, p.h()));
                p.canvas.paint(trim, hex(0xd6a947), 0.9f);
            }
        }
        // Only the Front variants carry the emblem, centred slightly above mid-height. It is 30 px
        // on a leader and 28 px otherwise.
        if (withEmblem)
            emblem(p.canvas, side, Vec2(p.w() * 0.5f, p.h() * 0.48f), leader ? 30.0f : 28.0f);
    }

    bool paintFigureAtlas(Side side, const std::string& path)
    {
        const Palette pal = paletteOf(side);
        // Mid-grey fills any atlas texel that no patch covers.
        Canvas atlas(figures::AtlasSize, figures::AtlasSize, Rgba(0.5f, 0.5f, 0.5f, 1.0f));
        // Builds a Patch at the rect that figures::bodyPatch gives, lets the painter draw it
        // locally, then pastes it. Each patch is painted independently of the others.
        auto make = [&](BodyPatch which, const std::function<void(Patch&)>& painter) {
            Patch p(figures::bodyPatch(which));
            painter(p);
            place(atlas, p);
        };
        // young keeps the HeadLook defaults. The other three override hair, skin, hairline and one
        // beard flag each.
        HeadLook young;
        HeadLook bearded;
        bearded.hair = hex(0x3b2616);
        bearded.beard = true;
        bearded.hairline = 0.27f;
        HeadLook elder;
        elder.hair = hex(0xdcd8d0);
        elder.skin = hex(0xd4a080);
        elder.longBeard = true;
        elder.hairline = 0.22f;
        HeadLook stern;
        stern.hair = hex(0x24190f);
        stern.stubble = true;
        stern.skin = hex(0xc98f6a);
        stern.hairline = 0.26f;
        // Each head gets its own noise seed, so skin and hair texture differ between heads.
        make(BodyPatch::HeadYoung, [&](Patch& p) { paintHead(p, young, 3); });
        make(BodyPatch::HeadBearded, [&](Patch& p) { paintHead(p, bearded, 5); });
        make(BodyPatch::HeadElder, [&](Patch& p) { paintHead(p, elder, 9); });
        make(BodyPatch::HeadStern, [&](Patch& p) { paintHead(p, stern, 11); });
        make(BodyPatch::Tabard, [&](Patch& p) { tabard(p, pal, false, false, side, 13); });
        make(BodyPatch::TabardFront, [&](Patch& p) { tabard(p, pal, false, true, side, 13); });
        make(BodyPatch::LeaderTabard, [&](Patch& p) { tabard(p, pal, true, false, side, 17); });
        make(BodyPatch::LeaderTabardFront, [&](Patch& p) { tabard(p, pal, true, true, side, 17); });
        make(BodyPatch::Mail, mail);
        make(BodyPatch::Plate, [](Patch& p) { plate(p, false); });
        make(BodyPatch::PlateGold, [](Patch& p) { plate(p, true); });
        make(BodyPatch::Leather, [](Patch& p) { leather(p, hex(0x7a4c2a), 19); });
        make(BodyPatch::Trousers, [](Patch& p) { cloth(p, hex(0x4a4038), 21, 0.12f); });
        make(BodyPatch::Boots, [](Patch& p) { leather(p, hex(0x3b2618), 25); });
        // Bare skin uses the young head's skin colour with almost no folds (0.02).
        make(BodyPatch::Skin, [&](Patch& p) { cloth(p, young.skin, 27, 0.02f); });
        make(BodyPatch::Gold, gold);
        // The cape is darker than the tabard cloth (× 0.85), has the strongest folds (0.3) and a
        // 5-px gold hem.
        make(BodyPatch::Cape, [&](Patch& p) {
            cloth(p, shade(pal.cloth, 0.85f), 29, 0.3f);
            hem(p, p.h() - 5.0f, p.h(), hex(0xd6a947));
        });
        // The plume, fur and mane are all painted by feathers; only the plume takes a side colour
        // (pal.light).
        make(BodyPatch::Plume, [&](Patch& p) { feathers(p, pal.light); });
        make(BodyPatch::Robe, [](Patch& p) { robe(p, hex(0xe9e2d2)); });
        make(BodyPatch::Stole, [&](Patch& p) { stole(p, pal); });
        make(BodyPatch::Hood, [&](Patch& p) { cloth(p, pal.dark, 37, 0.2f); });
        make(BodyPatch::HelmFace, helmFace);
        make(BodyPatch::Fur, [](Patch& p) { feathers(p, hex(0x6e5236)); });
        make(BodyPatch::Linen, [](Patch& p) { cloth(p, hex(0xcbbd9f), 41, 0.15f); });
        make(BodyPatch::HorseCoat, [](Patch& p) { horseCoat(p, hex(0x7a4a2a)); });
        make(BodyPatch::HorseFace, horseFace);
        make(BodyPatch::Mane, [](Patch& p) { feathers(p, hex(0x1d1410)); });
        make(BodyPatch::Caparison, [&](Patch& p) { caparison(p, side); });
        make(BodyPatch::Saddle, [](Patch& p) { leather(p, hex(0x5a2a1c), 43); });
        make(BodyPatch::Hoof, [](Patch& p) { cloth(p, hex(0x2a2624), 47, 0.05f); });
        make(BodyPatch::Quiver, quiver);
        make(BodyPatch::Fletching, fletching);
        make(BodyPatch::WolfCoat, [](Patch& p) { horseCoat(p, hex(0x75716b)); });
        make(BodyPatch::WolfFace, wolfFace);
        // Returns savePng's result, which runGenerator receives through the table in main.
        return savePng(atlas, path);
    }

    // --- Arms ---

    void wood(Patch& p, const Rgba& base, unsigned seed)
    {
        const Noise noise(seed);
        p.canvas.fillWith([&](float x, float y) {
            // The grain is stretched down the patch (x × 0.35 against y × 0.02), giving lengthwise
            // grain with brightness from 0.75 to 1.25.
            const float grain = noise.fbm(x * 0.35f, y * 0.02f, 3);
            return shade(base, 0.75f + 0.5f * grain);
        });
    }

    void steel(Patch& p, const Rgba& dark, const Rgba& bright, bool fuller)
    {
        const Noise noise(53);
        p.canvas.fillWith([&](float x, float y) {
            const float s = x / p.w();
            // ridge is 1 down the centre line and 0 at both edges. For example, s = 0.25 gives
            // ridge 0.5 and a mix factor of 0.65 before the streak.
            const float ridge = 1.0f - std::fabs(s - 0.5f) * 2.0f;
            const float streak = (noise.fbm(x * 0.05f, y * 0.4f, 2) - 0.5f) * 0.15f;
            // clamp01 keeps the streak from pushing the mix factor outside 0–1.
            return mix(dark, bright, clamp01(0.3f + 0.7f * ridge + streak));
        });
        // The fuller is a groove over the middle 8 % of the width, painted in the dark colour at
        // 0.6 opacity.
        if (fuller)
        {
            Mask groove(p.rect.w, p.rect.h);
            groove.fill(Path::rect(p.w() * 0.46f, 0.0f, p.w() * 0.08f, p.h()));
            p.canvas.paint(groove, dark, 0.6f);
        }
    }

    enum class ShieldShape
    {
        Round,
        Kite,
        Tower
    };

    /// A shield face: the side's field with a rim and the emblem; the picture is stretched over the shape's
    /// bounding box, so it is drawn in the shape's own proportions and resized.
    void shieldFace(Patch& p, Side side, ShieldShape shape)
    {
        const Palette pal = paletteOf(side);
        // These are width-to-height ratios: about 0.605 for kite and 0.571 for tower. With h = 256
        // they give w = 154 and 146 after the int cast, and 256 for round.
        const float aspect = shape == ShieldShape::Round ? 1.0f : (shape == ShieldShape::Kite ? 1.24f / 2.05f : 1.52f / 2.66f);
        // Every face is drawn at a height of 256 and resized into its atlas rect at the end.
        const int h = 256;
        const int w = static_cast<int>(h * aspect);
        Canvas face(w, h);
        const Noise noise(59);
        face.fillWith([&](float x, float y) {
            const float n = noise.fbm(x * 0.05f, y * 0.05f, 3);
            return shade(pal.cloth, 0.85f + 0.3f * n);
        });
        // Rim: a band of iron around the edge (the outline of the shape in the picture).
        Mask inside(w, h);
        if (shape == ShieldShape::Round)
            inside.fill(Path::circle(Vec2(w * 0.5f, h * 0.5f), w * 0.5f - 10.0f));
        else if (shape == ShieldShape::Kite)
            inside.fill(scenery::heaterShield(Vec2(w * 0.5f, h * 0.47f), w - 18.0f, h - 24.0f));
        else
            inside.fill(Path::roundRect(9.0f, 9.0f, w - 18.0f, h - 18.0f, 14.0f));
        // The rim starts fully covered and has the inside removed, so it covers everything outside
        // the inner shape, including the box corners.
        Mask rim(w, h, 1.0f);
        rim.combine(inside, Combine::Subtract);
        face.paint(rim, hex(0x8c8f95));
        // A diagonal band on the tower shields, a cross on the kites, then the emblem.
        if (shape == ShieldShape::Tower)
        {
            Mask band(w, h);
            band.fill(Path::polygon({Vec2(0.0f, h * 0.2f), Vec2(0.0f, h * 0.35f), Vec2(float(w), h * 0.8f), Vec2(float(w), h * 0.65f)}));
            // Clipping to inside keeps the band off the rim.
            band.combine(inside, Combine::Intersect);
            face.paint(band, pal.dark);
        }
        if (shape == ShieldShape::Kite)
        {
            Mask cross(w, h);
            // A 12-px strip down the centre, clipped to inside and painted at 0.8 opacity.
            cross.fill(Path::rect(w * 0.5f - 6.0f, 0.0f, 12.0f, float(h)));
            cross.combine(inside, Combine::Intersect);
            face.paint(cross, pal.dark, 0.8f);
        }
        // w never exceeds h here, so the size comes from w. For example, round gives 256 × 0.6 =
        // 153.6 and kite gives 154 × 0.75 = 115.5.
        const float size = std::min(w, h) * (shape == ShieldShape::Round ? 0.6f : 0.75f);
        // On kites the emblem sits at 40 % of the height; on the other shapes it is centred.
        emblem(face, side, Vec2(w * 0.5f, h * (shape == ShieldShape::Kite ? 0.4f : 0.5f)), size);
        // Replaces the patch canvas with the face resized to the rect, stretching it into the
        // rect's proportions.
        p.canvas = face.resized(p.rect.w, p.rect.h);
    }

    bool paintArmsAtlas(const std::string& path)
    {
        // The same grey background and make helper as the body atlas, but with rects from
        // figures::armsPatch.
        Canvas atlas(figures::AtlasSize, figures::AtlasSize, Rgba(0.5f, 0.5f, 0.5f, 1.0f));
        auto make = [&](ArmsPatch which, const std::function<void(Patch&)>& painter) {
            Patch p(figures::armsPatch(which));
            painter(p);
            place(atlas, p);
        };
        make(ArmsPatch::Steel, [](Patch& p) { steel(p, hex(0x4c525b), hex(0xc8ced6), false); });
        make(ArmsPatch::Edge, [](Patch& p) { steel(p, hex(0x7d858f), hex(0xf2f5f8), true); });
        make(ArmsPatch::Iron, [](Patch& p) { steel(p, hex(0x25272b), hex(0x6b7079), false); });
        make(ArmsPatch::Wood, [](Patch& p) { wood(p, hex(0x9a6a3c), 61); });
        make(ArmsPatch::DarkWood, [](Patch& p) { wood(p, hex(0x5a3720), 67); });
        make(ArmsPatch::Grip, [](Patch& p) {
            p.canvas.fillWith([](float x, float y) {
                // A diagonal wrap with 5 of every 8 units in the lighter colour. For example, x =
                // 4, y = 0 gives 2 (lighter), and y = 4 gives 6 (darker).
                return std::fmod(x * 0.5f + y, 8.0f) < 5.0f ? hex(0x5a3522) : hex(0x2e1b10);
            });
        });
        make(ArmsPatch::Gold, gold);
        make(ArmsPatch::String, [](Patch& p) { p.canvas.clear(hex(0xe6dcc2)); });
        make(ArmsPatch::Gem, [](Patch& p) {
            p.canvas.fillWith([&](float x, float y) {
                // The highlight centre is at (0.5, 0.35) of the patch. The gem is white there and
                // fully blue from a distance of 0.45 outward.
                const float dx = x / p.w() - 0.5f;
                const float dy = y / p.h() - 0.35f;
                const float r = std::sqrt(dx * dx + dy * dy);
                return mix(hex(0xffffff), hex(0x2fb8ff), smoothstep(0.0f, 0.45f, r));
            });
        });
        make(ArmsPatch::ShieldBack, [](Patch& p) {
            wood(p, hex(0x8a5e36), 71);
            // The step is exactly a quarter of the integer width, so there are four seams, at 0,
            // ¼, ½ and ¾ of the width.
            for (float x = 0.0f; x < p.w(); x += p.w() / 4.0f)
            {
                Mask seam(p.rect.w, p.rect.h);
                seam.fill(Path::rect(x, 0.0f, 1.5f, p.h()));
                p.canvas.paint(seam, hex(0x3a2414));
            }
        });
        make(ArmsPatch::ShieldRim, [](Patch& p) {
            steel(p, hex(0x3a3d42), hex(0x8d939b), false);
            Mask studs(p.rect.w, p.rect.h);
            // 2-px studs every 10 px from x = 4, along the middle of the rim strip.
            for (float x = 4.0f; x < p.w(); x += 10.0f)
                studs.fill(Path::circle(Vec2(x, p.h() * 0.5f), 2.0f));
            p.canvas.paint(studs, hex(0xd8dde2));
        });
        make(ArmsPatch::Pennant, [](Patch& p) {
            p.canvas.clear(hex(0xf2ede2));
            // A coloured stripe across the middle fifth of the pennant.
            hem(p, p.h() * 0.4f, p.h() * 0.6f, hex(0xc8a040));
        });
        make(ArmsPatch::KiteKingdom, [](Patch& p) { shieldFace(p, Side::Blue, ShieldShape::Kite); });
        make(ArmsPatch::KiteRaider, [](Patch& p) { shieldFace(p, Side::Red, ShieldShape::Kite); });
        make(ArmsPatch::KiteAlly, [](Patch& p) { shieldFace(p, Side::Green, ShieldShape::Kite); });
        make(ArmsPatch::RoundKingdom, [](Patch& p) { shieldFace(p, Side::Blue, ShieldShape::Round); });
        make(ArmsPatch::RoundRaider, [](Patch& p) { shieldFace(p, Side::Red, ShieldShape::Round); });
        make(ArmsPatch::RoundAlly, [](Patch& p) { shieldFace(p, Side::Green, ShieldShape::Round); });
        make(ArmsPatch::TowerKingdom, [](Patch& p) { shieldFace(p, Side::Blue, ShieldShape::Tower); });
        make(ArmsPatch::TowerRaider, [](Patch& p) { shieldFace(p, Side::Red, ShieldShape::Tower); });
        return savePng(atlas, path);
    }

    // --- Troop icons: 64 x 64 badges, painted at four times the size ---

    Canvas iconBadge(const std::function<void(Canvas&, float)>& motif)
    {
        // Drawn at four times the final size and downsampled, so the 64-px icon gets smooth edges.
        const int scale = 4;
        const int size = 64 * scale;
        const float s = static_cast<float>(scale);
        Canvas canvas(size, size);
        Mask disc(size, size);
        // The disc's radius is 128 − 8 = 120 on the 256-px canvas, which leaves room for the
        // shadow.
        disc.fill(Path::circle(Vec2(size * 0.5f, size * 0.5f), size * 0.5f - 2.0f * s));
        castShadow(canvas, disc, 0.0f, 1.5f * s, 2.0f * s, Rgba(0, 0, 0), 0.6f);
        // The disc blends from one colour at the top to the other at the bottom.
        canvas.paint(disc, [&](float, float y) {
            const float t = y / size;
            return mix(hex(0x2a3346), hex(0x0c111c), t);
        });
        // The gold gradient spans the whole canvas height. The bevel and outline are scaled by s
        // so they keep their thickness after downsampling.
        scenery::GoldStyle ring;
        ring.top = 0.0f;
        ring.bottom = static_cast<float>(size);
        ring.bevel = 2.0f * s;
        ring.outline = 0.6f * s;
        ring.shadowOpacity = 0.0f;
        Mask rim(size, size);
        // The ring lies between radii 120 and 108, which is 12 px here and 3 px in the final icon.
        rim.fill(Path::circle(Vec2(size * 0.5f, size * 0.5f), size * 0.5f - 2.0f * s));
        Mask inner(size, size);
        inner.fill(Path::circle(Vec2(size * 0.5f, size * 0.5f), size * 0.5f - 5.0f * s));
        rim.combine(inner, Combine::Subtract);
        scenery::paintGold(canvas, rim, ring);
        // The motif is drawn last, over the disc and ring. The motifs take their sizes from the
        // canvas width rather than from s.
        motif(canvas, s);
        return canvas.downsampled(scale);
    }

    scenery::GoldStyle metal(float size) { return scenery::badgeMetal(size); }

    void lightInfantryMotif(Canvas& c, float)
    {
        // n is the badge canvas width (256), and every coordinate is a fraction of it.
        const float n = static_cast<float>(c.width());
        // The round shield behind, the sword across it.
        Mask shield(c.width(), c.height());
        // The shield is centred at (0.42n, 0.56n) with a gold ring between radius 0.22n and
        // 0.185n.
        shield.fill(Path::circle(Vec2(n * 0.42f, n * 0.56f), n * 0.22f));
        castShadow(c, shield, 0.0f, n * 0.01f, n * 0.02f, Rgba(0, 0, 0), 0.5f);
        c.paint(shield, hex(0x2c4fa8));
        Mask rim(c.width(), c.height());
        rim.fill(Path::circle(Vec2(n * 0.42f, n * 0.56f), n * 0.22f));
        Mask inner(c.width(), c.height());
        inner.fill(Path::circle(Vec2(n * 0.42f, n * 0.56f), n * 0.185f));
        rim.combine(inner, Combine::Subtract);
        scenery::paintGold(c, rim, metal(n));
        Mask swordShape(c.width(), c.height());
        // The sword runs from lower left to upper right across the shield and is painted last, so
        // it lies in front.
        swordShape.fill(scenery::sword(Vec2(n * 0.26f, n * 0.76f), Vec2(n * 0.78f, n * 0.2f), n * 0.06f));
        scenery::paintSilver(c, swordShape, metal(n));
    }

    void heavyInfantryMotif(Canvas& c, float)
    {
        const float n = static_cast<float>(c.width());
        Mask helm(c.width(), c.height());
        helm.fill(Path::roundRect(n * 0.28f, n * 0.24f, n * 0.44f, n * 0.52f, n * 0.12f));
        Mask slit(c.width(), c.height());
        slit.fill(Path::rect(n * 0.34f, n * 0.45f, n * 0.32f, n * 0.045f));
        // The horizontal eye slit and the vertical slot below it are combined and cut out of the
        // helm, leaving see-through openings in the silver.
        slit.fill(Path::rect(n * 0.485f, n * 0.45f, n * 0.03f, n * 0.22f));
        helm.combine(slit, Combine::Subtract);
        scenery::paintSilver(c, helm, metal(n));
    }

    void bowmanMotif(Canvas& c, float)
    {
        const float n = static_cast<float>(c.width());
        std::vector<Vec2> arc;
        for (int i = 0; i <= 24; ++i)
        {
            // 25 points over −1.1 to 1.1 rad around (0.36n, 0.5n) with radius 0.3n. For example,
            // the middle point is at x = 0.66n, and the ends are at x ≈ 0.496n, y ≈ 0.233n and
            // 0.767n.
            const float a = -1.1f + 2.2f * i / 24.0f;
            arc.push_back(Vec2(n * 0.36f + n * 0.3f * std::cos(a), n * 0.5f + n * 0.3f * std::sin(a)));
        }
        Mask bowShape(c.width(), c.height());
        bowShape.fill(Path::stroke(arc, n * 0.05f, n * 0.03f));
        scenery::paintGold(c, bowShape, metal(n));
        Mask string(c.width(), c.height());
        // The string runs straight between the arc's two ends.
        string.fill(Path::stroke({arc.front(), arc.back()}, n * 0.012f, n * 0.012f, false));
        c.paint(string, hex(0xe6dcc2));
        Mask arrow(c.width(), c.height());
        // The shaft runs from 0.28n to 0.78n at mid-height. A triangular head reaches to 0.84n,
        // and a diamond marks the tail at 0.22–0.33n.
        arrow.fill(Path::stroke({Vec2(n * 0.28f, n * 0.5f), Vec2(n * 0.78f, n * 0.5f)}, n * 0.02f, n * 0.02f, false));
        arrow.fill(Path::polygon({Vec2(n * 0.76f, n * 0.45f), Vec2(n * 0.84f, n * 0.5f), Vec2(n * 0.76f, n * 0.55f)}));
        arrow.fill(Path::polygon({Vec2(n * 0.26f, n * 0.44f), Vec2(n * 0.33f, n * 0.5f), Vec2(n * 0.26f, n * 0.56f), Vec2(n * 0.22f, n * 0.5f)}));
        scenery::paintSilver(c, arrow, metal(n));
    }

    void saintMotif(Canvas& c, float)
    {
        const float n = static_cast<float>(c.width());
        // The glow surrounds a circle at the staff head and is drawn before the rays, which are
        // then painted over it.
        glow(c, [&] {
            Mask m(c.width(), c.height());
            m.fill(Path::circle(Vec2(n * 0.5f, n * 0.36f), n * 0.12f));
            return m;
        }(), hex(0xffe9a0), n * 0.08f, 0.9f);
        Mask rays(c.width(), c.height());
        rays.fill(star(Vec2(n * 0.5f, n * 0.36f), n * 0.2f, n * 0.07f, 8));
        scenery::paintGold(c, rays, metal(n));
        Mask staffShape(c.width(), c.height());
        // The staff runs from just below the rays (0.48n) down to 0.82n.
        staffShape.fill(Path::stroke({Vec2(n * 0.5f, n * 0.48f), Vec2(n * 0.5f, n * 0.82f)}, n * 0.045f, n * 0.04f));
        scenery::paintGold(c, staffShape, metal(n));
    }

    bool paintNamePlate(const std::string& path)
    {
        // Drawn at 4× (732 × 144) and downsampled to 183 × 36.
        const int scale = 4;
        const int w = 183 * scale;
        const int h = 36 * scale;
        const float s = static_cast<float>(scale);
        Canvas canvas(w, h);
        Mask frame(w, h);
        // The frame is the union of a rounded body from x = 18s to w − 2s and a circle of radius
        // 17.5s centred at x = 18s for the icon seat.
        frame.fill(Path::roundRect(18.0f * s, 4.0f * s, w - 20.0f * s, h - 8.0f * s, 6.0f * s));
        frame.fill(Path::circle(Vec2(18.0f * s, h * 0.5f), 17.5f * s));
        castShadow(canvas, frame, 0.0f, 1.0f * s, 2.0f * s, Rgba(0, 0, 0), 0.55f);
        scenery::GoldStyle gold;
        gold.top = 0.0f;
        gold.bottom = static_cast<float>(h);
        gold.bevel = 1.2f * s;
        gold.outline = 0.6f * s;
        gold.shadowOpacity = 0.0f;
        scenery::paintGold(canvas, frame, gold);
        Mask parchment(w, h);
        // The parchment sits inside the frame: from 21s to w − 4s across and from 6.5s to h − 6.5s
        // down, leaving a gold border.
        parchment.fill(Path::roundRect(21.0f * s, 6.5f * s, w - 25.0f * s, h - 13.0f * s, 4.0f * s));
        const Noise noise(83);
        canvas.paint(parchment, [&](float x, float y) {
            const float n = noise.fbm(x * 0.01f, y * 0.02f, 3);
            // Noise supplies most of the blend, and 0.2 × y / h darkens it slightly toward the
            // bottom. The 0.94 alpha lets a little of the gold frame show through.
            return mix(hex(0xf3e6c4), hex(0xd9c394), n * 0.8f + 0.2f * y / h).withAlpha(0.94f);
        });
        Mask seat(w, h);
        // The seat has a radius of 15.5s inside the frame circle of 17.5s, so 2s of gold ring
        // remains. It is painted after the parchment and covers the parchment's left end.
        seat.fill(Path::circle(Vec2(18.0f * s, h * 0.5f), 15.5f * s));
        canvas.paint(seat, hex(0x1a2030));
        return savePng(canvas.downsampled(scale), path);
    }

    bool paintTroopIcons(const std::string& path)
    {
        Canvas sheet(256, 64);
        // Array order sets each icon's slot on the sheet: light infantry at x = 0, then heavy
        // infantry, bowmen and saints at 64-px steps.
        const std::function<void(Canvas&, float)> motifs[] = {lightInfantryMotif, heavyInfantryMotif, bowmanMotif, saintMotif};
        for (int i = 0; i < 4; ++i)
            sheet.composite(iconBadge(motifs[i]), i * 64, 0);
        return savePng(sheet, path);
    }
}

int main(int argc, char** argv)
{
    // Maps each output name to a painter that takes the output path and returns whether saving
    // succeeded.
    return scenery::runGenerator(argc, argv,
                                 {{"figure-blue", [](const std::string& p) { return paintFigureAtlas(Side::Blue, p); }},
                                  {"figure-red", [](const std::string& p) { return paintFigureAtlas(Side::Red, p); }},
                                  {"figure-green", [](const std::string& p) { return paintFigureAtlas(Side::Green, p); }},
                                  {"arms", paintArmsAtlas},
                                  {"name-plate", paintNamePlate},
                                  {"troop-icons", paintTroopIcons}});
}
