#pragma once

#include "tools/figures/MeshBuilder.h"

#include <functional>
#include <string>
#include <vector>

namespace figures
{
    /// A weapon or shield mesh, made in the frame of the hand bone that carries it: the bone sits at the
    /// wrist, the fingers reach down its -y, and a weapon's grip runs along z through (0, -0.26, 0), so a
    /// blade points where the figure's fist points forward. A shield's face looks down the hand's -y, its
    /// top toward +z: the way the fist points when the forearm is raised.
    struct ArmsDef
    {
        std::string mesh;
        std::function<MeshBuilder()> build;
    };

    const std::vector<ArmsDef>& armsDefs();
}
