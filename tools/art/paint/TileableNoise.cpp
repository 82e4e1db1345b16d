/*
 * Value noise that repeats every 1 unit in u and v. valueAt lays a lattice of cells x cells over
 * the unit square and wraps lattice indices with modulo, so opposite edges of a tile read the same
 * corner hashes. fbm and ridged double the lattice each octave with cells << i, which keeps every
 * octave tiling at the same period, and change the seed per octave. Corner values come from
 * Noise::hash and are blended with the same quintic fade as Noise::value.
 */
#include "tools/art/paint/TileableNoise.h"

#include "tools/art/paint/Noise.h"

#include <cmath>

namespace paint
{
    float TileableNoise::valueAt(float u, float v, int cells, std::uint32_t seed)
    {
        // u in [0, 1) spans cells lattice cells; u = 1 lands on the same wrapped index as u = 0,
        // so the tile edges match.
        const float x = u * cells;
        const float y = v * cells;
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        auto wrap = [cells](float f) {
            // C++ % keeps the sign of the dividend, so -1 % 4 is -1; adding cells turns it into 3.
            const int i = static_cast<int>(f) % cells;
            return i < 0 ? i + cells : i;
        };
        const int x0 = wrap(fx);
        const int y0 = wrap(fy);
        // The last cell blends back to column 0: with cells = 4, x0 = 3 gives x1 = 0.
        const int x1 = (x0 + 1) % cells;
        const int y1 = (y0 + 1) % cells;
        const float tx = x - fx;
        const float ty = y - fy;
        const float sx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
        const float sy = ty * ty * ty * (ty * (ty * 6.0f - 15.0f) + 10.0f);
        const float k = 1.0f / 4294967295.0f;
        const float v00 = Noise::hash(x0, y0, seed) * k;
        const float v10 = Noise::hash(x1, y0, seed) * k;
        const float v01 = Noise::hash(x0, y1, seed) * k;
        const float v11 = Noise::hash(x1, y1, seed) * k;
        const float a = v00 + (v10 - v00) * sx;
        const float b = v01 + (v11 - v01) * sx;
        return a + (b - a) * sy;
    }

    float TileableNoise::fbm(float u, float v, int octaves, float gain) const
    {
        float sum = 0.0f;
        float weight = 1.0f;
        float total = 0.0f;
        for (int i = 0; i < octaves; ++i)
        {
            // Every octave its own lattice values, so the octaves never line up into a grid.
            sum += weight * valueAt(u, v, cells << i, seed + 7919u * i);
            total += weight;
            weight *= gain;
        }
        // Zero octaves give 0 rather than dividing by zero.
        return total > 0.0f ? sum / total : 0.0f;
    }

    float TileableNoise::ridged(float u, float v, int octaves) const
    {
        float sum = 0.0f;
        float weight = 1.0f;
        float total = 0.0f;
        for (int i = 0; i < octaves; ++i)
        {
            // Unlike Noise::ridged, no octave is weighted by the one before. The seed offset uses
            // i + 1, so even the first octave draws different lattice values from fbm at the same
            // seed.
            float r = 1.0f - std::fabs(valueAt(u, v, cells << i, seed + 104729u * (i + 1)) * 2.0f - 1.0f);
            sum += weight * r * r;
            total += weight;
            weight *= 0.5f;
        }
        return total > 0.0f ? sum / total : 0.0f;
    }
}
