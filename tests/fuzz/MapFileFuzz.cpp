// The battle map reader fed map files of any content, as a new battle loads them: the map and its squads
// into the game data (the player's squads of the story joining as reserve squads), and the cells asked for
// by the rules. (The map script's set-up and the triggers it adds run in the saved-game target, from saves.)
// There is no scene: the loaders load the data alone. Besides not crashing:
// - a map that cannot be loaded writes nothing into the battle's data;
// - a loaded map's size lies within 1 .. the largest map.

#include "FuzzSupport.h"

#include "battle/map/BattleMap.h"
#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "core/DataLib.h"

#include <string>

namespace
{
    const char* const battleData = "GameData/BattleData";
    std::string mapFile;

    // The questions the rules ask about a cell, on the map and just off it: the types and passability of
    // every cell, the costs and bonuses (the same lookups once more, summed) along both diagonals.
    void askEveryCell(const BattleMap& map)
    {
        for (int y = -1; y <= map.size; ++y)
            for (int x = -1; x <= map.size; ++x)
            {
                map.getGroundType(x, y);
                map.getTerrainType(x, y);
                if (!map.isPassable(x, y) || (x != y && x + y != map.size - 1))
                    continue;
                map.getInfantryApCost(x, y);
                map.getCavalryApCost(x, y);
                map.getDefence(x, y);
                map.getCovert(x, y);
            }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mapFile = fuzz::enterGameFolder("mapfile") + "/media/Map/Fuzz.map";
    fuzz::startBattleManagers();
    fuzz::giveThePlayersSquads();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    fuzz::writeFile(mapFile, bytes, size);
    DataLib& data = DataLib::getSingleton();
    BattleMap& map = BattleMap::getSingleton();

    if (!LoadBattleMap("Fuzz.map"))
    {
        fuzz::require(data.getElement(battleData, false) == nullptr, "a map that cannot be loaded writes nothing");
        return 0;
    }
    fuzz::require(map.size >= 1 && map.size <= BattleMap::MaxSize, "a loaded map's size is within bounds");
    LoadMapObjects();
    LoadBattleSquads(true);
    askEveryCell(map);

    // As the story does when the battle is over.
    SquadManager::getSingleton().clear();
    data.remove(battleData);
    return 0;
}
