/*
 * Turns grid coordinates into world geometry: border lines around passable cells, the six corners
 * of a cell's quad, and the cells the water surface covers across the tile apron.
 */
#include "battle_scene/terrain/GridGeometry.h"

#include "battle_scene/terrain/CellTypeGrid.h"
#include "battle_scene/terrain/TileLayout.h"

std::vector<GridGeometry::Line> GridGeometry::gridLines(int mapSize, const std::function<bool(int, int)>& passable)
{
    std::vector<Line> lines;
    if (mapSize <= 0)
        return lines;
    // Passability is cached once per cell so that isOpen can ask about neighbours without calling
    // passable again.
    std::vector<char> open(static_cast<std::size_t>(mapSize) * mapSize);
    for (int y = 0; y < mapSize; ++y)
        for (int x = 0; x < mapSize; ++x)
            open[static_cast<std::size_t>(y) * mapSize + x] = passable(x, y) ? 1 : 0;
    auto isOpen = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < mapSize && y < mapSize && open[static_cast<std::size_t>(y) * mapSize + x];
    };

    for (int y = 0; y < mapSize; ++y)
        for (int x = 0; x < mapSize; ++x)
        {
            if (!isOpen(x, y))
                continue;
            const float x0 = cellLow(x, mapSize);
            const float z0 = cellLow(y, mapSize);
            const float x1 = x0 + CellSize;
            const float z1 = z0 + CellSize;
            // A north edge is drawn only when the neighbour above is closed or off the map, since
            // an open neighbour draws it as its own south edge.
            if (!isOpen(x, y - 1))
                lines.push_back({x0, z0, x1, z0});
            if (!isOpen(x - 1, y))
                lines.push_back({x0, z1, x0, z0});
            // East and south edges are always drawn, so each edge shared by two open cells appears
            // once.
            lines.push_back({x1, z0, x1, z1});
            lines.push_back({x0, z1, x1, z1});
        }
    return lines;
}

std::array<GridGeometry::QuadCorner, 6> GridGeometry::cellQuad(int x, int y, int mapSize)
{
    const float x0 = cellLow(x, mapSize);
    const float z0 = cellLow(y, mapSize);
    const float x1 = x0 + CellSize;
    const float z1 = z0 + CellSize;
    // Corner indices run one past the cell, so the last column's quad reads corner mapSize.
    return {{{x0, z0, x, y, 0.0f, 0.0f},
             {x1, z1, x + 1, y + 1, 1.0f, 1.0f},
             {x1, z0, x + 1, y, 1.0f, 0.0f},
             {x1, z1, x + 1, y + 1, 1.0f, 1.0f},
             {x0, z0, x, y, 0.0f, 0.0f},
             {x0, z1, x, y + 1, 0.0f, 1.0f}}};
}

std::vector<GridGeometry::Cell> GridGeometry::waterCells(const CellTypeGrid& cells)
{
    std::vector<Cell> water;
    const int tiles = tileCount(cells.getSize());
    for (int ty = 0; ty < tiles; ++ty)
        for (int tx = 0; tx < tiles; ++tx)
            if (cells.terrain(tx - 6, ty - 6) == TileLayout::Water)
                water.push_back({tx - 6, ty - 6});
    return water;
}
