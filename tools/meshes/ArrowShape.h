#pragma once

#include "tools/meshes/Geometry.h"

namespace meshes
{
    /// The path arrow laid on the cells of a planned walk: a flat, bevelled arrow lying on the ground plane,
    /// pointing along -Z (the way its node faces), centred on the origin, 16 units long and 12 wide, 1.5 thick
    /// with its underside at 0.
    class ArrowShape
    {
    public:
        static Geometry moveArrow();
    };
}
