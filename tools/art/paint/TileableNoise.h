#pragma once

#include <cstdint>

namespace paint
{
    /// Smooth value noise that repeats every 1.0 in u and in v, for textures laid side by side (ground,
    /// rock, clouds, ripples): its lattice wraps around, so the right edge continues the left one and the
    /// bottom the top.
    class TileableNoise
    {
    public:
        /// `cells`: lattice cells across one repeat of the first octave.
        TileableNoise(std::uint32_t seed, int cells) : seed(seed), cells(cells < 1 ? 1 : cells) {}

        /// Value noise in [0, 1] at octave 0.
        float value(float u, float v) const { return valueAt(u, v, cells, seed); }
        /// Octaves of twice the cells each, each `gain` times the weight of the one before; in [0, 1].
        float fbm(float u, float v, int octaves, float gain = 0.5f) const;
        /// Sharp crests (1 - |2n - 1|) summed like fbm: cracks, ridges, veins.
        float ridged(float u, float v, int octaves) const;

    private:
        static float valueAt(float u, float v, int cells, std::uint32_t seed);

        std::uint32_t seed;
        int cells;
    };
}
