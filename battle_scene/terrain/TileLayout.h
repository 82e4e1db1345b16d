#pragma once

#include <array>
#include <string>

/// The rules that turn the types of a ground tile's four corner cells into what the terrain draws there:
/// the tile's height, its ground layers and their atlas cells, and the cliff, bank or ramp piece laid over
/// it. Pure arithmetic, so the whole layout can be checked without the engine.
///
/// A tile's corners, in the order of its vertices: 0 = (X, Z), 1 = (X + 24, Z), 2 = (X, Z + 24),
/// 3 = (X + 24, Z + 24). Each corner sits on the centre of one map cell.
class TileLayout
{
public:
    enum TerrainType
    {
        Water = 0,
        Low = 1,
        High = 2,
        LowBesideHigh = 3,
        Ramp = 4
    };

    static constexpr int TerrainTypeCount = 5;
    static constexpr int GroundTypeCount = 4;

    static constexpr float LowHeight = 0.0f;
    static constexpr float HighHeight = 10.0f;
    /// Tiles under water and under the pieces.
    static constexpr float SunkenHeight = -3.0f;

    /// One cell of a 4 x 4 ground atlas, in texture space; every cell is sampled inset by this much so
    /// that filtering never reaches into the neighbouring cell.
    static constexpr float AtlasCellSize = 0.25f;
    static constexpr float AtlasInset = 0.015625f;

    using CornerTypes = std::array<int, 4>;
    /// Texture coordinates (u, v) of the four corners.
    using CornerUVs = std::array<std::array<float, 2>, 4>;

    /// The piece over a tile: its mesh file, its material and its turn about the vertical axis.
    struct Piece
    {
        std::string mesh;
        std::string material;
        float yawDegrees = 0.0f;
    };

    /// The corners whose cell has terrain type `type`, as the bits 2 (X, Z), 1 (X + 24, Z), 8 (X, Z + 24),
    /// 4 (X + 24, Z + 24). A type outside 0 .. 4 (a missing cell key, a value a script wrote) sets no bit
    /// in any mask.
    static int terrainMask(const CornerTypes& terrain, int type);

    /// The corners whose cell has ground type `type`, as the bits 8 (X, Z), 4 (X + 24, Z), 2 (X, Z + 24),
    /// 1 (X + 24, Z + 24) (the quadrants of the atlas cell: top-left, top-right, bottom-left,
    /// bottom-right). A type outside 0 .. 3 sets no bit.
    static int groundMask(const CornerTypes& ground, int type);

    /// 0 when every corner is low ground, low ground beside high ground or ramp; 10 when every corner is
    /// high ground; -3 otherwise (the tile lies under water or under a piece).
    static float height(const CornerTypes& terrain);

    /// The ground height `Terrain::getHeight` answers at the centre of a cell of this terrain type: 10 on
    /// high ground, 0 on any other type. The slopes need no ray there: the centre of a cell beside high
    /// ground or of a ramp is a low corner of every piece around it, and the pieces keep their low corners
    /// at 0.
    static float centreHeight(int terrainType);

    /// The height of the ground that picking hits at the centre of a cell of this terrain type: the same as
    /// centreHeight, but under water the sunken ground, since the water surface is never picked.
    static float pickedCentreHeight(int terrainType);

    /// The atlas mask of each of the four ground layers: the lowest-numbered ground type present is the
    /// base and covers the whole tile (15); the others blend in over their corners (0 when absent).
    static std::array<int, GroundTypeCount> layerMasks(const CornerTypes& ground);

    /// The corners' texture coordinates in the atlas cell of `mask` (column mask mod 4, row mask div 4),
    /// inset on every side.
    static CornerUVs atlasCell(int mask);

    /// The cliff, bank or ramp piece over the tile at (tx, ty), or false when the tile needs none.
    /// `materialGround` is the ground type that chooses the piece's material.
    static bool choosePiece(const CornerTypes& terrain, int materialGround, int tx, int ty, Piece& piece);

    /// "_1" when |tx + ty| is even, "_2" when it is odd: neighbouring pieces alternate between the two
    /// variants of a mesh.
    static std::string variantSuffix(int tx, int ty);

    /// "CliffMat2", "CliffMat1", "CliffMat3", "CliffMat4" for ground types 0, 1, 2, 3; "CliffMat" for any
    /// other value.
    static std::string pieceMaterial(int groundType);
};
