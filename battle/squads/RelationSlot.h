#pragma once

#include <string>

/// A side of the battle as the squads' visible-to and ambushed-by flags count them, and the suffix of their
/// stored keys ("ViewbyPlayer" ... "AmbushEnemy3"). The player's side is every team whose relation is
/// "player", "alliance" or any text that names none of the three enemies.
enum class RelationSlot : int
{
    Player = 0,
    Enemy1 = 1,
    Enemy2 = 2,
    Enemy3 = 3
};

constexpr int RelationSlotCount = 4;

/// The slot of a relation text ("enemy1" ... "enemy3"; anything else is the player's side).
RelationSlot relationSlotOf(const std::string& relation);

/// The slot of a team (1 to 4) by its "Relation" under "GameData/BattleData/Team/Team" + team; a missing
/// relation (logged) is the player's side.
RelationSlot teamRelationIndex(int team);
