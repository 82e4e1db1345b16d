#pragma once

#include "battle/ranges/MoveRange.h"

#include <cstddef>
#include <vector>

class Squad;

/// The ranges of the player's turn and what shows them: the move range of the selected squad with its path
/// arrows, the approach range of a melee skill, the target cells of a ranged or area skill, the arrows toward
/// the hovered cell and the path an order walks. The squads' sight that counts is the player's (team 1). The
/// cells and arrows go to the current RangeScene, when there is one.
class PlayerRanges
{
public:
    static constexpr int PlayerTeam = 1;

    PlayerRanges() = default;
    /// Takes down what it shows.
    ~PlayerRanges();
    PlayerRanges(const PlayerRanges&) = delete;
    PlayerRanges& operator=(const PlayerRanges&) = delete;

    /// The move command: fills the squad's move range, marks it and makes its arrows (one per AP, rounded
    /// up). The previous range goes first.
    void computeMoveRange(const Squad& squad);
    /// A melee skill (types 2, 3, 4 with a reach of 1): the move range plus the squads the skill may strike
    /// with skillCost left, marked, with arrows.
    void computeApproachRange(const Squad& squad, int skillType, float skillCost);
    /// A ranged or area skill: the target cells around the squad, marked, without arrows.
    void computeTargetCells(const Squad& squad, int skillType, int minRange, int maxRange);

    /// The step rules, for the fills' callers (MoveRange::canEnterCell and checkApproachCell).
    bool canEnterCell(int x, int y, float& ap) { return range.canEnterCell(x, y, ap); }
    int checkApproachCell(int x, int y, float& ap, int skillType, float skillCost)
    {
        return range.checkApproachCell(x, y, ap, skillType, skillCost);
    }

    /// The arrows toward the hovered cell (hasCell false: no cell under the pointer, every arrow hidden).
    void showPathArrows(bool hasCell, int x, int y);
    /// The cells to walk from the squad to (x, y), without the squad's cell (MoveRange::buildPath).
    std::vector<int> buildPath(int x, int y) const { return range.buildPath(x, y); }
    /// Whether a cell is marked (the range or target cells shown).
    bool contains(int x, int y) const { return active && range.isMarked(x, y); }

    /// Drops the marked cells and the arrows, and the range's nodes when clear is set (an interrupted walk
    /// keeps them for its continuation).
    void leaveRangeMode(bool clear);

    /// Whether cells are marked now.
    bool isActive() const { return active; }
    std::size_t getArrowCount() const { return arrowTotal; }
    /// Where the arrows are now, as last placed.
    const std::vector<MoveRange::Arrow>& getArrows() const { return arrows; }
    const MoveRange& getRange() const { return range; }

private:
    void begin(const Squad& squad);
    void show(bool withArrows);

    MoveRange range;
    bool active = false;
    std::size_t arrowTotal = 0;
    std::vector<MoveRange::Arrow> arrows;
};
