#pragma once

#include "tools/art/paint/Canvas.h"

namespace scenery
{
    /// The main menu's scene, 1280 x 720: a castle with flying pennants on a cliff at the left, a setting sun
    /// between snow-capped ranges, mist in the valley and dark forested hills to the right.
    paint::Canvas paintDuskCastle();
}
