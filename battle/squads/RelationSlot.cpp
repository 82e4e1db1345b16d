/*
 * Turns the relation texts "enemy1" to "enemy3" into their flag slots, sending anything else to
 * the player's side, and finds a team's slot by reading its stored relation.
 */
#include "battle/squads/RelationSlot.h"

#include "core/DataLib.h"

RelationSlot relationSlotOf(const std::string& relation)
{
    if (relation == "enemy1")
        return RelationSlot::Enemy1;
    if (relation == "enemy2")
        return RelationSlot::Enemy2;
    if (relation == "enemy3")
        return RelationSlot::Enemy3;
    return RelationSlot::Player;
}

RelationSlot teamRelationIndex(int team)
{
    std::string relation;
    DataLib::getSingleton().getString("GameData/BattleData/Team/Team" + std::to_string(team) + "/Relation", relation);
    return relationSlotOf(relation);
}
