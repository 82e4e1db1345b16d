#pragma once

#include <array>
#include <functional>
#include <vector>

class CellTypeGrid;

/// Where the battle grid lies in the world: a cell is 24 units; the map of N x N cells covers world x and z
/// from -N * 12 to +N * 12, grid x along world x and grid y along world z. The ground is T x T tiles with
/// T = N + 13, reaching 6.5 cells beyond every edge; the corners of tile (tx, ty) sit on the centres of the
/// cells (tx - 7 .. tx - 6, ty - 7 .. ty - 6).
class GridGeometry
{
public:
    static constexpr float CellSize = 24.0f;
    /// The largest map side: (115 + 13)^2 tiles of four vertices fill the 16-bit index range exactly.
    static constexpr int MaxMapSize = 115;

    struct Line
    {
        float x0, z0, x1, z1;
    };

    struct Cell
    {
        int x, y;
        bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
    };

    /// One corner of the quad over a cell: where it lies in the world, which corner of the grid it is (the
    /// low corner of cell (x, y) is corner (x, y)), and its texture coordinate over the cell.
    struct QuadCorner
    {
        float x, z;
        int cornerX, cornerY;
        float u, v;
    };

    static int tileCount(int mapSize) { return mapSize + 13; }
    /// Whether the terrain can draw a map of this side: 1 .. MaxMapSize.
    static bool isSupportedSize(int mapSize) { return mapSize >= 1 && mapSize <= MaxMapSize; }

    /// World x (or z) of the low edge of a cell column (or row).
    static float cellLow(int cell, int mapSize) { return cell * CellSize - mapSize * CellSize * 0.5f; }
    static float cellCentre(int cell, int mapSize) { return cellLow(cell, mapSize) + CellSize * 0.5f; }
    /// World x (or z) of the low edge of a tile column (or row).
    static float tileLow(int tile, int tiles) { return tile * CellSize - tiles * CellSize * 0.5f; }

    /// The cell column (or row) of a world x (or z): computed in floating point and truncated toward zero,
    /// not clamped, so up to one cell beyond the low edge still reads as 0.
    static int cellAt(float world, int mapSize)
    {
        return static_cast<int>((world + mapSize * CellSize * 0.5f) / CellSize);
    }

    /// Whether a world x (or z) lies over the map: from its low edge, -N * 12, up to but not including its
    /// high edge, N * 12.
    static bool onMap(float world, int mapSize)
    {
        const float half = mapSize * CellSize * 0.5f;
        return world >= -half && world < half;
    }

    /// The two triangles that cover a cell, facing up, as six corners: (x0, z0), (x1, z1), (x1, z0), then
    /// (x1, z1), (x0, z0), (x0, z1). The water and the markers lay their quads this way.
    static std::array<QuadCorner, 6> cellQuad(int x, int y, int mapSize);

    /// The borders of the passable cells, each once: a cell draws its east and south borders, and its north
    /// and west ones where the neighbour there is impassable or off the map. Cells are visited row after
    /// row; `passable` is asked once per cell.
    static std::vector<Line> gridLines(int mapSize, const std::function<bool(int x, int y)>& passable);

    /// The cells under the water surface: for every tile (tx, ty), the cell (tx - 6, ty - 6) when its
    /// terrain type (clamped into the map) is water, so the water reaches over the border like the ground.
    static std::vector<Cell> waterCells(const CellTypeGrid& cells);
};
