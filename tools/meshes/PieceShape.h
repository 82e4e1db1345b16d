#pragma once

#include "tools/meshes/Geometry.h"

#include <string>
#include <vector>

namespace meshes
{
    enum class PieceKind
    {
        Cliff,
        Bank,
        Ramp
    };

    /// One of the 28 pieces the terrain lays over tiles whose corners mix: Cliff1 .. Cliff4 and Bank1 ..
    /// Bank4 (1 a single corner, 2 a straight edge, 3 an inner corner, 4 two opposite corners), Ramp1_1 ..
    /// Ramp1_3 and Ramp2_1 .. Ramp2_3, each in the variants _1 and _2.
    struct PieceSpec
    {
        PieceKind kind;
        int family;  ///< 1 .. 4
        int ramp;    ///< ramps: 1, 2 or 3 (which low corners are ramp cells); 0 otherwise
        int variant; ///< 1 or 2

        /// "Cliff2_1", "Ramp1_3_2", ...
        std::string name() const;
    };

    std::vector<PieceSpec> allPieces();

    /// The surface of a piece over its tile, modelled at yaw 0 in the tile's own coordinates: x and z from
    /// -12 to +12, the tile's corners at (+-12, +-12).
    ///
    /// Cliffs: the high corners at 10, the others at 0 - Cliff1 high at (+12, -12), Cliff2 along z = -12,
    /// Cliff3 everywhere but (-12, +12), Cliff4 at (+12, -12) and (-12, +12); between a high and a low
    /// corner the wall stands at the cell border, halfway. Banks: the same corners under water (at -3), the
    /// others at 0, with a gentle shore that rises above the water surface before the water's edge. Ramps:
    /// Ramp1 is Cliff1, Ramp2 is Cliff2, with the wall between the high ground and a ramp corner replaced by
    /// an even slope - ramp flag 1 is the corner (+12, +12), flag 2 the corner (-12, -12) for Ramp1 and
    /// (-12, +12) for Ramp2.
    ///
    /// Along a tile's edge the height depends only on the edge's two corners (and, for ramps, whether one is
    /// a ramp cell), so neighbouring pieces and flat tiles meet without cracks; the variants differ only
    /// inside the tile (the line of the wall or shore wanders differently).
    class PieceShape
    {
    public:
        explicit PieceShape(const PieceSpec& spec);

        float height(float x, float z) const;

        /// The sample positions along each axis, symmetric about 0 and dense around the cell border where
        /// the walls stand; the same on every edge, so neighbours share their edge vertices.
        static const std::vector<float>& samplePositions();

        /// The surface as a grid of triangles over the sample positions, with normals and planar texture
        /// coordinates.
        Geometry build() const;

    private:
        /// Whether the corner at (sx, sz) (0 for -12, 1 for +12) is high ground (cliffs, ramps) or water
        /// (banks).
        bool isSet(int sx, int sz) const { return set[sx][sz]; }
        /// The part of the point that belongs to the set corners (ofSet) or to the others.
        float cornerShare(float x, float z, float halfWidth, float wanderAmount, bool ofSet) const;
        float cliffHeight(float x, float z) const;
        float rampHeight(float x, float z) const;
        float bankHeight(float x, float z) const;
        float wander(float along, int axis) const;
        float crags(float x, float z) const;

        PieceSpec spec;
        bool set[2][2] = {{false, false}, {false, false}};
        float phase[6] = {};
    };
}
