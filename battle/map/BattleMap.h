#pragma once

#include "core/VxSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

/// The battle map of the current battle: its size, and the questions the battle asks about one cell.
///
/// Nothing of the map but its size is kept here: every query reads the cell records under
/// "GameData/BattleData/MapData/Map" and three static tables (ground, terrain, map objects), so a script's
/// change to a cell counts at once and a saved battle needs nothing but the data store.
///
/// What a query makes of missing data: a cell key that is missing reads as type -1 (logged by the data store,
/// once per query); a type of -1, or a table row or value that is missing, counts 0 in the sums and neither
/// opens nor blocks a cell. Before the first map is loaded (size 0) there is no cell: the types are -1, no cell
/// is passable and the sums are 0.
class BattleMap : public velkai::VxSingleton<BattleMap>
{
public:
    /// The largest map side: the terrain addresses its (N + 13)^2 tiles with 16-bit indices.
    static constexpr int MaxSize = 115;

    /// "GameData/BattleData/MapData/Map/M" + the cell index (y * N + x).
    static std::string cellPath(int index);

    /// "GroundType" of the cell, with x and y each clamped into 0 .. size - 1 first.
    int getGroundType(int x, int y) const;
    /// "TerrainType" of the cell, clamped as getGroundType.
    int getTerrainType(int x, int y) const;

    /// False off the map. Otherwise the "GroundModifier/Passable" parts of the ground type, the terrain type and
    /// the map object (if the cell has one): any part of 2 opens the cell, else any part of 0 blocks it.
    bool isPassable(int x, int y) const;
    /// isPassable of every cell (1 passable, 0 not), by index y * N + x, in one pass over the cell records:
    /// a map's cells come in a few kinds (ground, terrain, map object), and each kind is judged once. For the
    /// questions that look at the whole map at once, where reading cell by cell would take a frame's time.
    std::vector<std::int8_t> passableCells() const;

    // Sums of one "GroundModifier" value over the ground type, the terrain type and the map object of the cell.
    // Off the map they use the clamped types and no map object (reserve squads wait at (-10, -10)).
    float getInfantryApCost(int x, int y) const;
    float getCavalryApCost(int x, int y) const;
    float getDefence(int x, int y) const;

    /// The AP a squad pays to step into the cell, the one charge of walks and ranges alike: the cavalry cost for
    /// a mounted squad, else the infantry cost, and 0 for a cost below 0 (negative set, when asked), since a step
    /// that gave AP back would let a squad walk on for ever and the walk go past the range it was shown.
    float getStepCost(int x, int y, bool mounted, bool* negative = nullptr) const;
    float getCovert(int x, int y) const;

    /// N, the number of cells per side; set by the map loader for each battle, 0 before the first.
    int size = 0;

private:
    int readCellType(int x, int y, const char* key) const;
    /// The passability rule for a cell of these types (-1: none) and map object (null: none).
    bool passableByTypes(int ground, int terrain, const std::string* objectType) const;
    float sumOf(int x, int y, const char* key) const;
};
