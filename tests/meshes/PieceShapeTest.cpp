// The terrain pieces' surfaces: neighbouring pieces and flat tiles must meet without cracks, so along a tile
// edge a piece's height may depend on nothing but the edge's two corners.
#include "tools/meshes/PieceShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using meshes::PieceKind;
    using meshes::PieceShape;
    using meshes::PieceSpec;

    enum CornerClass
    {
        Land = 0,   // low ground (cliffs, ramps) or dry ground (banks)
        RampCell,   // a low corner that is a ramp cell
        High,
        Water
    };

    /// The class of the corner at (sx, sz) (0 for -12, 1 for +12) of a piece at yaw 0.
    CornerClass cornerClass(const PieceSpec& spec, int sx, int sz)
    {
        bool set = false;
        switch (spec.family)
        {
        case 1:
            set = sx == 1 && sz == 0;
            break;
        case 2:
            set = sz == 0;
            break;
        case 3:
            set = !(sx == 0 && sz == 1);
            break;
        case 4:
            set = (sx == 1 && sz == 0) || (sx == 0 && sz == 1);
            break;
        }
        if (spec.kind == PieceKind::Bank)
            return set ? Water : Land;
        if (set)
            return High;
        if (spec.kind == PieceKind::Ramp)
        {
            const bool first = (spec.ramp & 1) && sx == 1 && sz == 1;
            const bool second = (spec.ramp & 2) && (spec.family == 1 ? (sx == 0 && sz == 0) : (sx == 0 && sz == 1));
            if (first || second)
                return RampCell;
        }
        return Land;
    }

    struct Edge
    {
        int ax, az, bx, bz; // corner a to corner b
    };

    const Edge kEdges[] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, 0, 1}};

    /// Heights along an edge from corner a to corner b at the sample positions.
    std::vector<float> profile(const PieceShape& shape, const Edge& e)
    {
        std::vector<float> heights;
        for (float t : PieceShape::samplePositions())
        {
            const float u = (t + 12.0f) / 24.0f;
            const float ax = e.ax ? 12.0f : -12.0f, az = e.az ? 12.0f : -12.0f;
            const float bx = e.bx ? 12.0f : -12.0f, bz = e.bz ? 12.0f : -12.0f;
            heights.push_back(shape.height(ax + (bx - ax) * u, az + (bz - az) * u));
        }
        return heights;
    }

    /// Every piece's edge profiles, keyed by the classes of the corners at their two ends (lower class
    /// first, the profile turned to match).
    std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::vector<float>>>> edgeProfiles()
    {
        std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::vector<float>>>> byCorners;
        for (const PieceSpec& spec : meshes::allPieces())
        {
            const PieceShape shape(spec);
            for (const Edge& e : kEdges)
            {
                int a = cornerClass(spec, e.ax, e.az);
                int b = cornerClass(spec, e.bx, e.bz);
                std::vector<float> heights = profile(shape, e);
                if (a > b)
                {
                    std::swap(a, b);
                    std::reverse(heights.begin(), heights.end());
                }
                byCorners[{a, b}].push_back({spec.name(), heights});
            }
        }
        return byCorners;
    }

    TEST(PieceShapeTest, allPiecesShouldBeTheTwentyEightTheTerrainAsksForWhenListed)
    {
        std::set<std::string> names;
        for (const PieceSpec& spec : meshes::allPieces())
            names.insert(spec.name());
        EXPECT_EQ(names.size(), 28u);
        for (const char* name : {"Cliff1_1", "Cliff4_2", "Bank3_1", "Ramp1_1_1", "Ramp1_3_2", "Ramp2_2_1", "Ramp2_3_2"})
            EXPECT_EQ(names.count(name), 1u) << name;
    }

    TEST(PieceShapeTest, edgeHeightsShouldDependOnlyOnTheTwoCornersWhenPiecesMeet)
    {
        for (const auto& entry : edgeProfiles())
        {
            const auto& first = entry.second.front();
            for (const auto& other : entry.second)
                for (std::size_t i = 0; i < first.second.size(); ++i)
                    ASSERT_NEAR(other.second[i], first.second[i], 1e-4f)
                        << other.first << " and " << first.first << " differ on an edge between corner classes "
                        << entry.first.first << " and " << entry.first.second << " at sample " << i;
        }
    }

    TEST(PieceShapeTest, edgesShouldMatchTheFlatTilesWhenBothCornersAreAlike)
    {
        const auto profiles = edgeProfiles();
        const std::map<std::pair<int, int>, float> flat = {
            {{High, High}, 10.0f}, {{Land, Land}, 0.0f}, {{Land, RampCell}, 0.0f}, {{Water, Water}, -3.0f}};
        for (const auto& f : flat)
        {
            auto found = profiles.find(f.first);
            ASSERT_NE(found, profiles.end()) << f.first.first << "," << f.first.second;
            for (float h : found->second.front().second)
                EXPECT_NEAR(h, f.second, 1e-4f) << found->second.front().first;
        }
    }

    TEST(PieceShapeTest, wallsAndSlopesShouldClimbFromLowToHighWhenAnEdgeJoinsThem)
    {
        const auto profiles = edgeProfiles();
        const auto& wall = profiles.at({Land, High}).front().second;
        const auto& slope = profiles.at({RampCell, High}).front().second;
        const std::size_t middle = wall.size() / 2;
        EXPECT_NEAR(wall.front(), 0.0f, 1e-4f);
        EXPECT_NEAR(wall.back(), 10.0f, 1e-4f);
        EXPECT_NEAR(wall[middle], 5.0f, 1e-3f) << "the wall stands at the cell border, halfway";
        EXPECT_NEAR(wall[middle - 2], 0.0f, 0.5f) << "and it is steep";
        EXPECT_NEAR(slope[middle], 5.0f, 1e-3f);
        for (std::size_t i = 0; i < slope.size(); ++i)
        {
            const float t = PieceShape::samplePositions()[i];
            EXPECT_NEAR(slope[i], 10.0f * (t + 12.0f) / 24.0f, 1e-3f) << "a ramp rises evenly";
        }
    }

    TEST(PieceShapeTest, shoreShouldBeAboveTheWaterWhenItReachesTheWaterCellsBorder)
    {
        // The water surface (at -0.5) ends at the border of the water cell, halfway along the edge.
        const auto profiles = edgeProfiles();
        const auto& shore = profiles.at({Land, Water}).front().second;
        const std::size_t middle = shore.size() / 2;
        EXPECT_GT(shore[middle], -0.5f);
        EXPECT_NEAR(shore.front(), 0.0f, 1e-4f);
        EXPECT_NEAR(shore.back(), -3.0f, 1e-4f);
    }

    TEST(PieceShapeTest, samplePositionsShouldBeSymmetricWhenPiecesAreTurned)
    {
        // Turned pieces share edge vertices only if the samples read the same from either end.
        const auto& at = PieceShape::samplePositions();
        ASSERT_GE(at.size(), 3u);
        EXPECT_FLOAT_EQ(at.front(), -12.0f);
        EXPECT_FLOAT_EQ(at.back(), 12.0f);
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_FLOAT_EQ(at[i], -at[at.size() - 1 - i]);
    }

    TEST(PieceShapeTest, everyTriangleShouldFaceUpWhenTheMeshIsBuilt)
    {
        // Picking tests front faces only.
        for (const PieceSpec& spec : meshes::allPieces())
        {
            const meshes::Geometry g = PieceShape(spec).build();
            for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
            {
                const auto& a = g.positions[g.indices[i]];
                const auto& b = g.positions[g.indices[i + 1]];
                const auto& c = g.positions[g.indices[i + 2]];
                const meshes::Vec3 n = meshes::cross(meshes::sub(b, a), meshes::sub(c, a));
                ASSERT_GT(n[1], 0.0f) << spec.name() << " triangle " << i / 3;
            }
        }
    }
}
