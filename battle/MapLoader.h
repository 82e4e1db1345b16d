#pragma once

#include <string>

// The battle loader's steps that put a map and its squads into the data store, one loading step each (a new
// battle: LoadBattleMap, LoadMapObjects, LoadBattleSquads(true), StartBattleScript; a continued one:
// RebuildBattleMap, LoadMapObjects, LoadBattleSquads(false)).

/// Reads the map file of that name (in MapFile::Folder) into "GameData/BattleData", whose earlier records it
/// removes first: the map's texts and size, the cells, map objects and particles, areas, the four team records
/// and the map's squads. The whole file is checked first: false, with nothing written or removed and the fault
/// logged, when it cannot be loaded.
bool LoadBattleMap(const std::string& fileName);

/// A continued battle: the map size from the save, and the battle's music again. False, logged, when the saved
/// size is missing or outside 1 .. BattleMap::MaxSize.
bool RebuildBattleMap();

/// Hands the map objects and map particles to the terrain.
void LoadMapObjects();

/// Every squad of the battle list gets its squad and model; for a new battle the player's squads of the story
/// join as reserve squads, waiting off the map for deployment.
void LoadBattleSquads(bool isNew);

/// Every squad record of a list gets its squad and model.
void LoadSquadList(const std::string& listPath);

/// A new battle's counters (turn 0, team 4 current), then the map script's "initmap".
void StartBattleScript();
