/// Draws the story stage's characters, 420 x 640 each, bust to waist, as shaded painted figures on
/// transparency, lit from the upper left with a cool back light:
///  - knight: the young hero in plate armour and a blue cloak, hands resting on his sword's pommel;
///  - mage: a woman in a violet hooded robe with dark plum hair, holding a staff topped by a glowing crystal;
///  - captain: a grizzled old soldier, grey-bearded and scarred, in a red coat over mail with a fur mantle;
///  - messenger: a young scout in a green hooded cape and leather jerkin, a satchel strap across the chest
///    and a sealed scroll in hand.
#include "tools/art/generators/CharacterPictures.h"

#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Noise.h"
#include "tools/art/scenery/CharacterKit.h"
#include "tools/art/scenery/Generator.h"

#include <cmath>

using namespace paint;
using namespace scenery;
using namespace scenery::characters;

// ---- the four characters --------------------------------------------------------------------------------

Canvas paintKnight()
{
    Figure fig(W, H);
    FaceLook face;
    face.top = 122.0f;
    face.chin = 252.0f;
    face.halfWidth = 48.0f;
    face.eyeY = 194.0f;
    face.eyeSpacing = 24.0f;
    face.iris = hex(0x3a6aa8);
    face.brow = hex(0x4a2e1c);
    face.browTilt = -0.6f;
    face.jaw = 1.02f;

    // The cloak behind everything, falling from the shoulders.
    fig.add(Figure::symmetric({Vec2(CX, 262.0f), Vec2(140.0f, 268.0f), Vec2(70.0f, 296.0f), Vec2(42.0f, 370.0f), Vec2(30.0f, 500.0f),
                               Vec2(22.0f, 660.0f), Vec2(CX, 660.0f)},
                              CX),
            cloth(hex(0x3558b4), hex(0x142858), 260.0f, 640.0f, 0.6f));
    // The cloak's lining shows where it parts below the arms.
    fig.add(both(Path::polygon({Vec2(58.0f, 470.0f), Vec2(98.0f, 520.0f), Vec2(112.0f, 660.0f), Vec2(40.0f, 660.0f)})),
            cloth(hex(0x8a2a2a), hex(0x4a1216), 460.0f, 640.0f, 0.3f));
    // Neck.
    fig.add(Path::rect(CX - 20.0f, 215.0f, 40.0f, 80.0f), skin(215.0f, 295.0f));
    // Breastplate, with its raised middle ridge.
    const Path chest = Figure::symmetric({Vec2(CX, 266.0f), Vec2(165.0f, 270.0f), Vec2(122.0f, 296.0f), Vec2(110.0f, 360.0f), Vec2(118.0f, 470.0f),
                                          Vec2(134.0f, 560.0f), Vec2(138.0f, 660.0f), Vec2(CX, 660.0f)},
                                         CX);
    fig.add(chest, steel(52.0f));
    fig.detail(Path::stroke({Vec2(CX - 1.0f, 300.0f), Vec2(CX - 1.0f, 530.0f)}, 2.5f, 1.5f), hex(0xffffff), 0.4f, 1.0f, Blend::Screen);
    fig.detail(Path::stroke({Vec2(CX + 3.0f, 300.0f), Vec2(CX + 3.0f, 530.0f)}, 3.0f, 2.0f), hex(0x101420), 0.35f, 1.5f);
    // Engraved gold lines following the plate's edge.
    fig.detail(Figure::symmetric({Vec2(CX, 318.0f), Vec2(160.0f, 316.0f), Vec2(136.0f, 340.0f), Vec2(132.0f, 420.0f), Vec2(146.0f, 500.0f), Vec2(CX, 512.0f)}, CX)
                   .add(Figure::symmetric({Vec2(CX, 322.0f), Vec2(162.0f, 320.0f), Vec2(140.0f, 342.0f), Vec2(136.0f, 420.0f), Vec2(149.0f, 497.0f), Vec2(CX, 508.0f)}, CX)),
               hex(0xd8a850), 0.0f);
    // Faulds: overlapping bands below the breastplate.
    for (int i = 0; i < 3; ++i)
    {
        const float y = 540.0f + i * 34.0f;
        fig.add(Figure::symmetric({Vec2(CX, y - 6.0f), Vec2(150.0f, y - 2.0f), Vec2(130.0f, y + 6.0f), Vec2(132.0f, y + 30.0f), Vec2(150.0f, y + 26.0f),
                                   Vec2(CX, y + 24.0f)},
                                  CX),
                steel(8.0f, true));
    }
    // Gold trim along the breastplate's neck.
    fig.add(Path::stroke(Path::smoothCurve({Vec2(156.0f, 280.0f), Vec2(184.0f, 298.0f), Vec2(CX, 302.0f), Vec2(236.0f, 298.0f), Vec2(264.0f, 280.0f)}, 8),
                         6.0f, 6.0f),
            gold());
    // Gorget: a low collar of two lames round the neck.
    fig.add(Figure::symmetric({Vec2(CX, 256.0f), Vec2(184.0f, 258.0f), Vec2(164.0f, 272.0f), Vec2(176.0f, 286.0f), Vec2(CX, 290.0f)}, CX), steel(6.0f, true));
    fig.add(Figure::symmetric({Vec2(CX, 244.0f), Vec2(190.0f, 246.0f), Vec2(180.0f, 258.0f), Vec2(190.0f, 266.0f), Vec2(CX, 268.0f)}, CX), steel(5.0f, true));

    // Arms: upper arm plates, elbows, and forearms reaching to the sword's pommel.
    const Path upper = Path::stroke({Vec2(100.0f, 320.0f), Vec2(94.0f, 420.0f), Vec2(96.0f, 495.0f)}, 56.0f, 48.0f);
    fig.add(both(upper), steel(14.0f));
    const Path fore = Path::stroke(Path::smoothCurve({Vec2(100.0f, 505.0f), Vec2(136.0f, 538.0f), Vec2(182.0f, 546.0f)}, 8), 46.0f, 38.0f);
    fig.add(both(fore), steel(12.0f));
    fig.add(both(Path::ellipse(Vec2(98.0f, 500.0f), 27.0f, 22.0f)), steel(8.0f, true));
    fig.add(both(Path::polygon({Vec2(86.0f, 486.0f), Vec2(70.0f, 500.0f), Vec2(86.0f, 514.0f), Vec2(92.0f, 500.0f)})), gold());
    // The sword: guard and blade in front of the body, the grip in the gauntlets, the pommel above.
    fig.add(Path::polygon({Vec2(CX - 12.0f, 566.0f), Vec2(CX + 12.0f, 566.0f), Vec2(CX + 10.0f, 660.0f), Vec2(CX - 10.0f, 660.0f)}), steel(4.0f, true));
    fig.add(Path::roundRect(CX - 76.0f, 556.0f, 152.0f, 11.0f, 5.0f), gold());
    fig.add(both(Path::circle(Vec2(CX - 78.0f, 561.5f), 8.0f)), gold());
    fig.add(Path::rect(CX - 8.0f, 482.0f, 16.0f, 76.0f), leather(hex(0x3a2418)));
    fig.add(Path::circle(Vec2(CX, 476.0f), 13.0f), gold());
    fig.detail(Path::circle(Vec2(CX, 476.0f), 5.0f), hex(0x2a5ad8), 0.9f);
    fig.add(Path::roundRect(CX - 42.0f, 502.0f, 46.0f, 42.0f, 14.0f), steel(8.0f, true));
    fig.add(Path::roundRect(CX - 4.0f, 510.0f, 46.0f, 42.0f, 14.0f), steel(8.0f, true));
    for (int k = 0; k < 3; ++k)
    {
        fig.detail(Path::stroke({Vec2(CX - 38.0f, 514.0f + k * 10.0f), Vec2(CX, 514.0f + k * 10.0f)}, 1.5f, 1.5f), hex(0x10141e), 0.5f);
        fig.detail(Path::stroke({Vec2(CX, 522.0f + k * 10.0f), Vec2(CX + 38.0f, 522.0f + k * 10.0f)}, 1.5f, 1.5f), hex(0x10141e), 0.5f);
    }

    // Pauldrons: three lames, the lowest first.
    for (int i = 2; i >= 0; --i)
    {
        const float y = 298.0f + i * 22.0f;
        const Path lame = Path::smoothClosed({Vec2(154.0f - i * 10.0f, y - 18.0f + i * 4.0f), Vec2(108.0f, y - 30.0f), Vec2(66.0f - i * 2.0f, y - 6.0f),
                                              Vec2(62.0f - i * 2.0f, y + 24.0f), Vec2(100.0f, y + 12.0f), Vec2(150.0f - i * 12.0f, y + 8.0f)});
        fig.add(both(lame), steel(10.0f, true));
        fig.detail(both(Path::stroke(Path::smoothCurve({Vec2(70.0f - i * 2.0f, y + 14.0f), Vec2(104.0f, y + 4.0f), Vec2(146.0f - i * 12.0f, y + 2.0f)}, 8), 2.2f, 2.2f)),
                   hex(0xd8a850), 0.9f);
    }
    // Rivets on the top lame and the cloak's clasps with a chain between.
    for (float x : {84.0f, 112.0f, 138.0f})
        fig.add(both(Path::circle(Vec2(x, x < 100.0f ? 290.0f : 279.0f), 3.2f)), gold());
    fig.add(Path::stroke(Path::smoothCurve({Vec2(156.0f, 286.0f), Vec2(CX, 316.0f), Vec2(264.0f, 286.0f)}, 10), 3.5f, 3.5f), gold());
    fig.add(both(Path::circle(Vec2(154.0f, 284.0f), 11.0f)), gold());
    fig.detail(both(Path::circle(Vec2(154.0f, 284.0f), 4.5f)), hex(0x2a5ad8), 0.9f);

    // Head: hair behind, ears, face, features, hair in front; drawn a little large, as portraits are.
    fig.setTransform(Affine::scaling(1.14f, 1.14f, Vec2(CX, 262.0f)));
    fig.add(Path::ellipse(Vec2(CX, 164.0f), 58.0f, 62.0f), hair(hex(0x8a5a34), hex(0x3a2214)));
    paintEars(fig, face);
    fig.add(faceShape(face), skin());
    paintFeatures(fig, face);
    // Short hair swept to one side: broad locks falling over the brow, longer over the left temple.
    fig.add(hairCap({Vec2(150.0f, 196.0f), Vec2(150.0f, 140.0f), Vec2(176.0f, 106.0f), Vec2(CX, 98.0f), Vec2(246.0f, 108.0f), Vec2(268.0f, 140.0f),
                     Vec2(268.0f, 194.0f)},
                    {Vec2(262.0f, 160.0f), Vec2(250.0f, 166.0f), Vec2(240.0f, 140.0f), Vec2(222.0f, 162.0f), Vec2(212.0f, 136.0f),
                     Vec2(192.0f, 164.0f), Vec2(184.0f, 138.0f), Vec2(164.0f, 176.0f), Vec2(162.0f, 150.0f), Vec2(150.0f, 196.0f)},
                    -6.0f),
            hair(hex(0xa67446), hex(0x4a2a18)));
    fig.detail(Path::stroke(Path::smoothCurve({Vec2(176.0f, 112.0f), Vec2(200.0f, 104.0f), Vec2(232.0f, 110.0f)}, 8), 6.0f, 2.0f), hex(0xffe0b0), 0.35f, 2.0f,
               Blend::Screen);
    fig.setTransform(Affine());
    return fig.finish();
}

