#include "battle/map/Direction.h"

#include <cstdlib>

Direction oppositeDirection(Direction direction)
{
    switch (direction)
    {
    case Direction::North:
        return Direction::South;
    case Direction::South:
        return Direction::North;
    case Direction::West:
        return Direction::East;
    case Direction::East:
        return Direction::West;
    }
    return direction;
}

Direction directionToward(int fromX, int fromY, int toX, int toY)
{
    const int dy = toY - fromY;
    // A target in the same row always lies sideways; otherwise only a target two or more columns away per row
    // does, so a diagonal resolves to North or South.
    const int ratio = dy == 0 ? 2 : std::abs(toX - fromX) / std::abs(dy);
    if (ratio <= 1)
        return toY > fromY ? Direction::South : Direction::North;
    return toX > fromX ? Direction::East : Direction::West;
}
