#pragma once

#include "tools/meshes/Geometry.h"

namespace meshes
{
    /// Decorative meshes that maps place on cells, standing on the origin (the cell centre at ground
    /// height), vertex-coloured, about a cell (24 units) wide at most.
    class MapObjects
    {
    public:
        /// A fir: a short trunk under four stacked, ragged cones of needles, about 16 units tall.
        static Geometry fir();
        /// A weathered boulder, wider than high, sunk a little into the ground.
        static Geometry boulder();
        /// A square stone beacon tower, about 13 units tall, with a crenellated top and an iron brazier on it
        /// (the map's beacon fire burns at 14).
        static Geometry beaconTower();
        /// A cheval-de-frise: a log on the ground bristling with crossed, sharpened stakes.
        static Geometry barricade();
        /// A supply wagon: a plank bed on four spoked wheels under a canvas cover, its shaft forward.
        static Geometry supplyWagon();
    };
}
