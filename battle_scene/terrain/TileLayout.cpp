/*
 * Turns the terrain and ground types of a tile's four corner cells into corner bit masks, and from
 * those masks into the tile's height, its blended ground layers with their atlas coordinates, and
 * the cliff, bank or ramp piece laid over it. maskOf builds both kinds of mask and differs between
 * them only in the bit each corner sets. choosePiece looks a high-ground or water mask up in
 * kShapes, then swaps a cliff for a ramp mesh when ramp cells sit on the corners the table names.
 * Every function is stateless.
 */
#include "battle_scene/terrain/TileLayout.h"

#include <cstdlib>

namespace
{
    // The bit each corner 0 .. 3 sets; terrain and ground masks give the corners different bits.
    const std::array<int, 4> kTerrainBits = {2, 1, 8, 4};
    const std::array<int, 4> kGroundBits = {8, 4, 2, 1};

    int maskOf(const TileLayout::CornerTypes& types, int type, int typeCount, const std::array<int, 4>& bits)
    {
        // A queried type outside the range gives an empty mask; corners holding out-of-range
        // values simply never match any type.
        if (type < 0 || type >= typeCount)
            return 0;
        int mask = 0;
        for (int corner = 0; corner < 4; ++corner)
            if (types[corner] == type)
                mask |= bits[corner];
        return mask;
    }

    /// What the mask of a piece's kind makes of it: the digit of its mesh family (1 a single corner, 2 a
    /// straight edge, 3 an inner corner, 4 two opposite corners), its yaw, and, for the families a ramp can
    /// replace, the two corners whose ramp cells turn it into one (-1 when it cannot).
    struct PieceShape
    {
        int family;
        float yaw;
        int firstRampCorner;
        int secondRampCorner;
    };

    // Indexed by the mask 1 .. 14 (entry 0 unused). Corners: 0 (X, Z), 1 (X + 24, Z), 2 (X, Z + 24),
    // 3 (X + 24, Z + 24).
    const PieceShape kShapes[15] = {
        {0, 0.0f, -1, -1},   // 0: no piece
        {1, 0.0f, 3, 0},     // 1
        {1, 90.0f, 1, 2},    // 2
        {2, 0.0f, 3, 2},     // 3
        {1, -90.0f, 2, 1},   // 4
        {2, -90.0f, 2, 0},   // 5
        {4, -90.0f, -1, -1}, // 6
        {3, 0.0f, -1, -1},   // 7
        {1, 180.0f, 0, 3},   // 8
        {4, 0.0f, -1, -1},   // 9
        {2, 90.0f, 1, 3},    // 10
        {3, 90.0f, -1, -1},  // 11
        {2, 180.0f, 0, 1},   // 12
        {3, -90.0f, -1, -1}, // 13
        {3, 180.0f, -1, -1}, // 14
    };
}

int TileLayout::terrainMask(const CornerTypes& terrain, int type)
{
    return maskOf(terrain, type, TerrainTypeCount, kTerrainBits);
}

int TileLayout::groundMask(const CornerTypes& ground, int type)
{
    return maskOf(ground, type, GroundTypeCount, kGroundBits);
}

float TileLayout::height(const CornerTypes& terrain)
{
    // The three masks share no corner, so their sum is 15 only when each corner is one of these
    // types: Low, Low, Ramp, LowBesideHigh gives 3 + 8 + 4 = 15.
    if (terrainMask(terrain, Low) + terrainMask(terrain, LowBesideHigh) + terrainMask(terrain, Ramp) == 15)
        return LowHeight;
    if (terrainMask(terrain, High) == 15)
        return HighHeight;
    return SunkenHeight;
}

float TileLayout::centreHeight(int terrainType) { return terrainType == High ? HighHeight : LowHeight; }

float TileLayout::pickedCentreHeight(int terrainType)
{
    return terrainType == Water ? SunkenHeight : centreHeight(terrainType);
}

std::array<int, TileLayout::GroundTypeCount> TileLayout::layerMasks(const CornerTypes& ground)
{
    std::array<int, GroundTypeCount> masks{};
    bool baseFound = false;
    for (int type = 0; type < GroundTypeCount; ++type)
    {
        masks[type] = groundMask(ground, type);
        // Ground {1, 1, 2, 1}: type 0 gives 0, type 1 gives 13 and becomes the base at 15, type 2
        // gives 2.
        if (!baseFound && masks[type] > 0)
        {
            masks[type] = 15;
            baseFound = true;
        }
    }
    return masks;
}

TileLayout::CornerUVs TileLayout::atlasCell(int mask)
{
    // Mask 6: column 2, row 1, so u runs 0.515625 .. 0.734375 and v runs 0.265625 .. 0.484375.
    const float u = static_cast<float>(mask % 4) * AtlasCellSize;
    const float v = static_cast<float>(mask / 4) * AtlasCellSize;
    const float low = AtlasInset;
    const float high = AtlasCellSize - AtlasInset;
    return CornerUVs{{{u + low, v + low}, {u + high, v + low}, {u + low, v + high}, {u + high, v + high}}};
}

bool TileLayout::choosePiece(const CornerTypes& terrain, int materialGround, int tx, int ty, Piece& piece)
{
    std::string kind;
    int mask = terrainMask(terrain, High);
    // Masks 0 and 15 (no corner or every corner high) need no cliff; high ground is checked before
    // water.
    if (mask >= 1 && mask <= 14)
    {
        kind = "Cliff";
    }
    else
    {
        mask = terrainMask(terrain, Water);
        if (mask < 1 || mask > 14)
            return false;
        kind = "Bank";
    }

    const PieceShape& shape = kShapes[mask];
    std::string name = kind + std::to_string(shape.family);
    if (kind == "Cliff" && shape.firstRampCorner >= 0)
    {
        // 1, 2 or 3 when the first, the second or both named corners are ramps. Mask 3 with only
        // corner 2 a ramp gives "Ramp2_2".
        const int ramp = (terrain[shape.firstRampCorner] == Ramp ? 1 : 0) +
                         (terrain[shape.secondRampCorner] == Ramp ? 2 : 0);
        if (ramp > 0)
            name = "Ramp" + std::to_string(shape.family) + "_" + std::to_string(ramp);
    }

    // At tile (3, 4) that ramp becomes "Ramp2_2_2.mesh".
    piece.mesh = name + variantSuffix(tx, ty) + ".mesh";
    piece.material = pieceMaterial(materialGround);
    piece.yawDegrees = shape.yaw;
    return true;
}

std::string TileLayout::variantSuffix(int tx, int ty)
{
    // Without abs a negative odd sum would give -1 + 1 = 0.
    return "_" + std::to_string(std::abs(tx + ty) % 2 + 1);
}

std::string TileLayout::pieceMaterial(int groundType)
{
    switch (groundType)
    {
    case 0:
        return "CliffMat2";
    case 1:
        return "CliffMat1";
    case 2:
        return "CliffMat3";
    case 3:
        return "CliffMat4";
    default:
        return "CliffMat";
    }
}
