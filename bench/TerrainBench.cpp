// The battle terrain at full size (115 x 115 cells, 128 x 128 tiles): building the scene of a map, drawing one
// frame of the battlefield (shadow map, reflection and window), and the questions the battle asks every frame
// (a ground height on a slope, the cell under the mouse). Opens its own engine on the built game folder, as the
// game does; run it under xvfb-run:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/TerrainBench
#include "battle/BattleMap.h"
#include "battle_scene/CameraController.h"
#include "battle_scene/GridGeometry.h"
#include "battle_scene/Terrain.h"
#include "core/Core.h"
#include "core/DataLib.h"
#include "platform/GraphicsPlatform.h"

#include <Ogre.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
    constexpr int kSize = GridGeometry::MaxMapSize;

    /// Terrain types of a large battlefield: rolling plateaus with ramps, ponds, and open ground between.
    int terrainTypeAt(int x, int y)
    {
        const float plateau = std::sin(x * 0.21f) * std::cos(y * 0.17f) + 0.4f * std::sin((x + y) * 0.11f);
        const float pond = std::sin(x * 0.13f + 1.7f) * std::sin(y * 0.19f + 0.4f);
        if (plateau > 0.75f)
            return 2;
        if (pond > 0.8f)
            return 0;
        // Beside a plateau: ramps every few cells, low ground beside high ground otherwise.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (std::sin((x + dx) * 0.21f) * std::cos((y + dy) * 0.17f) + 0.4f * std::sin((x + dx + y + dy) * 0.11f) >
                    0.75f)
                    return (x + 2 * y) % 9 == 0 ? 4 : 3;
        return 1;
    }

    /// The engine, the data store with the map's cells, and the battle scene's managers.
    class Battlefield
    {
    public:
        Battlefield()
        {
            std::string reason;
            if (!platform::GraphicsPlatform::displayAvailable(reason))
                throw std::runtime_error("TerrainBench needs an X display (run it under xvfb-run): " + reason);
            const std::string bin = std::string(KESTRION_GAME_DIR) + "/bin";
            logManager = std::make_unique<Ogre::LogManager>();
            logManager->createLog("terrain_bench.log", true, false, true);
            core = std::make_unique<Core>();
            root = new Ogre::Root(bin + "/Plugins.cfg", "", "");
            Ogre::RenderSystem* renderSystem = root->getRenderSystemByName(platform::GraphicsPlatform::renderSystemName);
            if (renderSystem == nullptr)
                throw std::runtime_error("the render system is missing from the game folder's Plugins.cfg");
            renderSystem->setConfigOption("VSync", "No");
            root->setRenderSystem(renderSystem);
            root->initialise(false);
            Ogre::NameValuePairList options;
            options["vsync"] = "false";
            window = root->createRenderWindow("TerrainBench", 1280, 720, false, &options);
            scene = root->createSceneManager();
            Ogre::MovableObject::setDefaultQueryFlags(0);
            camera = scene->createCamera("PlayerCam");
            camera->setNearClipDistance(5);
            camera->setFarClipDistance(500);
            Ogre::Viewport* viewport = window->addViewport(camera);
            camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));

            Ogre::ConfigFile config;
            config.load(bin + "/resources.cfg", "\t:=", true);
            for (const auto& section : config.getSettingsBySection())
                for (const auto& entry : section.second)
                    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(bin + "/" + entry.second, entry.first,
                                                                                   section.first);
            Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

            core->root = root;
            core->sceneManager = scene;
            core->camera = camera;
            core->renderWindow = window;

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
            core->root = nullptr;
            core->sceneManager = nullptr;
            core->camera = nullptr;
            core->renderWindow = nullptr;
            core.reset();
            delete root;
            logManager.reset();
        }

        std::unique_ptr<Ogre::LogManager> logManager;
        std::unique_ptr<Core> core;
        Ogre::Root* root = nullptr;
        Ogre::RenderWindow* window = nullptr;
        Ogre::SceneManager* scene = nullptr;
        Ogre::Camera* camera = nullptr;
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
            field.root->renderOneFrame();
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
            field.root->renderOneFrame();
        // What the window drew (the shadow map and the reflection come on top).
        state.counters["triangles"] = static_cast<double>(field.window->getStatistics().triangleCount);
        state.counters["batches"] = static_cast<double>(field.window->getStatistics().batchCount);
    }

    /// The same window with no battlefield (the sky only): what the engine and the display cost alone.
    void renderEmptyFrame(benchmark::State& state)
    {
        Battlefield& field = battlefield();
        field.terrain->destroyScene();
        for (auto _ : state)
            field.root->renderOneFrame();
    }

    void heightOnSlope(benchmark::State& state)
    {
        Battlefield& field = builtBattlefield();
        // Every slope cell's centre in turn.
        std::vector<Ogre::Vector2> points;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (terrainTypeAt(x, y) == 3 || terrainTypeAt(x, y) == 4)
                    points.emplace_back(GridGeometry::cellCentre(x, kSize) + 5.0f, GridGeometry::cellCentre(y, kSize));
        std::size_t i = 0;
        for (auto _ : state)
        {
            const Ogre::Vector2& p = points[i++ % points.size()];
            benchmark::DoNotOptimize(field.terrain->getHeight(p.x, p.y));
        }
    }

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
BENCHMARK(heightOnSlope)->Unit(benchmark::kMicrosecond);
BENCHMARK(pickCell)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    field.reset();
    benchmark::Shutdown();
    return 0;
}
