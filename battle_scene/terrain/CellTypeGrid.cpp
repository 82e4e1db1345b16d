/*
 * Caches the terrain and ground type of every cell in two row-major vectors filled by
 * caller-supplied readers. Lookups clamp coordinates into the map and answer -1 when no map has
 * been read.
 */
#include "battle_scene/terrain/CellTypeGrid.h"

#include <algorithm>

void CellTypeGrid::read(int mapSize, const Reader& terrainType, const Reader& groundType)
{
    // A negative size reads as an empty map.
    size = std::max(0, mapSize);
    const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    terrainTypes.assign(count, -1);
    groundTypes.assign(count, -1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Row-major layout: cell (x, y) sits at y * size + x.
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            terrainTypes[i] = terrainType(x, y);
            groundTypes[i] = groundType(x, y);
        }
}

void CellTypeGrid::clear()
{
    size = 0;
    terrainTypes.clear();
    groundTypes.clear();
}

int CellTypeGrid::indexOf(int x, int y) const
{
    // Only meaningful when size > 0; terrain and ground check that before calling.
    x = std::clamp(x, 0, size - 1);
    y = std::clamp(y, 0, size - 1);
    return y * size + x;
}

int CellTypeGrid::terrain(int x, int y) const
{
    return size > 0 ? terrainTypes[indexOf(x, y)] : -1;
}

int CellTypeGrid::ground(int x, int y) const
{
    return size > 0 ? groundTypes[indexOf(x, y)] : -1;
}
