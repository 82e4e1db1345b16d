#pragma once

#include <climits>
#include <cmath>

/// Whole numbers out of numbers that scripts, maps and records give the battle. Such a number can be anything a
/// float holds, and converting one that does not fit into an int is undefined (on x86 it turns into INT_MIN,
/// so a huge spell would kill nobody and a huge defence take every hit).
class IntRange
{
public:
    /// Toward zero, kept within int: a number beyond it counts as the nearer end, a NaN as 0.
    static int truncated(double number)
    {
        if (std::isnan(number))
            return 0;
        if (number >= static_cast<double>(INT_MAX))
            return INT_MAX;
        if (number <= static_cast<double>(INT_MIN))
            return INT_MIN;
        return static_cast<int>(number);
    }

    /// A sum or difference of ints, worked out wide, kept within int.
    static int clamped(long long number)
    {
        if (number > INT_MAX)
            return INT_MAX;
        if (number < INT_MIN)
            return INT_MIN;
        return static_cast<int>(number);
    }
};
