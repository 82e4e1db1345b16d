/*
 * Builds the decorative map objects as vertex-coloured geometry from a few local primitives: ring
 * bands, flat quads, boxes, tapered rods and a unit icosphere. Each primitive adds vertices
 * through addVertex and then pads the colour array up to the new vertex count, so colours stay one
 * per vertex as long as that order holds. The public builders place these primitives at fixed
 * sizes and colours. The boulder instead lays out icosphere faces itself, one set of vertices per
 * face.
 */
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

        // Pads the colour array to the vertex count first, then overwrites only the vertices from
        // `from` on; colours before it stay as they were.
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
            // The colour array is cut or padded to the old vertex count so each push_back below
            // lands beside its own vertex.
            const std::size_t first = g.positions.size();
            g.colours.resize(first);
            // Radius lost per unit of height, used as the normal's vertical part. The fir's first
            // cone goes from 5.6 at 2.6 to 0.05 at 7.8, so slope = 5.55 / 5.2 ≈ 1.07; y1 must
            // differ from y0.
            const float slope = (r0 - r1) / (y1 - y0);
            for (int ring = 0; ring < 2; ++ring)
                for (int s = 0; s <= segments; ++s)
                {
                    // s % segments brings the last column back to angle 0, so the seam has two
                    // columns at one position, one with u = 0 and one with u = 1.
                    const float a = 2.0f * kPi * static_cast<float>(s % segments) / segments;
                    // Only the lower ring is ragged, scaled by a factor between 1 − raggedness and
                    // 1 + raggedness; the upper ring keeps its plain radius.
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

        using Colour = std::array<float, 4>;

        Colour shade(const Colour& c, float k) { return {c[0] * k, c[1] * k, c[2] * k, c[3]}; }

        /// One flat four-sided face, corners counter-clockwise seen from the front.
        void quad(Geometry& g, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Colour& colour)
        {
            // One normal for all four corners, taken from the first three, so the corners must lie
            // in a plane for the face to light evenly.
            const Vec3 normal = normalised(cross(sub(b, a), sub(c, a)));
            const auto i0 = g.addVertex(a, normal, 0.0f, 0.0f);
            const auto i1 = g.addVertex(b, normal, 1.0f, 0.0f);
            const auto i2 = g.addVertex(c, normal, 1.0f, 1.0f);
            const auto i3 = g.addVertex(d, normal, 0.0f, 1.0f);
            g.colours.resize(g.positions.size(), colour);
            g.addTriangle(i0, i1, i2);
            g.addTriangle(i0, i2, i3);
        }

        /// A box between two corners, flat-shaded; the top a little lighter and the sides a little darker,
        /// as light from above leaves them.
        void box(Geometry& g, const Vec3& lo, const Vec3& hi, const Colour& colour)
        {
            // Each face gets its own quad and normal, so edges stay sharp; with lo the lesser
            // corner on every axis, each quad's corners run counter-clockwise seen from outside.
            const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
            quad(g, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, shade(colour, 1.08f)); // top
            quad(g, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, shade(colour, 0.6f));  // bottom
            quad(g, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, colour);               // +z
            quad(g, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, shade(colour, 0.94f)); // -z
            quad(g, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, shade(colour, 0.97f)); // +x
            quad(g, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, shade(colour, 0.9f));  // -x
        }

        /// A round rod from a to b, radius r0 at a and r1 at b, smooth-shaded, with flat caps when asked.
        void rod(Geometry& g, const Vec3& a, const Vec3& b, float r0, float r1, int segments, const Colour& colour,
                 bool caps)
        {
            const Vec3 axis = normalised(sub(b, a));
            // helper is a direction far from the axis: +Y unless the rod runs nearly vertical,
            // then +X. This keeps the cross product from vanishing; u and v then span the plane
            // across the axis.
            const Vec3 helper = std::fabs(axis[1]) < 0.9f ? Vec3{0.0f, 1.0f, 0.0f} : Vec3{1.0f, 0.0f, 0.0f};
            const Vec3 u = normalised(cross(axis, helper));
            const Vec3 v = cross(u, axis);
            const float length = std::sqrt(dot(sub(b, a), sub(b, a)));
            // Normals tilt along the axis by the radius lost per unit length, so tapered rods
            // shade like cones; the max guards a zero-length rod. A barricade stake, 0.28 to 0.04
            // over about 8.47 units, gets slope ≈ 0.028.
            const float slope = (r0 - r1) / std::max(length, 1e-4f);
            const auto first = static_cast<std::uint16_t>(g.positions.size());
            for (int end = 0; end < 2; ++end)
                for (int s = 0; s <= segments; ++s)
                {
                    const float angle = 2.0f * kPi * static_cast<float>(s % segments) / segments;
                    const Vec3 out = add(scale(u, std::cos(angle)), scale(v, std::sin(angle)));
                    const Vec3 centre = end == 0 ? a : b;
                    const float r = end == 0 ? r0 : r1;
                    g.addVertex(add(centre, scale(out, r)), normalised(add(out, scale(axis, slope))),
                                static_cast<float>(s) / segments, static_cast<float>(end));
                }
            g.colours.resize(g.positions.size(), colour);
            const int stride = segments + 1;
            for (int s = 0; s < segments; ++s)
            {
                const auto p = static_cast<std::uint16_t>(first + s);
                const auto q = static_cast<std::uint16_t>(p + 1);
                const auto pTop = static_cast<std::uint16_t>(p + stride);
                const auto qTop = static_cast<std::uint16_t>(q + stride);
                g.addTriangle(p, q, pTop);
                g.addTriangle(q, qTop, pTop);
            }
            if (!caps)
                return;
            for (int end = 0; end < 2; ++end)
            {
                const Vec3 centre = end == 0 ? a : b;
                const float r = end == 0 ? r0 : r1;
                const Vec3 normal = end == 0 ? scale(axis, -1.0f) : axis;
                const auto middle = g.addVertex(centre, normal, 0.5f, 0.5f);
                // Each cap has its own ring at the rod's radius with the axial normal, so the rim
                // stays a hard edge instead of sharing the side's normals.
                const auto ring = static_cast<std::uint16_t>(g.positions.size());
                for (int s = 0; s < segments; ++s)
                {
                    const float angle = 2.0f * kPi * static_cast<float>(s) / segments;
                    g.addVertex(add(centre, scale(add(scale(u, std::cos(angle)), scale(v, std::sin(angle))), r)), normal,
                                0.0f, 0.0f);
                }
                g.colours.resize(g.positions.size(), shade(colour, 0.85f));
                for (int s = 0; s < segments; ++s)
                {
                    const auto p = static_cast<std::uint16_t>(ring + s);
                    const auto q = static_cast<std::uint16_t>(ring + (s + 1) % segments);
                    if (end == 0)
                        g.addTriangle(middle, q, p);
                    else
                        g.addTriangle(middle, p, q);
                }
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
                // Keyed by the sorted index pair, so the two faces sharing an edge get the same
                // midpoint and the surface stays closed without duplicate points.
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
                // Each face splits into three corner triangles and a middle one, so faces grow
                // fourfold per level: 20, 80, 320, with points 12, 42, 162.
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
        // Base, lowest radius and height of each cone; each starts below the top of the one under
        // it, e.g. 2.6 + 5.2 = 7.8 against the next base at 5.4.
        const Tier tiers[] = {{2.6f, 5.6f, 5.2f}, {5.4f, 4.6f, 4.8f}, {8.2f, 3.5f, 4.4f}, {10.8f, 2.3f, 4.6f}};
        float phase = 0.4f;
        for (const Tier& tier : tiers)
        {
            const std::array<float, 4> shade = {0.07f, 0.20f, 0.10f, 1.0f};
            const std::array<float, 4> tip = {0.20f, 0.42f, 0.20f, 1.0f};
            // The cone, and its underside as a flat skirt so the light does not see through it.
            band(g, 14, tier.base, tier.radius, tier.base + tier.height, 0.05f, shade, tip, phase, 0.16f);
            // Marks where the skirt's vertices start so the recolouring and normals below touch
            // only them.
            const std::size_t first = g.positions.size();
            // Runs downward, from radius 0.6 at 0.9 above the base out to 96% of the cone's radius
            // at the base, closing the cone's bottom just inside its rim.
            band(g, 14, tier.base + 0.9f, 0.6f, tier.base, tier.radius * 0.96f, shade, shade, phase, 0.0f);
            colourAll(g, first, {0.05f, 0.13f, 0.07f, 1.0f});
            // Straight-down normals replace the band's sideways ones so the skirt is shaded as an
            // underside.
            for (std::size_t i = first; i < g.normals.size(); ++i)
                g.normals[i] = {0.0f, -1.0f, 0.0f};
            // A new phase per tier gives each cone a differently ragged rim.
            phase += 1.9f;
        }
        return g;
    }

    Geometry MapObjects::beaconTower()
    {
        Geometry g;
        g.material = "MapObject/Stone";
        const Colour stone = {0.44f, 0.42f, 0.39f, 1.0f};
        box(g, {-4.6f, -0.5f, -4.6f}, {4.6f, 1.2f, 4.6f}, shade(stone, 0.8f));
        // The shaft in courses of stone, each a little narrower and of its own shade.
        const int courses = 7;
        for (int i = 0; i < courses; ++i)
        {
            // Courses start on the plinth top at 1.2, each 1.4 high and 0.11 narrower per side:
            // the first is 8.0 wide, the seventh 6.68.
            const float y0 = 1.2f + i * 1.4f;
            const float half = 4.0f - i * 0.11f;
            // k follows a sine of the course index between 0.78 and 1.02, so neighbouring courses
            // differ in shade the same way on every build.
            const float k = 0.9f + 0.12f * std::sin(i * 2.3f + 0.7f);
            box(g, {-half, y0, -half}, {half, y0 + 1.4f, half}, shade(stone, k));
        }
        // 11.0, the top of the seventh course.
        const float top = 1.2f + courses * 1.4f;
        // A slightly wider parapet with merlons at the corners and between them.
        box(g, {-3.9f, top, -3.9f}, {3.9f, top + 0.8f, 3.9f}, shade(stone, 0.95f));
        // Three 1.2-wide merlons along each of two opposite sides; the second box swaps x and z to
        // put the same pattern on the other two sides.
        for (float x : {-3.9f, -0.6f, 2.7f})
            for (float z : {-3.9f, 2.7f})
            {
                box(g, {x, top + 0.8f, z}, {x + 1.2f, top + 2.0f, z + 1.2f}, shade(stone, 1.02f));
                box(g, {z, top + 0.8f, x}, {z + 1.2f, top + 2.0f, x + 1.2f}, shade(stone, 0.98f));
            }
        // The brazier: an iron bowl on a short post.
        const Colour iron = {0.16f, 0.15f, 0.15f, 1.0f};
        // The post rises 0.2 into the bowl, which widens from 0.6 to 1.6 between top + 2.0 and top
        // + 3.0, so its rim is at 14.0.
        rod(g, {0.0f, top + 0.8f, 0.0f}, {0.0f, top + 2.2f, 0.0f}, 0.35f, 0.35f, 8, iron, false);
        rod(g, {0.0f, top + 2.0f, 0.0f}, {0.0f, top + 3.0f, 0.0f}, 0.6f, 1.6f, 12, iron, true);
        // A door at the foot, facing south.
        box(g, {-1.0f, 1.2f, 3.95f}, {1.0f, 4.2f, 4.15f}, {0.28f, 0.18f, 0.1f, 1.0f});
        return g;
    }

    Geometry MapObjects::barricade()
    {
        Geometry g;
        g.material = "MapObject/Wood";
        const Colour bark = {0.34f, 0.24f, 0.15f, 1.0f};
        const Colour wood = {0.52f, 0.40f, 0.26f, 1.0f};
        rod(g, {-9.0f, 1.6f, 0.0f}, {9.0f, 1.6f, 0.0f}, 0.75f, 0.7f, 10, bark, true);
        // Stakes crossing through the log, every other pair leaning the other way, points sharpened.
        int n = 0;
        // x takes seven values, −7.5 to 7.5 in steps of 2.5; n counts them for the alternating
        // lean.
        for (float x = -7.5f; x <= 7.6f; x += 2.5f, ++n)
        {
            const float lean = (n % 2 == 0) ? 0.6f : -0.6f;
            // The two stakes of a pair cross in z, from −0.3 below ground to points at 4.6. Their
            // x ends are offset by ±lean in opposite senses, and each thins from 0.28 to 0.04.
            rod(g, {x - lean, -0.3f, -3.4f}, {x + lean, 4.6f, 3.4f}, 0.28f, 0.04f, 6, wood, false);
            rod(g, {x + lean, -0.3f, 3.4f}, {x - lean, 4.6f, -3.4f}, 0.28f, 0.04f, 6, shade(wood, 0.92f), false);
        }
        return g;
    }

    Geometry MapObjects::supplyWagon()
    {
        Geometry g;
        g.material = "MapObject/Wood";
        const Colour plank = {0.45f, 0.32f, 0.19f, 1.0f};
        const Colour dark = {0.25f, 0.17f, 0.10f, 1.0f};
        const Colour canvas = {0.66f, 0.62f, 0.52f, 1.0f};
        // Bed and side boards.
        box(g, {-5.0f, 2.0f, -2.5f}, {5.0f, 2.6f, 2.5f}, plank);
        // Side boards run along both z edges and a front board closes the +x end; no board closes
        // the −x end.
        box(g, {-5.0f, 2.6f, -2.5f}, {5.0f, 3.6f, -2.2f}, shade(plank, 0.9f));
        box(g, {-5.0f, 2.6f, 2.2f}, {5.0f, 3.6f, 2.5f}, shade(plank, 0.95f));
        box(g, {4.7f, 2.6f, -2.2f}, {5.0f, 3.6f, 2.2f}, shade(plank, 0.9f));
        // Four wheels with their axles and a few spokes showing through the rim.
        for (float x : {-3.3f, 3.3f})
        {
            rod(g, {x, 1.8f, -3.0f}, {x, 1.8f, 3.0f}, 0.18f, 0.18f, 6, dark, false);
            for (float z : {-2.9f, 2.9f})
            {
                // side points away from the bed, so each wheel is a 0.4-thick disc around z = ±2.9
                // with its hub just outside it.
                const float side = z < 0 ? -1.0f : 1.0f;
                rod(g, {x, 1.8f, z - 0.2f * side}, {x, 1.8f, z + 0.2f * side}, 1.8f, 1.8f, 16, dark, true);
                rod(g, {x, 1.8f, z + 0.22f * side}, {x, 1.8f, z + 0.3f * side}, 0.45f, 0.45f, 8, plank, true);
            }
        }
        // The canvas cover: a half barrel over the bed, in bands between its hoops.
        const int bands = 5;
        const int arcs = 10;
        const float radius = 2.4f;
        // Point i of a hoop at a = π·i/10: i = 0 is z = −2.4 at height 3.4, i = 5 the crown at
        // height 5.8, i = 10 z = +2.4.
        auto at = [&](float x, int i) {
            const float a = kPi * i / arcs;
            return Vec3{x, 3.4f + radius * std::sin(a), -radius * std::cos(a)};
        };
        for (int b = 0; b < bands; ++b)
        {
            const float x0 = -4.6f + b * (9.2f / bands);
            const float x1 = x0 + 9.2f / bands;
            for (int i = 0; i < arcs; ++i)
                quad(g, at(x0, i + 1), at(x1, i + 1), at(x1, i), at(x0, i), shade(canvas, b % 2 == 0 ? 1.0f : 0.94f));
        }
        // The shaft forward.
        rod(g, {5.0f, 2.2f, -0.8f}, {10.5f, 1.0f, -0.5f}, 0.2f, 0.16f, 6, dark, true);
        // Mirrors the first shaft in z, so the pair narrows from 1.6 apart at the wagon to 1.0 at
        // the front.
        rod(g, {5.0f, 2.2f, 0.8f}, {10.5f, 1.0f, 0.5f}, 0.2f, 0.16f, 6, dark, true);
        return g;
    }

    Geometry MapObjects::boulder()
    {
        Geometry g;
        g.material = "MapObject/Stone";
        std::vector<Vec3> points;
        std::vector<std::array<int, 3>> faces;
        // Two levels give 320 faces; with three vertices of their own each, that is 960 vertices.
        icosphere(2, points, faces);
        auto shape = [](const Vec3& p) {
            // Lumpy, flattened, with a few broken facets.
            const float lump = 1.0f + 0.16f * std::sin(3.1f * p[0] + 1.3f) * std::sin(2.7f * p[2] + 0.4f) +
                               0.10f * std::sin(5.3f * p[1] + 2.1f * p[0]);
            // lump stays between 0.74 and 1.26. The point is then stretched to half-sizes 4.6, 2.8
            // and 3.8 and raised by 1.2, so the unlumped bottom sits 1.6 below ground.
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
            // Whatever winding the face had, b and c swap when its normal points toward the centre
            // (0, 1.2, 0), turning it outward.
            if (dot(cross(sub(b, a), sub(c, a)), sub(a, centre)) < 0.0f)
                std::swap(b, c);
            const Vec3 normal = normalised(cross(sub(b, a), sub(c, a)));
            // About 0.42, moved up to 0.10 by a wave over the first corner and up to 0.06 lighter
            // on upward faces: 0.26 to 0.58.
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
