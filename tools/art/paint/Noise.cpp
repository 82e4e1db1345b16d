/*
 * Produces repeatable value noise from a seed. hash turns an integer lattice point and the seed
 * into 32 bits. value scales the hashes of the four corners of the cell holding (x, y) to [0, 1]
 * and blends them with a quintic fade. fbm, ridged and warped are built on value, by summing its
 * samples or by moving the point where it is sampled. Random holds one 64-bit state; each next
 * call moves it on and returns bits mixed from the state it had before the call.
 */
#include "tools/art/paint/Noise.h"

#include <cmath>

namespace paint
{
    std::uint32_t Noise::hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
    {
        std::uint32_t h = seed * 0x9E3779B1u;
        // Negative coordinates are cast to unsigned and wrap around, so they hash as determined as
        // positive ones.
        h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
        h = (h << 13) | (h >> 19);
        h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        h *= 0x846CA68Bu;
        h ^= h >> 16;
        return h;
    }

    float Noise::value(float x, float y) const
    {
        // floor rather than truncation, so negative positions fall in the cell below: x = -0.3
        // gives ix = -1 and tx = 0.7.
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        const std::int32_t ix = static_cast<std::int32_t>(fx);
        const std::int32_t iy = static_cast<std::int32_t>(fy);
        const float tx = x - fx;
        const float ty = y - fy;
        // 6t^5 - 15t^4 + 10t^3 goes from 0 to 1 with flat first and second derivatives at both
        // ends, so no creases show at cell borders; t = 0.5 gives 0.5.
        const float sx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
        const float sy = ty * ty * ty * (ty * (ty * 6.0f - 15.0f) + 10.0f);
        const float k = 1.0f / 4294967295.0f;
        const float v00 = hash(ix, iy, seed) * k;
        const float v10 = hash(ix + 1, iy, seed) * k;
        const float v01 = hash(ix, iy + 1, seed) * k;
        const float v11 = hash(ix + 1, iy + 1, seed) * k;
        const float a = v00 + (v10 - v00) * sx;
        const float b = v01 + (v11 - v01) * sx;
        return a + (b - a) * sy;
    }

    float Noise::fbm(float x, float y, int octaves, float lacunarity, float gain) const
    {
        float sum = 0.0f;
        float weight = 1.0f;
        float total = 0.0f;
        for (int i = 0; i < octaves; ++i)
        {
            // Each octave is offset so lattice points of different octaves never line up into a grid.
            sum += weight * value(x + i * 17.13f, y - i * 9.71f);
            total += weight;
            weight *= gain;
            x *= lacunarity;
            y *= lacunarity;
        }
        // Zero or negative octaves give 0 instead of dividing by zero; otherwise the weighted mean
        // stays in [0, 1], e.g. three octaves at gain 0.5 divide by 1.75.
        return total > 0.0f ? sum / total : 0.0f;
    }

    float Noise::ridged(float x, float y, int octaves) const
    {
        float sum = 0.0f;
        float weight = 1.0f;
        float total = 0.0f;
        float previous = 1.0f;
        for (int i = 0; i < octaves; ++i)
        {
            // Folds the noise around 0.5, so r is 1 where the value is 0.5 and 0 at either
            // extreme; squaring narrows the crests.
            float r = 1.0f - std::fabs(value(x + i * 31.7f, y + i * 11.3f) * 2.0f - 1.0f);
            r *= r;
            // Finer octaves show mostly on the crests, as erosion leaves them.
            sum += weight * r * previous;
            total += weight;
            previous = r;
            weight *= 0.5f;
            x *= 2.0f;
            y *= 2.0f;
        }
        return total > 0.0f ? sum / total : 0.0f;
    }

    float Noise::warped(float x, float y, int octaves, float strength) const
    {
        const float qx = fbm(x + 5.2f, y + 1.3f, 4);
        const float qy = fbm(x - 3.7f, y + 8.1f, 4);
        return fbm(x + strength * (qx - 0.5f), y + strength * (qy - 0.5f), octaves);
    }

    std::uint32_t Random::next()
    {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::uint32_t xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const std::uint32_t rot = static_cast<std::uint32_t>(old >> 59u);
        // rot comes from the top five bits (0..31); masking keeps the left shift below 32 when rot
        // is 0, where a shift by 32 would be undefined.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
}
