// Path walks of the data store on a full-size battle map: 115 x 115 cell records under one parent, each with
// a few fields, as the map loader leaves them. Reading the last cell must cost about what reading the first
// does; a store that searched siblings one by one would make it thousands of times slower.
#include "core/DataLib.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
    constexpr int cellCount = 115 * 115;
    const std::string mapPath = "GameData/BattleData/MapData/Map/M";

    DataLib& battleStore()
    {
        static std::unique_ptr<DataLib> data = [] {
            auto store = std::make_unique<DataLib>();
            for (int i = 0; i < cellCount; ++i)
            {
                const std::string cell = mapPath + std::to_string(i);
                store->setInt(cell + "/GroundType", i % 7, true);
                store->setInt(cell + "/TerrainType", i % 3, true);
                store->setFloat(cell + "/Height", static_cast<float>(i % 11) * 0.5f, true);
                store->setString(cell + "/SquadId", std::string("none"), true);
            }
            return store;
        }();
        return *data;
    }

    void readCell(benchmark::State& state, int cell)
    {
        DataLib& data = battleStore();
        const std::string path = mapPath + std::to_string(cell) + "/GroundType";
        int value = 0;
        for (auto _ : state)
        {
            data.getInt(path, value, false);
            benchmark::DoNotOptimize(value);
        }
    }

    void readFirstCell(benchmark::State& state) { readCell(state, 0); }
    void readLastCell(benchmark::State& state) { readCell(state, cellCount - 1); }

    void readLastCellString(benchmark::State& state)
    {
        DataLib& data = battleStore();
        const std::string path = mapPath + std::to_string(cellCount - 1) + "/SquadId";
        std::string value;
        for (auto _ : state)
        {
            data.getString(path, value, false);
            benchmark::DoNotOptimize(value);
        }
    }

    void writeExistingLastCell(benchmark::State& state)
    {
        DataLib& data = battleStore();
        const std::string path = mapPath + std::to_string(cellCount - 1) + "/GroundType";
        int value = 0;
        for (auto _ : state)
        {
            ++value;
            data.setInt(path, &value, false);
        }
    }

    // A whole map's cell records written with creation into an empty parent, as the map loader does.
    void writeMapWithCreation(benchmark::State& state)
    {
        DataLib& data = battleStore();
        std::vector<std::string> paths;
        for (int i = 0; i < cellCount; ++i)
            paths.push_back("GameData/BenchMap/M" + std::to_string(i) + "/GroundType");
        for (auto _ : state)
        {
            for (int i = 0; i < cellCount; ++i)
                data.setInt(paths[static_cast<size_t>(i)], &i, true);
            state.PauseTiming();
            data.remove("GameData/BenchMap");
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * cellCount);
    }
}

BENCHMARK(readFirstCell);
BENCHMARK(readLastCell);
BENCHMARK(readLastCellString);
BENCHMARK(writeExistingLastCell);
BENCHMARK(writeMapWithCreation)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
