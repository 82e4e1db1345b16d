#pragma once

// The battle of the range benchmarks: a full-size map (115 x 115 cells) of four ground costs (1, 1.5, 2, 3 AP
// on foot) with a scatter of impassable rocks, the player's squad in the middle and thirty enemy squads; every
// value comes from the data store as in the game.
#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"
#include "battle/squads/SquadDataManager.h"
#include "core/DataLib.h"
#include "core/StringTable.h"

#include <memory>
#include <string>

namespace rangebattle
{
    constexpr int N = BattleMap::MaxSize;
    constexpr int Centre = N / 2;

    struct Battle
    {
        Battle()
        {
            const float costs[4] = {1.0f, 1.5f, 2.0f, 3.0f};
            for (int type = 0; type < 5; ++type)
            {
                const std::string row = "StaticData/GroundData/Ground" + std::to_string(type) + "/GroundModifier/";
                data.setFloat(row + "InfAp", type < 4 ? costs[type] : 1.0f, true);
                data.setFloat(row + "CavAp", type < 4 ? costs[type] : 1.0f, true);
                data.setInt(row + "Passable", type == 4 ? 0 : 1, true);
                data.setFloat(row + "Covert", 0.0f, true);
            }
            const std::string terrain = "StaticData/TerrainData/Terrain0/GroundModifier/";
            data.setFloat(terrain + "InfAp", 0.0f, true);
            data.setFloat(terrain + "CavAp", 0.0f, true);
            data.setInt(terrain + "Passable", 1, true);
            data.setFloat(terrain + "Covert", 0.0f, true);
            map.size = N;
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x)
                {
                    // Patches of dearer ground, and a scatter of rocks (type 4) no one can enter.
                    int ground = ((x / 7) * 3 + (y / 5) * 5) % 4;
                    if ((x * 31 + y * 17) % 23 == 0)
                        ground = 4;
                    const std::string cell = BattleMap::cellPath(y * N + x);
                    data.setInt(cell + "/GroundType", ground, true);
                    data.setInt(cell + "/TerrainType", 0, true);
                }
            data.setString("GameData/BattleData/Team/Team1/Relation", std::string("player"), true);
            data.setString("GameData/BattleData/Team/Team2/Relation", std::string("enemy1"), true);
            player = &addSquad("Guard", "Team1", Centre, Centre);
            for (int i = 0; i < 30; ++i)
                addSquad("Wolf" + std::to_string(i), "Team2", (i * 37 + 11) % N, (i * 53 + 29) % N);
            wolf = squads.find("Wolf0");
        }

        Squad& addSquad(const std::string& id, const char* team, int x, int y)
        {
            const std::string record = std::string(Squad::ListPath) + "/" + id;
            data.setString(record + "/TeamId", std::string(team), true);
            data.setString(record + "/HorseId", std::string("none"), true);
            data.setInt(record + "/UnitNumber", 20, true);
            data.setInt(record + "/Direction", 1, true);
            // Off the dear ground, so the squad's own cell does not matter.
            data.setInt(BattleMap::cellPath(y * N + x) + "/GroundType", 0, true);
            squads.squads.push_back(std::make_unique<Squad>(id, squads.nextModelId++, x, y));
            return *squads.squads.back();
        }

        void setAp(const Squad& squad, double ap)
        {
            data.setFloat(squad.getDataPath() + "/ActionPoint", static_cast<float>(ap), true);
        }

        DataLib data;
        StringTable strings;
        SquadDataManager squadData;
        BattleMap map;
        SquadManager squads;
        Squad* player = nullptr;
        Squad* wolf = nullptr;
    };

}
