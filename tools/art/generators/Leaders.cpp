/// Paints the leader portraits of the battle HUD's squad and target panels, 94 x 122 each: the head and
/// shoulders of a painted character before a backdrop in the colours of the leader's side (the kingdom's
/// blue, the Wald empire's red, the village militia's green), with a light behind the head and dark corners.
/// The story's characters lead their own squads (Allen the knight, Lia the mage, Glen the captain); the other
/// leaders are painted here in the same manner:
///  - archer: Rod, the garrison's master archer, bearded, a green hood on his shoulders, a quiver behind him;
///  - militia: Bran, a broad farmer with a red beard and a knitted cap, in a leather vest over linen;
///  - wolf-sergeant: an imperial sergeant under a wolf's pelt, the beast's head over his brow;
///  - wolf-rider: the wolf riders' captain, long black hair and a red band of war paint across his eyes;
///  - crossbow: the crossbowmen's captain in a steel kettle hat and a quilted coat under a quartered tabard;
///  - centurion: Grim, an old officer in a crested helmet with cheek guards, in plate under a red cloak;
///  - wald-scout: the scouts' leader, a lean young man under a mottled hood stuck with leaves, his face
///    smeared with dark streaks, a red scarf pulled down round his neck, wolf's teeth on a cord, the hilt of
///    his short sword over his shoulder.
#include "tools/art/generators/CharacterPictures.h"

#include "tools/art/paint/Effects.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Noise.h"
#include "tools/art/scenery/CharacterKit.h"

#include <cmath>

using namespace paint;
using namespace scenery;
using namespace scenery::characters;

namespace
{
    constexpr int PortraitWidth = 94;
    constexpr int PortraitHeight = 122;

    struct Backdrop
    {
        Rgba top;
        Rgba bottom;
        Rgba glow;
    };

    const Backdrop kingdom{hex(0x3e5f96), hex(0x0e1628), hex(0x9cc0f0)};
    const Backdrop empire{hex(0x7a2c24), hex(0x180707), hex(0xf0a060)};
    const Backdrop village{hex(0x4e6e36), hex(0x10190a), hex(0xd8e098)};

    /// The head and shoulders of a 420 x 640 character before the backdrop.
    Canvas portrait(const Canvas& figure, const Backdrop& backdrop)
    {
        // Painted four times larger and brought down: the figure's fine lines stay soft at this size.
        const int scale = 4;
        const int w = PortraitWidth * scale;
        const int h = PortraitHeight * scale;
        Canvas out(w, h);
        out.fillWith([&](float, float y) { return mix(backdrop.top, backdrop.bottom, y / h); });
        const Noise clouds(61);
        out.adjust([&](Rgba c, float x, float y) {
            const float n = clouds.fbm(x * 0.008f, y * 0.008f, 4) - 0.5f;
            return Rgba(c.r * (1.0f + n * 0.35f), c.g * (1.0f + n * 0.35f), c.b * (1.0f + n * 0.3f), 1.0f);
        });
        radialLight(out, w * 0.5f, h * 0.34f, w * 0.75f, backdrop.glow, 0.45f);
        // 282 x 366 of the figure round its head: the shoulders fill the bottom, the crown stays inside.
        const Canvas bust = figure.cropped(69, 28, 282, 366).resized(w, h);
        out.composite(bust, 0, 0);
        vignette(out, 0.45f, 0.5f, 1.2f);
        grain(out, 0.015f, 5);
        return out.downsampled(scale);
    }

    /// The skin of a man who lives outdoors: darker, warmer, with a little texture.
    PartStyle weathered(const Rgba& top, const Rgba& bottom)
    {
        PartStyle s = skin();
        s.colour = [=](float x, float y) {
            return mix(top, bottom, clamp01((y - 120.0f) / 150.0f)).scaled(1.0f - 0.14f * smoothstep(CX - 5.0f, CX + 55.0f, x));
        };
        s.texture = 0.15f;
        return s;
    }

    /// A beard round the chin and jaw, its lower edge ragged, open round the mouth.
    Path beardShape(float top, float bottom, float halfWidth, unsigned seed)
    {
        std::vector<Vec2> beard = ragged({Vec2(CX - halfWidth, top), Vec2(CX - halfWidth + 10.0f, bottom - 30.0f), Vec2(CX, bottom),
                                          Vec2(CX + halfWidth - 10.0f, bottom - 30.0f), Vec2(CX + halfWidth, top)},
                                         6.0f, seed);
        for (const Vec2& p : {Vec2(CX + halfWidth - 14.0f, top), Vec2(CX + halfWidth - 24.0f, top + 34.0f), Vec2(CX + 18.0f, top + 38.0f),
                              Vec2(CX, top + 42.0f), Vec2(CX - 18.0f, top + 38.0f), Vec2(CX - halfWidth + 24.0f, top + 34.0f),
                              Vec2(CX - halfWidth + 14.0f, top)})
            beard.push_back(p);
        return Path::polygon(beard);
    }

    /// A moustache under the nose, its ends drooping to the corners of the mouth.
    Path moustache(float y, float width)
    {
        return both(Path::stroke(Path::smoothCurve({Vec2(CX + 2.0f, y - 2.0f), Vec2(CX - width * 0.5f, y + 2.0f), Vec2(CX - width, y + 16.0f)}, 8), 13.0f, 5.0f));
    }

    /// Beard hair, matt: no cool back light on its thin strands.
    PartStyle whiskers(const Rgba& light, const Rgba& dark)
    {
        PartStyle s = hair(light, dark);
        s.rim = 0.1f;
        s.material.specular = 0.12f;
        s.occlusion = 0.3f;
        return s;
    }

