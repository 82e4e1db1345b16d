#pragma once

#include "battle/ranges/MoveRange.h"

class Squad;

/// The AI's own move fill for the squad it is moving: the player's move fill, but a cell is blocked by the
/// squads the AI's team sees (not the player's), nothing is shown, and each node carries a score (100 when
/// made) for the AI's planning to change.
class AIMoveRange
{
public:
    /// team: the AI team whose turn it is.
    explicit AIMoveRange(int team) : aiTeam(team) {}

    /// Empties the range and fills it for the squad.
    void computeMoveRange(const Squad& squad);
    /// The step rule for that squad (MoveRange::canEnterCell with the AI team's sight), against the range when
    /// it was filled for that squad; another squad leaves the range untouched.
    bool canEnterCell(int x, int y, float& ap, const Squad& squad);
    /// Deletes every node.
    void clearMoveRange() { range.clear(); }

    RangeMap& getRangeMap() { return range.getRangeMap(); }
    const RangeMap& getRangeMap() const { return range.getRangeMap(); }
    /// The cells to walk from the squad to (x, y) (MoveRange::buildPath).
    std::vector<int> buildPath(int x, int y) const { return range.buildPath(x, y); }
    int getTeam() const { return aiTeam; }

private:
    int aiTeam;
    MoveRange range;
};
