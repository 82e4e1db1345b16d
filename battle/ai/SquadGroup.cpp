/*
 * Keeps a list of nearby squads and their mean cell. The constructor and tryAdd grow the list,
 * prune shrinks it, and each of them recomputes the centre afterwards. nearestMember and readiness
 * only read the members.
 */
#include "battle/ai/SquadGroup.h"

#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/Squad.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    int distance(const Squad& squad, int x, int y)
    {
        return std::abs(squad.getGridX() - x) + std::abs(squad.getGridY() - y);
    }
}

SquadGroup::SquadGroup(Squad* first)
{
    members.push_back(first);
    centre();
}

void SquadGroup::centre()
{
    if (members.empty())
        return;
    // Sums are kept in long long so adding many grid coordinates cannot overflow int before the
    // division.
    long long sumX = 0;
    long long sumY = 0;
    for (const Squad* member : members)
    {
        sumX += member->getGridX();
        sumY += member->getGridY();
    }
    const long long count = static_cast<long long>(members.size());
    // Integer division drops the remainder: members at x 1 and 2 sum to 3, giving a centre x of 1.
    centreX = static_cast<int>(sumX / count);
    centreY = static_cast<int>(sumY / count);
}

bool SquadGroup::tryAdd(Squad* squad)
{
    const bool close = std::any_of(members.begin(), members.end(), [&](const Squad* member) {
        // Strictly under 4 means 3 Manhattan cells at most. From a member at (0,0), (2,1) joins at
        // 3, while (2,2) at 4 does not.
        return distance(*member, squad->getGridX(), squad->getGridY()) < 4;
    });
    if (close)
        members.push_back(squad);
    centre();
    return close;
}

bool SquadGroup::contains(const Squad* squad) const
{
    return std::find(members.begin(), members.end(), squad) != members.end();
}

bool SquadGroup::prune()
{
    members.erase(std::remove_if(members.begin(), members.end(), [](const Squad* member) { return member->isDead(); }),
                  members.end());
    // An emptied group returns early, so centre() is not called and the old centre stays.
    if (members.empty())
        return false;
    centre();
    return true;
}

Squad* SquadGroup::nearestMember(int x, int y) const
{
    Squad* nearest = nullptr;
    int best = 0;
    for (Squad* member : members)
    {
        const int d = distance(*member, x, y);
        if (nearest == nullptr || d < best)
        {
            nearest = member;
            best = d;
        }
    }
    return nearest;
}

float SquadGroup::readiness() const
{
    if (members.empty())
        return 0.0f;
    const int actionPoint = static_cast<int>(ModifierAttribute::ActionPoint);
    float mark = members.front()->getAttribute(Direction::North, actionPoint);
    for (const Squad* member : members)
        if (mark > member->getActionPoint())
            mark = member->getAttribute(Direction::North, actionPoint);
    return mark;
}
