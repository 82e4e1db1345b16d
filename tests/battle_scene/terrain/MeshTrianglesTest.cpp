// The triangle grid the picker searches: it must find exactly the triangle a test of every triangle finds.
#include "battle_scene/terrain/MeshTriangles.h"

#include <OgreMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
    /// The nearest front-facing hit among all triangles, tested one by one.
    bool bruteForce(const std::vector<Ogre::Vector3>& v, const std::vector<std::uint32_t>& idx, const Ogre::Ray& ray,
                    Ogre::Real& t)
    {
        // Walks the indices three at a time; the `i + 2 < idx.size()` test skips a trailing
        // incomplete triple instead of reading past the end. `t` is written only when a hit is
        // closer than the last one, so on a miss it keeps the caller's value.
        bool found = false;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        {
            // With positive side true and negative side false, only triangles whose front faces
            // the ray count. The equality checks below therefore require `MeshTriangles` to skip
            // back faces in the same way.
            const auto hit = Ogre::Math::intersects(ray, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], true, false);
            if (hit.first && (!found || hit.second < t))
            {
                t = hit.second;
                found = true;
            }
        }
        return found;
    }

    /// A rough heightfield of n x n quads, 3 units a side, with walls (steep steps) and a few floating
    /// triangles above it, as the ground and its pieces are.
    void makeTerrain(std::mt19937& random, std::vector<Ogre::Vector3>& v, std::vector<std::uint32_t>& idx)
    {
        std::uniform_real_distribution<float> height(-3.0f, 10.0f);
        const int n = 24;
        // Lays out (n + 1)² = 625 vertices 3 units apart, spanning -36..36 on x and z. Height is 0
        // or 8 in blocks of 5 columns by 7 rows, from `(x / 5 + z / 7) % 2`, plus jitter of
        // -0.6..2 (`height` × 0.2). The jumps between blocks are the walls.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                v.emplace_back(x * 3.0f - 36.0f, ((x / 5 + z / 7) % 2) * 8.0f + height(random) * 0.2f, z * 3.0f - 36.0f);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
            {
                // `a` is the vertex at (x, z), `b` the one east of it, `c` the one a row further
                // in z, and `d` the diagonal one. Each quad gives triangles c-d-a and d-b-a, so 24
                // × 24 × 2 = 1152 ground triangles.
                const std::uint32_t a = z * (n + 1) + x;
                const std::uint32_t b = a + 1;
                const std::uint32_t c = a + n + 1;
                const std::uint32_t d = c + 1;
                idx.insert(idx.end(), {c, d, a, d, b, a});
            }
        // Twenty loose triangles float at 12 plus -3..10, so 9..22 high, over -30..30. Their
        // indices start at `base`, after the grid, so they share no vertex with the ground.
        std::uniform_real_distribution<float> spot(-30.0f, 30.0f);
        for (int i = 0; i < 20; ++i)
        {
            const Ogre::Vector3 p(spot(random), 12.0f + height(random), spot(random));
            const auto base = static_cast<std::uint32_t>(v.size());
            v.push_back(p + Ogre::Vector3(0, 0, 4));
            v.push_back(p + Ogre::Vector3(4, 0, 4));
            v.push_back(p);
            idx.insert(idx.end(), {base, base + 1, base + 2});
        }
    }

    TEST(MeshTrianglesTest, intersectShouldFindWhatEveryTriangleTestFindsWhenRaysComeFromAnywhere)
    {
        // A fixed seed gives every run the same terrain and rays, so a failing ray number can be
        // reproduced.
        std::mt19937 random(20240611);
        std::vector<Ogre::Vector3> vertices;
        std::vector<std::uint32_t> indices;
        makeTerrain(random, vertices, indices);
        const MeshTriangles triangles(vertices, indices);
        // Every index lies within the vertices here, so no triangle should be dropped.
        EXPECT_EQ(triangles.triangleCount(), indices.size() / 3);

        // Origins reach 9 units past the terrain's -36..36 on each side, so some rays start
        // outside the grid and must enter it.
        std::uniform_real_distribution<float> across(-45.0f, 45.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        int hits = 0;
        for (int i = 0; i < 3000; ++i)
        {
            Ogre::Vector3 origin(across(random), 30.0f + 20.0f * unit(random), across(random));
            Ogre::Vector3 direction(unit(random), -1.0f - unit(random) * 0.5f, unit(random));
            // The overrides apply in order. For example, i = 21 is first set straight down, then
            // replaced by a grazing ray; i = 33 is set straight down and then scaled to length
            // 3.5; i = 77 becomes grazing and is then scaled.
            if (i % 3 == 0)
                direction = Ogre::Vector3(0, -1, 0); // height probes
            if (i % 7 == 0)
                direction = Ogre::Vector3(unit(random), 0.05f * unit(random), unit(random)); // grazing
            if (i % 11 == 0)
                direction *= 3.5f; // unnormalised: distances in units of the direction
            const Ogre::Ray ray(origin, direction);
            // The -1 values are compared only when both searches report a hit.
            Ogre::Real expected = -1;
            Ogre::Real got = -1;
            const bool expectedHit = bruteForce(vertices, indices, ray, expected);
            const bool gotHit = triangles.intersect(ray, got);
            ASSERT_EQ(gotHit, expectedHit) << "ray " << i;
            if (expectedHit)
            {
                // The tolerance is relative to the distance: 1e-4 × distance, and never less than
                // 1e-4 for hits closer than 1.
                ASSERT_NEAR(got, expected, 1e-4f * std::max<Ogre::Real>(1, expected)) << "ray " << i;
                ++hits;
            }
        }
        // Requiring over a third of the 3000 rays to hit keeps the test from passing on agreed
        // misses alone.
        EXPECT_GT(hits, 1000);
    }

    TEST(MeshTrianglesTest, intersectShouldMissWhenTheRayStartsBelowOrPointsAway)
    {
        // A flat 20 × 20 quad at height 0, centred on the origin.
        const std::vector<Ogre::Vector3> v = {{-10, 0, 10}, {10, 0, 10}, {-10, 0, -10}, {10, 0, -10}};
        const MeshTriangles quad(v, {0, 1, 2, 1, 3, 2});
        Ogre::Real t = 0;
        // Straight down from height 5, the ray meets the quad at distance 5.
        EXPECT_TRUE(quad.intersect(Ogre::Ray({1, 5, 1}, {0, -1, 0}), t));
        EXPECT_FLOAT_EQ(t, 5.0f);
        EXPECT_FALSE(quad.intersect(Ogre::Ray({1, -5, 1}, {0, 1, 0}), t)) << "back faces are not hit";
        EXPECT_FALSE(quad.intersect(Ogre::Ray({1, 5, 1}, {0, 1, 0}), t));
        // x = 30 lies outside the quad's -10..10, so the ray passes beside it.
        EXPECT_FALSE(quad.intersect(Ogre::Ray({30, 5, 1}, {0, -1, 0}), t));
    }

    TEST(MeshTrianglesTest, constructorShouldDropTrianglesThatIndexPastTheVerticesWhenGivenThem)
    {
        const std::vector<Ogre::Vector3> v = {{-10, 0, 10}, {10, 0, 10}, {-10, 0, -10}};
        // Indices 0, 1, 2 form a valid triangle. The triple 0, 1, 9 names vertex 9 of only three,
        // and the last index 2 has no partners, so one triangle remains.
        const MeshTriangles mesh(v, {0, 1, 2, 0, 1, 9, 2});
        EXPECT_EQ(mesh.triangleCount(), 1u);
        Ogre::Real t = 0;
        // The point (-5, 0) lies inside the kept triangle, on the side of its diagonal that holds
        // the (-10, 10) corner.
        EXPECT_TRUE(mesh.intersect(Ogre::Ray({-5, 1, 0}, {0, -1, 0}), t));
        // An empty mesh builds without error and never reports a hit.
        const MeshTriangles empty({}, {});
        EXPECT_FALSE(empty.intersect(Ogre::Ray({0, 1, 0}, {0, -1, 0}), t));
    }
}