    /// Shoulders and chest: the torso in its clothes, with the neck above it.
    void torso(Figure& fig, const PartStyle& clothes, float shoulderWidth, float neckWidth = 40.0f)
    {
        fig.add(Path::rect(CX - neckWidth * 0.5f, 215.0f, neckWidth, 80.0f), skin(215.0f, 295.0f));
        const float x = CX - shoulderWidth;
        fig.add(Figure::symmetric({Vec2(CX, 264.0f), Vec2(160.0f, 268.0f), Vec2(x + 30.0f, 292.0f), Vec2(x, 340.0f), Vec2(x + 6.0f, 480.0f),
                                   Vec2(x + 16.0f, 660.0f), Vec2(CX, 660.0f)},
                                  CX),
                clothes);
    }

    /// The head's own scale about the chin, as the story's portraits draw it.
    void headScale(Figure& fig) { fig.setTransform(Affine::scaling(1.12f, 1.12f, Vec2(CX, 266.0f))); }

    // ---- the kingdom's master archer ---------------------------------------------------------------------

    Canvas paintArcher()
    {
        Figure fig(W, H);
        FaceLook face;
        face.top = 124.0f;
        face.chin = 256.0f;
        face.halfWidth = 49.0f;
        face.eyeY = 194.0f;
        face.iris = hex(0x6a7a3a);
        face.brow = hex(0x4a3018);
        face.browWeight = 5.0f;
        face.browTilt = -0.8f;
        face.age = 0.45f;
        face.jaw = 1.08f;

        // The quiver over his back, its fletchings showing over the left shoulder.
        const Path quiver = Path::roundRect(272.0f, 170.0f, 44.0f, 260.0f, 16.0f).transformed(Affine::rotation(0.32f, Vec2(294.0f, 300.0f)));
        fig.add(quiver, leather(hex(0x6a3e1e)));
        for (int i = 0; i < 5; ++i)
        {
            const float x = 300.0f + i * 9.0f;
            const float y = 150.0f + (i % 2) * 10.0f;
            fig.add(Path::stroke({Vec2(x - 12.0f, y + 60.0f), Vec2(x, y)}, 4.0f, 3.0f), leather(hex(0x8a6a40)));
            const Path feather = Path::polygon({Vec2(x - 7.0f, y + 30.0f), Vec2(x - 5.0f, y - 4.0f), Vec2(x + 5.0f, y - 8.0f), Vec2(x + 3.0f, y + 26.0f)});
            fig.add(feather, solid(i % 2 == 0 ? hex(0xe8e2d0) : hex(0xb02a22)));
        }
        // A green cape, a blue tabard over a leather jerkin, the hood lying back on the shoulders.
        fig.add(Figure::symmetric({Vec2(CX, 252.0f), Vec2(140.0f, 260.0f), Vec2(64.0f, 300.0f), Vec2(40.0f, 380.0f), Vec2(36.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
                cloth(hex(0x3e6a3a), hex(0x18301a), 250.0f, 640.0f, 0.5f));
        torso(fig, leather(hex(0x6a4424)), 104.0f);
        fig.add(Figure::symmetric({Vec2(CX, 292.0f), Vec2(160.0f, 296.0f), Vec2(150.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
                cloth(hex(0x3a62b0), hex(0x142a5a), 290.0f, 640.0f, 0.35f));
        fig.add(Path::stroke({Vec2(160.0f, 296.0f), Vec2(152.0f, 660.0f)}, 5.0f, 5.0f).add(Path::stroke({Vec2(260.0f, 296.0f), Vec2(268.0f, 660.0f)}, 5.0f, 5.0f)),
                gold());
        fig.add(Path::ellipse(Vec2(CX, 268.0f), 88.0f, 36.0f), cloth(hex(0x4a7a44), hex(0x203a20), 236.0f, 300.0f, 0.4f));
        // The quiver's strap across the chest, with its buckle.
        PartStyle strap = leather(hex(0x4a2a14));
        strap.material.bevel = true;
        strap.material.relief = 3.0f;
        fig.add(Path::stroke({Vec2(286.0f, 282.0f), Vec2(128.0f, 560.0f)}, 22.0f, 22.0f, false), strap);
        fig.add(Path::roundRect(196.0f, 382.0f, 24.0f, 20.0f, 4.0f).transformed(Affine::rotation(-0.5f, Vec2(208.0f, 392.0f))), gold());

        headScale(fig);
        fig.add(Path::ellipse(Vec2(CX, 160.0f), 56.0f, 54.0f), hair(hex(0x8a6038), hex(0x3a2412)));
        paintEars(fig, face);
        fig.add(faceShape(face), weathered(hex(0xeac4a2), hex(0xc89474)));
        paintFeatures(fig, face);
        fig.add(hairCap({Vec2(154.0f, 196.0f), Vec2(152.0f, 146.0f), Vec2(176.0f, 112.0f), Vec2(CX, 104.0f), Vec2(244.0f, 112.0f), Vec2(268.0f, 146.0f),
                         Vec2(266.0f, 196.0f)},
                        {Vec2(262.0f, 170.0f), Vec2(252.0f, 146.0f), Vec2(232.0f, 140.0f), Vec2(214.0f, 132.0f), Vec2(196.0f, 138.0f), Vec2(176.0f, 142.0f),
                         Vec2(162.0f, 166.0f), Vec2(154.0f, 196.0f)},
                        -4.0f),
                hair(hex(0x9a6e40), hex(0x3a2412)));
        fig.add(beardShape(214.0f, 292.0f, 56.0f, 17), whiskers(hex(0x8a5e36), hex(0x3a2414)));
        fig.add(moustache(236.0f, 24.0f), whiskers(hex(0x7a5230), hex(0x3a2412)));
        fig.setTransform(Affine());
        return fig.finish();
    }

    // ---- the village militia's leader -------------------------------------------------------------------

    Canvas paintMilitia()
    {
        Figure fig(W, H);
        FaceLook face;
        face.top = 128.0f;
        face.chin = 262.0f;
        face.halfWidth = 55.0f;
        face.eyeY = 198.0f;
        face.eyeSpacing = 25.0f;
        face.iris = hex(0x4a6a8a);
        face.brow = hex(0x8a3a1a);
        face.browWeight = 6.0f;
        face.browTilt = 0.3f;
        face.age = 0.55f;
        face.jaw = 1.2f;

        // A brown cloak, a linen shirt open at the neck, a laced leather vest.
        fig.add(Figure::symmetric({Vec2(CX, 256.0f), Vec2(130.0f, 262.0f), Vec2(52.0f, 300.0f), Vec2(24.0f, 400.0f), Vec2(16.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
                cloth(hex(0x7a5a3a), hex(0x2e2014), 256.0f, 640.0f, 0.6f));
        torso(fig, cloth(hex(0xe4d8b8), hex(0x9a8a68), 266.0f, 640.0f, 0.45f), 118.0f, 50.0f);
        fig.add(Path::polygon({Vec2(CX - 26.0f, 270.0f), Vec2(CX + 26.0f, 270.0f), Vec2(CX, 330.0f)}), skin(270.0f, 330.0f));
        for (float side : {-1.0f, 1.0f})
        {
            const Path front = Path::smoothClosed({Vec2(164.0f, 290.0f), Vec2(112.0f, 306.0f), Vec2(100.0f, 380.0f), Vec2(106.0f, 660.0f),
                                                   Vec2(194.0f, 660.0f), Vec2(192.0f, 420.0f), Vec2(182.0f, 340.0f)});
            fig.add(side < 0.0f ? front : front.mirroredX(CX), leather(hex(0x5a3a22)));
        }
        for (int i = 0; i < 4; ++i)
        {
            const float y = 390.0f + i * 30.0f;
            fig.detail(Path::stroke({Vec2(CX - 16.0f, y), Vec2(CX + 16.0f, y + 12.0f)}, 2.5f, 2.5f), hex(0x2a1a0e), 0.9f);
            fig.detail(Path::stroke({Vec2(CX + 16.0f, y), Vec2(CX - 16.0f, y + 12.0f)}, 2.5f, 2.5f), hex(0x2a1a0e), 0.9f);
        }
        // The cloak's rough fastening: a wooden toggle on a cord.
        fig.add(Path::stroke(Path::smoothCurve({Vec2(132.0f, 276.0f), Vec2(CX, 300.0f), Vec2(288.0f, 276.0f)}, 8), 4.0f, 4.0f), leather(hex(0x3a2a18)));
        fig.add(Path::roundRect(CX - 16.0f, 292.0f, 32.0f, 11.0f, 5.0f), leather(hex(0x8a6232)));

        headScale(fig);
        paintEars(fig, face);
        fig.add(faceShape(face), weathered(hex(0xf0c0a0), hex(0xd08a70)));
        paintFeatures(fig, face);
        // Cheeks red from the wind.
        for (float dir : {-1.0f, 1.0f})
            fig.detail(Path::ellipse(Vec2(CX + dir * 32.0f, face.eyeY + 24.0f), 16.0f, 10.0f), hex(0xe0604a), 0.25f, 6.0f);
        fig.add(beardShape(206.0f, 322.0f, 62.0f, 23), whiskers(hex(0xc8662e), hex(0x5a2410)));
        fig.add(moustache(240.0f, 28.0f), whiskers(hex(0xb0582a), hex(0x5a2410)));
        // Red hair showing under a knitted cap, the cap's rolled brim low over the brow.
        fig.add(both(Path::polygon({Vec2(148.0f, 140.0f), Vec2(160.0f, 150.0f), Vec2(162.0f, 206.0f), Vec2(146.0f, 196.0f)})), hair(hex(0xc0602e), hex(0x5a2410)));
        PartStyle wool = cloth(hex(0x5a7a3a), hex(0x2e4a1e), 70.0f, 160.0f, 0.2f);
        wool.texture = 0.35f;
        wool.textureScale = 0.5f;
        fig.add(Path::smoothClosed({Vec2(146.0f, 146.0f), Vec2(150.0f, 100.0f), Vec2(182.0f, 72.0f), Vec2(CX + 10.0f, 66.0f), Vec2(250.0f, 80.0f),
                                    Vec2(272.0f, 110.0f), Vec2(274.0f, 146.0f)}),
                wool);
        fig.add(Path::roundRect(142.0f, 126.0f, 136.0f, 30.0f, 14.0f), cloth(hex(0x6a8a46), hex(0x3a5626), 126.0f, 156.0f, 0.1f));
        fig.setTransform(Affine());
        return fig.finish();
    }

    // ---- the Wald empire's sergeant under a wolf's pelt --------------------------------------------------

    /// The wolf's head worn as a hood: ears up, the muzzle over the brow, the pelt falling down both sides.
    void wolfPelt(Figure& fig, const Rgba& light, const Rgba& dark)
    {
        const PartStyle pelt = fur(light, dark);
        // The flanks of the pelt down to the shoulders.
        fig.add(Figure::symmetric({Vec2(CX, 92.0f), Vec2(160.0f, 100.0f), Vec2(138.0f, 150.0f), Vec2(132.0f, 230.0f), Vec2(112.0f, 300.0f),
                                   Vec2(150.0f, 296.0f), Vec2(156.0f, 220.0f), Vec2(162.0f, 160.0f), Vec2(CX, 148.0f)},
                                  CX),
                pelt);
        // The ears.
        fig.add(both(Path::polygon({Vec2(150.0f, 112.0f), Vec2(146.0f, 52.0f), Vec2(184.0f, 96.0f)})), pelt);
        fig.detail(both(Path::polygon({Vec2(156.0f, 104.0f), Vec2(152.0f, 68.0f), Vec2(176.0f, 98.0f)})), hex(0x3a2a28), 0.7f);
        // The skull and the muzzle, lying over the brow.
        fig.add(Path::smoothClosed({Vec2(150.0f, 140.0f), Vec2(156.0f, 96.0f), Vec2(CX, 82.0f), Vec2(264.0f, 96.0f), Vec2(270.0f, 140.0f),
                                    Vec2(236.0f, 152.0f), Vec2(CX, 166.0f), Vec2(184.0f, 152.0f)}),
                pelt);
        fig.add(Path::smoothClosed({Vec2(186.0f, 128.0f), Vec2(CX, 118.0f), Vec2(234.0f, 128.0f), Vec2(226.0f, 164.0f), Vec2(CX, 174.0f), Vec2(194.0f, 164.0f)}),
                fur(light.scaled(1.1f), dark));
        fig.add(Path::ellipse(Vec2(CX, 168.0f), 11.0f, 7.0f), solid(hex(0x1a1414)));
        // The empty eyes of the beast, slanting.
        for (float dir : {-1.0f, 1.0f})
            fig.detail(Path::ellipse(Vec2(CX + dir * 30.0f, 126.0f), 9.0f, 4.0f, dir * 0.4f), hex(0x120c0c), 0.85f);
    }

    Canvas paintWolfSergeant()
    {
        Figure fig(W, H);
        FaceLook face;
        face.top = 130.0f;
        face.chin = 258.0f;
        face.halfWidth = 50.0f;
        face.eyeY = 198.0f;
        face.iris = hex(0x8aa0b8);
        face.brow = hex(0x2a1e18);
        face.browWeight = 6.5f;
        face.browTilt = -1.8f;
        face.age = 0.5f;
        face.jaw = 1.12f;

        fig.add(Figure::symmetric({Vec2(CX, 256.0f), Vec2(130.0f, 262.0f), Vec2(50.0f, 300.0f), Vec2(22.0f, 400.0f), Vec2(14.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
                cloth(hex(0x6a1a18), hex(0x240808), 256.0f, 640.0f, 0.55f));
        torso(fig, mail(), 116.0f, 48.0f);
        // A red surcoat edged in black over the mail, and a wolf's-head badge.
        fig.add(Figure::symmetric({Vec2(CX, 300.0f), Vec2(150.0f, 306.0f), Vec2(134.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
                cloth(hex(0xa02420), hex(0x4a0c0c), 300.0f, 640.0f, 0.35f));
        fig.detail(Figure::symmetric({Vec2(CX, 300.0f), Vec2(150.0f, 306.0f), Vec2(134.0f, 660.0f), Vec2(CX, 660.0f)}, CX)
                       .add(Figure::symmetric({Vec2(CX, 308.0f), Vec2(157.0f, 313.0f), Vec2(142.0f, 660.0f), Vec2(CX, 660.0f)}, CX)),
                   hex(0x140808), 0.0f);
        fig.add(Path::circle(Vec2(CX, 380.0f), 24.0f), gold());
        fig.detail(Path::polygon({Vec2(CX - 12.0f, 368.0f), Vec2(CX - 6.0f, 380.0f), Vec2(CX, 394.0f), Vec2(CX + 6.0f, 380.0f), Vec2(CX + 12.0f, 368.0f),
                                  Vec2(CX, 376.0f)}),
                   hex(0x3a1a0a), 0.85f);
        // The grey pelt's tail ends over his shoulders.
        fig.add(both(Path::smoothClosed({Vec2(112.0f, 290.0f), Vec2(70.0f, 310.0f), Vec2(52.0f, 360.0f), Vec2(88.0f, 350.0f), Vec2(150.0f, 300.0f)})),
                fur(hex(0x9a948a), hex(0x3a3632)));

        headScale(fig);
        fig.add(faceShape(face), weathered(hex(0xe6bc9c), hex(0xb8846a)));
        paintFeatures(fig, face);
        // An old cut across the nose.
        fig.detail(Path::stroke({Vec2(CX - 22.0f, 206.0f), Vec2(CX + 26.0f, 222.0f)}, 3.5f, 2.5f), hex(0xf0c4b4), 0.75f);
        fig.add(beardShape(218.0f, 286.0f, 54.0f, 31), whiskers(hex(0x4a3a30), hex(0x140e0c)));
        fig.add(moustache(238.0f, 24.0f), whiskers(hex(0x3a2e28), hex(0x140e0c)));
        wolfPelt(fig, hex(0xaaa498), hex(0x3a3632));
        fig.setTransform(Affine());
        return fig.finish();
    }

    // ---- the wolf riders' captain -----------------------------------------------------------------------

    Canvas paintWolfRider()
    {
        Figure fig(W, H);
        FaceLook face;
        face.top = 124.0f;
        face.chin = 252.0f;
        face.halfWidth = 46.0f;
        face.eyeY = 194.0f;
        face.iris = hex(0xc08a2a);
        face.brow = hex(0x141010);
        face.browWeight = 5.0f;
        face.browTilt = -1.4f;
        face.age = 0.15f;
        face.jaw = 1.0f;

        // Long black hair behind the shoulders.
        fig.add(Figure::symmetric({Vec2(CX, 110.0f), Vec2(150.0f, 128.0f), Vec2(132.0f, 240.0f), Vec2(118.0f, 350.0f), Vec2(150.0f, 372.0f), Vec2(CX, 330.0f)}, CX),
                hair(hex(0x3a3440), hex(0x0c0a10)));
        torso(fig, leather(hex(0x4a3020)), 110.0f, 42.0f);
        // Studded leather and a red scarf knotted at the throat.
        for (int row = 0; row < 5; ++row)
            for (int col = -2; col <= 2; ++col)
                fig.add(Path::circle(Vec2(CX + col * 30.0f + (row % 2) * 15.0f, 350.0f + row * 40.0f), 4.0f), steel(3.0f, true));
        fig.add(Path::smoothClosed({Vec2(156.0f, 262.0f), Vec2(CX, 278.0f), Vec2(264.0f, 262.0f), Vec2(268.0f, 298.0f), Vec2(CX, 320.0f), Vec2(152.0f, 298.0f)}),
                cloth(hex(0xc0281e), hex(0x5a0c0a), 260.0f, 330.0f, 0.5f));
        fig.add(Path::polygon({Vec2(CX + 6.0f, 306.0f), Vec2(CX + 40.0f, 380.0f), Vec2(CX + 16.0f, 384.0f), Vec2(CX - 4.0f, 316.0f)}),
                cloth(hex(0xb0241c), hex(0x5a0c0a), 300.0f, 390.0f, 0.3f));
        // A heavy black fur mantle.
        std::vector<Vec2> mantle{Vec2(150.0f, 266.0f), Vec2(90.0f, 282.0f), Vec2(48.0f, 326.0f)};
        const std::vector<Vec2> edge = ragged({Vec2(48.0f, 326.0f), Vec2(76.0f, 384.0f), Vec2(124.0f, 360.0f), Vec2(150.0f, 320.0f)}, 10.0f, 41);
        mantle.insert(mantle.end(), edge.begin(), edge.end());
        fig.add(both(Path::polygon(mantle)), fur(hex(0x5a5048), hex(0x141010)));

        headScale(fig);
        paintEars(fig, face);
        fig.add(faceShape(face), weathered(hex(0xe8c0a0), hex(0xc08c6e)));
        // The war paint: a red band across the eyes, laid on before the eyes themselves.
        fig.detail(Path::roundRect(CX - 50.0f, face.eyeY - 14.0f, 100.0f, 26.0f, 8.0f), hex(0xa81a14), 0.75f, 2.0f, Blend::Multiply);
        paintFeatures(fig, face);
        for (float dir : {-1.0f, 1.0f})
            fig.detail(Path::stroke({Vec2(CX + dir * 26.0f, 220.0f), Vec2(CX + dir * 30.0f, 246.0f)}, 4.0f, 1.0f), hex(0x141010), 0.7f);
        fig.add(hairCap({Vec2(156.0f, 220.0f), Vec2(150.0f, 150.0f), Vec2(172.0f, 108.0f), Vec2(CX, 98.0f), Vec2(248.0f, 108.0f), Vec2(270.0f, 150.0f),
                         Vec2(264.0f, 220.0f)},
                        {Vec2(258.0f, 180.0f), Vec2(256.0f, 148.0f), Vec2(236.0f, 142.0f), Vec2(226.0f, 126.0f), Vec2(206.0f, 140.0f), Vec2(188.0f, 128.0f),
                         Vec2(176.0f, 150.0f), Vec2(162.0f, 150.0f), Vec2(156.0f, 220.0f)},
                        6.0f),
                hair(hex(0x3e3844), hex(0x0c0a10)));
        fig.setTransform(Affine());
        return fig.finish();
    }

    // ---- the crossbowmen's captain ----------------------------------------------------------------------

    Canvas paintCrossbow()
    {
        Figure fig(W, H);
        FaceLook face;
        face.top = 132.0f;
        face.chin = 256.0f;
        face.halfWidth = 48.0f;
        face.eyeY = 200.0f;
        face.iris = hex(0x5a4a3a);
        face.brow = hex(0x5a3a22);
        face.browWeight = 4.5f;
        face.browTilt = -0.6f;
        face.age = 0.35f;
        face.jaw = 1.05f;

        // A quilted coat, and over it a tabard quartered red and black.
        PartStyle quilt = cloth(hex(0xc8b890), hex(0x7a6a4a), 260.0f, 640.0f, 0.25f);
        torso(fig, quilt, 112.0f);
        for (int i = 0; i < 8; ++i)
            fig.detail(both(Path::stroke({Vec2(98.0f + i * 2.0f, 300.0f + i * 36.0f), Vec2(150.0f, 290.0f + i * 36.0f)}, 2.0f, 2.0f)), hex(0x5a4a30), 0.5f);
        const Path tabardLeft = Path::polygon({Vec2(CX, 296.0f), Vec2(150.0f, 300.0f), Vec2(140.0f, 660.0f), Vec2(CX, 660.0f)});
        fig.add(tabardLeft, cloth(hex(0xb02420), hex(0x4a0c0a), 296.0f, 640.0f, 0.3f));
        fig.add(tabardLeft.mirroredX(CX), cloth(hex(0x2a2624), hex(0x0c0a0a), 296.0f, 640.0f, 0.3f));
        fig.add(Path::rect(132.0f, 470.0f, 156.0f, 22.0f), leather(hex(0x3a2414)));
        // A steel gorget.
        fig.add(Figure::symmetric({Vec2(CX, 250.0f), Vec2(176.0f, 254.0f), Vec2(150.0f, 276.0f), Vec2(162.0f, 300.0f), Vec2(CX, 306.0f)}, CX), steel(8.0f, true));

        headScale(fig);
        fig.add(Path::ellipse(Vec2(CX, 170.0f), 56.0f, 52.0f), hair(hex(0x7a5230), hex(0x2e1c10)));
        paintEars(fig, face);
        fig.add(faceShape(face), weathered(hex(0xeec6a6), hex(0xc8967a)));
        paintFeatures(fig, face);
        fig.add(moustache(242.0f, 26.0f), whiskers(hex(0x6a4428), hex(0x2a1a0e)));
        // The kettle hat: a round crown with a ridge, and a broad brim that shades the eyes.
        fig.detail(Path::ellipse(Vec2(CX, face.eyeY - 18.0f), 70.0f, 22.0f), hex(0x1a1410), 0.45f, 10.0f, Blend::Multiply);
        fig.add(Path::ellipse(Vec2(CX, 130.0f), 62.0f, 52.0f), steel(22.0f));
        fig.add(Path::stroke({Vec2(CX, 82.0f), Vec2(CX, 150.0f)}, 7.0f, 9.0f), steel(4.0f, true));
        fig.add(Path::ellipse(Vec2(CX, 150.0f), 100.0f, 20.0f), steel(8.0f, true));
        for (int i = 0; i < 7; ++i)
            fig.add(Path::circle(Vec2(CX - 54.0f + i * 18.0f, 146.0f + std::fabs(i - 3.0f) * 0.8f), 2.5f), gold());
        fig.setTransform(Affine());
        return fig.finish();
    }

    // ---- the Wald centurion -----------------------------------------------------------------------------

    Canvas paintCenturion()
    {
        Figure fig(W, H);
        FaceLook face;
        face.top = 132.0f;
        face.chin = 262.0f;
        face.halfWidth = 50.0f;
        face.eyeY = 200.0f;
        face.iris = hex(0x7a8088);
        face.brow = hex(0x8a8884);
        face.browWeight = 6.0f;
        face.browTilt = -2.0f;
        face.age = 0.9f;
        face.jaw = 1.15f;

        fig.add(Figure::symmetric({Vec2(CX, 250.0f), Vec2(124.0f, 258.0f), Vec2(44.0f, 300.0f), Vec2(16.0f, 400.0f), Vec2(8.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
                cloth(hex(0x9a1e1a), hex(0x360808), 250.0f, 640.0f, 0.6f));
        torso(fig, steel(46.0f), 112.0f, 50.0f);
        // A gold wolf's head on the breastplate.
        fig.add(Path::polygon({Vec2(CX - 30.0f, 360.0f), Vec2(CX - 22.0f, 384.0f), Vec2(CX - 14.0f, 414.0f), Vec2(CX, 430.0f), Vec2(CX + 14.0f, 414.0f),
                               Vec2(CX + 22.0f, 384.0f), Vec2(CX + 30.0f, 360.0f), Vec2(CX + 12.0f, 376.0f), Vec2(CX - 12.0f, 376.0f)}),
                gold());
        // Pauldrons of three dark lames, and the red cloak's fold over the left one.
        for (int i = 2; i >= 0; --i)
        {
            const float y = 290.0f + i * 22.0f;
            const Path lame = Path::smoothClosed({Vec2(160.0f - i * 10.0f, y - 18.0f + i * 4.0f), Vec2(110.0f, y - 30.0f), Vec2(62.0f - i * 2.0f, y - 4.0f),
                                                  Vec2(58.0f - i * 2.0f, y + 26.0f), Vec2(100.0f, y + 12.0f), Vec2(154.0f - i * 12.0f, y + 8.0f)});
            fig.add(both(lame), steel(10.0f, true));
            fig.detail(both(Path::stroke(Path::smoothCurve({Vec2(66.0f - i * 2.0f, y + 16.0f), Vec2(104.0f, y + 4.0f), Vec2(150.0f - i * 12.0f, y + 2.0f)}, 8),
                                         2.2f, 2.2f)),
                       hex(0xd8a850), 0.9f);
        }
        fig.add(Path::smoothClosed({Vec2(300.0f, 270.0f), Vec2(350.0f, 300.0f), Vec2(372.0f, 380.0f), Vec2(330.0f, 400.0f), Vec2(300.0f, 330.0f)}),
                cloth(hex(0xaa2420), hex(0x4a0c0a), 270.0f, 400.0f, 0.5f));
        fig.add(Path::circle(Vec2(286.0f, 286.0f), 12.0f), gold());

        headScale(fig);
        fig.add(faceShape(face), weathered(hex(0xe2b898), hex(0xb07e64)));
        paintFeatures(fig, face);
        // Grey stubble over the jaw.
        fig.detail(beardShape(222.0f, 272.0f, 50.0f, 57), hex(0x8a8480), 0.45f, 2.0f, Blend::Multiply);
        // The helmet: the crown down to the brow, cheek guards down to the jaw, and a transverse crest of red
        // horsehair across the top.
        const PartStyle helmet = steel(20.0f);
        // Cheek guards hinged under the brim, down to the jaw, edged in gold.
        const Path guard = Path::smoothClosed({Vec2(144.0f, 176.0f), Vec2(178.0f, 180.0f), Vec2(186.0f, 222.0f), Vec2(176.0f, 262.0f), Vec2(160.0f, 266.0f),
                                               Vec2(148.0f, 232.0f)});
        fig.add(both(guard), steel(7.0f, true));
        fig.detail(both(Path::stroke(Path::smoothCurve({Vec2(178.0f, 184.0f), Vec2(184.0f, 222.0f), Vec2(174.0f, 258.0f)}, 8), 3.0f, 3.0f)), hex(0xd8a850), 0.9f);
        fig.add(both(Path::circle(Vec2(162.0f, 196.0f), 4.0f)), gold());
        fig.add(Path::smoothClosed({Vec2(140.0f, 190.0f), Vec2(144.0f, 124.0f), Vec2(174.0f, 90.0f), Vec2(CX, 82.0f), Vec2(246.0f, 90.0f), Vec2(276.0f, 124.0f),
                                    Vec2(280.0f, 190.0f), Vec2(250.0f, 176.0f), Vec2(CX, 170.0f), Vec2(170.0f, 176.0f)}),
                helmet);
        fig.add(Path::stroke(Path::smoothCurve({Vec2(142.0f, 182.0f), Vec2(CX, 164.0f), Vec2(278.0f, 182.0f)}, 10), 8.0f, 8.0f), gold());
        // The crest: red horsehair fanned across the helmet from side to side, combed into strands.
        std::vector<Vec2> fan;
        for (int i = 0; i <= 16; ++i)
        {
            const float a = 3.14159265f * (1.0f - i / 16.0f);
            fan.emplace_back(CX + std::cos(a) * 104.0f, 92.0f - std::sin(a) * 34.0f);
        }
        fan.emplace_back(CX + 40.0f, 96.0f);
        fan.emplace_back(CX - 40.0f, 96.0f);
        fig.add(Path::smoothClosed(fan), whiskers(hex(0xe8402e), hex(0x7a0c0a)));
        for (int i = 1; i < 12; ++i)
        {
            const float a = 3.14159265f * (1.0f - i / 12.0f);
            fig.detail(Path::stroke({Vec2(CX + std::cos(a) * 24.0f, 94.0f), Vec2(CX + std::cos(a) * 98.0f, 92.0f - std::sin(a) * 30.0f)}, 2.0f, 1.0f),
                       hex(0x5a0806), 0.55f);
        }
        fig.add(Path::roundRect(CX - 44.0f, 86.0f, 88.0f, 12.0f, 5.0f), gold());
        fig.setTransform(Affine());
        return fig.finish();
    }

    // ---- the Wald scouts' leader ------------------------------------------------------------------------

    /// A leaf stuck in the hood: a pointed blade about its stem, turned by angle.
    Path leaf(Vec2 stem, float length, float angle)
    {
        const Affine turn = Affine::rotation(angle, stem);
        return Path::smoothClosed({stem, Vec2(stem.x - length * 0.22f, stem.y - length * 0.45f), Vec2(stem.x, stem.y - length),
                                   Vec2(stem.x + length * 0.22f, stem.y - length * 0.45f)})
            .transformed(turn);
    }

    Canvas paintWaldScout()
    {
        Figure fig(W, H);
        FaceLook face;
        face.top = 132.0f;
        face.chin = 254.0f;
        face.halfWidth = 45.0f;
        face.eyeY = 198.0f;
        face.eyeSpacing = 23.0f;
        face.iris = hex(0x9a8a3a);
        face.brow = hex(0x2e2418);
        face.browWeight = 4.5f;
        face.browTilt = -1.3f;
        face.age = 0.2f;
        face.jaw = 0.96f;

        // A mottled cloak of browns and greens, cut to lie in the undergrowth.
        PartStyle mottled = cloth(hex(0x4e5a32), hex(0x1c2214), 180.0f, 640.0f, 0.5f);
        const Noise patches(83);
        mottled.colour = [patches](float x, float y) {
            const float n = patches.fbm(x * 0.02f, y * 0.02f, 3);
            const Rgba c = n > 0.55f ? hex(0x5a4a2c) : n < 0.42f ? hex(0x2e3a22) : hex(0x46522e);
            return c.scaled(1.0f - 0.45f * clamp01((y - 200.0f) / 460.0f));
        };
        mottled.texture = 0.3f;
        fig.add(Figure::symmetric({Vec2(CX, 240.0f), Vec2(126.0f, 250.0f), Vec2(46.0f, 300.0f), Vec2(20.0f, 400.0f), Vec2(12.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
                mottled);
        torso(fig, leather(hex(0x4a3220)), 104.0f, 40.0f);
        // The jerkin's front, laced with a thong, and a belt of dark leather.
        for (int i = 0; i < 6; ++i)
        {
            const float y = 330.0f + i * 34.0f;
            fig.detail(Path::stroke({Vec2(CX - 10.0f, y), Vec2(CX + 10.0f, y + 14.0f)}, 2.5f, 2.5f), hex(0x1e140a), 0.9f);
            fig.detail(Path::stroke({Vec2(CX + 10.0f, y), Vec2(CX - 10.0f, y + 14.0f)}, 2.5f, 2.5f), hex(0x1e140a), 0.9f);
        }
        fig.add(Path::rect(110.0f, 560.0f, 200.0f, 22.0f), leather(hex(0x24180e)));
        // The cloak's edges falling over the shoulders.
        for (float side : {-1.0f, 1.0f})
        {
            const Path edge = Path::smoothClosed({Vec2(150.0f, 250.0f), Vec2(96.0f, 272.0f), Vec2(60.0f, 330.0f), Vec2(58.0f, 660.0f), Vec2(112.0f, 660.0f),
                                                  Vec2(118.0f, 400.0f), Vec2(140.0f, 300.0f)});
            fig.add(side < 0.0f ? edge : edge.mirroredX(CX), mottled);
        }
        // The hilt of the short sword standing over his right shoulder.
        PartStyle grip = leather(hex(0x5a3a1e));
        grip.texture = 0.3f;
        const Affine slant = Affine::rotation(0.3f, Vec2(318.0f, 250.0f));
        fig.add(Path::roundRect(308.0f, 190.0f, 18.0f, 70.0f, 6.0f).transformed(slant), grip);
        for (int i = 0; i < 4; ++i)
            fig.detail(Path::stroke({Vec2(308.0f, 200.0f + i * 15.0f), Vec2(326.0f, 208.0f + i * 15.0f)}, 2.0f, 2.0f).transformed(slant), hex(0x24160a), 0.7f);
        fig.add(Path::roundRect(288.0f, 256.0f, 58.0f, 12.0f, 5.0f).transformed(slant), steel(5.0f, true));
        fig.add(Path::circle(Vec2(317.0f, 186.0f), 11.0f).transformed(slant), steel(6.0f, true));
        // The red scarf that masks his face when he lies in wait, pulled down round the neck.
        fig.add(Path::smoothClosed({Vec2(150.0f, 250.0f), Vec2(CX, 262.0f), Vec2(270.0f, 250.0f), Vec2(282.0f, 288.0f), Vec2(CX, 312.0f), Vec2(138.0f, 288.0f)}),
                cloth(hex(0xa8281e), hex(0x4a0c0a), 248.0f, 316.0f, 0.6f));
        // Wolf's teeth on a cord.
        fig.add(Path::stroke(Path::smoothCurve({Vec2(150.0f, 296.0f), Vec2(CX, 344.0f), Vec2(270.0f, 296.0f)}, 10), 2.5f, 2.5f), leather(hex(0x2a1a0e)));
        PartStyle bone = vertical(hex(0xf0e6cc), hex(0xb8a47a), 320.0f, 380.0f);
        bone.material.bevel = true;
        bone.material.relief = 3.0f;
        bone.material.specular = 0.4f;
        for (int i = -2; i <= 2; ++i)
        {
            const float x = CX + i * 17.0f;
            const float y = 344.0f - i * i * 4.0f;
            fig.add(Path::polygon({Vec2(x - 5.0f, y - 2.0f), Vec2(x + 5.0f, y - 2.0f), Vec2(x + 1.5f, y + 26.0f - std::fabs(i) * 4.0f)})
                        .transformed(Affine::rotation(-i * 0.18f, Vec2(x, y))),
                    bone);
        }

        headScale(fig);
        // The hood's dark inside behind the head.
        fig.add(Path::ellipse(Vec2(CX, 172.0f), 58.0f, 64.0f), solid(hex(0x141208)));
        paintEars(fig, face);
        fig.add(faceShape(face), weathered(hex(0xe4bc98), hex(0xb88a6a)));
        paintFeatures(fig, face);
        // Streaks of soot and moss across the brow and the cheeks.
        const Rgba smear = hex(0x26301a);
        for (float dir : {-1.0f, 1.0f})
        {
            fig.detail(Path::stroke({Vec2(CX + dir * 16.0f, 216.0f), Vec2(CX + dir * 46.0f, 206.0f)}, 9.0f, 4.0f), smear, 0.6f, 2.0f, Blend::Multiply);
            fig.detail(Path::stroke({Vec2(CX + dir * 20.0f, 230.0f), Vec2(CX + dir * 44.0f, 224.0f)}, 7.0f, 3.0f), smear, 0.5f, 2.0f, Blend::Multiply);
        }
        fig.detail(Path::stroke({Vec2(CX - 34.0f, 160.0f), Vec2(CX + 30.0f, 168.0f)}, 6.0f, 10.0f), smear, 0.45f, 3.0f, Blend::Multiply);
        // Dark hair escaping the hood at the brow.
        fig.add(hairCap({Vec2(160.0f, 180.0f), Vec2(160.0f, 146.0f), Vec2(182.0f, 126.0f), Vec2(CX, 122.0f), Vec2(238.0f, 126.0f), Vec2(260.0f, 146.0f),
                         Vec2(260.0f, 180.0f)},
                        {Vec2(256.0f, 160.0f), Vec2(246.0f, 146.0f), Vec2(230.0f, 156.0f), Vec2(218.0f, 140.0f), Vec2(204.0f, 156.0f), Vec2(188.0f, 142.0f),
                         Vec2(172.0f, 158.0f), Vec2(160.0f, 180.0f)},
                        -3.0f),
                hair(hex(0x4a3a2a), hex(0x140e0a)));
        // The hood up, its shadow over the brow, its rim stuck with leaves from the grove.
        fig.detail(Path::ellipse(Vec2(CX, face.eyeY - 44.0f), 66.0f, 34.0f), hex(0x141008), 0.5f, 12.0f, Blend::Multiply);
        const Path hood = Figure::symmetric({Vec2(CX, 66.0f), Vec2(150.0f, 80.0f), Vec2(120.0f, 150.0f), Vec2(116.0f, 230.0f), Vec2(130.0f, 276.0f),
                                             Vec2(164.0f, 262.0f), Vec2(156.0f, 200.0f), Vec2(160.0f, 140.0f), Vec2(188.0f, 116.0f), Vec2(CX, 112.0f)},
                                            CX);
        fig.add(hood, mottled);
        const Rgba leaves[] = {hex(0x6a7a34), hex(0x8a7a30), hex(0x4a5e2a), hex(0x9a6a2a)};
        Random scatter(29);
        // A few sprigs here and there over the crown and down the sides, not a wreath.
        const Vec2 stems[] = {Vec2(150.0f, 104.0f), Vec2(168.0f, 84.0f), Vec2(196.0f, 72.0f), Vec2(236.0f, 76.0f), Vec2(258.0f, 90.0f),
                              Vec2(276.0f, 122.0f), Vec2(132.0f, 150.0f), Vec2(288.0f, 178.0f), Vec2(126.0f, 214.0f)};
        for (std::size_t i = 0; i < sizeof(stems) / sizeof(stems[0]); ++i)
        {
            PartStyle blade = solid(leaves[i % 4]);
            blade.material.relief = 3.0f;
            blade.rim = 0.2f;
            const float outward = (stems[i].x - CX) / 60.0f;
            fig.add(leaf(stems[i], scatter.range(26.0f, 38.0f), outward * 0.9f + scatter.range(-0.6f, 0.6f)), blade);
            if (i % 3 == 0)
                fig.add(leaf(stems[i], scatter.range(16.0f, 24.0f), outward * 0.9f + 0.9f), solid(leaves[(i + 2) % 4]));
        }
        fig.setTransform(Affine());
        return fig.finish();
    }

    bool save(const Canvas& figure, const Backdrop& backdrop, const std::string& path)
    {
        return savePng(portrait(figure, backdrop), path);
    }
}

void addLeaderPortraits(scenery::PictureTable& pictures)
{
    pictures["leader-allen"] = [](const std::string& path) { return save(paintKnight(), kingdom, path); };
    pictures["leader-lia"] = [](const std::string& path) { return save(paintMage(), kingdom, path); };
    pictures["leader-glen"] = [](const std::string& path) { return save(paintCaptain(), kingdom, path); };
    pictures["leader-archer"] = [](const std::string& path) { return save(paintArcher(), kingdom, path); };
    pictures["leader-militia"] = [](const std::string& path) { return save(paintMilitia(), village, path); };
    pictures["leader-wolf-sergeant"] = [](const std::string& path) { return save(paintWolfSergeant(), empire, path); };
    pictures["leader-wolf-rider"] = [](const std::string& path) { return save(paintWolfRider(), empire, path); };
    pictures["leader-crossbow"] = [](const std::string& path) { return save(paintCrossbow(), empire, path); };
    pictures["leader-centurion"] = [](const std::string& path) { return save(paintCenturion(), empire, path); };
    pictures["leader-wald-scout"] = [](const std::string& path) { return save(paintWaldScout(), empire, path); };
}