Canvas paintMage()
{
    Figure fig(W, H);
    FaceLook face;
    face.top = 128.0f;
    face.chin = 250.0f;
    face.halfWidth = 42.0f;
    face.eyeY = 194.0f;
    face.eyeSpacing = 23.0f;
    face.iris = hex(0x8a4ad0);
    face.brow = hex(0x3a2440);
    face.browWeight = 2.4f;
    face.browTilt = 0.4f;
    face.lips = hex(0xc0606a);
    face.feminine = true;
    face.jaw = 0.84f;
    const Vec2 crystal(84.0f, 78.0f);

    // The hood's back and the cape fall behind everything.
    fig.add(Figure::symmetric({Vec2(CX, 70.0f), Vec2(140.0f, 86.0f), Vec2(112.0f, 170.0f), Vec2(70.0f, 300.0f), Vec2(46.0f, 420.0f), Vec2(40.0f, 660.0f),
                               Vec2(CX, 660.0f)},
                              CX),
            cloth(hex(0x5a2e96), hex(0x1e0e3c), 80.0f, 640.0f, 0.55f));
    // Long silver hair falling behind the shoulders.
    fig.add(Figure::symmetric({Vec2(CX, 120.0f), Vec2(152.0f, 140.0f), Vec2(144.0f, 260.0f), Vec2(136.0f, 380.0f), Vec2(160.0f, 400.0f), Vec2(CX, 380.0f)}, CX),
            hair(hex(0x7a4a8a), hex(0x1e0e28)));
    // Neck and the dark dress in the robe's neckline.
    fig.add(Path::rect(CX - 17.0f, 220.0f, 34.0f, 70.0f), skin(220.0f, 290.0f));
    fig.add(Figure::symmetric({Vec2(CX, 272.0f), Vec2(170.0f, 276.0f), Vec2(150.0f, 320.0f), Vec2(150.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
            cloth(hex(0x2a1840), hex(0x120a20), 270.0f, 640.0f, 0.2f));
    // The robe: two fronts meeting in a V, gold-trimmed.
    for (float side : {-1.0f, 1.0f})
    {
        const Path front = Path::smoothClosed({Vec2(176.0f, 276.0f), Vec2(126.0f, 296.0f), Vec2(108.0f, 360.0f), Vec2(112.0f, 660.0f), Vec2(196.0f, 660.0f),
                                               Vec2(192.0f, 420.0f), Vec2(CX - 6.0f, 340.0f)});
        fig.add(side < 0.0f ? front : front.mirroredX(CX), cloth(hex(0x7a44c0), hex(0x2e1660), 270.0f, 640.0f, 0.45f));
    }
    fig.add(both(Path::stroke(Path::smoothCurve({Vec2(178.0f, 278.0f), Vec2(CX - 6.0f, 340.0f), Vec2(192.0f, 420.0f), Vec2(196.0f, 660.0f)}, 10), 7.0f, 8.0f)),
            gold());
    // A pendant on a fine chain, its stone alight.
    fig.add(Path::stroke(Path::smoothCurve({Vec2(184.0f, 262.0f), Vec2(CX, 318.0f), Vec2(236.0f, 262.0f)}, 10), 2.0f, 2.0f), gold());
    fig.add(Path::polygon({Vec2(CX, 316.0f), Vec2(CX + 10.0f, 330.0f), Vec2(CX, 348.0f), Vec2(CX - 10.0f, 330.0f)}), gold());
    fig.detail(Path::polygon({Vec2(CX, 322.0f), Vec2(CX + 6.0f, 331.0f), Vec2(CX, 342.0f), Vec2(CX - 6.0f, 331.0f)}), hex(0x6ae0ff), 1.0f);
    fig.light(Vec2(CX, 331.0f), 26.0f, hex(0x6ae0ff), 0.5f);
    // The mantle over the shoulders.
    fig.add(Figure::symmetric({Vec2(CX, 274.0f), Vec2(176.0f, 270.0f), Vec2(114.0f, 288.0f), Vec2(84.0f, 330.0f), Vec2(96.0f, 372.0f), Vec2(150.0f, 352.0f),
                               Vec2(CX, 360.0f)},
                              CX),
            cloth(hex(0x8a52d0), hex(0x4a2488), 250.0f, 380.0f, 0.35f));
    fig.add(Path::stroke(Path::smoothCurve({Vec2(88.0f, 336.0f), Vec2(98.0f, 366.0f), Vec2(150.0f, 350.0f), Vec2(CX, 358.0f), Vec2(270.0f, 350.0f),
                                            Vec2(322.0f, 366.0f), Vec2(332.0f, 336.0f)}, 8),
                         5.0f, 5.0f),
            gold());

    // The sleeve, then the staff held upright before it, its crystal burning with cold light.
    fig.add(Path::smoothClosed({Vec2(122.0f, 300.0f), Vec2(104.0f, 360.0f), Vec2(84.0f, 440.0f), Vec2(76.0f, 492.0f), Vec2(124.0f, 488.0f), Vec2(140.0f, 420.0f),
                                Vec2(152.0f, 330.0f)}),
            cloth(hex(0x8a52d0), hex(0x3a1c70), 300.0f, 500.0f, 0.5f));
    fig.add(Path::stroke(Path::smoothCurve({Vec2(76.0f, 490.0f), Vec2(100.0f, 490.0f), Vec2(124.0f, 485.0f)}, 6), 6.0f, 6.0f), gold());
    fig.add(Path::polygon({Vec2(crystal.x - 6.0f, crystal.y + 20.0f), Vec2(crystal.x + 6.0f, crystal.y + 20.0f), Vec2(crystal.x + 7.0f, 660.0f),
                           Vec2(crystal.x - 7.0f, 660.0f)}),
            leather(hex(0x5a3820)));
    for (float y : {crystal.y + 30.0f, 250.0f, 560.0f})
        fig.add(Path::roundRect(crystal.x - 9.0f, y, 18.0f, 8.0f, 3.0f), gold());
    // Claws of gold holding the crystal.
    fig.add(Path::stroke(Path::smoothCurve({Vec2(crystal.x - 4.0f, crystal.y + 26.0f), Vec2(crystal.x - 18.0f, crystal.y + 6.0f), Vec2(crystal.x - 10.0f, crystal.y - 16.0f)}, 8), 5.0f, 2.0f),
            gold());
    fig.add(Path::stroke(Path::smoothCurve({Vec2(crystal.x + 4.0f, crystal.y + 26.0f), Vec2(crystal.x + 18.0f, crystal.y + 6.0f), Vec2(crystal.x + 10.0f, crystal.y - 16.0f)}, 8), 5.0f, 2.0f),
            gold());
    PartStyle gem = vertical(hex(0xd8f8ff), hex(0x6a4ae0), crystal.y - 30.0f, crystal.y + 26.0f);
    gem.material.bevel = true;
    gem.material.relief = 4.0f;
    gem.material.specular = 1.0f;
    gem.material.lightTint = Rgba(1.3f, 1.3f, 1.4f);
    gem.material.shadowTint = Rgba(0.6f, 0.5f, 0.9f);
    gem.rim = 0.6f;
    fig.add(Path::polygon({Vec2(crystal.x, crystal.y - 34.0f), Vec2(crystal.x + 12.0f, crystal.y - 6.0f), Vec2(crystal.x + 7.0f, crystal.y + 20.0f),
                           Vec2(crystal.x - 7.0f, crystal.y + 20.0f), Vec2(crystal.x - 12.0f, crystal.y - 6.0f)}),
            gem);
    paintFist(fig, Vec2(crystal.x + 4.0f, 472.0f), 32.0f, 0.0f);

    // Head: face, features, hair framing the face, and the hood.
    fig.setTransform(Affine::scaling(1.12f, 1.12f, Vec2(CX, 262.0f)));
    fig.add(faceShape(face), skin());
    paintFeatures(fig, face);
    // Hair parted in the middle, sweeping down both sides of the face.
    fig.add(hairCap({Vec2(156.0f, 250.0f), Vec2(156.0f, 160.0f), Vec2(176.0f, 122.0f), Vec2(CX, 114.0f), Vec2(244.0f, 122.0f), Vec2(264.0f, 160.0f),
                     Vec2(264.0f, 250.0f)},
                    {Vec2(254.0f, 200.0f), Vec2(250.0f, 170.0f), Vec2(236.0f, 146.0f), Vec2(214.0f, 136.0f), Vec2(206.0f, 136.0f), Vec2(184.0f, 146.0f),
                     Vec2(170.0f, 170.0f), Vec2(166.0f, 200.0f), Vec2(156.0f, 250.0f)},
                    3.0f),
            hair(hex(0x8a5a9a), hex(0x24122e)));
    // The hood, a deep violet frame with a dark inside around the face.
    const Path hoodOuter = Figure::symmetric({Vec2(CX, 64.0f), Vec2(150.0f, 80.0f), Vec2(122.0f, 150.0f), Vec2(120.0f, 230.0f), Vec2(136.0f, 276.0f),
                                              Vec2(170.0f, 262.0f), Vec2(158.0f, 200.0f), Vec2(162.0f, 136.0f), Vec2(190.0f, 108.0f), Vec2(CX, 104.0f)},
                                             CX);
    fig.add(hoodOuter, cloth(hex(0x7c46c4), hex(0x3a1a72), 64.0f, 280.0f, 0.4f));
    fig.add(both(Path::stroke(Path::smoothCurve({Vec2(CX, 106.0f), Vec2(188.0f, 110.0f), Vec2(162.0f, 138.0f), Vec2(158.0f, 200.0f), Vec2(170.0f, 262.0f)}, 10),
                              4.0f, 4.0f)),
            gold());
    fig.setTransform(Affine());

    // The crystal's light over everything near it.
    fig.light(crystal, 120.0f, hex(0x8a9aff), 0.35f);
    fig.light(crystal, 40.0f, hex(0xe0f8ff), 0.6f);
    return fig.finish();
}

Canvas paintCaptain()
{
    Figure fig(W, H);
    FaceLook face;
    face.top = 126.0f;
    face.chin = 262.0f;
    face.halfWidth = 52.0f;
    face.eyeY = 196.0f;
    face.eyeSpacing = 25.0f;
    face.iris = hex(0x6a6458);
    face.brow = hex(0xa8a4a0);
    face.browWeight = 6.5f;
    face.browTilt = -1.6f;
    face.age = 1.0f;
    face.jaw = 1.15f;

    // A red cape behind, and the broad body in mail.
    fig.add(Figure::symmetric({Vec2(CX, 260.0f), Vec2(130.0f, 268.0f), Vec2(50.0f, 300.0f), Vec2(22.0f, 400.0f), Vec2(12.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
            cloth(hex(0x8a1c1c), hex(0x3a0a0c), 260.0f, 640.0f, 0.55f));
    fig.add(Path::rect(CX - 26.0f, 220.0f, 52.0f, 80.0f), skin(220.0f, 300.0f));
    fig.add(Figure::symmetric({Vec2(CX, 262.0f), Vec2(150.0f, 266.0f), Vec2(86.0f, 296.0f), Vec2(70.0f, 360.0f), Vec2(80.0f, 480.0f), Vec2(92.0f, 660.0f),
                               Vec2(CX, 660.0f)},
                              CX),
            mail());
    // The coat: red wool over the mail, open at the chest, with a wide belt.
    for (float side : {-1.0f, 1.0f})
    {
        const Path front = Path::smoothClosed({Vec2(168.0f, 290.0f), Vec2(104.0f, 310.0f), Vec2(90.0f, 380.0f), Vec2(96.0f, 660.0f), Vec2(200.0f, 660.0f),
                                               Vec2(198.0f, 470.0f), Vec2(186.0f, 360.0f)});
        fig.add(side < 0.0f ? front : front.mirroredX(CX), cloth(hex(0xa82a26), hex(0x4a0e10), 280.0f, 640.0f, 0.4f));
    }
    for (float y : {380.0f, 420.0f, 460.0f})
        fig.add(both(Path::circle(Vec2(188.0f, y), 5.0f)), gold());
    fig.add(Path::rect(92.0f, 520.0f, 236.0f, 34.0f), leather(hex(0x3a2416)));
    fig.add(Path::roundRect(CX - 22.0f, 514.0f, 44.0f, 46.0f, 6.0f), gold());
    fig.detail(Path::roundRect(CX - 12.0f, 524.0f, 24.0f, 26.0f, 4.0f), hex(0x3a2416), 0.9f);
    // Arms: mail sleeves under the coat's sleeves, leather bracers.
    fig.add(both(Path::stroke({Vec2(84.0f, 320.0f), Vec2(70.0f, 440.0f), Vec2(72.0f, 560.0f)}, 70.0f, 56.0f)), cloth(hex(0xa02824), hex(0x4a0e10), 300.0f, 560.0f, 0.45f));
    fig.add(both(Path::roundRect(44.0f, 540.0f, 58.0f, 120.0f, 14.0f)), leather(hex(0x4a2e1a)));
    fig.detail(both(Path::stroke({Vec2(46.0f, 570.0f), Vec2(100.0f, 566.0f)}, 3.0f, 3.0f)), hex(0x1a0e08), 0.6f);
    fig.detail(both(Path::stroke({Vec2(46.0f, 610.0f), Vec2(100.0f, 606.0f)}, 3.0f, 3.0f)), hex(0x1a0e08), 0.6f);
    // The fur mantle over the shoulders, its edge ragged.
    std::vector<Vec2> mantle{Vec2(CX, 248.0f), Vec2(150.0f, 252.0f), Vec2(80.0f, 276.0f), Vec2(44.0f, 320.0f)};
    const std::vector<Vec2> edge = ragged({Vec2(44.0f, 320.0f), Vec2(70.0f, 372.0f), Vec2(130.0f, 350.0f), Vec2(CX, 340.0f)}, 9.0f, 77);
    mantle.insert(mantle.end(), edge.begin(), edge.end());
    const Path mantleLeft = Path::polygon(mantle);
    fig.add(both(mantleLeft), fur(hex(0x9a8a74), hex(0x3a3024)));

    // Head: a square, weathered face, grey hair cropped close, a heavy beard and moustache, a scar.
    fig.setTransform(Affine::scaling(1.12f, 1.12f, Vec2(CX, 270.0f)));
    fig.add(Path::ellipse(Vec2(CX, 166.0f), 58.0f, 58.0f), hair(hex(0xc8c4bc), hex(0x6a6660)));
    paintEars(fig, face);
    PartStyle weathered = skin();
    weathered.colour = [](float, float y) { return mix(hex(0xe8c0a0), hex(0xc08a6c), clamp01((y - 120.0f) / 150.0f)); };
    weathered.texture = 0.15f;
    fig.add(faceShape(face), weathered);
    paintFeatures(fig, face);
    // The scar: a pale seam from brow to cheek across the left eye.
    fig.detail(Path::stroke({Vec2(CX - 40.0f, 168.0f), Vec2(CX - 16.0f, 226.0f)}, 4.0f, 3.0f), hex(0xf0c8b8), 0.8f);
    fig.detail(Path::stroke({Vec2(CX - 38.0f, 170.0f), Vec2(CX - 15.0f, 226.0f)}, 1.5f, 1.0f), hex(0x8a4a40), 0.6f);
    // Receding grey hair.
    fig.add(hairCap({Vec2(156.0f, 200.0f), Vec2(156.0f, 148.0f), Vec2(178.0f, 118.0f), Vec2(CX, 110.0f), Vec2(242.0f, 118.0f), Vec2(264.0f, 148.0f),
                     Vec2(264.0f, 200.0f)},
                    {Vec2(258.0f, 160.0f), Vec2(240.0f, 136.0f), Vec2(CX, 130.0f), Vec2(180.0f, 136.0f), Vec2(162.0f, 160.0f), Vec2(156.0f, 200.0f)}, -3.0f),
            hair(hex(0xd8d4cc), hex(0x6a6660)));
    // Beard and moustache.
    const std::vector<Vec2> beardEdge = ragged({Vec2(150.0f, 214.0f), Vec2(160.0f, 280.0f), Vec2(CX, 312.0f), Vec2(260.0f, 280.0f), Vec2(270.0f, 214.0f)}, 7.0f, 91);
    std::vector<Vec2> beard(beardEdge);
    beard.emplace_back(256.0f, 214.0f);
    beard.emplace_back(244.0f, 250.0f);
    beard.emplace_back(CX + 18.0f, 252.0f);
    beard.emplace_back(CX, 256.0f);
    beard.emplace_back(CX - 18.0f, 252.0f);
    beard.emplace_back(176.0f, 250.0f);
    beard.emplace_back(164.0f, 214.0f);
    fig.add(Path::polygon(beard), hair(hex(0xdcd8d0), hex(0x7a766e)));
    fig.add(both(Path::stroke(Path::smoothCurve({Vec2(CX - 2.0f, 232.0f), Vec2(190.0f, 236.0f), Vec2(176.0f, 254.0f)}, 8), 10.0f, 3.0f)),
            hair(hex(0xe8e4dc), hex(0x8a867e)));
    fig.setTransform(Affine());
    return fig.finish();
}

Canvas paintMessenger()
{
    Figure fig(W, H);
    FaceLook face;
    face.top = 128.0f;
    face.chin = 250.0f;
    face.halfWidth = 45.0f;
    face.eyeY = 196.0f;
    face.eyeSpacing = 23.5f;
    face.iris = hex(0x4a8a4a);
    face.brow = hex(0x8a6a3a);
    face.browWeight = 3.8f;
    face.browTilt = 0.8f;
    face.jaw = 0.95f;

    // The green cape behind, and its hood lying back on the shoulders.
    fig.add(Figure::symmetric({Vec2(CX, 250.0f), Vec2(140.0f, 258.0f), Vec2(70.0f, 300.0f), Vec2(44.0f, 380.0f), Vec2(40.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
            cloth(hex(0x3e6a3a), hex(0x18301a), 250.0f, 640.0f, 0.5f));
    fig.add(Path::ellipse(Vec2(CX, 262.0f), 84.0f, 40.0f), cloth(hex(0x4a7a44), hex(0x203a20), 230.0f, 300.0f, 0.4f));
    fig.add(Path::rect(CX - 18.0f, 215.0f, 36.0f, 80.0f), skin(215.0f, 295.0f));
    // Shirt at the neck, then the jerkin laced up the front.
    fig.add(Figure::symmetric({Vec2(CX, 266.0f), Vec2(170.0f, 270.0f), Vec2(120.0f, 300.0f), Vec2(110.0f, 660.0f), Vec2(CX, 660.0f)}, CX),
            cloth(hex(0xd8c8a0), hex(0x8a7a58), 266.0f, 640.0f, 0.3f));
    for (float side : {-1.0f, 1.0f})
    {
        const Path front = Path::smoothClosed({Vec2(180.0f, 290.0f), Vec2(124.0f, 306.0f), Vec2(104.0f, 370.0f), Vec2(110.0f, 660.0f), Vec2(204.0f, 660.0f),
                                               Vec2(202.0f, 400.0f), Vec2(196.0f, 320.0f)});
        fig.add(side < 0.0f ? front : front.mirroredX(CX), leather(hex(0x7a4e2a)));
    }
    for (int i = 0; i < 6; ++i)
    {
        const float y = 340.0f + i * 34.0f;
        fig.detail(Path::stroke({Vec2(CX - 9.0f, y), Vec2(CX + 9.0f, y + 14.0f)}, 2.5f, 2.5f), hex(0x2a1a0e), 0.9f);
        fig.detail(Path::stroke({Vec2(CX + 9.0f, y), Vec2(CX - 9.0f, y + 14.0f)}, 2.5f, 2.5f), hex(0x2a1a0e), 0.9f);
    }
    fig.add(Path::rect(106.0f, 560.0f, 208.0f, 24.0f), leather(hex(0x3a2414)));
    // Arms in green sleeves under the cape's edge.
    fig.add(both(Path::stroke({Vec2(108.0f, 320.0f), Vec2(96.0f, 440.0f), Vec2(100.0f, 560.0f)}, 56.0f, 46.0f)), cloth(hex(0x4a6a3a), hex(0x22361e), 300.0f, 560.0f, 0.45f));
    // The satchel strap across the chest, its buckle.
    PartStyle strap = leather(hex(0x5a3418));
    strap.material.bevel = true;
    strap.material.relief = 3.0f;
    fig.add(Path::stroke({Vec2(272.0f, 276.0f), Vec2(130.0f, 600.0f)}, 24.0f, 24.0f, false), strap);
    fig.add(Path::roundRect(186.0f, 420.0f, 26.0f, 22.0f, 4.0f).transformed(Affine::rotation(-0.42f, Vec2(199.0f, 431.0f))), gold());
    // The cape's clasp.
    fig.add(Path::circle(Vec2(CX, 282.0f), 11.0f), gold());
    // A sealed scroll in hand before the chest: the sleeve, the scroll across the hand, the seal.
    fig.add(Path::stroke(Path::smoothCurve({Vec2(310.0f, 330.0f), Vec2(304.0f, 400.0f), Vec2(286.0f, 446.0f)}, 8), 40.0f, 34.0f),
            cloth(hex(0x4a6a3a), hex(0x22361e), 320.0f, 450.0f, 0.3f));
    fig.add(Path::roundRect(206.0f, 424.0f, 130.0f, 26.0f, 12.0f).transformed(Affine::rotation(-0.3f, Vec2(271.0f, 437.0f))),
            vertical(hex(0xf8eed4), hex(0xc8b48a), 410.0f, 464.0f));
    fig.detail(Path::ellipse(Vec2(212.0f, 456.0f), 5.0f, 11.0f, -0.3f), hex(0xb8a070), 0.8f);
    fig.add(Path::circle(Vec2(236.0f, 452.0f), 9.0f), vertical(hex(0xd0303a), hex(0x7a0e14), 440.0f, 462.0f));
    paintFist(fig, Vec2(274.0f, 452.0f), 30.0f, -0.35f);

    // Head: a young face with freckles and tousled sandy hair.
    fig.setTransform(Affine::scaling(1.12f, 1.12f, Vec2(CX, 262.0f)));
    fig.add(Path::ellipse(Vec2(CX, 156.0f), 54.0f, 50.0f), hair(hex(0xd8b070), hex(0x7a5a2a)));
    fig.add(faceShape(face), skin());
    paintFeatures(fig, face);
    Random freckles(55);
    for (int i = 0; i < 18; ++i)
    {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        fig.detail(Path::circle(Vec2(CX + side * freckles.range(12.0f, 34.0f), freckles.range(208.0f, 224.0f)), freckles.range(0.8f, 1.4f)), hex(0xa0603a), 0.5f);
    }
    fig.add(hairCap({Vec2(154.0f, 204.0f), Vec2(150.0f, 150.0f), Vec2(170.0f, 112.0f), Vec2(204.0f, 100.0f), Vec2(240.0f, 108.0f), Vec2(266.0f, 140.0f),
                     Vec2(266.0f, 200.0f)},
                    {Vec2(270.0f, 170.0f), Vec2(254.0f, 160.0f), Vec2(258.0f, 136.0f), Vec2(236.0f, 150.0f), Vec2(232.0f, 126.0f), Vec2(214.0f, 152.0f),
                     Vec2(200.0f, 128.0f), Vec2(188.0f, 158.0f), Vec2(170.0f, 136.0f), Vec2(166.0f, 170.0f), Vec2(148.0f, 160.0f), Vec2(154.0f, 204.0f)},
                    5.0f),
            hair(hex(0xe8c482), hex(0x8a6430)));
    fig.setTransform(Affine());
    return fig.finish();
}

int main(int argc, char** argv)
{
    PictureTable pictures = {{"knight", [](const std::string& path) { return savePng(paintKnight(), path); }},
                             {"mage", [](const std::string& path) { return savePng(paintMage(), path); }},
                             {"captain", [](const std::string& path) { return savePng(paintCaptain(), path); }},
                             {"messenger", [](const std::string& path) { return savePng(paintMessenger(), path); }}};
    addLeaderPortraits(pictures);
    return runGenerator(argc, argv, pictures);
}
