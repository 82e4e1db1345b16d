#include "tools/meshes/MapObjects.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace meshes
{
    namespace
    {
        constexpr float kPi = 3.14159265358979f;

        void colourAll(Geometry& g, std::size_t from, const std::array<float, 4>& colour)
        {
            g.colours.resize(g.positions.size());
            for (std::size_t i = from; i < g.positions.size(); ++i)
                g.colours[i] = colour;
        }

        /// A ring-to-ring band around the vertical axis: radius r0 at height y0 up to r1 at y1, with a
        /// radius factor per segment (ragged edges) and colours from bottom to top.
        void band(Geometry& g, int segments, float y0, float r0, float y1, float r1,
                  const std::array<float, 4>& bottom, const std::array<float, 4>& top, float phase,
                  float raggedness)
        {
            const std::size_t first = g.positions.size();
            g.colours.resize(first);
            const float slope = (r0 - r1) / (y1 - y0);
            for (int ring = 0; ring < 2; ++ring)
                for (int s = 0; s <= segments; ++s)
                {
                    const float a = 2.0f * kPi * static_cast<float>(s % segments) / segments;
                    const float rag = ring == 0 ? 1.0f + raggedness * std::sin(3.0f * a + phase) *
                                                             std::cos(5.0f * a - phase * 0.7f)
                                                : 1.0f;
                    const float r = (ring == 0 ? r0 : r1) * rag;
                    const float y = ring == 0 ? y0 : y1;
                    const Vec3 normal = normalised({std::cos(a), slope, std::sin(a)});
                    g.addVertex({r * std::cos(a), y, r * std::sin(a)}, normal, static_cast<float>(s) / segments,
                                static_cast<float>(ring));
                    g.colours.push_back(ring == 0 ? bottom : top);
                }
            const int stride = segments + 1;
            for (int s = 0; s < segments; ++s)
            {
                const auto a = static_cast<std::uint16_t>(first + s);
                const auto b = static_cast<std::uint16_t>(a + 1);
                const auto c = static_cast<std::uint16_t>(a + stride);
                const auto d = static_cast<std::uint16_t>(c + 1);
                // Counter-clockwise seen from outside.
                g.addTriangle(a, c, b);
                g.addTriangle(b, c, d);
            }
        }

        /// Subdivided icosahedron: unit-sphere vertices and triangles.
        void icosphere(int subdivisions, std::vector<Vec3>& points, std::vector<std::array<int, 3>>& faces)
        {
            const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
            points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                      {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
            for (Vec3& p : points)
                p = normalised(p);
            faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                     {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                     {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
            for (int level = 0; level < subdivisions; ++level)
            {
                std::map<std::pair<int, int>, int> middles;
                auto middle = [&](int a, int b) {
                    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
                    auto found = middles.find(key);
                    if (found != middles.end())
                        return found->second;
                    points.push_back(normalised(scale(add(points[a], points[b]), 0.5f)));
                    const int index = static_cast<int>(points.size() - 1);
                    middles[key] = index;
                    return index;
                };
                std::vector<std::array<int, 3>> next;
                for (const auto& f : faces)
                {
                    const int ab = middle(f[0], f[1]);
                    const int bc = middle(f[1], f[2]);
                    const int ca = middle(f[2], f[0]);
                    next.push_back({f[0], ab, ca});
                    next.push_back({f[1], bc, ab});
                    next.push_back({f[2], ca, bc});
                    next.push_back({ab, bc, ca});
                }
                faces = next;
            }
        }
    }

    Geometry MapObjects::fir()
    {
        Geometry g;
        g.material = "MapObject/Fir";
        const std::array<float, 4> bark = {0.30f, 0.20f, 0.12f, 1.0f};
        const std::array<float, 4> barkDark = {0.20f, 0.13f, 0.08f, 1.0f};
        band(g, 8, -0.5f, 0.75f, 4.0f, 0.5f, barkDark, bark, 0.0f, 0.0f);

        struct Tier
        {
            float base, radius, height;
        };
        const Tier tiers[] = {{2.6f, 5.6f, 5.2f}, {5.4f, 4.6f, 4.8f}, {8.2f, 3.5f, 4.4f}, {10.8f, 2.3f, 4.6f}};
        float phase = 0.4f;
        for (const Tier& tier : tiers)
        {
            const std::array<float, 4> shade = {0.07f, 0.20f, 0.10f, 1.0f};
            const std::array<float, 4> tip = {0.20f, 0.42f, 0.20f, 1.0f};
            // The cone, and its underside as a flat skirt so the light does not see through it.
            band(g, 14, tier.base, tier.radius, tier.base + tier.height, 0.05f, shade, tip, phase, 0.16f);
            const std::size_t first = g.positions.size();
            band(g, 14, tier.base + 0.9f, 0.6f, tier.base, tier.radius * 0.96f, shade, shade, phase, 0.0f);
            colourAll(g, first, {0.05f, 0.13f, 0.07f, 1.0f});
            for (std::size_t i = first; i < g.normals.size(); ++i)
                g.normals[i] = {0.0f, -1.0f, 0.0f};
            phase += 1.9f;
        }
        return g;
    }

    Geometry MapObjects::boulder()
    {
        Geometry g;
        g.material = "MapObject/Stone";
        std::vector<Vec3> points;
        std::vector<std::array<int, 3>> faces;
        icosphere(2, points, faces);
        auto shape = [](const Vec3& p) {
            // Lumpy, flattened, with a few broken facets.
            const float lump = 1.0f + 0.16f * std::sin(3.1f * p[0] + 1.3f) * std::sin(2.7f * p[2] + 0.4f) +
                               0.10f * std::sin(5.3f * p[1] + 2.1f * p[0]);
            Vec3 q = scale(p, lump);
            q = {q[0] * 4.6f, q[1] * 2.8f + 1.2f, q[2] * 3.8f};
            return q;
        };
        // Flat-shaded: every face its own vertices, so the broken facets read as stone.
        for (const auto& f : faces)
        {
            const Vec3 a = shape(points[f[0]]);
            Vec3 b = shape(points[f[1]]);
            Vec3 c = shape(points[f[2]]);
            // Outward, counter-clockwise seen from outside.
            const Vec3 centre = {0.0f, 1.2f, 0.0f};
            if (dot(cross(sub(b, a), sub(c, a)), sub(a, centre)) < 0.0f)
                std::swap(b, c);
            const Vec3 normal = normalised(cross(sub(b, a), sub(c, a)));
            const float shade = 0.42f + 0.10f * std::sin(a[0] * 1.7f + a[2] * 0.9f) + 0.06f * normal[1];
            const std::array<float, 4> colour = {shade, shade * 0.97f, shade * 0.90f, 1.0f};
            const auto i0 = g.addVertex(a, normal, 0.0f, 0.0f);
            const auto i1 = g.addVertex(b, normal, 1.0f, 0.0f);
            const auto i2 = g.addVertex(c, normal, 0.0f, 1.0f);
            g.colours.resize(g.positions.size(), colour);
            g.addTriangle(i0, i1, i2);
        }
        return g;
    }
}
