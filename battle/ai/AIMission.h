#pragma once

#include <cstdint>
#include <vector>

/// What the AI means to do about one hostile group.
enum class AIMissionKind : int
{
    /// Gather at a rally point beside the group first.
    Rally = 0,
    /// Enough of the AI's squads stand near it: attack it.
    Attack = 1,
    /// Close in on it together with the own group already near it.
    Assist = 2,
    /// Every own group is at least as strong as it: fall on it.
    Assault = 3
};

/// One of the AI's plans for its turn, about a hostile group, and the own groups it was given.
struct AIMission
{
    AIMissionKind kind = AIMissionKind::Attack;
    /// The hostile group's id.
    int enemyGroup = 0;
    /// How many squads the mission wants in all.
    int strengthWanted = 0;
    /// Rally: x of the rally point. Assist: the id of the own group it supports.
    int targetX = 0;
    /// Rally: y of the rally point.
    int targetY = 0;
    /// The own groups given to it, in the order they were given; a group that has gone since counts 0.
    std::vector<std::uint16_t> assignedGroups;
};
