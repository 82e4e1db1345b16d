#include "tools/meshes/ArrowShape.h"

#include <array>
#include <cstddef>

namespace meshes
{
    namespace
    {
        constexpr float thickness = 1.5f;

        // The outline as (x, z), in the order that makes the listed top triangles face up (+Y): the head at -Z, the shaft behind it.
        constexpr std::array<std::array<float, 2>, 7> outline = {{
            {0.0f, -8.0f},  // tip
            {-6.0f, -1.0f}, // head, left barb
            {-2.2f, -1.0f},
            {-2.2f, 8.0f}, // shaft's end
            {2.2f, 8.0f},
            {2.2f, -1.0f},
            {6.0f, -1.0f}, // head, right barb
        }};

        // The outline's top face as triangles of outline indices: the head (whose base line the shaft starts
        // on), then the shaft's two.
        constexpr std::array<std::array<int, 3>, 3> topTriangles = {{{0, 1, 6}, {2, 3, 4}, {2, 4, 5}}};

        // The top face's colour fades from the tip's bright gold to a deeper amber at the shaft's end, so the
        // arrow reads its direction even where arrows touch.
        std::array<float, 4> colourAt(float z)
        {
            const float t = (z + 8.0f) / 16.0f;
            return {1.0f, 0.85f - 0.35f * t, 0.25f - 0.2f * t, 1.0f};
        }
    }

    Geometry ArrowShape::moveArrow()
    {
        Geometry g;
        g.material = "MoveArrow";
        const auto vertex = [&g](const Vec3& p, const Vec3& n, const std::array<float, 4>& colour) {
            const std::uint16_t index = g.addVertex(p, n, (p[0] + 8.0f) / 16.0f, (p[2] + 8.0f) / 16.0f);
            g.colours.push_back(colour);
            return index;
        };

        // Top face.
        std::array<std::uint16_t, outline.size()> top{};
        for (std::size_t i = 0; i < outline.size(); ++i)
            top[i] = vertex({outline[i][0], thickness, outline[i][1]}, {0, 1, 0}, colourAt(outline[i][1]));
        for (const auto& t : topTriangles)
            g.addTriangle(top[t[0]], top[t[1]], top[t[2]]);

        // Sides: one quad per edge of the outline, darker, facing outward.
        for (std::size_t i = 0; i < outline.size(); ++i)
        {
            const auto& a = outline[i];
            const auto& b = outline[(i + 1) % outline.size()];
            const Vec3 edge = {b[0] - a[0], 0.0f, b[1] - a[1]};
            const Vec3 outward = normalised(cross(edge, {0, 1, 0}));
            const std::array<float, 4> shade = {0.55f, 0.32f, 0.05f, 1.0f};
            const std::uint16_t a0 = vertex({a[0], 0.0f, a[1]}, outward, shade);
            const std::uint16_t b0 = vertex({b[0], 0.0f, b[1]}, outward, shade);
            const std::uint16_t b1 = vertex({b[0], thickness, b[1]}, outward, shade);
            const std::uint16_t a1 = vertex({a[0], thickness, a[1]}, outward, shade);
            g.addTriangle(a0, b0, b1);
            g.addTriangle(a0, b1, a1);
        }
        return g;
    }
}
