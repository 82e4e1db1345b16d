#pragma once

#include <cstdint>
#include <utility>
#include <vector>

/// How many steps a squad walks from a cell of the battle map to a target cell: over passable cells, round
/// cliffs and water rather than across them, whatever squads stand in the way (they move on). On open ground
/// it is the Manhattan distance.
///
/// Each question is a search from the target that looks no farther than it must (best first, toward the cells
/// asked about), so a far target costs a corridor of the map, not the map. What it reads of the map's
/// passability is kept until forget(): an AI turn asks many questions about the same ground.
class WalkingSteps
{
public:
    /// Forgets the map read so far (a new turn, a changed map).
    void forget();

    /// The steps from (x, y) to (tx, ty), or -1 when no way leads there: either cell off the map, (x, y)
    /// impassable, or cut off from the target. The target cell itself need not be passable (the centre of a
    /// group may fall on a cliff's foot between its squads): the way starts from it into its passable
    /// neighbours.
    int steps(int x, int y, int tx, int ty);
    /// The same for each of the cells, in one search: the cells of a squad's move range, the squad's own first.
    std::vector<int> steps(const std::vector<std::pair<int, int>>& cells, int tx, int ty);

private:
    bool isPassable(int key);
    /// Sizes the per-cell records for the battle map; a new size forgets what was read.
    void fitMap();

    int size = 0;
    /// Per cell: -1 not read yet, 0 shut, 1 open.
    std::vector<std::int8_t> open;
    /// Per cell, for the search numbered `search`: the best steps found so far (valid where `reached` holds the
    /// search's number), and whether they are final (`settled`).
    std::vector<int> best;
    std::vector<unsigned> reached;
    std::vector<unsigned> settled;
    std::vector<unsigned> wanted;
    unsigned search = 0;
};
