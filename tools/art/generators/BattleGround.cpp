/// Paints the battlefield's textures, every one of them seamless when laid side by side:
///  - ground-0 .. ground-3: the four ground atlases (dirt, grass, forest floor, scree). Each is 4 x 4 cells, one per
///    corner mask of a tile (column mask mod 4, row mask div 4; the quadrants are the mask bits 8 top-left,
///    4 top-right, 2 bottom-left, 1 bottom-right). A cell holds the ground's colour and, in alpha, how much
///    of the tile it covers. The terrain samples each cell inset by 1/64 of the atlas, so the colour and the
///    coverage repeat over that inner square and its border bleeds on for filtering;
///  - ground-variation: a soft grey field that breaks up the repetition of the ground from tile to tile;
///  - cliff-rock: layered rock for the walls of cliffs, banks and ramps;
///  - sky-clouds: cloud cover for the sky dome;
///  - water-normal: a ripple normal map for the water surface.
#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Noise.h"
#include "tools/art/paint/TileableNoise.h"
#include "tools/art/scenery/Generator.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace paint;

namespace
{
    const int kAtlasSize = 1024;
    const int kAtlasCell = kAtlasSize / 4;
    const int kAtlasInset = kAtlasSize / 64;
    const int kPattern = kAtlasCell - 2 * kAtlasInset; // one tile's repeat, in pixels

    /// Distance between two positions of a unit-periodic axis.
    float wrapped(float d) { return d - std::round(d); }

    /// A periodic picture of one tile's repeat: colour(u, v) with u, v in [0, 1).
    using Pattern = std::function<Rgba(float u, float v)>;

    /// Round stones scattered over the repeat, wrapping at its edges.
    struct Pebbles
    {
        struct Stone
        {
            float u, v, radius, stretch, shade;
        };
        std::vector<Stone> stones;

        Pebbles(std::uint64_t seed, int count, float minRadius, float maxRadius)
        {
            Random random(seed);
            for (int i = 0; i < count; ++i)
                stones.push_back({random.unit(), random.unit(), random.range(minRadius, maxRadius),
                                  random.range(0.6f, 1.0f), random.range(-0.08f, 0.08f)});
        }

        /// The stones over a base colour: each a little lit from the top-left and shaded at its foot.
        Rgba over(const Rgba& base, float u, float v, const Rgba& stone) const
        {
            Rgba c = base;
            for (const Stone& s : stones)
            {
                const float du = wrapped(u - s.u) / s.radius;
                const float dv = wrapped(v - s.v) / (s.radius * s.stretch);
                const float r2 = du * du + dv * dv;
                if (r2 < 1.6f)
                {
                    // A soft contact shadow, then the stone.
                    const float shadow = 0.35f * (1.0f - smoothstep(1.0f, 1.6f, r2));
                    c = mixRgb(c, c.scaled(0.55f), shadow);
                }
                if (r2 < 1.0f)
                {
                    const float edge = smoothstep(1.0f, 0.7f, r2);
                    const float lit = 1.0f + 0.35f * (-du - dv) * 0.5f;
                    const Rgba shaded = Rgba(stone.r + s.shade, stone.g + s.shade, stone.b + s.shade).scaled(lit);
                    c = mixRgb(c, shaded, edge);
                }
            }
            return c;
        }
    };

    Rgba grain(const Rgba& c, float n, float amount)
    {
        const float k = 1.0f + (n - 0.5f) * amount;
        return Rgba(c.r * k, c.g * k, c.b * k, c.a);
    }

    /// A patch of another shade laid where a field of the broad noise (offset so each patch has its own)
    /// rises above a threshold.
    struct Patch
    {
        std::uint32_t colour;
        float strength;
        float from, to;
        float du, dv;
    };

    /// The ground's broad colour: a blend between two shades by smooth noise, then its patches.
    Rgba broadColour(const TileableNoise& broad, float u, float v, std::uint32_t low, std::uint32_t high,
                     const std::vector<Patch>& patches)
    {
        Rgba c = mixRgb(hex(low), hex(high), smoothstep(0.25f, 0.75f, broad.fbm(u, v, 5)));
        for (const Patch& p : patches)
            c = mixRgb(c, hex(p.colour), p.strength * smoothstep(p.from, p.to, broad.fbm(u + p.du, v + p.dv, 4)));
        return c;
    }

    Pattern dirt()
    {
        auto broad = std::make_shared<TileableNoise>(101, 6);
        auto fine = std::make_shared<TileableNoise>(102, 24);
        auto pebbles = std::make_shared<Pebbles>(103, 24, 0.007f, 0.016f);
        return [=](float u, float v) {
            // Damp, darker hollows and a few dry, pale patches.
            Rgba c = broadColour(*broad, u, v, 0x5e452c, 0x8a6844,
                                 {{0x4f3a25, 0.45f, 0.58f, 0.78f, 0.37f, 0.11f}, {0x9c8460, 0.45f, 0.62f, 0.8f, 0.5f, 0.21f}});
            c = grain(c, fine->fbm(u, v, 3), 0.35f);
            return pebbles->over(c, u, v, hex(0x6e665b)).withAlpha(1.0f);
        };
    }

