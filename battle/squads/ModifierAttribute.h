#pragma once

/// The attributes a modifier changes. The same order serves the keys of a modifier entry, ModifierValues, the
/// Lua "ApplyModifier" arguments and the first ten attribute kinds of a squad.
struct ModifierAttribute
{
    enum Index
    {
        Attack = 0,
        RangedAttack = 1,
        Defence = 2,
        Formation = 3,
        Initiative = 4,
        ActionPoint = 5,
        Detection = 6,
        Covert = 7,
        Injury = 8,
        Conter = 9
    };
    static constexpr int Count = 10;

    /// The stored key of the attribute ("Attack" ... "Conter"); null outside 0 .. 9.
    static const char* key(int attribute)
    {
        static const char* const keys[Count] = {"Attack",      "RangedAttack", "Defence",   "Formation", "Initiative",
                                                "ActionPoint", "Detection",    "Covert",    "Injury",    "Conter"};
        return attribute >= 0 && attribute < Count ? keys[attribute] : nullptr;
    }
};
