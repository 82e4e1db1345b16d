// The path arrow: it must point along -Z (the axis its node turns toward the way of travel), lie on the ground
// plane within a cell, and show its faces from outside, or it is seen from below or drawn backwards.
#include "tools/meshes/ArrowShape.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using meshes::ArrowShape;
    using meshes::Geometry;
    using meshes::Vec3;

    TEST(ArrowShapeTest, moveArrowShouldPointAlongMinusZAndFitInACellWhenMade)
    {
        const Geometry arrow = ArrowShape::moveArrow();
        ASSERT_FALSE(arrow.positions.empty());
        EXPECT_EQ(arrow.material, "MoveArrow");
        EXPECT_EQ(arrow.colours.size(), arrow.positions.size());
        EXPECT_EQ(arrow.indices.size() % 3, 0u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (const Vec3& p : arrow.positions)
        {
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]);
            maxY = std::max(maxY, p[1]);
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
        }
        EXPECT_FLOAT_EQ(minY, 0.0f);
        EXPECT_FLOAT_EQ(maxY, 1.5f);
        EXPECT_LE(maxZ - minZ, 24.0f);
        EXPECT_LE(maxX - minX, 24.0f);
        EXPECT_FLOAT_EQ(minX + maxX, 0.0f) << "centred across";
        // The tip is the only point that far toward -Z, on the middle line; the shaft's end is wide.
        for (const Vec3& p : arrow.positions)
            if (p[2] == minZ)
                EXPECT_FLOAT_EQ(p[0], 0.0f);
        EXPECT_FLOAT_EQ(minZ, -maxZ) << "centred along";
    }

    TEST(ArrowShapeTest, moveArrowShouldFaceEveryTriangleOutwardWhenSeenFromOutside)
    {
        const Geometry arrow = ArrowShape::moveArrow();
        int up = 0;
        for (std::size_t i = 0; i < arrow.indices.size(); i += 3)
        {
            const Vec3& a = arrow.positions[arrow.indices[i]];
            const Vec3& b = arrow.positions[arrow.indices[i + 1]];
            const Vec3& c = arrow.positions[arrow.indices[i + 2]];
            const Vec3 wound = meshes::cross(meshes::sub(b, a), meshes::sub(c, a));
            const Vec3& normal = arrow.normals[arrow.indices[i]];
            EXPECT_GT(meshes::dot(wound, normal), 0.0f) << "triangle " << i / 3 << " is wound against its normal";
            if (normal[1] > 0.99f)
            {
                ++up;
                EXPECT_FLOAT_EQ(a[1], 1.5f) << "the top face is the one seen from above";
            }
        }
        EXPECT_EQ(up, 3) << "the head and the shaft's two";
    }
}
