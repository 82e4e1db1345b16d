// The layout rules of the battle ground, without the engine: tile heights, the pieces over mixed tiles,
// the ground layers and their atlas cells.
#include "battle_scene/terrain/TileLayout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
    using Corners = TileLayout::CornerTypes;

    std::string text(const Corners& c)
    {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
               std::to_string(c[3]);
    }

    // ---- Tile heights -----------------------------------------------------------------------------------

    struct HeightCase
    {
        Corners terrain;
        float height;
    };

    void PrintTo(const HeightCase& c, std::ostream* os) { *os << "corners " << text(c.terrain); }

    class TileHeight : public ::testing::TestWithParam<HeightCase>
    {
    };

    TEST_P(TileHeight, heightShouldFollowTheCornerTypesWhenTheTileIsLaidOut)
    {
        EXPECT_FLOAT_EQ(TileLayout::height(GetParam().terrain), GetParam().height);
    }

    INSTANTIATE_TEST_SUITE_P(
        Corners, TileHeight,
        ::testing::Values(HeightCase{{2, 2, 2, 2}, 10.0f},  // all high ground: the plateau
                          HeightCase{{1, 1, 1, 1}, 0.0f},   // all low ground
                          HeightCase{{1, 3, 4, 3}, 0.0f},   // low, low beside high and ramp mix flat
                          HeightCase{{2, 1, 1, 1}, -3.0f},  // high and low: under a cliff piece
                          HeightCase{{2, 2, 4, 3}, -3.0f},  // high and ramp: under a ramp piece
                          HeightCase{{0, 1, 1, 1}, -3.0f},  // water and land: under a bank piece
                          HeightCase{{0, 0, 0, 0}, -3.0f},  // the bottom of a lake
                          HeightCase{{-1, 1, 1, 1}, -3.0f}, // a missing cell key counts as no type at all
                          HeightCase{{9, 2, 2, 2}, -3.0f}, // nor does a value out of range
                          HeightCase{{-1, -1, -1, -1}, -3.0f}));

    // ---- Pieces: kind, mesh, yaw, variant, material -----------------------------------------------------

    struct PieceCase
    {
        Corners terrain;
        int tx, ty;
        const char* mesh; // nullptr: no piece
        float yaw;
    };

    void PrintTo(const PieceCase& c, std::ostream* os)
    {
        *os << "corners " << text(c.terrain) << " at tile " << c.tx << "," << c.ty;
    }

    class TilePiece : public ::testing::TestWithParam<PieceCase>
    {
    };

    TEST_P(TilePiece, choosePieceShouldPickMeshAndYawWhenCornersMix)
    {
        const PieceCase& c = GetParam();
        TileLayout::Piece piece;
        const bool found = TileLayout::choosePiece(c.terrain, 1, c.tx, c.ty, piece);
        if (c.mesh == nullptr)
        {
            EXPECT_FALSE(found) << piece.mesh;
            return;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(piece.mesh, c.mesh);
        EXPECT_FLOAT_EQ(piece.yawDegrees, c.yaw);
    }

    // Corners: 0 (X, Z), 1 (X + 24, Z), 2 (X, Z + 24), 3 (X + 24, Z + 24); high-ground bits 2, 1, 8, 4.
    INSTANTIATE_TEST_SUITE_P(
        CliffMasks, TilePiece,
        ::testing::Values(PieceCase{{1, 2, 1, 1}, 0, 0, "Cliff1_1.mesh", 0.0f},     // m = 1
                          PieceCase{{2, 1, 1, 1}, 0, 0, "Cliff1_1.mesh", 90.0f},    // m = 2
                          PieceCase{{2, 2, 1, 1}, 0, 0, "Cliff2_1.mesh", 0.0f},     // m = 3
                          PieceCase{{1, 1, 1, 2}, 0, 0, "Cliff1_1.mesh", -90.0f},   // m = 4
                          PieceCase{{1, 2, 1, 2}, 0, 0, "Cliff2_1.mesh", -90.0f},   // m = 5
                          PieceCase{{2, 1, 1, 2}, 0, 0, "Cliff4_1.mesh", -90.0f},   // m = 6
                          PieceCase{{2, 2, 1, 2}, 0, 0, "Cliff3_1.mesh", 0.0f},     // m = 7
                          PieceCase{{1, 1, 2, 1}, 0, 0, "Cliff1_1.mesh", 180.0f},   // m = 8
                          PieceCase{{1, 2, 2, 1}, 0, 0, "Cliff4_1.mesh", 0.0f},     // m = 9
                          PieceCase{{2, 1, 2, 1}, 0, 0, "Cliff2_1.mesh", 90.0f},    // m = 10
                          PieceCase{{2, 2, 2, 1}, 0, 0, "Cliff3_1.mesh", 90.0f},    // m = 11
                          PieceCase{{3, 3, 2, 2}, 0, 0, "Cliff2_1.mesh", 180.0f},   // m = 12
                          PieceCase{{1, 2, 2, 2}, 0, 0, "Cliff3_1.mesh", -90.0f},   // m = 13
                          PieceCase{{2, 1, 2, 2}, 0, 0, "Cliff3_1.mesh", 180.0f})); // m = 14

    INSTANTIATE_TEST_SUITE_P(
        BanksAndFlats, TilePiece,
        ::testing::Values(PieceCase{{1, 0, 1, 1}, 0, 0, "Bank1_1.mesh", 0.0f},
                          PieceCase{{0, 0, 3, 1}, 0, 0, "Bank2_1.mesh", 0.0f},
                          PieceCase{{0, 1, 1, 0}, 0, 0, "Bank4_1.mesh", -90.0f},
                          PieceCase{{0, 0, 0, 4}, 0, 0, "Bank3_1.mesh", 90.0f},
                          // High ground and water on one tile: the cliff wins.
                          PieceCase{{2, 0, 1, 1}, 0, 0, "Cliff1_1.mesh", 90.0f},
                          // Banks never become ramps, whatever the corners beside the water.
                          PieceCase{{0, 4, 4, 4}, 0, 0, "Bank1_1.mesh", 90.0f},
                          PieceCase{{2, 2, 2, 2}, 0, 0, nullptr, 0.0f},
                          PieceCase{{1, 3, 4, 1}, 0, 0, nullptr, 0.0f},
                          PieceCase{{0, 0, 0, 0}, 0, 0, nullptr, 0.0f},
                          PieceCase{{-1, -1, -1, -1}, 0, 0, nullptr, 0.0f},
                          // Out-of-range types set no bit: one real high corner still makes a cliff.
                          PieceCase{{7, 2, -1, -1}, 0, 0, "Cliff1_1.mesh", 0.0f}));

    INSTANTIATE_TEST_SUITE_P(
        Ramps, TilePiece,
        ::testing::Values(
            // A single high corner (m = 1): the first ramp corner is (X + 24, Z + 24), the second (X, Z).
            PieceCase{{3, 2, 3, 4}, 0, 0, "Ramp1_1_1.mesh", 0.0f}, PieceCase{{4, 2, 3, 3}, 0, 0, "Ramp1_2_1.mesh", 0.0f},
            PieceCase{{4, 2, 3, 4}, 0, 0, "Ramp1_3_1.mesh", 0.0f},
            // m = 2, 4, 8 test their own pairs and keep their yaw.
            PieceCase{{2, 4, 3, 3}, 0, 0, "Ramp1_1_1.mesh", 90.0f}, PieceCase{{2, 3, 4, 3}, 0, 0, "Ramp1_2_1.mesh", 90.0f},
            PieceCase{{3, 3, 4, 2}, 0, 0, "Ramp1_1_1.mesh", -90.0f}, PieceCase{{4, 3, 2, 3}, 0, 0, "Ramp1_1_1.mesh", 180.0f},
            PieceCase{{4, 3, 3, 2}, 0, 0, "Cliff1_1.mesh", -90.0f}, // the corner opposite the high one is not tested
            // A straight edge (m = 3): first (X + 24, Z + 24), second (X, Z + 24).
            PieceCase{{2, 2, 3, 4}, 0, 0, "Ramp2_1_1.mesh", 0.0f}, PieceCase{{2, 2, 4, 3}, 0, 0, "Ramp2_2_1.mesh", 0.0f},
            PieceCase{{2, 2, 4, 4}, 0, 0, "Ramp2_3_1.mesh", 0.0f},
            PieceCase{{4, 2, 3, 2}, 0, 0, "Ramp2_2_1.mesh", -90.0f}, // m = 5: first (X, Z + 24), second (X, Z)
            PieceCase{{2, 4, 2, 3}, 0, 0, "Ramp2_1_1.mesh", 90.0f},  // m = 10: first (X + 24, Z), second (X + 24, Z + 24)
            PieceCase{{4, 3, 2, 2}, 0, 0, "Ramp2_1_1.mesh", 180.0f}, // m = 12: first (X, Z), second (X + 24, Z)
            // Inner and opposite corners never turn into ramps.
            PieceCase{{2, 2, 4, 2}, 0, 0, "Cliff3_1.mesh", 0.0f}, PieceCase{{4, 2, 2, 4}, 0, 0, "Cliff4_1.mesh", 0.0f}));

    INSTANTIATE_TEST_SUITE_P(
        Variants, TilePiece,
        ::testing::Values(PieceCase{{1, 2, 1, 1}, 3, 5, "Cliff1_1.mesh", 0.0f},
                          PieceCase{{1, 2, 1, 1}, 3, 4, "Cliff1_2.mesh", 0.0f},
                          PieceCase{{2, 2, 4, 4}, 0, 1, "Ramp2_3_2.mesh", 0.0f},
                          PieceCase{{0, 1, 1, 1}, 127, 127, "Bank1_1.mesh", 90.0f}));

    TEST(TileLayoutTest, variantSuffixShouldUseTheAbsoluteSumWhenTheSumIsNegative)
    {
        EXPECT_EQ(TileLayout::variantSuffix(-3, 0), "_2");
        EXPECT_EQ(TileLayout::variantSuffix(-3, 1), "_1");
        EXPECT_EQ(TileLayout::variantSuffix(0, 0), "_1");
    }

    TEST(TileLayoutTest, pieceMaterialShouldMapGroundTypesToCliffMaterialsWhenChoosingAPiece)
    {
        const std::vector<std::pair<int, std::string>> cases = {
            {0, "CliffMat2"}, {1, "CliffMat1"}, {2, "CliffMat3"}, {3, "CliffMat4"}, {-1, "CliffMat"}, {4, "CliffMat"}};
        for (const auto& c : cases)
        {
            EXPECT_EQ(TileLayout::pieceMaterial(c.first), c.second) << "ground type " << c.first;
            TileLayout::Piece piece;
            ASSERT_TRUE(TileLayout::choosePiece({0, 1, 1, 1}, c.first, 0, 0, piece));
            EXPECT_EQ(piece.material, c.second) << "banks use the cliff materials too";
        }
    }

    // ---- Ground layers and atlas cells ------------------------------------------------------------------

    struct LayerCase
    {
        Corners ground;
        std::array<int, 4> masks;
    };

    void PrintTo(const LayerCase& c, std::ostream* os) { *os << "ground " << text(c.ground); }

    class GroundLayers : public ::testing::TestWithParam<LayerCase>
    {
    };

    TEST_P(GroundLayers, layerMasksShouldMakeTheLowestTypeTheFullBaseWhenTypesMix)
    {
        EXPECT_EQ(TileLayout::layerMasks(GetParam().ground), GetParam().masks);
    }

    // Ground bits: (X, Z) 8, (X + 24, Z) 4, (X, Z + 24) 2, (X + 24, Z + 24) 1.
    INSTANTIATE_TEST_SUITE_P(
        Corners, GroundLayers,
        ::testing::Values(LayerCase{{1, 1, 1, 1}, {0, 15, 0, 0}},  // one type: only its layer, full
                          LayerCase{{0, 1, 1, 0}, {15, 6, 0, 0}},  // type 1 over (X + 24, Z) and (X, Z + 24)
                          LayerCase{{3, 2, 3, 2}, {0, 0, 15, 10}}, // type 3 over the west corners
                          LayerCase{{2, 3, 3, 3}, {0, 0, 15, 7}},
                          LayerCase{{3, 0, 1, 2}, {15, 2, 1, 8}}, // four types, each on its own corner
                          LayerCase{{-1, 5, 1, 1}, {0, 15, 0, 0}}, // unknown types blend nothing in
                          LayerCase{{-1, -1, -1, -1}, {0, 0, 0, 0}}));

    TEST(TileLayoutTest, atlasCellShouldPickColumnAndRowOfTheMaskInsetOnEverySideWhenMapped)
    {
        const float in = 0.015625f;
        struct Case
        {
            int mask;
            float u, v;
        };
        for (const Case& c : {Case{0, 0.0f, 0.0f}, Case{6, 0.5f, 0.25f}, Case{9, 0.25f, 0.5f}, Case{15, 0.75f, 0.75f}})
        {
            const TileLayout::CornerUVs uv = TileLayout::atlasCell(c.mask);
            SCOPED_TRACE("mask " + std::to_string(c.mask));
            EXPECT_FLOAT_EQ(uv[0][0], c.u + in);
            EXPECT_FLOAT_EQ(uv[0][1], c.v + in);
            EXPECT_FLOAT_EQ(uv[1][0], c.u + 0.25f - in);
            EXPECT_FLOAT_EQ(uv[1][1], c.v + in);
            EXPECT_FLOAT_EQ(uv[2][0], c.u + in);
            EXPECT_FLOAT_EQ(uv[2][1], c.v + 0.25f - in);
            EXPECT_FLOAT_EQ(uv[3][0], c.u + 0.25f - in);
            EXPECT_FLOAT_EQ(uv[3][1], c.v + 0.25f - in);
        }
    }

    TEST(TileLayoutTest, masksShouldIgnoreTypesOutOfRangeWhenAskedForThem)
    {
        // A type that no corner can legally have must not index past the masks.
        EXPECT_EQ(TileLayout::terrainMask({5, 5, 5, 5}, 5), 0);
        EXPECT_EQ(TileLayout::terrainMask({-1, -1, -1, -1}, -1), 0);
        EXPECT_EQ(TileLayout::groundMask({4, 4, 4, 4}, 4), 0);
        EXPECT_EQ(TileLayout::terrainMask({2, 1, 2, 1}, 2), 2 + 8);
        EXPECT_EQ(TileLayout::groundMask({2, 1, 2, 1}, 2), 8 + 2);
    }
}