    Pattern grass()
    {
        auto broad = std::make_shared<TileableNoise>(201, 6);
        auto blades = std::make_shared<TileableNoise>(202, 48);
        auto flowers = std::make_shared<Pebbles>(203, 26, 0.004f, 0.007f);
        return [=](float u, float v) {
            // Sun-dried patches and darker, lusher clumps; blades as fine, bright streaks over dark gaps.
            Rgba c = broadColour(*broad, u, v, 0x3e5c1e, 0x567a28,
                                 {{0x7c7f38, 0.35f, 0.6f, 0.8f, 0.43f, 0.77f}, {0x304b18, 0.25f, 0.55f, 0.75f, 0.71f, 0.29f}});
            c = grain(c, blades->ridged(u, v, 3), 0.55f);
            return flowers->over(c, u, v, hex(0xe8e2b8)).withAlpha(1.0f);
        };
    }

    Pattern woodFloor()
    {
        auto broad = std::make_shared<TileableNoise>(301, 6);
        auto needles = std::make_shared<TileableNoise>(302, 40);
        auto leaves = std::make_shared<Pebbles>(303, 40, 0.006f, 0.012f);
        return [=](float u, float v) {
            // Dark, damp earth under the trees, cushions of moss, and a litter of needles and dead leaves.
            Rgba c = broadColour(*broad, u, v, 0x3a2c1d, 0x56422a,
                                 {{0x3f5422, 0.3f, 0.55f, 0.75f, 0.19f, 0.63f}, {0x2b2016, 0.25f, 0.6f, 0.8f, 0.7f, 0.3f}});
            c = grain(c, needles->ridged(u, v, 3), 0.5f);
            return leaves->over(c, u, v, hex(0x7a5326)).withAlpha(1.0f);
        };
    }

    Pattern scree()
    {
        auto broad = std::make_shared<TileableNoise>(401, 6);
        auto fine = std::make_shared<TileableNoise>(402, 64);
        auto stones = std::make_shared<Pebbles>(403, 70, 0.008f, 0.024f);
        auto gravel = std::make_shared<Pebbles>(404, 120, 0.003f, 0.007f);
        return [=](float u, float v) {
            // Broken grey stone over pale, gritty soil.
            Rgba c = broadColour(*broad, u, v, 0x7d766a, 0x9a9283, {{0x6a6358, 0.4f, 0.58f, 0.78f, 0.3f, 0.6f}});
            c = grain(c, fine->value(u, v), 0.3f);
            c = gravel->over(c, u, v, hex(0x8d887f));
            return stones->over(c, u, v, hex(0xa29d94)).withAlpha(1.0f);
        };
    }

    /// One tile's repeat painted four times larger and brought down, so small stones come out smooth.
    Canvas paintPattern(const Pattern& pattern)
    {
        const int scale = 2;
        Canvas big(kPattern * scale, kPattern * scale);
        big.fillWith([&](float x, float y) { return pattern(x / (kPattern * scale), y / (kPattern * scale)); });
        return big.downsampled(scale);
    }

    /// How much of a tile a ground covers, for a corner mask: each set corner owns its quadrant; the border
    /// between quadrants wanders and frays. Periodic in u and v, so tiles that share an edge agree on it.
    float coverage(int mask, float u, float v, const TileableNoise& line, const TileableNoise& fray)
    {
        if (mask == 0)
            return 0.0f;
        if (mask == 15)
            return 1.0f;
        const float w = 0.15f;
        const float sx = smoothstep(-w, w, u - 0.5f + 0.28f * (line.fbm(u, v, 4) - 0.5f));
        const float sy = smoothstep(-w, w, v - 0.5f + 0.28f * (line.fbm(v + 0.5f, u + 0.5f, 4) - 0.5f));
        float field = 0.0f;
        if (mask & 8)
            field += (1.0f - sx) * (1.0f - sy);
        if (mask & 4)
            field += sx * (1.0f - sy);
        if (mask & 2)
            field += (1.0f - sx) * sy;
        if (mask & 1)
            field += sx * sy;
        return clamp01((field - 0.5f) * 3.0f + 0.5f + 0.45f * (fray.fbm(u, v, 3) - 0.5f));
    }

