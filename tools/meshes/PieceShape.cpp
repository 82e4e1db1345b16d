#include "tools/meshes/PieceShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace meshes
{
    namespace
    {
        constexpr float kPi = 3.14159265358979f;
        constexpr float kHigh = 10.0f;
        constexpr float kBottom = -3.0f;
        /// Half the width of a cliff wall: 10 units of rise over about 3 units.
        constexpr float kWallHalfWidth = 1.5f;
        /// Half the width of a shore.
        constexpr float kShoreHalfWidth = 5.0f;
        constexpr float kWallWander = 0.8f;
        constexpr float kShoreWander = 1.6f;

        float smoothstep(float edge0, float edge1, float x)
        {
            const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        }

        /// 0 below -halfWidth, 1 above +halfWidth.
        float step(float u, float halfWidth) { return smoothstep(-halfWidth, halfWidth, u); }

        /// 0 at -12, 1 at +12, even in between.
        float ramp(float u) { return std::clamp((u + 12.0f) / 24.0f, 0.0f, 1.0f); }

        /// 1 inside the tile, falling to 0 with a flat tangent at both edges.
        float edgeWindow(float u)
        {
            const float s = std::sin(kPi * (u + 12.0f) / 24.0f);
            return s * s;
        }

    }

    std::string PieceSpec::name() const
    {
        std::string base;
        switch (kind)
        {
        case PieceKind::Cliff:
            base = "Cliff" + std::to_string(family);
            break;
        case PieceKind::Bank:
            base = "Bank" + std::to_string(family);
            break;
        case PieceKind::Ramp:
            base = "Ramp" + std::to_string(family) + "_" + std::to_string(ramp);
            break;
        }
        return base + "_" + std::to_string(variant);
    }

    std::vector<PieceSpec> allPieces()
    {
        std::vector<PieceSpec> pieces;
        for (int variant = 1; variant <= 2; ++variant)
        {
            for (int family = 1; family <= 4; ++family)
            {
                pieces.push_back({PieceKind::Cliff, family, 0, variant});
                pieces.push_back({PieceKind::Bank, family, 0, variant});
            }
            for (int family = 1; family <= 2; ++family)
                for (int r = 1; r <= 3; ++r)
                    pieces.push_back({PieceKind::Ramp, family, r, variant});
        }
        return pieces;
    }

    PieceShape::PieceShape(const PieceSpec& spec) : spec(spec)
    {
        // set[sx][sz]: sx, sz = 0 for -12, 1 for +12.
        switch (spec.family)
        {
        case 1:
            set[1][0] = true;
            break;
        case 2:
            set[0][0] = set[1][0] = true;
            break;
        case 3:
            set[0][0] = set[1][0] = set[1][1] = true;
            break;
        case 4:
            set[1][0] = set[0][1] = true;
            break;
        default:
            break;
        }
        // Every piece its own wandering lines, the same on every build.
        std::mt19937 random(static_cast<std::uint32_t>(static_cast<int>(spec.kind) * 1000 + spec.family * 100 +
                                                       spec.ramp * 10 + spec.variant));
        for (float& p : phase)
            p = static_cast<float>(random() % 10000) / 10000.0f * 2.0f * kPi;
    }

    float PieceShape::wander(float along, int axis) const
    {
        // A smooth, irregular sideways shift of a wall or shore line, nothing at the tile's edges.
        const float* p = phase + axis * 3;
        const float n = 0.55f * std::sin(0.31f * along + p[0]) + 0.30f * std::sin(0.77f * along + p[1]) +
                        0.15f * std::sin(1.61f * along + p[2]);
        return n * edgeWindow(along);
    }

    float PieceShape::crags(float x, float z) const
    {
        return 0.5f * std::sin(1.37f * x + 0.6f * z + phase[0]) * std::sin(1.13f * z - 0.4f * x + phase[4]) +
               0.3f * std::sin(2.9f * x + 2.3f * z + phase[5]);
    }

    float PieceShape::cornerShare(float x, float z, float halfWidth, float wanderAmount, bool ofSet) const
    {
        // Each corner owns the quadrant around it; the borders between quadrants are soft steps whose line
        // wanders a little, and the shares of the chosen corners add up.
        const float sxPlus = step(x - wanderAmount * wander(z, 0), halfWidth);
        const float szPlus = step(z - wanderAmount * wander(x, 1), halfWidth);
        float share = 0.0f;
        for (int sx = 0; sx < 2; ++sx)
            for (int sz = 0; sz < 2; ++sz)
                if (isSet(sx, sz) == ofSet)
                    share += (sx == 1 ? sxPlus : 1.0f - sxPlus) * (sz == 1 ? szPlus : 1.0f - szPlus);
        return share;
    }

    float PieceShape::cliffHeight(float x, float z) const
    {
        float h = kHigh * cornerShare(x, z, kWallHalfWidth, kWallWander, true);
        // Rough rock on the wall faces only: nothing on the flat top and foot, nothing at the edges.
        const float t = std::clamp(h / kHigh, 0.0f, 1.0f);
        h += 0.9f * crags(x, z) * 4.0f * t * (1.0f - t) * edgeWindow(x) * edgeWindow(z);
        return h;
    }

    float PieceShape::rampHeight(float x, float z) const
    {
        const bool firstRamp = (spec.ramp & 1) != 0;
        const bool secondRamp = (spec.ramp & 2) != 0;
        // Falling from the high side (z = -12) to the low side (z = +12): a wall at the cell border, or an
        // even slope where the low corner is a ramp cell.
        auto fall = [](float zz, bool even) { return even ? 1.0f - ramp(zz) : 1.0f - step(zz, kWallHalfWidth); };
        if (spec.family == 1)
        {
            // High at (+12, -12): the edge x = +12 leads to the first ramp corner (+12, +12), the edge
            // z = -12 to the second (-12, -12).
            const float across = secondRamp ? ramp(x) : step(x, kWallHalfWidth);
            return kHigh * across * fall(z, firstRamp);
        }
        // High along z = -12: the edge x = +12 leads to the first ramp corner (+12, +12), the edge x = -12
        // to the second (-12, +12); a ramp on one side only ends in a side wall at the cell border.
        const float right = step(x, kWallHalfWidth);
        return kHigh * ((1.0f - right) * fall(z, secondRamp) + right * fall(z, firstRamp));
    }

    float PieceShape::bankHeight(float x, float z) const
    {
        const float land = cornerShare(x, z, kShoreHalfWidth, kShoreWander, false);
        // Halfway between a land and a water corner (the border of the water cell) the shore is already
        // just above the water surface at -0.5, so no dry ground shows outside the water.
        return kBottom + (0.0f - kBottom) * smoothstep(0.0f, 0.55f, land);
    }

    float PieceShape::height(float x, float z) const
    {
        switch (spec.kind)
        {
        case PieceKind::Cliff:
            return cliffHeight(x, z);
        case PieceKind::Ramp:
            return rampHeight(x, z);
        case PieceKind::Bank:
            return bankHeight(x, z);
        }
        return 0.0f;
    }

    const std::vector<float>& PieceShape::samplePositions()
    {
        static const std::vector<float> positions = [] {
            const std::vector<float> half = {0.6f, 1.2f, 1.8f, 2.4f, 3.0f, 4.5f, 6.0f, 8.0f, 10.0f, 12.0f};
            std::vector<float> all;
            for (auto it = half.rbegin(); it != half.rend(); ++it)
                all.push_back(-*it);
            all.push_back(0.0f);
            all.insert(all.end(), half.begin(), half.end());
            return all;
        }();
        return positions;
    }

    Geometry PieceShape::build() const
    {
        const std::vector<float>& at = samplePositions();
        const int n = static_cast<int>(at.size());
        Geometry g;
        g.material = "CliffMat1";
        const float e = 0.05f;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const float x = at[i];
                const float z = at[j];
                const float dx = (height(x + e, z) - height(x - e, z)) / (2.0f * e);
                const float dz = (height(x, z + e) - height(x, z - e)) / (2.0f * e);
                g.addVertex({x, height(x, z), z}, normalised({-dx, 1.0f, -dz}), (x + 12.0f) / 24.0f,
                            (z + 12.0f) / 24.0f);
            }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i)
            {
                const auto a = static_cast<std::uint16_t>(j * n + i);
                const auto b = static_cast<std::uint16_t>(a + 1);
                const auto c = static_cast<std::uint16_t>(a + n);
                const auto d = static_cast<std::uint16_t>(c + 1);
                // The ground's own winding: both triangles face up.
                g.addTriangle(c, d, a);
                g.addTriangle(d, b, a);
            }
        return g;
    }
}
