#pragma once

#include <vector>

class Squad;

/// Squads of one side that stand close together, as the AI sees the battlefield: a squad joins a group when it
/// stands within 3 cells (Manhattan) of one of its members. The centre is the members' mean cell, each axis
/// summed and divided by the count with the remainder dropped.
///
/// The group holds the squads, not owns them: they belong to SquadManager for the whole battle, and a group
/// lives for one AI turn at most.
class SquadGroup
{
public:
    /// One member; the centre is its cell.
    explicit SquadGroup(Squad* first);

    /// Appends the squad when it is close to a member; the centre is worked out again either way.
    bool tryAdd(Squad* squad);
    bool contains(const Squad* squad) const;
    /// Drops the members that died and centres the rest; false when none is left (the centre then stays).
    bool prune();
    /// The member nearest to (x, y) by Manhattan distance; the earlier member on a tie. Null for no member.
    Squad* nearestMember(int x, int y) const;
    /// The AP mark of the group: starts with the first member's full AP of a turn and takes a member's full
    /// AP whenever the mark so far is above that member's AP left.
    float readiness() const;

    const std::vector<Squad*>& getMembers() const { return members; }
    /// The strength of the group: how many squads it has.
    int strength() const { return static_cast<int>(members.size()); }
    int getCentreX() const { return centreX; }
    int getCentreY() const { return centreY; }

private:
    void centre();

    std::vector<Squad*> members;
    int centreX = 0;
    int centreY = 0;
};
