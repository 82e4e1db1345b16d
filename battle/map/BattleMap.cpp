#include "battle/map/BattleMap.h"

#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/XmlException.h"
#include "core/XmlValue.h"

#include <tinyxml.h>

#include <algorithm>
#include <unordered_map>

namespace
{
    const char* const groundTable = "StaticData/GroundData/Ground";
    const char* const terrainTable = "StaticData/TerrainData/Terrain";
    const char* const objectTable = "StaticData/MapObjType/";
    const char* const mapPath = "GameData/BattleData/MapData/Map";

    // The passability part of a type the tables do not describe: it neither opens nor blocks the cell.
    constexpr int neutralPassable = 1;
    constexpr int noType = -1;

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

    std::string typeRow(const char* table, int type) { return table + std::to_string(type); }

    // The index of a cell record's name ("M" and the index in decimal, as cellPath writes it), or -1.
    int cellIndexOf(const std::string& name)
    {
        if (name.size() < 2 || name.size() > 8 || name[0] != 'M' || (name[1] == '0' && name.size() > 2))
            return -1;
        int index = 0;
        for (std::size_t i = 1; i < name.size(); ++i)
        {
            if (name[i] < '0' || name[i] > '9')
                return -1;
            index = index * 10 + (name[i] - '0');
        }
        return index;
    }

    // The "value" text of the cell record's first child of that name: null when there is no such child; false
    // when the child is there without a value.
    bool valueText(const TiXmlElement& cell, const char* key, const char*& text)
    {
        const TiXmlElement* child = cell.FirstChildElement(key);
        text = child != nullptr ? child->Attribute("value") : nullptr;
        return child == nullptr || text != nullptr;
    }

    // The cell's map object type, read quietly: most cells hold none.
    bool readObjectType(DataLib& data, const std::string& cell, std::string& type)
    {
        return data.getString(cell + "/MapObjType", type, true);
    }
}

std::string BattleMap::cellPath(int index) { return std::string(mapPath) + "/M" + std::to_string(index); }

int BattleMap::readCellType(int x, int y, const char* key) const
{
    if (size <= 0)
        return noType;
    const int cell = clampToMap(y, size) * size + clampToMap(x, size);
    int type = noType;
    if (!DataLib::getSingleton().getInt(cellPath(cell) + "/" + key, type, false))
        return noType;
    return type;
}

int BattleMap::getGroundType(int x, int y) const { return readCellType(x, y, "GroundType"); }

int BattleMap::getTerrainType(int x, int y) const { return readCellType(x, y, "TerrainType"); }

bool BattleMap::isPassable(int x, int y) const
{
    if (x < 0 || x >= size || y < 0 || y >= size)
        return false;
    DataLib& data = DataLib::getSingleton();
    const std::string cell = cellPath(y * size + x);
    int ground = noType;
    int terrain = noType;
    data.getInt(cell + "/GroundType", ground, false);
    data.getInt(cell + "/TerrainType", terrain, false);
    std::string objectType;
    const bool hasObject = readObjectType(data, cell, objectType);
    return passableByTypes(ground, terrain, hasObject ? &objectType : nullptr);
}

bool BattleMap::passableByTypes(int ground, int terrain, const std::string* objectType) const
{
    DataLib& data = DataLib::getSingleton();
    const auto partOf = [&](const char* table, int type) {
        int part = neutralPassable;
        if (type >= 0)
            readModifier(data, typeRow(table, type), "Passable", part);
        return part;
    };
    const int groundPart = partOf(groundTable, ground);
    const int terrainPart = partOf(terrainTable, terrain);
    int high = std::max(groundPart, terrainPart);
    int low = std::min(groundPart, terrainPart);
    if (objectType != nullptr)
    {
        int objectPart = neutralPassable;
        readModifier(data, objectTable + *objectType, "Passable", objectPart);
        high = std::max(high, objectPart);
        low = std::min(low, objectPart);
    }
    return high == 2 || low != 0;
}

std::vector<std::int8_t> BattleMap::passableCells() const
{
    const int n = size > 0 ? size : 0;
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    constexpr std::int8_t unread = -1;
    std::vector<std::int8_t> cells(count, unread);
    // A map has a handful of kinds of cell: each kind is judged once, by the texts its cells hold, so that the
    // texts convert by the data store's own rules.
    std::unordered_map<std::string, std::int8_t> byKind;
    std::string kind;
    std::string lastKind;
    std::int8_t lastOpen = unread;
    const TiXmlElement* mapElement = DataLib::getSingleton().getElement(mapPath, false);
    for (const TiXmlElement* cell = mapElement != nullptr ? mapElement->FirstChildElement() : nullptr;
         cell != nullptr; cell = cell->NextSiblingElement())
    {
        const int index = cellIndexOf(cell->ValueStr());
        // A cell the store would not find by its path, or the second of the same name, is not this cell.
        if (index < 0 || static_cast<std::size_t>(index) >= count || cells[static_cast<std::size_t>(index)] != unread)
            continue;
        const char* ground = nullptr;
        const char* terrain = nullptr;
        const char* object = nullptr;
        // What the one-cell read would log (a missing key or value) is left to it.
        if (!valueText(*cell, "GroundType", ground) || !valueText(*cell, "TerrainType", terrain) ||
            !valueText(*cell, "MapObjType", object) || ground == nullptr || terrain == nullptr)
            continue;
        kind.assign(ground).append(1, '\n').append(terrain).append(1, '\n');
        if (object != nullptr)
            kind.append(1, 'o').append(object);
        // Cells of a kind come in runs.
        if (kind == lastKind)
        {
            cells[static_cast<std::size_t>(index)] = lastOpen;
            continue;
        }
        auto known = byKind.find(kind);
        if (known == byKind.end())
        {
            int groundType = noType;
            int terrainType = noType;
            try
            {
                XmlValue::fromText(ground, groundType);
                XmlValue::fromText(terrain, terrainType);
            }
            catch (const XmlException&)
            {
                continue;
            }
            const std::string objectType = object != nullptr ? object : "";
            const bool open = passableByTypes(groundType, terrainType, object != nullptr ? &objectType : nullptr);
            known = byKind.emplace(kind, open ? 1 : 0).first;
        }
        cells[static_cast<std::size_t>(index)] = known->second;
        lastKind = kind;
        lastOpen = known->second;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (cells[i] == unread)
            cells[i] = isPassable(static_cast<int>(i) % n, static_cast<int>(i) / n) ? 1 : 0;
    return cells;
}

float BattleMap::sumOf(int x, int y, const char* key) const
{
    if (size <= 0)
        return 0.0f;
    DataLib& data = DataLib::getSingleton();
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

float BattleMap::getStepCost(int x, int y, bool mounted, bool* negative) const
{
    const float cost = mounted ? getCavalryApCost(x, y) : getInfantryApCost(x, y);
    if (negative != nullptr)
        *negative = cost < 0.0f;
    return cost < 0.0f ? 0.0f : cost;
}

float BattleMap::getDefence(int x, int y) const { return sumOf(x, y, "Defence"); }

float BattleMap::getCovert(int x, int y) const { return sumOf(x, y, "Covert"); }
