// Loading a full-size battle map (115 x 115 cells) into the data store, against the cell writes alone that the
// load cannot avoid: two values for each cell, written with creation into an empty battle. The load reads and
// checks the whole file first; that, the letters' decoding and the other records must stay a small share of
// the writes (within 1.5 times their time). The parse of the file is measured on its own as well.
//
// The terrain is not built here: it joins the load in the game, with a cost of its own.
#include "battle/map/BattleMap.h"
#include "battle/MapLoader.h"
#include "battle/squads/SquadDataManager.h"
#include "core/DataLib.h"
#include "core/StringTable.h"
#include "core/XmlFile.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr int N = BattleMap::MaxSize;
    const char* const mapName = "bench.map";

    // A map as an author would make one: grass and dirt lowland with woods and scree, a lake, and plateaus
    // (whose surroundings the loader must recognise) with ramps; a few objects, effects, areas and squads.
    std::string mapText()
    {
        std::string letters;
        letters.reserve(2 * N * N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
            {
                const bool plateau = (x / 20) % 2 == 1 && (y / 20) % 2 == 1 && x % 20 > 3 && y % 20 > 3;
                const bool lake = (x - 90) * (x - 90) + (y - 20) * (y - 20) < 120;
                char terrain = plateau ? 'h' : lake ? 'w' : 'l';
                if (plateau && x % 20 == 4 && y % 20 == 10)
                    terrain = 'r';
                const char ground = "dgws"[(x * 7 + y * 13) / 17 % 4];
                letters += terrain;
                letters += ground;
            }
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<MapName>bench_map</MapName>\n"
                           "<MapScript>bench.lua</MapScript>\n<MapInfo>bench_map_info</MapInfo>\n"
                           "<MapLoadBG>bg_battlefield.jpg</MapLoadBG>\n<MapSize>" +
                           std::to_string(N) + "</MapSize>\n<MapData>" + letters + "</MapData>\n<MapObject>";
        for (int i = 0; i < 40; ++i)
            text += "<Rock" + std::to_string(i) + " GridX=\"" + std::to_string(i * 2) + "\" GridY=\"" +
                    std::to_string(100 - i) + "\" Mesh=\"Boulder.mesh\" Type=\"Boulder\" />";
        text += "</MapObject>\n<MapEffect><Fire GridX=\"30\" GridY=\"30\" Type=\"Map/BeaconFire\" /></MapEffect>\n"
                "<MapArea><DeployArea>";
        for (int i = 0; i < 30; ++i)
            text += "<c" + std::to_string(i) + " X=\"" + std::to_string(50 + i % 6) + "\" Y=\"" +
                    std::to_string(100 + i / 6) + "\" />";
        text += "</DeployArea></MapArea>\n<MapTeam><Team2 TeamFaction=\"Wald\" TeamType=\"enemy1\" />"
                "<Team3 TeamFaction=\"none\" /><Team4 TeamFaction=\"none\" /></MapTeam>\n<MapSquad><Team2>";
        for (int i = 0; i < 8; ++i)
            text += "<Wolf" + std::to_string(i) + " Type=\"Bench\" GridX=\"" + std::to_string(10 + i) +
                    "\" GridY=\"5\" UnitNum=\"30\" Direction=\"1\" />";
        return text + "</Team2></MapSquad>\n";
    }

    // The managers the load needs, in a game folder of their own (maps are read from ".\..\Media\Map\").
    struct Game
    {
        Game()
        {
            const std::filesystem::path root =
                std::filesystem::temp_directory_path() / ("kestrion-mapbench-" + std::to_string(::getpid()));
            std::filesystem::create_directories(root / "bin");
            std::filesystem::create_directories(root / "media" / "Map");
            std::ofstream(root / "media" / "Map" / mapName) << mapText();
            std::filesystem::current_path(root / "bin");
            folder = root;

            data.setString("StaticData/StringTable/bench_map", std::string("演习场"), true);
            data.setString("GameData/StoryData/Faction", std::string("Kestrion"), true);
            const std::string bench = "StaticData/SquadData/Bench/";
            data.setString(bench + "Name", std::string("bench"), true);
            data.setInt(bench + "Type", 0, true);
            data.setInt(bench + "UnitMaxNumber", 40, true);
            data.setString(bench + "LeaderName", std::string("bench_map"), true);
            for (const char* key : {"Describe", "LeaderPicture", "LeaderMesh", "LeaderMat", "UnitMesh",
                                    "UnitMat", "MoveSound", "SoilderId", "HorseId", "PweaponId", "SweaponId",
                                    "ArmorId", "ShieldId"})
                data.setString(bench + key, std::string("none"), true);
            data.setInt(bench + "SquadType", 0, true);
            data.getElement(bench + "SkillTable", true);
        }

        ~Game() { std::filesystem::remove_all(folder); }

        std::filesystem::path folder;
        DataLib data;
        StringTable strings;
        SquadDataManager squads;
        BattleMap map;
    };

    Game& game()
    {
        static Game instance;
        return instance;
    }

    void loadBattleMap(benchmark::State& state)
    {
        Game& g = game();
        for (auto _ : state)
        {
            if (!LoadBattleMap(mapName))
                state.SkipWithError("the map did not load");
            state.PauseTiming();
            g.data.remove("GameData/BattleData");
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * N * N);
    }

    // The same two cell values through the store, paths made as the loader makes them.
    void cellWritesAlone(benchmark::State& state)
    {
        Game& g = game();
        for (auto _ : state)
        {
            for (int i = 0; i < N * N; ++i)
            {
                const std::string cell = BattleMap::cellPath(i);
                g.data.setInt(cell + "/TerrainType", i % 5, true);
                g.data.setInt(cell + "/GroundType", i % 4, true);
            }
            state.PauseTiming();
            g.data.remove("GameData/BattleData");
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * N * N);
    }

    // The writes with every path made beforehand: the store's own share.
    void cellWritesPrebuiltPaths(benchmark::State& state)
    {
        Game& g = game();
        std::vector<std::string> paths;
        for (int i = 0; i < N * N; ++i)
        {
            paths.push_back(BattleMap::cellPath(i) + "/TerrainType");
            paths.push_back(BattleMap::cellPath(i) + "/GroundType");
        }
        for (auto _ : state)
        {
            for (size_t i = 0; i < paths.size(); ++i)
                g.data.setInt(paths[i], static_cast<int>(i % 5), true);
            state.PauseTiming();
            g.data.remove("GameData/BattleData");
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * N * N);
    }

    void parseMapFile(benchmark::State& state)
    {
        game();
        for (auto _ : state)
        {
            std::unique_ptr<TiXmlDocument> document = XmlFile::load(std::string(".\\..\\Media\\Map\\") + mapName);
            benchmark::DoNotOptimize(document.get());
        }
    }
}

BENCHMARK(loadBattleMap)->Unit(benchmark::kMillisecond);
BENCHMARK(cellWritesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(cellWritesPrebuiltPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(parseMapFile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
