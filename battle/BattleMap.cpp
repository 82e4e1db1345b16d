/*
 * Answers questions about a battle map's cells from the game data. Each cell's ground type,
 * terrain type and optional map-object type index rows of static tables. The "GroundModifier"
 * values of those rows combine into passability, AP costs, defence and cover. Passability merges
 * the parts by their highest and lowest value, while the numeric modifiers are summed. A part that
 * a table does not describe counts as neutral for passability or as zero for the sums.
 */
#include "battle/BattleMap.h"

#include "core/DataLib.h"
#include "core/GameLog.h"

#include <algorithm>

namespace
{
    const char* const groundTable = "StaticData/GroundData/Ground";
    const char* const terrainTable = "StaticData/TerrainData/Terrain";
    const char* const objectTable = "StaticData/MapObjType/";

    // The passability part of a type the tables do not describe: it neither opens nor blocks the cell.
    constexpr int neutralPassable = 1;
    constexpr int noType = -1;

    // Pulls a coordinate onto the map's edge: with size 10, -3 becomes 0 and 12 becomes 9. Callers
    // check size > 0 first, since clamp needs its low bound at or below its high one.
    int clampToMap(int v, int size) { return std::clamp(v, 0, size - 1); }

    bool readQuietly(DataLib& data, const std::string& path, int& out) { return data.getInt(path, out, true); }
    bool readQuietly(DataLib& data, const std::string& path, float& out) { return data.getFloat(path, out, true); }

    // One "GroundModifier" value of a table row. A row that does not exist is quiet (a type the tables do not
    // know, or the type -1 of a cell key that is missing, already logged); a row that exists without the value
    // is a fault of the data files and logged.
    template <class T>
    bool readModifier(DataLib& data, const std::string& row, const char* key, T& out)
    {
        const std::string path = row + "/GroundModifier/" + key;
        if (readQuietly(data, path, out))
            return true;
        if (data.getElement(row, false) != nullptr && data.getElement(path, false) == nullptr)
            GameLog::critical(path + " is not exist");
        return false;
    }

    // For example, the ground table with type 3 gives "StaticData/GroundData/Ground3".
    std::string typeRow(const char* table, int type) { return table + std::to_string(type); }

    // The cell's map object type, read quietly: most cells hold none.
    bool readObjectType(DataLib& data, const std::string& cell, std::string& type)
    {
        return data.getString(cell + "/MapObjType", type, true);
    }
}

// Cells are numbered row by row: on a map of size 10, x 4 and y 2 is cell M24.
std::string BattleMap::cellPath(int index) { return "GameData/BattleData/MapData/Map/M" + std::to_string(index); }

int BattleMap::readCellType(int x, int y, const char* key) const
{
    if (size <= 0)
        return noType;
    // Coordinates off the map read the nearest edge cell instead of failing, unlike isPassable.
    const int cell = clampToMap(y, size) * size + clampToMap(x, size);
    int type = noType;
    // A missing key yields -1, which callers treat as no type.
    if (!DataLib::getSingleton().getInt(cellPath(cell) + "/" + key, type, false))
        return noType;
    return type;
}

int BattleMap::getGroundType(int x, int y) const { return readCellType(x, y, "GroundType"); }

int BattleMap::getTerrainType(int x, int y) const { return readCellType(x, y, "TerrainType"); }

bool BattleMap::isPassable(int x, int y) const
{
    // A cell off the map is never passable, and no cell is passable on a map of size 0.
    if (x < 0 || x >= size || y < 0 || y >= size)
        return false;
    DataLib& data = DataLib::getSingleton();
    const std::string cell = cellPath(y * size + x);

    const auto partOf = [&](const char* table, const char* key) {
        int type = noType;
        int part = neutralPassable;
        // A missing or negative type keeps the neutral part and reads no table.
        if (data.getInt(cell + "/" + key, type, false) && type >= 0)
            readModifier(data, typeRow(table, type), "Passable", part);
        return part;
    };
    const int groundPart = partOf(groundTable, "GroundType");
    const int terrainPart = partOf(terrainTable, "TerrainType");
    int high = std::max(groundPart, terrainPart);
    int low = std::min(groundPart, terrainPart);

    std::string objectType;
    if (readObjectType(data, cell, objectType))
    {
        int objectPart = neutralPassable;
        readModifier(data, objectTable + objectType, "Passable", objectPart);
        high = std::max(high, objectPart);
        low = std::min(low, objectPart);
    }
    // A part of 2 opens the cell whatever the others are; failing that, any part of 0 blocks it.
    // For example, ground 0 with an object of 2 passes, ground 0 with terrain 1 is blocked, and
    // all parts at 1 pass.
    return high == 2 || low != 0;
}

float BattleMap::sumOf(int x, int y, const char* key) const
{
    if (size <= 0)
        return 0.0f;
    DataLib& data = DataLib::getSingleton();
    // Ground and terrain go through the clamped lookups, so an off-map cell sums its edge cell's
    // ground and terrain. The object part is added only for cells on the map.
    const int terrain = getTerrainType(x, y);
    const int ground = getGroundType(x, y);

    float groundPart = 0.0f;
    if (ground >= 0)
        readModifier(data, typeRow(groundTable, ground), key, groundPart);
    float terrainPart = 0.0f;
    if (terrain >= 0)
        readModifier(data, typeRow(terrainTable, terrain), key, terrainPart);

    float objectPart = 0.0f;
    std::string objectType;
    if (x >= 0 && x < size && y >= 0 && y < size && readObjectType(data, cellPath(y * size + x), objectType))
        readModifier(data, objectTable + objectType, key, objectPart);
    return groundPart + terrainPart + objectPart;
}

float BattleMap::getInfantryApCost(int x, int y) const { return sumOf(x, y, "InfAp"); }

float BattleMap::getCavalryApCost(int x, int y) const { return sumOf(x, y, "CavAp"); }

// A negative sum is returned as 0, and negative tells the caller that the raw sum was below zero.
// For example, a sum of -0.5 returns 0 with *negative set to true.
float BattleMap::getStepCost(int x, int y, bool mounted, bool* negative) const
{
    const float cost = mounted ? getCavalryApCost(x, y) : getInfantryApCost(x, y);
    if (negative != nullptr)
        *negative = cost < 0.0f;
    return cost < 0.0f ? 0.0f : cost;
}

float BattleMap::getDefence(int x, int y) const { return sumOf(x, y, "Defence"); }

float BattleMap::getCovert(int x, int y) const { return sumOf(x, y, "Covert"); }