    bool paintAtlas(const Pattern& pattern, std::uint32_t seed, const std::string& path)
    {
        const Canvas tile = paintPattern(pattern);
        const TileableNoise line(seed, 3);
        const TileableNoise fray(seed + 1, 16);
        Canvas atlas(kAtlasSize, kAtlasSize);
        for (int y = 0; y < kAtlasSize; ++y)
            for (int x = 0; x < kAtlasSize; ++x)
            {
                const int mask = (y / kAtlasCell) * 4 + x / kAtlasCell;
                // The position inside the tile's repeat; the inset border continues it past both ends.
                const int px = x % kAtlasCell - kAtlasInset;
                const int py = y % kAtlasCell - kAtlasInset;
                const float u = (px + 0.5f) / kPattern;
                const float v = (py + 0.5f) / kPattern;
                const Rgba colour = tile.colour(((px % kPattern) + kPattern) % kPattern, ((py % kPattern) + kPattern) % kPattern);
                atlas.pixel(x, y) = premultiplied(colour.withAlpha(coverage(mask, u, v, line, fray)));
            }
        return savePng(atlas, path);
    }

    bool paintVariation(const std::string& path)
    {
        const int size = 256;
        const TileableNoise noise(501, 4);
        Canvas canvas(size, size);
        canvas.fillWith([&](float x, float y) {
            const float n = noise.fbm(x / size, y / size, 4, 0.55f);
            const float g = 0.5f + 0.9f * (n - 0.5f);
            return Rgba(g, g, g, 1.0f);
        });
        return savePng(canvas, path);
    }

    bool paintRock(const std::string& path)
    {
        const int size = 512;
        const TileableNoise warp(601, 3);
        const TileableNoise cracks(602, 6);
        const TileableNoise fine(603, 32);
        Canvas canvas(size, size);
        canvas.fillWith([&](float x, float y) {
            const float u = x / size;
            const float v = y / size;
            // Strata: six layers a repeat along v, each its own shade and thickness, bent by the warp.
            const float bend = warp.fbm(u, v, 4);
            const float h = v * 6.0f + 1.1f * (bend - 0.5f) + 0.35f * std::sin(2.0f * 3.14159265f * u);
            const int layer = ((static_cast<int>(std::floor(h)) % 6) + 6) % 6;
            const float shade = 0.25f + 0.75f * (Noise::hash(layer, 0, 604) % 1000) / 1000.0f;
            const float within = h - std::floor(h);
            Rgba c = mixRgb(hex(0x66615a), hex(0xaaa193), shade);
            // Each layer darker at its foot, where the one above overhangs it.
            c = c.scaled(0.78f + 0.22f * smoothstep(0.0f, 0.25f, within));
            c = mixRgb(c, hex(0x55504a), 0.45f * smoothstep(0.55f, 0.75f, warp.fbm(u + 0.5f, v + 0.25f, 5)));
            // Dark cracks, mostly upright, and grain.
            const float crack = cracks.ridged(u * 1.0f, v, 4);
            c = c.scaled(1.0f - 0.45f * smoothstep(0.72f, 0.95f, crack));
            return grain(c, fine.fbm(u, v, 3), 0.35f).withAlpha(1.0f);
        });
        return savePng(canvas, path);
    }

    bool paintClouds(const std::string& path)
    {
        const int size = 512;
        const TileableNoise noise(701, 4);
        Canvas canvas(size, size);
        canvas.fillWith([&](float x, float y) {
            const float n = noise.fbm(x / size, y / size, 6, 0.55f);
            const float d = smoothstep(0.42f, 0.78f, n);
            return Rgba(d, d, d, 1.0f);
        });
        return savePng(canvas, path);
    }

    bool paintWaterNormal(const std::string& path)
    {
        const int size = 256;
        const TileableNoise noise(801, 4);
        auto height = [&](float u, float v) { return noise.fbm(u, v, 3, 0.45f); };
        Canvas canvas(size, size);
        const float e = 1.0f / size;
        canvas.fillWith([&](float x, float y) {
            const float u = x / size;
            const float v = y / size;
            const float dx = (height(u + e, v) - height(u - e, v)) / (2.0f * e);
            const float dy = (height(u, v + e) - height(u, v - e)) / (2.0f * e);
            // Tangent space: x along u, y along v, z out of the surface.
            float nx = -dx * 0.06f;
            float ny = -dy * 0.06f;
            float nz = 1.0f;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= length;
            ny /= length;
            nz /= length;
            return Rgba(nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, nz * 0.5f + 0.5f, 1.0f);
        });
        return savePng(canvas, path);
    }
}

int main(int argc, char** argv)
{
    return scenery::runGenerator(
        argc, argv,
        {{"ground-0", [](const std::string& p) { return paintAtlas(dirt(), 11, p); }},
         {"ground-1", [](const std::string& p) { return paintAtlas(grass(), 21, p); }},
         {"ground-2", [](const std::string& p) { return paintAtlas(woodFloor(), 31, p); }},
         {"ground-3", [](const std::string& p) { return paintAtlas(scree(), 41, p); }},
         {"ground-variation", paintVariation},
         {"cliff-rock", paintRock},
         {"sky-clouds", paintClouds},
         {"water-normal", paintWaterNormal}});
}
