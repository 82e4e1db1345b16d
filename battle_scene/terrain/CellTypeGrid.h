#pragma once

#include <functional>
#include <vector>

/// The terrain and ground types of every cell of the map, read once: building the terrain asks for each
/// cell up to a dozen times (as a corner of four tiles, for water, for the piece material), and every read
/// of the data store builds a path and walks the document.
///
/// Reads outside the map clamp the coordinates into it, as the map's own queries do, so the ground beyond
/// the edges repeats the edge cells.
class CellTypeGrid
{
public:
    using Reader = std::function<int(int x, int y)>;

    /// Reads every cell of a size x size map, row after row.
    void read(int size, const Reader& terrainType, const Reader& groundType);

    /// Forgets the map: every read answers -1 again.
    void clear();

    int getSize() const { return size; }
    /// The cell's terrain type, coordinates clamped into the map; -1 when there is no map.
    int terrain(int x, int y) const;
    /// The cell's ground type, coordinates clamped into the map; -1 when there is no map.
    int ground(int x, int y) const;

private:
    int indexOf(int x, int y) const;

    int size = 0;
    std::vector<int> terrainTypes;
    std::vector<int> groundTypes;
};
