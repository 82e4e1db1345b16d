#pragma once

#include <cstdint>

/// One cell reached by a range fill, with the way back toward the squad that the fill found best so far.
struct RangeNode
{
    int x = 0;
    int y = 0;
    /// Where the parent cell lies seen from this one, a Direction: 0 North (y - 1), 1 South (y + 1), 2 West
    /// (x - 1), 3 East (x + 1).
    int backDirection = 0;
    /// AP left on the parent cell when this cell was last reached.
    float apAtParent = 0.0f;
    /// AP left after entering this cell (for an approach target: after paying the skill instead).
    float apLeft = 0.0f;
    /// The AI's worth of the cell; every node starts at 100 and only the AI's planning changes it.
    std::int16_t score = 100;
};
