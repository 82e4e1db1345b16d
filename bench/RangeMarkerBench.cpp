// The marked cells of the largest range of the range benchmarks (the player's move range with 300 AP on the
// full-size map, 12,620 cells) laid on the ground of a battlefield with plateaus, ramps and ponds: how long the
// marker takes to build, one ground height per cell corner. Opens its own engine on the built game folder; run
// it under xvfb-run:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/RangeMarkerBench
#include "BenchEngine.h"
#include "BenchTerrain.h"
#include "RangeBattle.h"
#include "battle/ranges/PlayerRanges.h"
#include "battle_scene/terrain/AreaMarker.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/RangeMarkerScene.h"
#include "battle_scene/terrain/Terrain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using rangebattle::N;

    /// The engine, the range battle, its largest range, and the terrain to build under it.
    struct MarkedBattlefield
    {
        MarkedBattlefield() : engine("RangeMarkerBench")
        {
            battle.setAp(*battle.player, 300.0);
            {
                PlayerRanges ranges;
                ranges.computeMoveRange(*battle.player);
                cells = ranges.getRange().getMarkedCells();
            }
            // The range was worked out on the benchmark's ground costs; the ground it is drawn on has slopes.
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x)
                    battle.data.setInt(BattleMap::cellPath(y * N + x) + "/TerrainType",
                                       benchterrain::terrainTypeAt(x, y), true);
            terrain = std::make_unique<Terrain>(battle.map);
            cameraController = std::make_unique<CameraController>();
        }

        ~MarkedBattlefield()
        {
            terrain->destroyScene();
            cameraController.reset();
            terrain.reset();
        }

        BenchEngine engine;
        rangebattle::Battle battle;
        std::vector<int> cells;
        std::unique_ptr<Terrain> terrain;
        std::unique_ptr<CameraController> cameraController;
    };

    // Made on first use, freed by main after the runs (not at exit, when the engine's own statics may be gone).
    std::unique_ptr<MarkedBattlefield> field;

    void markLargestRange(benchmark::State& state)
    {
        if (!field)
            field = std::make_unique<MarkedBattlefield>();
        for (auto _ : state)
        {
            // A fresh terrain each time, so every marker is the battle's first and finds no height known.
            state.PauseTiming();
            field->terrain->destroyScene();
            if (!field->terrain->build())
                state.SkipWithError("the terrain was not built");
            state.ResumeTiming();
            auto marker = std::make_unique<AreaMarker>(RangeMarkerScene::Material, field->cells);
            state.PauseTiming();
            marker.reset();
            state.ResumeTiming();
        }
        state.counters["cells"] = static_cast<double>(field->cells.size() / 2);
    }
}

BENCHMARK(markLargestRange)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return runEngineBenchmarks(argc, argv, [] { field.reset(); });
}
