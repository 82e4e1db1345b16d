#pragma once

/// Where a squad faces on the grid. North points toward smaller y, West toward smaller x; the values are the
/// ones stored in a squad's "Direction".
enum class Direction : int
{
    North = 0,
    South = 1,
    West = 2,
    East = 3
};

/// The way back: North <-> South, West <-> East. A value outside 0 .. 3 comes back unchanged.
Direction oppositeDirection(Direction direction);

/// The one rule by which a squad turns toward a cell (deployment, orders, the AI, melee and missiles), for two
/// distinct cells: toward the target's row (North or South) unless the target lies at least twice as far
/// sideways as up or down, then toward its column (West or East). |dx| / |dy| is an integer division.
Direction directionToward(int fromX, int fromY, int toX, int toY);
