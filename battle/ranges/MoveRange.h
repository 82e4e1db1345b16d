#pragma once

#include "battle/ranges/RangeMap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Squad;

/// Where a squad can go and what it can aim at, as rules without the engine: the move range (a flood fill over
/// the squad's AP), the approach range of a melee skill (the same fill, plus the squads it may strike from a
/// reachable cell), the target rings of a ranged or area skill, and the path back from a chosen cell to the
/// squad. The player's turn shows them (PlayerRanges); the AI fills its own (AIMoveRange).
///
/// The fill is a breadth-first relaxation: a cell is queued again each time a better path reaches it (more AP
/// left on its parent), so it ends with the best AP left on every cell and the first best parent found. The
/// map and the squads do not change during a fill, so each cell's passability, occupancy and cost are read
/// from the data store once per fill, however often the fill comes back to it.
class MoveRange
{
public:
    /// What a step rule makes of a cell (checkApproachCell).
    enum Step : int
    {
        Refused = 0,
        Entered = 1,
        Target = 2
    };

    /// The squad the fills are for and the team whose sight decides which squads block a cell (team 1 for the
    /// player's ranges, the AI's own team for its fill). Empties the range and sizes it for the battle's map;
    /// the squad's cell counts as the range's origin until the next fill.
    void setSquad(const Squad& squad, int viewTeam);
    const Squad* getSquad() const { return squad; }

    /// The step rule of the move fills. ap: in, the AP on the parent cell; out, the step's cost once it was
    /// worked out. A cell already reached is only taken again from a parent with strictly more AP; a new cell
    /// must be on the map, passable, hold no squad that viewTeam sees, and not be the squad's own cell. The
    /// cell is taken when its cost (on foot, or on horseback for a squad with a horse) is at most the AP on
    /// the parent.
    bool canEnterCell(int x, int y, float& ap);

    /// The step rule of the approach fill: Entered for a cell the squad can walk into; Target for a cell
    /// holding a squad the skill may strike (type 2 one off the player's side, 3 one on it, 4 any) when the AP
    /// on the parent pays skillCost, ap then holding skillCost; Refused otherwise. A squad the player sees is
    /// never walked through, even once its cell is a target, and the squad's own cell is never a target.
    int checkApproachCell(int x, int y, float& ap, int skillType, float skillCost);

    /// The move range of the squad given to setSquad (with its AP now).
    void computeMoveRange();
    /// The approach range of a melee skill (types 2, 3, 4): targets are reached but nothing beyond them.
    void computeApproachRange(int skillType, float skillCost);
    /// The target cells of a skill around the squad (no nodes): Manhattan distance within min .. max; type 6
    /// leaves out the straight lines beyond the first ring; off-map and impassable cells go; a cell holding a
    /// squad the player sees stays for types 2 and 7 only when it is off the player's side, for type 3 only when
    /// it is on it, for any other type always.
    void computeTargetCells(int skillType, int minRange, int maxRange);

    /// The cells marked for the last fill or target computation as pairs x0, y0, x1, y1, ...: after a fill,
    /// the squad's cell first and then every node's cell in ascending key order; after computeTargetCells, the
    /// kept cells in scan order.
    const std::vector<int>& getMarkedCells() const { return marked; }
    bool isMarked(int x, int y) const;

    /// The cells from the squad's present cell to (x, y) in walking order, without the squad's cell. Empty
    /// when (x, y) is the squad's cell, when the way back from it meets a cell the range did not reach, or
    /// when the way does not lead to the squad within the range (a squad that walked off its path).
    std::vector<int> buildPath(int x, int y) const;

    /// One arrow of the path shown toward a hovered cell.
    struct Arrow
    {
        bool shown = false;
        int x = 0;
        int y = 0;
        int backDirection = 0;
    };
    /// Where count arrows go for the hovered cell (x, y): all hidden unless the cell is marked; else the first
    /// on the hovered cell, each next one on the parent of the one before, until the squad's cell (or a cell
    /// without a node) is reached; the rest hidden.
    std::vector<Arrow> arrowsToward(int x, int y, std::size_t count) const;
    /// How many path arrows a fill shows: the smallest whole number not below the squad's AP, but never more
    /// than the range has cells, since no path is longer (a script's huge AP makes no flood of arrows).
    std::size_t arrowCount() const;

    /// Deletes every node and forgets the marked cells; the squad stays.
    void clear();

    const RangeMap& getRangeMap() const { return rangeMap; }
    RangeMap& getRangeMap() { return rangeMap; }

private:
    template <class StepRule>
    void fill(StepRule step);
    /// Passability and occupancy of a cell the range has no node for, cached for the fill.
    bool isOpen(int x, int y);
    /// The step cost of a cell, cached for the fill.
    float costOf(int x, int y);
    /// The squad seen by the player's side on the cell, or null.
    const Squad* seenSquadAt(int x, int y) const;
    void markCell(int x, int y);
    void startMarks();
    void beginFill();

    const Squad* squad = nullptr;
    int viewTeam = 1;
    int originX = 0;
    int originY = 0;
    bool cavalry = false;
    bool negativeCostLogged = false;
    /// Whether a fill runs: only then are the per-cell reads kept.
    bool filling = false;
    RangeMap rangeMap;
    /// Per cell during a fill: 0 not read yet, 1 open, 2 shut (impassable or held by a seen squad).
    std::vector<std::uint8_t> openness;
    /// Per cell during a fill: its step cost, NaN until read.
    std::vector<float> costs;
    std::vector<int> marked;
    std::vector<std::uint8_t> markedCells;
};
