/*
 * Searches the two lists of squads that SquadManager owns through unique_ptr. Each lookup walks
 * squads first and then reserveSquads, and the first match wins.
 */
#include "battle/SquadManager.h"

#include "battle/RelationSlot.h"
#include "battle/Squad.h"

SquadManager::SquadManager() = default;

SquadManager::~SquadManager() { clear(); }

Squad* SquadManager::find(const std::string& id) const
{
    // Dead squads in squads are passed over. Reserve squads are not checked for death, since the
    // loader files dead player squads under squads instead.
    for (const std::unique_ptr<Squad>& squad : squads)
        if (!squad->isDead() && squad->getId() == id)
            return squad.get();
    for (const std::unique_ptr<Squad>& squad : reserveSquads)
        if (squad->getId() == id)
            return squad.get();
    return nullptr;
}

Squad* SquadManager::squadAt(int x, int y, int team, bool visibleOnly) const
{
    for (const std::unique_ptr<Squad>& squad : squads)
    {
        if (squad->isDead() || squad->getGridX() != x || squad->getGridY() != y)
            continue;
        if (!visibleOnly || squad->isViewBy(teamRelationIndex(team)))
            return squad.get();
        return nullptr;
    }
    for (const std::unique_ptr<Squad>& squad : reserveSquads)
        if (squad->getGridX() == x && squad->getGridY() == y)
            return squad.get();
    return nullptr;
}

int SquadManager::getTeamSquadLeft(int team) const
{
    int left = 0;
    for (const std::unique_ptr<Squad>& squad : squads)
        if (!squad->isDead() && squad->getTeam() == team)
            ++left;
    return left;
}

void SquadManager::clear()
{
    // Popping from the back deletes each squad as it goes, the last one pushed first.
    while (!reserveSquads.empty())
        reserveSquads.pop_back();
    while (!squads.empty())
        squads.pop_back();
}
