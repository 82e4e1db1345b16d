#pragma once

#include "tools/art/scenery/Figure.h"

#include <vector>

/// The kit the painted characters are made of: their materials (skin, plate steel, cloth, gold, leather, hair,
/// mail, fur) and their faces. Every character is designed on a 420 x 640 canvas, bust to waist, its centre
/// line at x = 210, lit from the upper left.
namespace scenery::characters
{
    constexpr int W = 420;
    constexpr int H = 640;
    constexpr float CX = 210.0f;

    /// The left half's shape and its mirror image across the centre line.
    paint::Path both(const paint::Path& left);

    PartStyle skin(float y0 = 100.0f, float y1 = 260.0f);
    /// Plate steel: a cool, fairly dark metal whose highlights come from the light, not from its own colour;
    /// the sheen runs diagonally as if it mirrored a bright sky at the upper left.
    PartStyle steel(float relief = 18.0f, bool bevel = false);
    PartStyle cloth(const paint::Rgba& top, const paint::Rgba& bottom, float y0, float y1, float folds = 0.5f);
    PartStyle gold();
    PartStyle leather(const paint::Rgba& colour);
    PartStyle hair(const paint::Rgba& light, const paint::Rgba& dark);
    /// Mail: rows of small rings, dark between them.
    PartStyle mail();
    PartStyle fur(const paint::Rgba& light, const paint::Rgba& dark);

    /// A head of hair seen from the front: a dome over the skull from one temple to the other, and a fringe of
    /// curved locks back along the brow. `locks` alternates tips and notches from the right temple to the left;
    /// curl bends every lock's edges to one side (positive sweeps them to the viewer's left).
    paint::Path hairCap(const std::vector<paint::Vec2>& dome, const std::vector<paint::Vec2>& locks, float curl);
    /// A ragged edge: points along a curve pushed in and out, for fur and torn cloth.
    std::vector<paint::Vec2> ragged(const std::vector<paint::Vec2>& curve, float depth, unsigned seed);

    struct FaceLook
    {
        float top = 120.0f;       ///< crown of the face (hairline)
        float chin = 252.0f;
        float halfWidth = 52.0f;
        float eyeY = 192.0f;
        float eyeSpacing = 24.0f;
        paint::Rgba iris = paint::hex(0x3e6aa0);
        paint::Rgba brow = paint::hex(0x4a3020);
        float browWeight = 4.5f;
        float browTilt = 0.0f;    ///< raises the inner ends (worry) or lowers them (stern, negative)
        paint::Rgba lips = paint::hex(0xb06a62);
        bool feminine = false;
        float age = 0.0f;         ///< 0 young .. 1 old: lines and sagging
        float jaw = 1.0f;         ///< width of the jaw relative to the cheeks
    };

    paint::Path faceShape(const FaceLook& f);
    void paintEars(Figure& fig, const FaceLook& f);
    /// Eyes, brows, nose, mouth and cheeks, and with age the lines of the face.
    void paintFeatures(Figure& fig, const FaceLook& f);
    /// A hand closed round something, seen from the back: a rounded block with knuckles and finger creases.
    void paintFist(Figure& fig, paint::Vec2 c, float size, float tilt);
}
