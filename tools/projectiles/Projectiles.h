#pragma once

#include "tools/meshes/Geometry.h"

namespace projectiles
{
    /// The missiles, nose toward -z, centred on the origin, in the vertex colours their material shows.
    /// Lengths in world units (a figure stands about 6 tall): a missile is drawn larger than life so that it
    /// can be followed in flight from the battle camera (an arrow is about 7 long).
    meshes::Geometry arrow();
    meshes::Geometry bolt();
    meshes::Geometry javelin();
    meshes::Geometry slingStone();
}
