#pragma once

#include "tools/figures/MeshBuilder.h"
#include "tools/figures/Rig.h"

#include <string>
#include <vector>

namespace figures
{
    enum class Troop
    {
        LightInfantry,
        HeavyInfantry,
        Bowman,
        Saint,
        Cavalry,
        WolfRider ///< cavalry on a dire wolf, on the same skeleton as the horse
    };

    /// One figure mesh of the game: a troop kind's leader or soldier.
    struct FigureDef
    {
        std::string mesh;     ///< file name, e.g. "LightInfLeader.mesh"
        Troop troop;
        bool leader;
    };

    const std::vector<FigureDef>& figureDefs();

    bool isMounted(Troop troop);

    /// The figure's shape on the rig of its troop kind (cavalryRig for mounted troops, infantryRig otherwise).
    MeshBuilder buildFigure(Troop troop, bool leader, const Rig& rig);
}
