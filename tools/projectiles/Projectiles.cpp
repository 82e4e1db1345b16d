/*
 * Builds the four missile meshes from a few primitives: capped rods for shafts, cones for heads,
 * double-sided vanes for fletching, and a lumpy sphere for the sling stone. Each primitive appends
 * vertices and triangles to one Geometry passed in by reference. Every vertex goes through
 * vertex(), which keeps the colour list the same length as the vertex list. The public builders
 * stack primitives along z with the nose toward -z, then named() scales every position and sets
 * the shared material.
 */
#include "tools/projectiles/Projectiles.h"

#include <array>
#include <cmath>

namespace projectiles
{
    namespace
    {
        using meshes::Geometry;
        using meshes::Vec3;
        using Colour = std::array<float, 4>;

        const float Pi = 3.14159265f;
        const Colour Wood = {0.55f, 0.38f, 0.2f, 1.0f};
        const Colour DarkWood = {0.36f, 0.24f, 0.12f, 1.0f};
        const Colour Iron = {0.62f, 0.64f, 0.68f, 1.0f};
        const Colour Feather = {0.92f, 0.9f, 0.84f, 1.0f};
        const Colour RedFeather = {0.75f, 0.16f, 0.12f, 1.0f};
        const Colour Stone = {0.5f, 0.48f, 0.45f, 1.0f};

        // The vertex and its colour are appended together. Colours are matched to vertices by
        // position in their lists, so any vertex added without a colour would shift every later
        // colour. The returned index is what addTriangle takes.
        std::uint16_t vertex(Geometry& g, const Vec3& p, const Vec3& n, float u, float v, const Colour& c)
        {
            const std::uint16_t i = g.addVertex(p, n, u, v);
            g.colours.push_back(c);
            return i;
        }

        // Gives a point on a circle of the given radius in the xy plane at depth z. With radius 1
        // and z 0 it doubles as the outward normal of a rod side at that angle.
        Vec3 ring(float radius, float angle, float z) { return {radius * std::cos(angle), radius * std::sin(angle), z}; }

        /// A round rod along z from z0 (back) to z1 (front, more negative), radius r, capped at both ends.
        void rod(Geometry& g, float r, float z0, float z1, int sides, const Colour& c)
        {
            for (int i = 0; i < sides; ++i)
            {
                // Side i spans angles a0 to a1. With 6 sides each span is 60 degrees, and the last
                // side's a1 is 2*Pi, which closes the ring on the first side's a0.
                const float a0 = 2 * Pi * i / sides;
                const float a1 = 2 * Pi * (i + 1) / sides;
                const Vec3 n0 = ring(1.0f, a0, 0.0f);
                const Vec3 n1 = ring(1.0f, a1, 0.0f);
                // Each side gets its own four vertices, not shared with its neighbours. Their
                // normals come from the ring, so the rod shades round. u runs 0 to 1 across the
                // side and v runs 0 to 1 from back to front.
                const auto p = vertex(g, ring(r, a0, z0), n0, 0, 0, c);
                const auto q = vertex(g, ring(r, a1, z0), n1, 1, 0, c);
                const auto s = vertex(g, ring(r, a1, z1), n1, 1, 1, c);
                const auto t = vertex(g, ring(r, a0, z1), n0, 0, 1, c);
                // The two triangles split the quad p-q-s-t along its p-s diagonal.
                g.addTriangle(p, q, s);
                g.addTriangle(p, s, t);
                // Caps: the back faces +z, the front -z.
                const auto b0 = vertex(g, {0, 0, z0}, {0, 0, 1}, 0.5f, 0.5f, c);
                // The caps are built one wedge per side inside this loop: a centre vertex plus the
                // side's two rim points. The rim points are added again rather than reused because
                // their flat axial normal differs from the side's radial one.
                const auto b1 = vertex(g, ring(r, a0, z0), {0, 0, 1}, 0, 0, c);
                const auto b2 = vertex(g, ring(r, a1, z0), {0, 0, 1}, 1, 0, c);
                g.addTriangle(b0, b1, b2);
                const auto f0 = vertex(g, {0, 0, z1}, {0, 0, -1}, 0.5f, 0.5f, c);
                // The front wedge lists a1 before a0, the reverse of the back wedge, since it
                // faces the opposite way along z.
                const auto f1 = vertex(g, ring(r, a1, z1), {0, 0, -1}, 1, 0, c);
                const auto f2 = vertex(g, ring(r, a0, z1), {0, 0, -1}, 0, 0, c);
                g.addTriangle(f0, f1, f2);
            }
        }

