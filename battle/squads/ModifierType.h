#pragma once

/// How a modifier entry takes part in a squad's total of an attribute. Entries of other types are kept but
/// count for nothing.
struct ModifierType
{
    enum Value
    {
        /// Every value is summed.
        Additive = 0,
        /// Only the largest bonus and the worst penalty of all entries of the pool count.
        PoolOne = 1,
        /// The same rule, kept apart from pool one: one entry of each adds up.
        PoolTwo = 2,
        /// Only the largest value counts; it absorbs the penalties of the two pools.
        Guard = 3
    };
};
