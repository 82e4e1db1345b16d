#pragma once

#include "tools/art/paint/Canvas.h"
#include "tools/art/scenery/Ornament.h"

namespace scenery
{
    /// A heraldic kestrel with spread wings, facing the viewer, about size wide, centred on centre.
    paint::Path kestrel(paint::Vec2 centre, float size);
    /// The kestrel in silver, each feather bevelled on its own with a dark edge over the one beneath.
    void paintKestrel(paint::Canvas& canvas, paint::Vec2 centre, float size, const GoldStyle& style);
    /// The eye of that kestrel, to be cut out of it.
    paint::Path kestrelEye(paint::Vec2 centre, float size);

    /// A heater shield: flat top, sides curving to a point.
    paint::Path heaterShield(paint::Vec2 centre, float width, float height);

    /// A straight sword pointing from hilt end `pommel` toward `tip`.
    paint::Path sword(paint::Vec2 pommel, paint::Vec2 tip, float bladeWidth);

    /// A heater shield centred on c with a bevelled gold rim round a field of enamel, light at the top left and
    /// dark at the bottom right, sunk below the rim; the charge is painted over it afterwards.
    void paintShield(paint::Canvas& canvas, paint::Vec2 c, float width, float height, const paint::Rgba& fieldLight,
                     const paint::Rgba& fieldDark);

    /// The game's emblem, a blue shield with a gold rim and a silver kestrel before two crossed swords, on
    /// transparency, size x size pixels.
    paint::Canvas paintGameEmblem(int size);

    /// The game's title lettering, gold over a dark outline, "凯斯特里昂战记" above "KESTRION", on
    /// transparency.
    paint::Canvas paintTitle(int width, int height);

    /// A star of `points` points between the radii outer and inner round c, its first point turned by turn
    /// radians from straight up.
    paint::Path star(paint::Vec2 c, float outer, float inner, int points, float turn = 0.0f);

    /// The metal of a small badge motif painted on a canvas `size` pixels high.
    GoldStyle badgeMetal(float size);
}