        /// A pointed head: a cone from a base ring of radius r at zBase to a tip at zTip (more negative).
        void cone(Geometry& g, float r, float zBase, float zTip, int sides, const Colour& c)
        {
            // This is the radius gained per unit of length toward the base. For the arrow head, r
            // 0.16 over -1.3 - (-1.75) = 0.45 gives about 0.36. zBase must exceed zTip, because
            // the tip is the more negative end.
            const float slope = r / (zBase - zTip);
            for (int i = 0; i < sides; ++i)
            {
                const float a0 = 2 * Pi * i / sides;
                const float a1 = 2 * Pi * (i + 1) / sides;
                const float am = (a0 + a1) * 0.5f;
                // The surface normal is the radial direction tilted toward -z by the slope, then
                // normalised. A long, narrow head (small slope) therefore gets normals close to
                // radial.
                auto normal = [&](float a) { return meshes::normalised({std::cos(a), std::sin(a), -slope}); };
                const auto p = vertex(g, ring(r, a0, zBase), normal(a0), 0, 0, c);
                const auto q = vertex(g, ring(r, a1, zBase), normal(a1), 1, 0, c);
                // The tip has no single direction, so each facet adds its own tip vertex with the
                // normal at the facet's middle angle.
                const auto t = vertex(g, {0, 0, zTip}, normal(am), 0.5f, 1, c);
                g.addTriangle(p, q, t);
                // Each side also adds one wedge of a flat base disc at zBase, with normal +z,
                // closing the head where it meets the shaft.
                const auto b0 = vertex(g, {0, 0, zBase}, {0, 0, 1}, 0.5f, 0.5f, c);
                const auto b1 = vertex(g, ring(r, a1, zBase), {0, 0, 1}, 1, 0, c);
                const auto b2 = vertex(g, ring(r, a0, zBase), {0, 0, 1}, 0, 0, c);
                g.addTriangle(b0, b1, b2);
            }
        }

        /// Vanes round the back of a shaft: thin double-sided blades from z0 to z1, standing out `height`
        /// from the shaft's axis.
        void vanes(Geometry& g, int count, float height, float z0, float z1, const Colour& c)
        {
            for (int i = 0; i < count; ++i)
            {
                // The blades are spread evenly and turned 45 degrees: three vanes stand at 45, 165
                // and 285 degrees, two at 45 and 225.
                const float a = 2 * Pi * i / count + Pi / 4;
                // out points away from the axis and side is perpendicular to it in the xy plane.
                // The blade lies in the plane of out and z, so side is its face normal.
                const Vec3 out = ring(1.0f, a, 0.0f);
                const Vec3 side = ring(1.0f, a + Pi / 2, 0.0f);
                // The blade's root sits 0.05 from the axis. That is inside the shafts it is used
                // on (radius 0.09 for the arrow, 0.08 for the bolt), so no gap shows.
                const Vec3 root0 = meshes::scale(out, 0.05f);
                const Vec3 p0 = {root0[0], root0[1], z0};
                const Vec3 p1 = {root0[0], root0[1], z1};
                // The outer edge has two points. tip is at full height, a quarter of the way from
                // z0 toward z1. tipBack is at 80% height, level with z0.
                const Vec3 tip = meshes::add(meshes::scale(out, height), {0, 0, z0 + (z1 - z0) * 0.25f});
                const Vec3 tipBack = meshes::add(meshes::scale(out, height * 0.8f), {0, 0, z0});
                // Each blade is emitted twice, with opposite normals and opposite winding, so each
                // face has geometry whose normal points toward its own side.
                for (int face = 0; face < 2; ++face)
                {
                    const Vec3 n = meshes::scale(side, face == 0 ? 1.0f : -1.0f);
                    const auto a0 = vertex(g, p0, n, 0, 0, c);
                    const auto a1 = vertex(g, p1, n, 1, 0, c);
                    const auto a2 = vertex(g, tip, n, 0.7f, 1, c);
                    const auto a3 = vertex(g, tipBack, n, 0, 1, c);
                    if (face == 0)
                    {
                        g.addTriangle(a0, a2, a1);
                        g.addTriangle(a0, a3, a2);
                    }
                    else
                    {
                        g.addTriangle(a0, a1, a2);
                        g.addTriangle(a0, a2, a3);
                    }
                }
            }
        }

