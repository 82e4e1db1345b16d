// The battle terrain at full size (115 x 115 cells, 128 x 128 tiles): building the scene of a map, drawing one
// frame of the battlefield (shadow map, reflection and window), and the questions the battle asks every frame
// (a ground height on flat ground and on a slope, the cell under the mouse). Opens its own engine on the built
// game folder, as the game does; run it under xvfb-run:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/TerrainBench
#include "BenchEngine.h"
#include "BenchTerrain.h"
#include "battle/map/BattleMap.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/DataLib.h"

#include <Ogre.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr int kSize = GridGeometry::MaxMapSize;

    using benchterrain::terrainTypeAt;

    /// The engine, the data store with the map's cells, and the battle scene's managers.
    class Battlefield
    {
    public:
        Battlefield() : engine("TerrainBench")
        {
            data = std::make_unique<DataLib>();
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const std::string cell = BattleMap::cellPath(y * kSize + x);
                    data->setInt(cell + "/TerrainType", terrainTypeAt(x, y), true);
                    data->setInt(cell + "/GroundType", (x / 7 + y / 5) % 4, true);
                }
            for (int type = 0; type < 5; ++type)
                data->setInt("StaticData/TerrainData/Terrain" + std::to_string(type) + "/GroundModifier/Passable",
                             type == 0 ? 0 : 1, true);
            for (int type = 0; type < 4; ++type)
                data->setInt("StaticData/GroundData/Ground" + std::to_string(type) + "/GroundModifier/Passable", 1,
                             true);
            battleMap = std::make_unique<BattleMap>();
            battleMap->size = kSize;
            terrain = std::make_unique<Terrain>(*battleMap);
            cameraController = std::make_unique<CameraController>();
        }

        ~Battlefield()
        {
            terrain->destroyScene();
            cameraController.reset();
            terrain.reset();
            battleMap.reset();
            data.reset();
        }

        BenchEngine engine;
        std::unique_ptr<DataLib> data;
        std::unique_ptr<BattleMap> battleMap;
        std::unique_ptr<Terrain> terrain;
        std::unique_ptr<CameraController> cameraController;
    };

    // Made on first use, freed by main after the runs (not at exit, when the engine's own statics may be gone).
    std::unique_ptr<Battlefield> field;

    Battlefield& battlefield()
    {
        if (!field)
            field = std::make_unique<Battlefield>();
        return *field;
    }

    /// A built battlefield with its grid and a few map objects, the camera beside a plateau (cell (7, 37)).
    Battlefield& builtBattlefield()
    {
        Battlefield& field = battlefield();
        if (!field.terrain->isBuilt())
        {
            field.terrain->build();
            field.terrain->buildGrid();
            for (int i = 0; i < 40; ++i)
                field.terrain->addMapObject((i * 37) % kSize, (i * 53) % kSize, i % 2 == 0 ? "Fir.mesh" : "Boulder.mesh");
            field.cameraController->setLookAt(GridGeometry::cellCentre(9, kSize), GridGeometry::cellCentre(39, kSize));
            field.engine.root->renderOneFrame();
        }
        return field;
    }

    void buildTerrain(benchmark::State& state)
    {
        Battlefield& field = battlefield();
        field.terrain->destroyScene();
        std::size_t pieces = 0;
        for (auto _ : state)
        {
            if (!field.terrain->build())
                state.SkipWithError("the terrain was not built");
            state.PauseTiming();
            pieces = field.terrain->getPieces().size();
            field.terrain->destroyScene();
            state.ResumeTiming();
        }
        state.counters["pieces"] = static_cast<double>(pieces);
    }

    void buildGrid(benchmark::State& state)
    {
        Battlefield& field = builtBattlefield();
        for (auto _ : state)
            field.terrain->buildGrid();
    }

    void renderFrame(benchmark::State& state)
    {
        Battlefield& field = builtBattlefield();
        for (auto _ : state)
            field.engine.root->renderOneFrame();
        // What the window drew (the shadow map and the reflection come on top).
        state.counters["triangles"] = static_cast<double>(field.engine.window->getStatistics().triangleCount);
        state.counters["batches"] = static_cast<double>(field.engine.window->getStatistics().batchCount);
    }

    /// The same window with no battlefield (the sky only): what the engine and the display cost alone.
    void renderEmptyFrame(benchmark::State& state)
    {
        Battlefield& field = battlefield();
        field.terrain->destroyScene();
        for (auto _ : state)
            field.engine.root->renderOneFrame();
    }

    /// A ground height at points of the cells of one kind of ground in turn: the flat cells (water, low and
    /// high ground), which need no ray, or the slope cells (beside a cliff, ramps), which cast one.
    void groundHeight(benchmark::State& state, bool slopes)
    {
        Battlefield& field = builtBattlefield();
        std::vector<Ogre::Vector2> points;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const int type = terrainTypeAt(x, y);
                if ((type == 3 || type == 4) == slopes)
                    points.emplace_back(GridGeometry::cellCentre(x, kSize) + 5.0f, GridGeometry::cellCentre(y, kSize));
            }
        std::size_t i = 0;
        for (auto _ : state)
        {
            const Ogre::Vector2& p = points[i++ % points.size()];
            benchmark::DoNotOptimize(field.terrain->getHeight(p.x, p.y));
        }
    }

    void heightOnFlatGround(benchmark::State& state) { groundHeight(state, false); }
    void heightOnSlope(benchmark::State& state) { groundHeight(state, true); }

    void pickCell(benchmark::State& state)
    {
        Battlefield& field = builtBattlefield();
        int x = 0;
        int y = 0;
        float sx = 0.0f;
        for (auto _ : state)
        {
            sx = sx > 1200.0f ? 0.0f : sx + 37.0f;
            benchmark::DoNotOptimize(field.terrain->pickCell(sx, 360.0f, x, y));
        }
    }
}

BENCHMARK(buildTerrain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(buildGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(renderEmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(renderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(heightOnFlatGround)->Unit(benchmark::kMicrosecond);
BENCHMARK(heightOnSlope)->Unit(benchmark::kMicrosecond);
BENCHMARK(pickCell)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runEngineBenchmarks(argc, argv, [] { field.reset(); });
}
