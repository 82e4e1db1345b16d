#pragma once

#include <cstdint>

namespace paint
{
    /// Smooth value noise and its fractal sums. Every picture passes its own seed, so the same build
    /// always draws the same pictures.
    class Noise
    {
    public:
        explicit Noise(std::uint32_t seed = 1) : seed(seed) {}

        /// Value noise in [0, 1], smooth (quintic) between integer lattice points.
        float value(float x, float y) const;
        float value(float x) const { return value(x, 0.37f); }
        /// Fractional Brownian motion: octaves of value noise, each at lacunarity times the frequency and
        /// gain times the weight of the one before; normalised to [0, 1].
        float fbm(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;
        float fbm(float x, int octaves) const { return fbm(x, 0.37f, octaves); }
        /// Sharp-crested fractal noise in [0, 1], for mountain ridges and cracks.
        float ridged(float x, float y, int octaves) const;
        float ridged(float x, int octaves) const { return ridged(x, 0.37f, octaves); }
        /// fbm sampled at a position pushed around by two other fbm fields: swirling, cloud-like forms.
        float warped(float x, float y, int octaves, float strength) const;

        static std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed);

    private:
        std::uint32_t seed;
    };

    /// A small deterministic random source (PCG-style) for placing things.
    class Random
    {
    public:
        explicit Random(std::uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}

        std::uint32_t next();
        /// Uniform in [0, 1).
        float unit() { return (next() >> 8) * (1.0f / 16777216.0f); }
        float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
        int range(int lo, int hiInclusive) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hiInclusive - lo + 1)); }
        bool chance(float p) { return unit() < p; }

    private:
        std::uint64_t state;
    };
}