        /// Seen from the battle camera a true-sized missile is a speck: every one is drawn this much larger.
        const float Enlargement = 2.0f;

        // Positions are scaled about the origin. The arrow, modelled from z 1.6 to -1.75 (3.35
        // long), comes out 6.7 long. Normals are left as they are, which a uniform scale allows.
        Geometry named(Geometry g)
        {
            for (Vec3& p : g.positions)
                p = meshes::scale(p, Enlargement);
            g.material = "Projectile/Painted";
            return g;
        }
    }

    meshes::Geometry arrow()
    {
        Geometry g;
        // The shaft runs from 1.6 to -1.3, the iron head from -1.3 to its tip at -1.75, and three
        // vanes sit near the back between 1.55 and 0.95.
        rod(g, 0.09f, 1.6f, -1.3f, 6, Wood);
        cone(g, 0.16f, -1.3f, -1.75f, 6, Iron);
        vanes(g, 3, 0.28f, 1.55f, 0.95f, Feather);
        return named(g);
    }

    meshes::Geometry bolt()
    {
        Geometry g;
        // Compared with the arrow this is a shorter, darker shaft with a wider four-sided head and
        // two red vanes.
        rod(g, 0.08f, 0.9f, -0.8f, 6, DarkWood);
        cone(g, 0.18f, -0.8f, -1.15f, 4, Iron);
        vanes(g, 2, 0.22f, 0.85f, 0.45f, RedFeather);
        return named(g);
    }

    meshes::Geometry javelin()
    {
        Geometry g;
        // This has the longest shaft, from 2.6 to -2.0, and a four-sided head, with no vanes.
        rod(g, 0.07f, 2.6f, -2.0f, 6, Wood);
        cone(g, 0.14f, -2.0f, -2.7f, 4, Iron);
        return named(g);
    }

    meshes::Geometry slingStone()
    {
        // A rough ball: a sphere whose radius wavers a little with direction.
        Geometry g;
        const int rings = 6;
        const int segments = 8;
        auto point = [](float theta, float phi) {
            // Theta is measured from +y, so y is the pole axis. The radius wavers by up to 12%
            // about 0.32, from 0.2816 to 0.3584. At both poles sin 3*theta is 0, so each pole sits
            // at exactly 0.32 whatever phi is.
            const float r = 0.32f * (1.0f + 0.12f * std::sin(3 * theta) * std::cos(2 * phi));
            return Vec3{r * std::sin(theta) * std::cos(phi), r * std::cos(theta), r * std::sin(theta) * std::sin(phi)};
        };
        // There are 6 rings of 8 segments, 48 quads in all, each with four vertices of its own.
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segments; ++j)
            {
                const float t0 = Pi * i / rings, t1 = Pi * (i + 1) / rings;
                const float f0 = 2 * Pi * j / segments, f1 = 2 * Pi * (j + 1) / segments;
                const Vec3 corners[4] = {point(t0, f0), point(t1, f0), point(t1, f1), point(t0, f1)};
                // One flat normal per quad, taken from two of its edges, gives the stone a faceted
                // look.
                const Vec3 n = meshes::normalised(meshes::cross(meshes::sub(corners[1], corners[0]),
                                                                meshes::sub(corners[2], corners[0])));
                const Vec3 centre = meshes::scale(
                    meshes::add(meshes::add(corners[0], corners[1]), meshes::add(corners[2], corners[3])), 0.25f);
                // The cross product's sign depends on the corner order. The quad's centroid points
                // outward because the stone is centred on the origin, so the normal is flipped
                // whenever it points the other way.
                const Vec3 facing = meshes::dot(n, centre) >= 0 ? n : meshes::scale(n, -1.0f);
                std::uint16_t v[4];
                for (int k = 0; k < 4; ++k)
                    v[k] = vertex(g, corners[k], facing, 0, 0, Stone);
                // Wound counter-clockwise seen from outside.
                if (meshes::dot(meshes::cross(meshes::sub(corners[1], corners[0]), meshes::sub(corners[2], corners[0])),
                                centre) >= 0)
                {
                    // This branch is taken when the corner order's own normal already points
                    // outward; the other branch lists both triangles reversed.
                    g.addTriangle(v[0], v[1], v[2]);
                    g.addTriangle(v[0], v[2], v[3]);
                }
                else
                {
                    g.addTriangle(v[0], v[2], v[1]);
                    g.addTriangle(v[0], v[3], v[2]);
                }
            }
        return named(g);
    }
}
