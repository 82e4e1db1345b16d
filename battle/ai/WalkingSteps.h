#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

/// How many steps a squad walks from a cell of the battle map to a target cell: over passable cells, round
/// cliffs and water rather than across them, whatever squads stand in the way (they move on). On open ground
/// it is the Manhattan distance.
///
/// An AI turn asks about few targets (the centres of groups, rally points) from many cells, so the steps are
/// measured once per target: the first question about a target walks out from it over the whole map, and every
/// later question about it, from any cell, only reads the answer. The map's passability is read once, in one
/// pass, at the first question. Both are kept until forget(): the AI's turn forgets them when it begins, and
/// what scripts change of the map during the turn counts from the next one.
class WalkingSteps
{
public:
    /// Forgets the map read so far and every target measured (a new turn, a changed map).
    void forget();

    /// The steps from (x, y) to (tx, ty), or -1 when no way leads there: either cell off the map, (x, y)
    /// impassable, or cut off from the target. The target cell itself need not be passable (the centre of a
    /// group may fall on a cliff's foot between its squads): the way starts from it into its passable
    /// neighbours.
    int steps(int x, int y, int tx, int ty);
    /// The same for each of the cells: the cells of a squad's move range, the squad's own first.
    std::vector<int> steps(const std::vector<std::pair<int, int>>& cells, int tx, int ty);

    /// How many targets are measured and kept.
    std::size_t measuredTargets() const { return fields.size(); }

    /// More targets than this in one turn (groups that keep moving make new centres) start the store of
    /// measured targets afresh, so that a long turn on the largest map keeps a few megabytes at most.
    static constexpr std::size_t MaxTargets = 256;

private:
    /// What a framed cell holds before a walk reaches it.
    static constexpr std::int16_t NotReached = -1;
    static constexpr std::int16_t Shut = -2;

    /// Sizes the records for the battle map and reads its passability; a new size forgets what was read.
    void fitMap();
    /// The index of map cell (x, y) in the framed records.
    std::size_t framed(int x, int y) const;
    /// The steps from every framed cell to the target (x, y) (Shut or NotReached where no way leads), measured
    /// at the first question about it.
    const std::vector<std::int16_t>& fieldOf(int tx, int ty);

    int size = 0;
    /// The map with a frame of shut cells round it, (N + 2) x (N + 2): NotReached on passable cells, Shut on the
    /// others; empty until the first question of the turn. Each target's field starts as a copy.
    std::vector<std::int16_t> blank;
    /// Per target cell (y * N + x): the steps from every framed cell.
    std::unordered_map<int, std::vector<std::int16_t>> fields;
    /// Room for the framed cells whose neighbours are still to be looked at, in the order they were reached.
    std::vector<std::uint32_t> frontier;
};
